/*
 * Builds, offers and reports the SMS that tells a customer an order's new state. Offer checks the
 * mobile number, asks the merchant, then reads the shop's SMS settings and the sender header from
 * the database and hands back a job that carries everything it needs, so the job can run later
 * without the database. Report reads the finished job's own error text and the shop's reply to
 * tell the merchant why a notice was not sent.
 */
#include "desktop/orders/COrdineNotificaSms.h"

#include "desktop/customers/CSmsRequests.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "recordset/sync/SyncProtocol.h"

namespace {

const QString kInvio = QStringLiteral("Invio SMS");

} // namespace

COrdineNotificaSms::COrdineNotificaSms(CDaoDatabase& db, const QString& defaultLanguage)
    : m_db(db), m_strDefaultLanguage(defaultLanguage)
{
}

QString COrdineNotificaSms::Text(const QString& header, const QString& orderNumber, const COrdineStati::Entry& entry)
{
    // The fields are joined by single spaces, with the header first and "Ordine n. " before the
    // number.
    return header + QLatin1Char(' ') + QStringLiteral("Ordine n. ") + orderNumber + QLatin1Char(' ') + entry.strData
           + QLatin1Char(' ') + entry.strOra + QLatin1Char(' ') + entry.strStato;
}

std::unique_ptr<COrdineNotificaSmsJob> COrdineNotificaSms::Offer(const QString& mobile, const QString& orderNumber,
                                                                 const QString& orderLanguage,
                                                                 const COrdineStati::Entry& entry)
{
    if (mobile.isEmpty())
        return nullptr;
    if (CMessageBox::Show(nullptr, QStringLiteral("Vuoi inviare notifica SMS ?"), QStringLiteral("Notifica nuovo stato"),
                          CMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return nullptr;
    SmsSettings settings;
    if (!CSmsRequests::LoadSmsSettings(m_db, settings))
        return nullptr;
    const QString header =
        CSmsRequests::SenderName(m_db, orderLanguage, m_strDefaultLanguage, QStringLiteral("NotificaSMS"));
    // The header goes into the job twice: once as the sender and once at the start of the text.
    return std::make_unique<COrdineNotificaSmsJob>(settings, header, mobile, Text(header, orderNumber, entry));
}

void COrdineNotificaSms::Report(const COrdineNotificaSmsJob& job, COrdineNotificaSmsJob::Result result)
{
    if (result != COrdineNotificaSmsJob::Failed)
        return;
    // A failure of the job itself means the shop's reply is not looked at.
    if (!job.Error().isEmpty()) {
        CMessageBox::Show(nullptr, QStringLiteral("ERRORE:\n\n") + job.Error(), kInvio, CMessageBox::Exclamation);
        return;
    }
    // There is no return here, so when the server was not contacted the IsSent check below still
    // runs and can show a second message.
    if (!job.Reply().bContacted)
        CMessageBox::Show(nullptr, QString(SyncProtocol::kServerUnreachable), kInvio, CMessageBox::Exclamation);
    if (!CSmsRequests::IsSent(job.Reply().strReply))
        CMessageBox::Show(nullptr, QStringLiteral("ERRORE:\n\n") + job.Reply().strReply, kInvio,
                          CMessageBox::Exclamation);
}
