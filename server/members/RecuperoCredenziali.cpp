/*
 * Carries out a password recovery for one e-mail address and keeps the process-wide counter that
 * limits such requests. Esegui finds every customer row with that address and asks Ammessa whether
 * to go on. It then builds one mail listing each user ID with a fresh NuovaPassword and stores the
 * hashes in a transaction. That transaction commits only if Invia hands the mail over.
 */
#include "server/members/RecuperoCredenziali.h"

#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoRecordset.h"
#include "platform/password/CPasswordHash.h"
#include "server/core/QtrTentativiAccesso.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QChar Casuale(char primo, int quanti)
{
    // bounded(quanti) gives 0..quanti-1, so Casuale('a', 26) is a lowercase letter and
    // Casuale('0', 10) is a digit.
    return QChar(primo + static_cast<int>(QRandomGenerator::system()->bounded(quanti)));
}

} // namespace

// Three mails for one e-mail address, three requests of one visitor's
// address for it, ten requests of one address in all; then a minute's
// pause, doubling up to an hour, forgotten after a quiet hour.
QtrTentativiAccesso::Regole RecuperoCredenziali::RegoleRichieste()
{
    QtrTentativiAccesso::Regole regole;
    regole.liberiCoppia = 3;
    regole.liberiIndirizzo = 10;
    regole.liberiConto = 3;
    regole.primaPausaMs = 60 * 1000;
    regole.pausaMassimaMs = 60 * 60 * 1000;
    regole.oblioMs = 60 * 60 * 1000;
    return regole;
}

QtrTentativiAccesso& RecuperoCredenziali::Richieste()
{
    // A function-local static: one counter, built from RegoleRichieste on first use, is shared by
    // every request the process serves.
    static QtrTentativiAccesso richieste(RegoleRichieste());
    return richieste;
}

QString RecuperoCredenziali::NuovaPassword(int lunghezza, bool numerica)
{
    if (lunghezza <= 0)
        lunghezza = 6;
    QString password;
    // Half the length, rounded up, is letters and the rest digits: length 7 gives 4 letters then 3
    // digits.
    const int lettere = numerica ? 0 : (lunghezza + 1) / 2;
    for (int i = 0; i < lettere; ++i)
        password += Casuale('a', 26);
    while (password.size() < lunghezza)
        password += Casuale('0', 10);
    return password;
}

RecuperoCredenziali::Esito RecuperoCredenziali::Esegui(CAdoConnection* conn, const QString& email, int lunghezza,
                                                       bool numerica, const Traduci& traduci, const Ammessa& ammessa,
                                                       const Invia& invia)
{
    if (email.isEmpty())
        return Esito::NessunIndirizzo;
    CAdoRecordset righe;
    righe.Open(QStringLiteral("SELECT ID, UserID FROM Clienti WHERE LOWER(Email)=LOWER(?) ORDER BY ID"), conn, {email});
    QStringList utenti;
    for (; !righe.IsEOF(); righe.MoveNext())
        utenti.append(righe.Field(QStringLiteral("UserID")).toString());
    // Ammessa is asked before the unknown-address check, so requests for unknown addresses are
    // limited too.
    if (!ammessa(utenti))
        return Esito::Limitata;
    if (utenti.isEmpty())
        return Esito::Sconosciuto;
    righe.MoveFirst();

    QString corpo = traduci(QStringLiteral("PMTINTRORECPSWD")) + kCrLf;
    QList<QPair<QVariant, QString>> nuove;
    for (; !righe.IsEOF(); righe.MoveNext()) {
        const QString password = NuovaPassword(lunghezza, numerica);
        corpo += traduci(QStringLiteral("PMTNOMEUTENTE")) + righe.Field(QStringLiteral("UserID")).toString() + kCrLf;
        corpo += traduci(QStringLiteral("PMTPASSWORD")) + QStringLiteral(": ") + password + kCrLf + kCrLf;
        nuove.append({righe.Field(QStringLiteral("ID")), CPasswordHash::Hash(password)});
    }
    corpo += traduci(QStringLiteral("PMTFIRMARECPSWD"));

    // Writing before sending lets a failed hand-over or an exception roll every row back, so the
    // old passwords stay valid unless the mail left.
    conn->BeginTrans();
    try {
        for (const auto& [id, hash] : nuove)
            conn->Execute(QStringLiteral("UPDATE Clienti SET Password=?, Modificato=? WHERE ID=?"), {hash, true, id});
        if (!invia(traduci(QStringLiteral("MSGOGGRECPSWD")), corpo)) {
            conn->RollbackTrans();
            return Esito::NonInviata;
        }
        conn->CommitTrans();
    } catch (...) {
        conn->RollbackTrans();
        throw;
    }
    return Esito::Inviata;
}
