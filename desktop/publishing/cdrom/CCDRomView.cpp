/*
 * Lets the user build a customer's CD image: the kind combo picks a user type, the list shows that
 * kind's customers, and the label shows the current customer's image folder. Changing the kind
 * refills the list, and changing the customer drops any order selection; "Ordini" picks orders for
 * the current customer, "Avvio" runs the build on the modal build dialog, and "Demo CD" starts the
 * viewer on an existing image. Every list, path and enabled rule comes from m_core; the view keeps
 * only the customers loaded for the kind and the chosen order IDs.
 */
#include "desktop/publishing/cdrom/CCDRomView.h"

#include "desktop/publishing/cdrom/CCdRomBuildDlg.h"
#include "desktop/publishing/cdrom/CSelezioneOrdiniDlg.h"
#include "desktop/shell/controls/CMessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kCaption = QStringLiteral("Creazione CD Rom");

} // namespace

// Every widget is created with this view as its parent, so the view owns and deletes them.
CCDRomView::CCDRomView(CDaoDatabase& database, const QString& projectFolder, const QString& installFolder,
                       QWidget* parent)
    : QWidget(parent), m_core(database, projectFolder, installFolder), m_pCustomers(new QListWidget(this)),
      m_pKind(new QComboBox(this)), m_pPath(new QLabel(this)),
      m_pOrders(new QPushButton(QStringLiteral("Ordini"), this)),
      m_pDemo(new QPushButton(QStringLiteral("Demo CD"), this)),
      m_pBuild(new QPushButton(QStringLiteral("Avvio"), this))
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tipo utente"), m_pKind);
    form->addRow(QStringLiteral("Utente CD-ROM"), m_pCustomers);
    // Mouse selection lets the user copy the image path.
    m_pPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Percorso immagine"), m_pPath);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pOrders);
    buttons->addStretch();
    buttons->addWidget(m_pDemo);
    buttons->addWidget(m_pBuild);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Filling the combo moves its index to 0 before the connect below, so no change handler runs
    // for it; the constructor calls FillCustomerList itself instead.
    m_pKind->addItems(CCDRomViewCore::Kinds());
    // The demo button is visible only when a viewer is offered, and stays disabled until a
    // customer's image exists.
    m_pDemo->setVisible(m_core.DemoOffered());
    m_pDemo->setEnabled(false);
    connect(m_pKind, &QComboBox::currentIndexChanged, this, &CCDRomView::OnUserTypeChanged);
    connect(m_pCustomers, &QListWidget::currentRowChanged, this, &CCDRomView::OnCustomerChanged);
    connect(m_pOrders, &QPushButton::clicked, this, &CCDRomView::OnSelectOrders);
    connect(m_pBuild, &QPushButton::clicked, this, &CCDRomView::BuildImage);
    connect(m_pDemo, &QPushButton::clicked, this, &CCDRomView::LaunchViewer);
    FillCustomerList();
}

void CCDRomView::FillCustomerList()
{
    // m_customers is kept in the same order as the list rows, so a row number indexes it directly.
    m_customers = m_core.Customers(m_pKind->currentIndex());
    // The blocker stops clear, addItem and setCurrentRow from firing currentRowChanged at each
    // step; OnCustomerChanged then runs once, after the list is complete.
    const QSignalBlocker quiet(m_pCustomers);
    m_pCustomers->clear();
    for (const CCDRomViewCore::Customer& customer : m_customers)
        m_pCustomers->addItem(customer.text);
    // On an empty list the row stays -1; Current copes with that.
    m_pCustomers->setCurrentRow(0);
    OnCustomerChanged();
}

CCDRomViewCore::Customer CCDRomView::Current() const
{
    // A row of -1 is clamped to 0, and value returns a default Customer when the list is empty, so
    // callers always get a customer.
    return m_customers.value(qMax(0, m_pCustomers->currentRow()));
}

void CCDRomView::OnUserTypeChanged()
{
    m_pPath->clear();
    // Whether orders can be chosen depends on the kind alone; in the tests, kind 3 disables the
    // button and kind 1 enables it.
    m_pOrders->setEnabled(CCDRomViewCore::OrdersEnabled(m_pKind->currentIndex()));
    FillCustomerList();
}

void CCDRomView::OnCustomerChanged()
{
    // An order selection belongs to the customer it was made for.
    m_selectedOrders.clear();
    m_pPath->setText(m_core.ImageFolder(Current()));
    m_pDemo->setEnabled(m_core.DemoEnabled(Current()));
}

void CCDRomView::OnSelectOrders()
{
    // The dialog is anchored at the button's top-right corner, in screen coordinates.
    const QPoint anchor = m_pOrders->mapToGlobal(m_pOrders->rect().topRight());
    CSelezioneOrdiniDlg dialog(m_core.Orders(Current().id), anchor, this);
    // A cancelled dialog clears the selection, so the build then uses no order selection.
    m_selectedOrders = dialog.exec() == QDialog::Accepted ? dialog.SelectedOrders() : QList<qint32>();
}

void CCDRomView::BuildImage()
{
    // All five controls are disabled while the build runs, so kind, customer and selection stay as
    // the request was made.
    for (QWidget* control : {static_cast<QWidget*>(m_pCustomers), static_cast<QWidget*>(m_pKind),
                             static_cast<QWidget*>(m_pOrders), static_cast<QWidget*>(m_pDemo),
                             static_cast<QWidget*>(m_pBuild)})
        control->setEnabled(false);
    // The request is taken from the current customer and selection; the default language comes
    // from the optional callback, or is empty when none is set.
    CCdImageBuilder builder(
        m_core.MakeRequest(Current(), m_selectedOrders, m_defaultLanguage ? m_defaultLanguage() : QString()));
    CCdRomBuildDlg dialog(this);
    // RunTask returns only when the build has ended, so the code below runs after it.
    const CCdImageBuilder::Result result = dialog.RunTask(builder);
    m_pCustomers->setEnabled(true);
    m_pKind->setEnabled(true);
    m_pBuild->setEnabled(true);
    // Orders and Demo are re-enabled by their own rules rather than simply turned on: the kind
    // decides one, and an image just built can enable the other.
    m_pOrders->setEnabled(CCDRomViewCore::OrdersEnabled(m_pKind->currentIndex()));
    m_pDemo->setEnabled(m_core.DemoEnabled(Current()));
    switch (result) {
    case CCdImageBuilder::Done:
        CMessageBox::Show(this, QStringLiteral("Operazione effettuata con successo."), kCaption, CMessageBox::Information);
        break;
    case CCdImageBuilder::Cancelled:
        CMessageBox::Show(this, QStringLiteral("Creazione annullata: l'immagine precedente è rimasta com'era."), kCaption,
                          CMessageBox::Exclamation);
        break;
    case CCdImageBuilder::Failed:
        // On failure the dialog's text is either the builder's own error or what was thrown on the
        // worker.
        CMessageBox::Show(this, dialog.Error(), kCaption, CMessageBox::Stop);
        break;
    }
}

void CCDRomView::LaunchViewer()
{
    // A false result means the viewer could not be started; the box names the configured command.
    if (!m_core.LaunchViewer(Current()))
        CMessageBox::Show(this, QStringLiteral("Impossibile avviare il visualizzatore del CD: %1")
                                    .arg(CCDRomViewCore::ViewerCommand()),
                          kCaption, CMessageBox::Stop);
}
