#include "desktop/customers/CCreditoSMSDlg.h"

#include "desktop/customers/CCreditoSMSCore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CCreditoSMSDlg::Request& StandIn()
{
    static CCreditoSMSDlg::Request request;
    return request;
}

} // namespace

void CCreditoSMSDlg::SetRequest(Request request) { StandIn() = std::move(request); }

CCreditoSMSDlg::CCreditoSMSDlg(CDaoDatabase& db, QWidget* parent)
    : QDialog(parent),
      m_pText(new QLabel(this)),
      m_pBusy(new QProgressBar(this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Annulla"), this))
{
    setWindowTitle(QStringLiteral("Credito SMS"));
    m_pText->setMinimumWidth(320);
    m_pText->setWordWrap(true);
    m_pText->setTextFormat(Qt::PlainText);   // the server's reply is shown as text, never as markup
    m_pBusy->setRange(0, 0);                 // the shop tells no progress: the bar only says it is waiting
    m_pBusy->setTextVisible(false);
    m_pBusy->hide();
    m_pCancel->hide();
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CCreditoSMSDlg::reject);
    connect(&m_runner, &CJobRunner::Failed, this, [this](const QString& error) { m_strAnswer = error; });
    connect(&m_runner, &CJobRunner::Finished, this, &CCreditoSMSDlg::OnEnded);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(m_pBusy);
    layout->addLayout(buttons);

    CCreditoSMSCore core;
    if (core.Load(db))
        Ask(core.Settings());
}

CCreditoSMSDlg::~CCreditoSMSDlg() = default;

void CCreditoSMSDlg::Ask(const SmsSettings& settings)
{
    m_pText->setText(QStringLiteral("Richiesta del credito al server in corso..."));
    m_pBusy->show();
    m_pOk->hide();
    m_pCancel->show();
    m_pCancel->setDefault(true);
    const Request request = StandIn();
    const std::atomic<bool>& cancel = m_runner.CancelFlag();
    m_runner.Start([this, settings, request, &cancel] {
        m_strAnswer = request ? request(settings, cancel) : CCreditoSMSCore::Request(settings, &cancel);
    });
}

// A cancelled request closes the dialog; any other end shows its line.
void CCreditoSMSDlg::OnEnded()
{
    if (m_runner.IsCancelled()) {
        QDialog::reject();
        return;
    }
    m_pText->setText(m_strAnswer);
    m_pBusy->hide();
    m_pCancel->hide();
    m_pOk->show();
    m_pOk->setDefault(true);
    m_pOk->setFocus();
    emit Answered();
}

// While the request is in flight closing is a cancel: the dialog goes once
// the worker has ended, and the window never waits for the shop.
void CCreditoSMSDlg::reject()
{
    if (!m_runner.IsRunning()) {
        QDialog::reject();
        return;
    }
    m_pCancel->setEnabled(false);
    m_runner.Cancel();
}

QString CCreditoSMSDlg::Text() const { return m_pText->text(); }
