/*
 * Builds the tree editor's window and keeps it in step with its CTreeEditCore: the tree's
 * selection, presses and drops and the buttons go to the core, and the view then redraws the tree
 * and fields from the core's state. Core calls that can raise a database error run inside Guard,
 * which shows the error and rebuilds the tree whatever happened. m_bRebuilding stops the tree's
 * own selection signals, fired while items are recreated, from reaching the core. Insert and Save
 * bypass Guard, so a refused or failed write leaves the typed text in the fields.
 */
#include "desktop/shell/controls/CTreeEditView.h"

#include "desktop/shell/controls/CIconButtons.h"
#include "desktop/shell/controls/CIdDragTree.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "desktop/shell/controls/CPictureFit.h"
#include "desktop/shell/controls/CValidatedEdit.h"
#include "platform/dao/CDaoException.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indexed by ButtonIndex and sized ButtonCount, so the entries must stay in the enum's order; the
// Picture button has no text here and gets its tip from Look in the constructor.
const CIconButtons::Look kButtons[CTreeEditView::ButtonCount] = {
    {QStyle::SP_FileDialogNewFolder, "Inserisci"}, {QStyle::SP_DialogSaveButton, "Salva"},
    {QStyle::SP_BrowserReload, "Annulla modifiche"}, {QStyle::SP_TrashIcon, "Cancella"},
    {QStyle::SP_FileDialogContentsView, ""}, {QStyle::SP_ArrowUp, "Sposta su"},
    {QStyle::SP_ArrowDown, "Sposta giù"},
};

} // namespace

CTreeEditView::CTreeEditView(std::unique_ptr<CTreeEditCore> core, const Look& look, const QString& currentLanguage,
                             const QString& defaultLanguage, QWidget* parent)
    : QWidget(parent), m_core(std::move(core)), m_look(look)
{
    m_pTree = new CIdDragTree(this);
    auto* right = new QVBoxLayout;
    right->addLayout(MakeFields());
    right->addLayout(CIconButtons::Make(this, kButtons, ButtonCount, m_buttons, [this](int i) { Press(i); }));
    m_buttons[Picture]->setToolTip(m_look.strPictureTip);
    // Without a picture folder the button is hidden and MakePictureBox is never called, so
    // m_pPicture stays null; ShowPicture checks for that.
    m_buttons[Picture]->setVisible(m_core->HasPictures());
    right->addWidget(new QLabel(m_look.strHint, this));
    if (m_core->HasPictures())
        right->addWidget(MakePictureBox(), 1);
    else
        right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pTree, 1);
    layout->addLayout(right, 1);

    // The default chooser, which returns an empty string when the dialog is cancelled; the member
    // is public so something else can answer in its place.
    m_choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Tutti i formati supportati (*.bmp *.jpg *.gif);;Files "
                                                           "Bitmap (*.bmp);;Files Jpeg (*.jpg);;Files Gif (*.gif)"));
    };
    connect(m_pTree, &CIdDragTree::ItemPressed, this, &CTreeEditView::OnPressed);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // ShowNodes and setCurrentItem emit this while the tree is rebuilt; ignoring them then
        // keeps the core's selection from being reset by the redraw.
        if (m_bRebuilding)
            return;
        m_core->Select(CIdDragTree::IdOf(item));
        ShowState();
    });
    connect(m_pTree, &CIdDragTree::UM_TREE_DROP, this, [this](qint32 source, qint32 target, int command) {
        // Guard reads the tree again whether or not the core accepted the drop.
        Guard([&] { m_core->Drop(source, target, command); });
    });

    // The languages must be in the core before Start fills the tree in them.
    m_core->SetLanguages(currentLanguage, defaultLanguage);
    // A database error during Start is shown, and the tree is still drawn from whatever the core
    // holds.
    Guard([this] { m_core->Start(); });
}

CTreeEditView::~CTreeEditView() = default;

