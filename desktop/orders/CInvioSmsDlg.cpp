#include "desktop/orders/CInvioSmsDlg.h"

#include "desktop/shell/controls/CModalJob.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CInvioSmsDlg::CInvioSmsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Invio SMS"));
    m_pLabel = new QLabel(this);
    m_pBar = new QProgressBar(this);
    m_pBar->setTextVisible(false);
    m_pCount = new QLabel(this);
    m_pCount->setAlignment(Qt::AlignCenter);
    m_pCancel = new QPushButton(QStringLiteral("Annulla"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pCount);
    layout->addWidget(m_pCancel, 0, Qt::AlignCenter);
    connect(m_pCancel, &QPushButton::clicked, this, &CInvioSmsDlg::reject);
    setMinimumWidth(320);
}

CInvioSmsDlg::~CInvioSmsDlg() = default;

// The job needs no database: the settings and texts were read before it
// started.
COrdineNotificaSmsJob::Result CInvioSmsDlg::RunTask(COrdineNotificaSmsJob& job)
{
    COrdineNotificaSmsJob::Result result = COrdineNotificaSmsJob::Failed;
    m_runner.OnCancel([&job] { job.Cancel(); });
    // Run keeps its own failures with their text, thrown ones included.
    CModalJob::Run(m_runner, *this, [this, &job, &result] { result = job.Run(*this); });
    return result;
}

// Closing the window is a cancel too; the dialog stays up until the
// worker has ended.
void CInvioSmsDlg::reject()
{
    m_pCancel->setEnabled(false);
    m_runner.Cancel();
}

void CInvioSmsDlg::SetLabel(const QString& text)
{
    m_runner.Post([this, text] { m_pLabel->setText(text); });
}

void CInvioSmsDlg::SetRange(int lower, int upper)
{
    m_runner.Post([this, lower, upper] {
        m_pBar->setRange(lower, upper);
        m_pCount->setText(CountText());
    });
}

void CInvioSmsDlg::SetPos(int position)
{
    m_runner.Post([this, position] {
        m_pBar->setValue(position);
        m_pCount->setText(CountText());
    });
}

QString CInvioSmsDlg::CountText() const
{
    const int done = qMax(0, m_pBar->value() - m_pBar->minimum());
    const int total = m_pBar->maximum() - m_pBar->minimum();
    return QStringLiteral("%1 / %2").arg(done).arg(total);
}
