/*
 * Edits one form record (code, name, description, email, subject) above a grid of that form's
 * fields, with the data and rules kept in CModuliViewCore and its Fields() core. Pull copies the
 * widget text into the core's Form before any comparison, save or command. Refresh writes the Form
 * back into the widgets and sets which controls are enabled. Guard wraps core calls, reports
 * CDaoException in a message box and then always refreshes. Grid cell signals and button clicks go
 * to the field core, while the m_focus and m_selectDefaultLanguage callbacks let the core move
 * focus or ask for a language switch.
 */
#include "desktop/content/CModuliView.h"

#include "desktop/shell/controls/CIconButtons.h"
#include "desktop/content/COpzioniMenuDlg.h"
#include "desktop/shell/controls/CGridCtrl.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CValidatedEdit.h"
#include "platform/dao/CDaoException.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Entries pair by position with the AddField…DownField indices, which is how Press and ShowButtons
// address m_buttons.
const CIconButtons::Look kButtons[CModuliView::ButtonCount] = {
    {QStyle::SP_FileDialogNewFolder, "Aggiungi campo"}, {QStyle::SP_TrashIcon, "Cancella campo"},
    {QStyle::SP_FileDialogListView, "Opzioni del menu a discesa"}, {QStyle::SP_ArrowUp, "Sposta su"},
    {QStyle::SP_ArrowDown, "Sposta giù"},
};

} // namespace

