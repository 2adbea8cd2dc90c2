#pragma once

#include "server/core/QtrLimiteFrequenza.h"

#include <QString>

#include <functional>

class IAspSession;

// What the shop mails for a visitor (a form, a page sent to a friend):
// how many it sends, and the link to the shop's own page it carries.
class ContenutiPosta
{
public:
    ContenutiPosta() = delete;

    // Messages one Session may have sent, whatever its address.
    static constexpr int kPerSessione = 5;

    // Allowed, and the message counted, while the Session, the visitor's
    // network address and the mailbox written to (empty: the shop's own)
    // are within their limits (QtrLimitiVisitatori::Posta); a refusal
    // carries the wait.
    static QtrLimiteFrequenza::Esito Consentita(IAspSession& session, const QString& negozio,
                                                const QString& indirizzoRete, const QString& destinatario);

    // The address of a page of the shop: the shop's own address sito
    // (QtrIndirizzoNegozio) and a path of its own; any other path gives
    // riserva instead.
    static QString Collegamento(const QString& sito, const QString& percorso, const QString& riserva);
    // The referral's text: who sends it, the shop's words, the link and
    // the notes, each followed by an empty line (no link: no line).
    static QString CorpoSegnalazione(const QString& mittente, const QString& email, const QString& link,
                                     const QString& note, const QString& ulterioriNote,
                                     const std::function<QString(const QString&)>& testo);
    // A path of this site: "/" and no host, scheme, blank or control
    // character.
    static bool PercorsoLocale(const QString& percorso);
};
