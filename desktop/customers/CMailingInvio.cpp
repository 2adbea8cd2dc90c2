/*
 * Runs a mailing: each recipient, in order, gets the mail over SMTP and, when they have a mobile
 * number, an SMS through IMailingSms. One Report is recorded for each recipient handled, and every
 * failure is appended to the outcome's log. When SMS are on, Run first checks the credit against
 * the recipients with a mobile number. It then opens the SMTP connection once, reopens it every
 * kRowsPerConnection recipients, and reopens it once after a lost connection. Messages and
 * progress go out through IUi, and the cancel flag is read before each recipient and after each
 * SMS request.
 */
#include "desktop/customers/CMailingInvio.h"

#include "desktop/customers/IMailingSms.h"
#include "platform/mail/CSmtpSocket.h"

namespace {

const QString kNoServer = QStringLiteral("Impossibile contattare il server.");
const QString kInvioMail = QStringLiteral("Invio mail");

// A null flag means the run cannot be cancelled.
bool IsCancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

// Asks the server for the credit; false after the message that ends the
// run. A request cut by the cancel ends it without a message.
bool EnoughCredit(const MailingJob& job, IMailingSms& sms, CMailingInvio::IUi& ui, const std::atomic<bool>* cancel)
{
    const IMailingSms::Reply reply = sms.CheckCredit();
    // The flag is read only after the request returns, because a request cut short by the cancel
    // gives a reply that means nothing.
    if (IsCancelled(cancel))
        return false;
    if (!reply.bContacted) {
        ui.Message(QStringLiteral("Impossibile contattare il server!"), QStringLiteral("Invio SMS"),
                   CMailingInvio::IUi::Stop);
        return false;
    }
    // A reply that does not begin with OK is the server's own refusal, shown as it came.
    if (!reply.strText.startsWith(QLatin1String("OK"))) {
        ui.Message(reply.strText, QStringLiteral("Invio SMS"), CMailingInvio::IUi::Stop);
        return false;
    }
    // Only the recipients with a mobile number get an SMS, so only they
    // need credit.
    int toSend = 0;
    for (const MailingRecipient& recipient : job.recipients)
        if (!recipient.strCellulare.isEmpty())
            ++toSend;
    const int credit = CMailingInvio::CreditOf(reply.strText);
    // For example, reply "OK5" with 7 recipients that have a mobile number gives 5 < 7, so the run
    // stops before any mail goes out.
    if (credit < toSend) {
        ui.Message(QStringLiteral("Credito insufficiente per l'invio degli SMS!\n\nSMS da inviare: %1\nCredito "
                                  "disponibile: %2")
                       .arg(toSend)
                       .arg(credit),
                   QStringLiteral("Controllo credito"), CMailingInvio::IUi::Stop);
        return false;
    }
    return true;
}

QString BodyOf(const MailingJob& job, const QString& language)
{
    // Builds the body in the recipient's language. The promo follows after a blank line, only when
    // asked for and not empty, then the signature on the next line, all with CRLF line ends.
    QString body = job.Text(job.body, language);
    const QString promo = job.Text(job.promo, language);
    if (job.bInsertPromo && !promo.isEmpty())
        body += QStringLiteral("\r\n\r\n") + promo;
    const QString signature = job.Text(job.signature, language);
    if (!signature.isEmpty())
        body += QStringLiteral("\r\n") + signature;
    return body;
}

} // namespace

bool CMailingInvio::CheckEmailAddress(const QString& address, const QString& label, QString& log)
{
    // Checks only the shape of the address, from its first '@', and appends the first failing
    // reason after label.
    const int at = address.indexOf(QLatin1Char('@'));
    QString failure;
    if (at < 0)
        failure = QStringLiteral(" - manca il carattere @.\r\n");
    else if (at == 0)
        failure = QStringLiteral(" - manca il nome utente.\r\n");
    else if (at == address.size() - 1)
        failure = QStringLiteral(" - manca il dominio.\r\n");
    else {
        const QString domain = address.mid(at + 1);
        const int dot = domain.indexOf(QLatin1Char('.'));
        if (dot < 0 || domain.size() - dot - 1 < 2)
            failure = QStringLiteral(" - dominio errato.\r\n");
    }
    if (failure.isEmpty())
        return true;
    log += label + failure;
    return false;
}

int CMailingInvio::CreditOf(const QString& reply)
{
    int digits = 0;
    // Skips the two leading characters and reads the digits that follow. For example, "OK120 SMS"
    // gives 120, and a reply with no digits there gives 0, because toInt of an empty string
    // returns 0.
    const QString rest = reply.mid(2);
    while (digits < rest.size() && rest.at(digits).isDigit())
        ++digits;
    return rest.left(digits).toInt();
}

