/*
 * Handles the send-to-a-friend form. It reads the posted fields, keeps them in the Session,
 * validates both addresses and checks the send limits. Then it builds the link and body through
 * ContenutiPosta and mails the friend, and then the shop. Errors go to Contenuti::Errore as
 * dictionary texts, and the method answers false.
 */
#include "server/content/ContenutiSegnalazione.h"

#include "platform/asp/IAspRequest.h"
#include "platform/mail/CSmtpMessage.h"
#include "server/content/Contenuti.h"
#include "server/content/ContenutiDizionario.h"
#include "server/content/ContenutiPosta.h"
#include "server/content/ContenutiTesti.h"
#include "server/core/Funzioni.h"
#include "server/core/QtrIndirizzoNegozio.h"
#include "server/core/QtrLimitiVisitatori.h"

#include <functional>

// The page goes to one friend's address, from the shop's own address
// with the visitor's in Reply-To, with a copy to the shop; the link is
// built on the shop's address, never on one the request names, and is
// left out when the shop has none.
bool ContenutiSegnalazione::SegnalazioneArticolo()
{
    Contenuti& c = m_contenuti;
    c.MittenteSegnalazione = c.RequestValue(QStringLiteral("Mittente")).trimmed();
    c.EmailMittenteSegnalazione = c.RequestValue(QStringLiteral("EmailMittente")).trimmed();
    c.EmailDestinatarioSegnalazione = c.RequestValue(QStringLiteral("EmailDestinatario")).trimmed();
    // The notes are not trimmed, unlike the names and addresses; UlterioriNote goes only into the
    // body, never into the Session.
    c.NoteSegnalazione = c.RequestValue(QStringLiteral("Note"));
    const QString ulterioriNote = c.RequestValue(QStringLiteral("UlterioriNote"));
    // Stored before any check, so a refused form still leaves the visitor's input in the Session.
    c.SetSession(QStringLiteral("MittenteSegnalazione"), c.MittenteSegnalazione);
    c.SetSession(QStringLiteral("EmailMittenteSegnalazione"), c.EmailMittenteSegnalazione);
    c.SetSession(QStringLiteral("EmailDestinatarioSegnalazione"), c.EmailDestinatarioSegnalazione);
    c.SetSession(QStringLiteral("NoteSegnalazione"), c.NoteSegnalazione);

    ContenutiDizionario testi(c.Server(), c.SessionFlag(QStringLiteral("ShareConn")), c.Connection());
    c.Errore.clear();
    if (!CSmtpMessage::CheckMailbox(c.EmailDestinatarioSegnalazione).isEmpty())
        c.Errore = testi(QStringLiteral("ERRNOMAILDESTSEGN"));
    // The sender check runs second, so when both addresses are bad, only the sender's error stays
    // in Errore.
    if (!CSmtpMessage::CheckMailbox(c.EmailMittenteSegnalazione).isEmpty())
        c.Errore = testi(QStringLiteral("ERRNOMAILMITTSEGN"));
    if (!c.Errore.isEmpty())
        return false;
    // The friend's address is passed as destinatario, so the limits also count mails to that one
    // mailbox.
    if (const auto esito = ContenutiPosta::Consentita(*c.Session(), c.SessionText(QStringLiteral("DbPath")),
                                                      c.Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")),
                                                      c.EmailDestinatarioSegnalazione);
        !esito.consentito) {
        c.Errore = QtrLimitiVisitatori::Rifiuto(testi(QStringLiteral("ERRTROPPIINVII")), esito);
        return false;
    }

    CAdoRecordset impostazioni;
    impostazioni.Open(QStringLiteral("SELECT URLSito FROM Configurazione"), c.Connection());
    const QString sito =
        QtrIndirizzoNegozio::DellaPagina(*c.Request(), ContenutiTesti::Testo(impostazioni, QStringLiteral("URLSito")));
    QString link;
    // A shop with no address doesn't stop the send; only the log records that the link was
    // dropped.
    if (sito.isEmpty())
        Funzioni::RegistraErrore(QStringLiteral("Segnala a un amico: il negozio non ha un indirizzo (URLSito "
                                                "completo o url in qtr50d.ini); messaggio inviato senza "
                                                "collegamento."));
    else
        link = ContenutiPosta::Collegamento(sito, c.Request()->Item(QStringLiteral("URL")),
                                            c.Request()->ServerVariable(QStringLiteral("URL")));
    const QString corpo = ContenutiPosta::CorpoSegnalazione(c.MittenteSegnalazione, c.EmailMittenteSegnalazione, link,
                                                            c.NoteSegnalazione, ulterioriNote, std::cref(testi));
    const QString negozio = c.SessionText(QStringLiteral("EmailInfo"));
    Funzioni::InviaEmail(c.Context(), negozio, c.EmailDestinatarioSegnalazione,
                         testi(QStringLiteral("MSGOGGETTOMAILSEGN")), corpo, c.EmailMittenteSegnalazione);
    // The shop's copy has its own subject and goes only when EmailInfo passes CheckMailbox; the
    // friend's mail is sent without that check.
    if (CSmtpMessage::CheckMailbox(negozio).isEmpty())
        Funzioni::InviaEmail(c.Context(), negozio, negozio, testi(QStringLiteral("OGGETTOMAILSEGN")), corpo,
                             c.EmailMittenteSegnalazione);
    return true;
}
