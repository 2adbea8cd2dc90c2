/*
 * Runs a visitor's password recovery for the e-mail address in the query string or, failing that,
 * the posted form, and turns the outcome into Errore. RecuperoCredenziali::Esegui does the work.
 * This code gives it the Session's password settings, a check against the shared request counter,
 * and a sender that mails from EmailInfo. Each request is then counted against the caller's
 * network address, and a sent mail also against the mailbox key. Returns true only when the mail
 * was handed over.
 */
#include "server/members/AreaRiservataRecupero.h"

#include "platform/asp/IAspRequest.h"
#include "server/core/Dizionario.h"
#include "server/core/QtrTentativiAccesso.h"
#include "server/members/AreaRiservata.h"
#include "server/members/RecuperoCredenziali.h"

bool AreaRiservataRecupero::RecuperoPassword()
{
    AreaRiservata& a = m_area;
    Dizionario dizionario;
    a.ApriDizionario(dizionario);
    const auto traduci = [&](const QString& codice) { return dizionario.Traduci(codice); };
    QString email = a.Request()->QueryString(QStringLiteral("Email"));
    if (email.isNull())
        email = a.Request()->Form(QStringLiteral("Email"));
    email = email.trimmed();
    const QString indirizzo = a.Request()->ServerVariable(QStringLiteral("REMOTE_ADDR"));
    // The mailbox key joins the shop's DbPath with the lowercased address, so "Anna@x" and
    // "anna@x" count together while shops with different databases count apart.
    const QString chiave = a.SessionText(QStringLiteral("DbPath")) + QLatin1Char('\n') + email.toLower();
    QtrTentativiAccesso& richieste = RecuperoCredenziali::Richieste();
    qint64 attesa = 0;
    const auto ammessa = [&](const QStringList& utenti) {
        bool noto = false;
        for (const QString& utente : utenti)
            noto = noto
                   || (!utente.isEmpty()
                       && QtrTentativiAccesso::Membri().Noto(indirizzo, a.m_accesso.ChiaveTentativi(utente)));
        // An address that the members' login counter knows for any of these user IDs is flagged as
        // known. An unknown e-mail address passes an empty key, so only the network address is
        // checked.
        attesa = richieste.Attesa(indirizzo, utenti.isEmpty() ? QString() : chiave, noto);
        return attesa == 0;
    };
    const auto esito = RecuperoCredenziali::Esegui(
        a.Connection(), email, a.SessionValue(QStringLiteral("LunghezzaMinimaPassword")).toInt(),
        a.SessionFlag(QStringLiteral("GenerazioneUserPswdNumeriche")), traduci, ammessa,
        [&](const QString& oggetto, const QString& corpo) {
            return a.Invia(a.SessionText(QStringLiteral("EmailInfo")), email, oggetto, corpo);
        });
    // Every request counts for its address; a mail also for the e-mail
    // address it went to.
    if (esito == RecuperoCredenziali::Esito::Inviata)
        richieste.Fallito(indirizzo, chiave);
    else if (esito != RecuperoCredenziali::Esito::NessunIndirizzo && esito != RecuperoCredenziali::Esito::Limitata)
        richieste.Fallito(indirizzo, QString());
    switch (esito) {
    case RecuperoCredenziali::Esito::Inviata:
        a.Errore.clear();
        break;
    case RecuperoCredenziali::Esito::NessunIndirizzo:
        a.Errore = traduci(QStringLiteral("ERREMAIL"));
        break;
    case RecuperoCredenziali::Esito::Sconosciuto:
        a.Errore = traduci(QStringLiteral("ERRRECPSWD"));
        break;
    case RecuperoCredenziali::Esito::NonInviata:
        a.Errore = traduci(QStringLiteral("ERRINVIO"));
        break;
    case RecuperoCredenziali::Esito::Limitata:
        a.Errore = a.m_accesso.TestoAttesa(attesa);
        break;
    }
    dizionario.Free();
    return esito == RecuperoCredenziali::Esito::Inviata;
}