CMailingInvio::Outcome CMailingInvio::Run(const MailingJob& job, IUi& ui, IMailingSms* sms,
                                          const std::atomic<bool>* cancel)
{
    Outcome outcome;
    const int count = job.recipients.size();
    // With no recipients, nothing is sent, but a log is still shown and state keeps Outcome's
    // default.
    if (count == 0) {
        ui.Message(QStringLiteral("Nessun utente selezionato."), QStringLiteral("Selezione utenti"), IUi::Exclamation);
        outcome.strLog = QStringLiteral("Nessun errore");
        outcome.bShowLog = true;
        return outcome;
    }
    // From here on every early return reports Stopped, unless interrupt sets Interrupted.
    outcome.state = Stopped;
    // A missing sender or unread settings end the run with no message. A failed credit check has
    // already shown its own message.
    if (job.bSms && (!sms || !sms->LoadSettings() || !EnoughCredit(job, *sms, ui, cancel)))
        return outcome;

    CSmtpSocket smtp;
    if (job.bMail && !smtp.Connect(job.strServer, job.nPort)) {
        ui.Message(kNoServer, kInvioMail, IUi::Stop);
        return outcome;
    }
    int rowsSinceConnect = 0;
    // A connection that fails again: the message, then the log of what
    // went before, so no refusal goes unseen.
    const auto interrupt = [&](int done) {
        ui.Message(kNoServer, kInvioMail, IUi::Stop);
        outcome.state = Interrupted;
        // Recipients from done on count as not reached; for example, a failure at i = 40 of 100
        // logs 60 of 100.
        outcome.strLog += QStringLiteral("Invio interrotto: %1 destinatari su %2 non raggiunti.\r\n")
                              .arg(count - done)
                              .arg(count);
        outcome.bShowLog = true;
        return outcome;
    };
    const auto cancelled = [&](int done) {
        outcome.strLog +=
            QStringLiteral("Invio annullato: %1 destinatari su %2 non raggiunti.\r\n").arg(count - done).arg(count);
    };
    for (int i = 0; i < count; ++i) {
        if (IsCancelled(cancel)) {
            cancelled(i);
            break;
        }
        const MailingRecipient& recipient = job.recipients.at(i);
        Report report;
        report.strLabel = recipient.strLabel;
        // The connection is renewed before the recipient that makes kRowsPerConnection since the
        // last connect. With 50, for example, the 50th, 100th and later recipients each start on a
        // fresh connection.
        if (job.bMail && ++rowsSinceConnect == kRowsPerConnection) {
            rowsSinceConnect = 0;
            smtp.Quit();
            if (!smtp.Connect(job.strServer, job.nPort))
                return interrupt(i);
        }
        // The position passed is 0-based, while the text counts from 1.
        ui.Progress(i, count, QStringLiteral("Invio messaggi %1/%2 in corso...").arg(i + 1).arg(count));
        // A recipient with no language gets the job's default language.
        const QString language = recipient.strLingua.isEmpty() ? job.strDefaultLanguage : recipient.strLingua;
        if (job.bMail) {
            // The address is trimmed and lowercased before it is checked and before it is sent to.
            const QString address = recipient.strEmail.trimmed().toLower();
            // A bad address is logged by CheckEmailAddress and no mail is tried, but the SMS below
            // still goes out.
            if (!CheckEmailAddress(address, recipient.strLabel, outcome.strLog)) {
                report.mail = BadAddress;
            } else {
                smtp.SetFrom(job.strSender);
                smtp.SetTo(address);
                smtp.SetSubject(job.Text(job.subject, language));
                smtp.SetBody(BodyOf(job, language));
                bool sent = smtp.SendMail();
                // A connection lost on the way is opened again once, and the
                // message sent again on it.
                if (!sent && !smtp.IsConnected()) {
                    if (!smtp.Connect(job.strServer, job.nPort))
                        return interrupt(i);
                    // The count restarts because the connection is new.
                    rowsSinceConnect = 0;
                    sent = smtp.SendMail();
                }
                report.mail = sent ? Sent : Refused;
                if (!sent)
                    outcome.strLog += QStringLiteral("Errore SMTP server: %1 - %2\r\n")
                                          .arg(smtp.GetLastErrorText(), recipient.strLabel);
            }
        }
        // The SMS goes out whatever became of the mail, and only to recipients with a mobile
        // number.
        if (job.bSms && sms && !recipient.strCellulare.isEmpty()) {
            const QString sender = job.smsSender.value(language);
            const IMailingSms::Reply reply =
                sms->Send(sender.isEmpty() ? QStringLiteral("QTRList") : sender.left(11), recipient.strCellulare,
                          job.Text(job.smsText, language).left(160));
            // The cancel cut the request: whether the shop sent it is
            // unknown, so the recipient counts among those not reached.
            if (IsCancelled(cancel)) {
                cancelled(i);
                break;
            }
            // An unreachable server is reported but does not end the run; this recipient's SMS
            // counts as Refused.
            if (!reply.bContacted)
                ui.Message(kNoServer, QStringLiteral("Invio SMS"), IUi::Stop);
            // Only a reply of exactly "OK" counts as sent.
            report.sms = reply.strText == QLatin1String("OK") ? Sent : Refused;
            if (report.sms != Sent)
                outcome.strLog += QStringLiteral("Errore SMS server: [%1] - %2\r\n").arg(recipient.strCellulare,
                                                                                        reply.strText);
        }
        // A recipient cut off by a cancel gets no report, so the count of reports shows how many
        // were handled.
        outcome.reports.append(report);
    }
    if (job.bMail)
        smtp.Quit();
    // Completed only when every recipient has a report; a cancel leaves fewer reports and gives
    // Stopped.
    outcome.state = outcome.reports.size() == count ? Completed : Stopped;
    if (outcome.strLog.isEmpty())
        outcome.strLog = QStringLiteral("Nessun errore");
    outcome.bShowLog = true;
    return outcome;
}