// m_core receives *m_pGrid, so the grid must be built first; members initialize in declaration
// order, so this holds only while m_pGrid is declared ahead of m_core.
CModuliView::CModuliView(CDaoDatabase& database, const QString& currentLanguage, const QString& defaultLanguage,
                         QWidget* parent)
    : QWidget(parent), m_pGrid(new CGridCtrl(this)), m_core(database, *m_pGrid)
{
    m_pCodice = new CValidatedEdit(this);
    // The code edit is bounded by kCodeLength, the same length Check truncates the code to before
    // saving.
    m_pCodice->SetParam(0, CModuliViewCore::kCodeLength, 1, 0);
    // Only letters and digits can be typed; Check later uppercases the code and still refuses a
    // first character outside A–Z.
    m_pCodice->SetAllowedChr(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWYXZ1234567890"));
    m_pNome = new CValidatedEdit(this);
    m_pNome->SetParam(0, 50, 0, 0);
    m_pEmail = new CValidatedEdit(this);
    m_pEmail->SetParam(0, 80, 0, 0);
    m_pOggetto = new CValidatedEdit(this);
    m_pOggetto->SetParam(0, 100, 0, 0);
    m_pDescrizione = new QPlainTextEdit(this);
    // Caps the description at five text lines plus 12 pixels; with a 16-pixel line spacing that is
    // 5*16+12 = 92 pixels.
    m_pDescrizione->setMaximumHeight(5 * fontMetrics().lineSpacing() + 12);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Codice"), m_pCodice);
    form->addRow(QStringLiteral("Nome"), m_pNome);
    form->addRow(QStringLiteral("Descrizione"), m_pDescrizione);
    form->addRow(QStringLiteral("Email"), m_pEmail);
    form->addRow(QStringLiteral("Oggetto"), m_pOggetto);
    // One tool button per kButtons entry is stored in m_buttons, and a click calls Press with that
    // entry's index.
    QHBoxLayout* buttons = CIconButtons::Make(this, kButtons, ButtonCount, m_buttons, [this](int i) { Press(i); });
    m_pGrid->setMinimumSize(430, 200);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Stretch factor 1 gives the grid all spare vertical space, leaving the form and buttons at
    // their natural height.
    layout->addWidget(m_pGrid, 1);

    m_pendingRow = [this] { return m_core.Fields().IsNewRowPending(); };
    // The field core's verdict on leaving the cell is handed back to the grid through *result, and
    // the buttons follow the new cell.
    connect(m_pGrid, &CGridCtrl::UM_GRID_CELL_LEAVE, this, [this](GridNotifyInfo* info, int* result) {
        *result = m_core.Fields().OnCellLeave(*info);
        ShowButtons();
    });
    connect(m_pGrid, &CGridCtrl::UM_GRID_CELL_ENTER, this, [this](GridNotifyInfo* info) {
        m_core.Fields().OnCellEnter(*info);
        ShowButtons();
    });
    // Database is captured by reference, so it must outlive the view; a fresh modal dialog is
    // built for each call with the field ID and the core's current languages.
    m_editOptions = [this, &database](qint32 field) {
        COpzioniMenuDlg(database, field, m_core.CurrentLanguage(), m_core.DefaultLanguage(), this).exec();
    };
    m_core.SetLanguages(currentLanguage, defaultLanguage);
    m_core.m_focus = [this](CModuliViewCore::Field field) { Focus(field); };
    // The lambda reads m_selectDefaultLanguage only when called, so the shell may assign it after
    // construction.
    m_core.m_selectDefaultLanguage = [this] {
        if (m_selectDefaultLanguage)
            m_selectDefaultLanguage();
    };
    // Start loads the ID list and shows the first form; Guard reports a database failure and still
    // refreshes the widgets.
    Guard([this] { m_core.Start(); });
}

// Only CDaoException is caught; any other exception propagates and skips the Refresh.
template <typename F>
void CModuliView::Guard(F&& step)
{
    try {
        step();
    } catch (const CDaoException& error) {
        CMessageBox::Show(this, error.GetErrorMessage(), QStringLiteral("Moduli"), CMessageBox::Stop);
    }
    Refresh();
}

void CModuliView::Pull()
{
    // Returns without reading while Refresh is setting the widgets, so a Pull reached from inside
    // Refresh cannot copy half-written values into the form.
    if (m_bRefreshing)
        return;
    CModuliViewCore::Form& form = m_core.GetForm();
    m_pCodice->GetValue(form.codice);
    m_pNome->GetValue(form.nome);
    m_pEmail->GetValue(form.email);
    m_pOggetto->GetValue(form.oggetto);
    form.descrizione = m_pDescrizione->toPlainText();
}

void CModuliView::Refresh()
{
    m_bRefreshing = true;
    const CModuliViewCore::Form& form = m_core.GetForm();
    m_pCodice->SetValue(form.codice);
    m_pNome->SetValue(form.nome);
    m_pEmail->SetValue(form.email);
    m_pOggetto->SetValue(form.oggetto);
    // setPlainText resets the cursor and undo history, so the text is replaced only when it really
    // differs.
    if (m_pDescrizione->toPlainText() != form.descrizione)
        m_pDescrizione->setPlainText(form.descrizione);
    const bool enabled = m_core.IsEditingEnabled();
    for (QWidget* widget : {static_cast<QWidget*>(m_pCodice), static_cast<QWidget*>(m_pNome),
                            static_cast<QWidget*>(m_pEmail), static_cast<QWidget*>(m_pOggetto),
                            static_cast<QWidget*>(m_pDescrizione)})
        widget->setEnabled(enabled);
    // Fields belong to a saved form: none while a new one is typed.
    m_pGrid->setEnabled(!m_core.IsInserting() && m_core.CurrentID() > 0);
    // Button states depend on the same insert/record state just used for the grid.
    ShowButtons();
    m_bRefreshing = false;
}

void CModuliView::ShowButtons()
{
    CModuliCampiCore& fields = m_core.Fields();
    const bool form = !m_core.IsInserting() && m_core.CurrentID() > 0;
    m_buttons[AddField]->setEnabled(form);
    m_buttons[DeleteField]->setEnabled(form && fields.CanDelete());
    // While a new field row is pending, Options, Up and Down keep the disabled state Press gave
    // them at AddRow until the row is saved.
    if (fields.IsNewRowPending())
        return;
    m_buttons[Options]->setEnabled(form && fields.CanEditOptions());
    m_buttons[UpField]->setEnabled(form && fields.CanMoveUp());
    m_buttons[DownField]->setEnabled(form && fields.CanMoveDown());
}

void CModuliView::Focus(CModuliViewCore::Field field)
{
    // Values other than these four, such as a description field, leave focus where it is.
    switch (field) {
    case CModuliViewCore::CodiceField: m_pCodice->setFocus(); break;
    case CModuliViewCore::NomeField: m_pNome->setFocus(); break;
    case CModuliViewCore::EmailField: m_pEmail->setFocus(); break;
    case CModuliViewCore::OggettoField: m_pOggetto->setFocus(); break;
    default: break;
    }
}

void CModuliView::Press(int button)
{
    CModuliCampiCore& fields = m_core.Fields();
    try {
        switch (button) {
        case AddField:
            // Same condition that enables the Add button, checked again in case the press arrives
            // while disabled.
            if (m_core.CurrentID() > 0 && !m_core.IsInserting()) {
                fields.AddRow();
                // ShowButtons is skipped for AddField below, so these stay disabled while the new
                // row is being typed.
                for (int i : {Options, UpField, DownField})
                    m_buttons[i]->setEnabled(false);
            }
            break;
        case DeleteField: fields.DeleteRow(); break;
        case Options:
            if (fields.CanEditOptions() && m_editOptions)
                m_editOptions(fields.CurrentField());
            break;
        case UpField: fields.MoveUp(); break;
        case DownField: fields.MoveDown(); break;
        default: break;
        }
    } catch (const CDaoException& error) {
        CMessageBox::Show(this, error.GetErrorMessage(), QStringLiteral("Moduli"), CMessageBox::Stop);
    }
    // Repainting the viewport shows the grid rows changed by add, delete or move.
    if (button != AddField)
        ShowButtons();
    m_pGrid->viewport()->update();
}

bool CModuliView::IsRecordModified()
{
    // Pull first so the comparison sees what is typed, not what was last refreshed.
    Pull();
    return m_core.IsRecordModified();
}

bool CModuliView::SaveRecord()
{
    Pull();
    bool saved = false;
    // saved stays false when the core throws; Guard reports the error and refreshes either way.
    Guard([&] { saved = m_core.SaveRecord(); });
    return saved;
}

bool CModuliView::SaveFieldGrid()
{
    return m_core.Fields().SaveNewRow();
}

CGridCore* CModuliView::GetPendingGrid()
{
    return m_pGrid;
}

int CModuliView::GetPendingRow() const
{
    // Fields() is not const, hence the const_cast; row and FailedCol locate the cell the pending
    // row was refused on.
    return const_cast<CModuliView*>(this)->m_core.Fields().CurRow();
}

int CModuliView::GetPendingCol() const
{
    return const_cast<CModuliView*>(this)->m_core.Fields().FailedCol();
}

void CModuliView::RefreshLanguage()
{
    // Both language providers must be set, otherwise the language change is ignored.
    if (!m_currentLanguage || !m_defaultLanguage)
        return;
    Guard([this] { m_core.RefreshLanguage(m_currentLanguage(), m_defaultLanguage()); });
}

bool CModuliView::IsViewCommandEnabled(int id)
{
    return m_core.IsCommandEnabled(id);
}

bool CModuliView::IsViewCommandChecked(int id)
{
    return m_core.IsCommandChecked(id);
}

void CModuliView::OnViewCommand(int id)
{
    // Pull first so every command, including silent saves in the core, works on the typed text.
    Pull();
    // A field row typed is saved before the form changes; a refusal stays.
    if (id != ID_RECORD_SAVE && id != ID_RECORD_INSERT && m_core.Fields().IsNewRowPending()
        && !m_core.Fields().SaveNewRow()) {
        // Puts the cursor on the failing cell of the new row so the user can correct it.
        m_pGrid->SetCurCell(m_core.Fields().CurRow(), m_core.Fields().FailedCol());
        return;
    }
    Guard([&] { m_core.OnCommand(id); });
}
