/*
 * Keeps an account's SMS credit in Utenti.CreditoSMS; each call runs one statement on the host
 * connection it was given.
 */
#include "server/sms/SmsCredito.h"

#include "platform/ado/CAdoConnection.h"

#include <QSqlQuery>
#include <QVariant>

SmsCredito::SmsCredito(CAdoConnection& host, const QString& codiceUtente) : m_host(host), m_codice(codiceUtente) {}

qint64 SmsCredito::Disponibile() const
{
    QSqlQuery query = m_host.Run(QStringLiteral("SELECT CreditoSMS FROM Utenti WHERE CodiceUtente=?"), {m_codice});
    // A code with no row reads as 0 credit.
    return query.next() ? query.value(0).toLongLong() : 0;
}

bool SmsCredito::Preleva(qint64 costo)
{
    // With credit 3, a cost of 4 matches no row, so nothing changes and the result is false; a
    // cost of 3 leaves 0.
    return m_host.Execute(
               QStringLiteral("UPDATE Utenti SET CreditoSMS=CreditoSMS-? WHERE CodiceUtente=? AND CreditoSMS>=?"),
               {costo, m_codice, costo})
           == 1;
}

void SmsCredito::Restituisci(qint64 costo)
{
    m_host.Execute(QStringLiteral("UPDATE Utenti SET CreditoSMS=CreditoSMS+? WHERE CodiceUtente=?"), {costo, m_codice});
}