QLayout* CTreeEditView::MakeFields()
{
    m_pCodice = new CValidatedEdit(this);
    m_pCodice->SetParam(0, CTreeEditCore::kCodeLength, 0, 0);
    if (m_look.bLettersAndDigitsCode)
        m_pCodice->SetAllowedChr(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWYXZ1234567890"));
    m_pNome = new CValidatedEdit(this);
    m_pNome->SetParam(0, CTreeEditCore::kNameLength, 0, 0);
    m_pDescrizione = new QPlainTextEdit(this);
    auto* fields = new QVBoxLayout;
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Codice"), this), 0, 0);
    form->addWidget(m_pCodice, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Nome"), this), 1, 0);
    form->addWidget(m_pNome, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 2, 0, Qt::AlignTop);
    form->addWidget(m_pDescrizione, 2, 1);
    fields->addLayout(form);
    // Switches sit in rows of three: index 4 goes to row 1, column 1. Labels past kSwitchCount are
    // ignored, and unused slots stay null, which ShowState and Typed skip.
    if (!m_look.switches.isEmpty()) {
        auto* switches = new QGridLayout;
        for (int i = 0; i < m_look.switches.size() && i < ITreeEditTables::kSwitchCount; ++i) {
            m_switches[i] = new QCheckBox(m_look.switches.at(i), this);
            switches->addWidget(m_switches[i], i / 3, i % 3);
        }
        fields->addLayout(switches);
    }
    return fields;
}

QWidget* CTreeEditView::MakePictureBox()
{
    m_pPicture = new QLabel(this);
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pPicture->setMinimumSize(180, 140);
    auto* box = new QGroupBox(m_look.strPictureBox, this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 16, 8, 8);
    boxLayout->addWidget(m_pPicture);
    return box;
}

// A database error is shown, and the tree is read again whatever happened,
// with the open branches and the selection kept.
template <typename F>
void CTreeEditView::Guard(F&& step)
{
    // Only CDaoException is caught here; Rebuild runs after a success and after a shown error
    // alike.
    try {
        step();
    } catch (const CDaoException& error) {
        CMessageBox::Show(this, error.GetErrorMessage(), m_look.strTitle, CMessageBox::Stop);
    }
    Rebuild();
}

void CTreeEditView::Rebuild()
{
    m_bRebuilding = true;
    // ShowNodes hands back the item for the core's selection; the loop below opens each of its
    // ancestors up to the top.
    QTreeWidgetItem* selected = m_pTree->ShowNodes(m_core->Tree(), m_core->Selected());
    // The selected row opens too: a row inserted under it shows at once.
    for (QTreeWidgetItem* up = selected; up; up = up->parent())
        up->setExpanded(true);
    // Still inside the m_bRebuilding window, so the signal this emits is ignored.
    m_pTree->setCurrentItem(selected);
    m_bRebuilding = false;
    ShowState();
}

void CTreeEditView::ShowState()
{
    // Overwrites the edits with the core's fields, so it must not run after a refusal, where the
    // typed text has to stay.
    const CTreeEditCore::Fields& fields = m_core->CurrentFields();
    m_pCodice->SetValue(fields.codice);
    m_pNome->SetValue(fields.nome);
    m_pDescrizione->setPlainText(fields.descrizione);
    for (int i = 0; i < ITreeEditTables::kSwitchCount; ++i)
        if (m_switches[i])
            m_switches[i]->setChecked(fields.switches[i]);
    m_buttons[Insert]->setEnabled(m_core->CanInsert());
    // These four need a row being edited with a real ID (CanEdit: editing and selected above 0).
    for (int i : {Save, Revert, Delete, Picture})
        m_buttons[i]->setEnabled(m_core->CanEdit());
    m_buttons[MoveUp]->setEnabled(m_core->CanMoveUp());
    m_buttons[MoveDown]->setEnabled(m_core->CanMoveDown());
    ShowPicture();
}

void CTreeEditView::ShowPicture()
{
    if (m_pPicture)
        CPictureFit::ShowIn(m_pPicture, m_core->PicturePath());
}

void CTreeEditView::OnPressed(qint32 id, bool wasSelected)
{
    // Only a press on empty space or on the item already selected goes to Click; a press on
    // another item reaches the core through currentItemChanged instead.
    if (id == 0 || wasSelected)
        m_core->Click(id);
    ShowState();
}

CTreeEditCore::Fields CTreeEditView::Typed() const
{
    CTreeEditCore::Fields fields;
    m_pCodice->GetValue(fields.codice);
    m_pNome->GetValue(fields.nome);
    fields.descrizione = m_pDescrizione->toPlainText();
    for (int i = 0; i < ITreeEditTables::kSwitchCount; ++i)
        fields.switches[i] = m_switches[i] && m_switches[i]->isChecked();
    return fields;
}

void CTreeEditView::Refused(const CTreeEditCore::Refusal& refusal)
{
    CMessageBox::Show(this, refusal.strText, QStringLiteral("Validazione campi"), CMessageBox::Stop);
    // DescrizioneField and NoField leave the focus where it is.
    if (refusal.focus == CTreeEditCore::CodiceField)
        m_pCodice->setFocus();
    else if (refusal.focus == CTreeEditCore::NomeField)
        m_pNome->setFocus();
}

void CTreeEditView::Press(int button)
{
    // Outside Guard, so neither a refusal nor a database error rebuilds the tree; a database error
    // is shown like a refusal under the validation caption.
    if (button == Insert || button == Save) {
        const CTreeEditCore::Fields typed = Typed();
        CTreeEditCore::Refusal refusal;
        try {
            refusal = button == Insert ? m_core->Insert(typed) : m_core->Save(typed);
        } catch (const CDaoException& error) {
            refusal.strText = error.GetErrorMessage();
        }
        if (refusal.IsRefused()) {
            Refused(refusal);   // what was typed stays
            return;
        }
        // Only an accepted insert or save reloads the tree and the fields.
        Rebuild();
        return;
    }
    switch (button) {
    case Revert:
        Guard([this] { m_core->Revert(); });
        return;
    case Delete:
        AskDelete();
        return;
    case MoveUp:
        Guard([this] { m_core->MoveUp(); });
        return;
    case MoveDown:
        Guard([this] { m_core->MoveDown(); });
        return;
    case Picture:
        ChoosePicture();
        return;
    default:
        return;
    }
}

void CTreeEditView::AskDelete()
{
    // With nothing selected (ID 0) no question is asked and nothing is deleted.
    if (m_core->Selected() <= 0)
        return;
    if (CMessageBox::Show(this, m_core->DeleteQuestion(), m_core->DeleteCaption(), CMessageBox::Question,
                          QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        Guard([this] { m_core->Delete(); });
}

void CTreeEditView::ChoosePicture()
{
    // A cancelled choice changes nothing: the old picture stays.
    const QString file = m_choosePicture ? m_choosePicture() : QString();
    if (file.isEmpty())
        return;
    QString error;
    if (!m_core->SetPicture(file, &error))
        CMessageBox::Show(this, error, m_look.strTitle, CMessageBox::Stop);
    // Only the picture frame is redrawn, after a success and after a shown failure alike.
    ShowPicture();
}

void CTreeEditView::ChangeLanguage()
{
    // Both providers must be set by the owner; until then a language change is ignored.
    if (!m_currentLanguage || !m_defaultLanguage)
        return;
    Guard([this] { m_core->RefreshLanguage(m_currentLanguage(), m_defaultLanguage()); });
}
