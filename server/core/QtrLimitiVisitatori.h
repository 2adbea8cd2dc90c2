#pragma once

#include "server/core/QtrLimiteFrequenza.h"

#include <QString>

// What one visitor may make the shop do for him and for strangers: the
// mails it sends on his word (the content pages' forms and referrals,
// registration and profile saves), the forum posts and the chat lines it
// keeps. Each kind has one table for the whole process, counting per
// shop, per network address (an IPv6 address by its /64) and, for mails,
// per mailbox written to, for posts, per member signed in. qtr50d sets the
// numbers from its configuration; the defaults are the ones it ships.
class QtrLimitiVisitatori
{
public:
    struct Regole
    {
        int postaOra = 3;          // mails on a visitor's word, per address and per mailbox, in an hour
        int postaGiorno = 10;      // ... and in a day
        int forumMinuto = 3;       // forum posts per address and per member in a minute
        int forumGiorno = 30;      // ... and in a day
        int chatMinuto = 20;       // chat lines per address in a minute
        int chatRigheStanza = 500; // lines a room keeps; older ones are dropped
        int chatRigheLette = 100;  // most lines a refresh reads
    };

    QtrLimitiVisitatori() = delete;

    static void Imposta(const Regole& regole);
    static Regole Impostate();

    // One mail from the address to the mailbox (empty: the shop's own, not
    // counted as a mailbox); `negozio` keeps shops of one process apart. An
    // agent signed in works for the shop: his address is not counted
    // (contaIndirizzo false), the mailboxes he writes to are.
    static QtrLimiteFrequenza::Esito Posta(const QString& negozio, const QString& indirizzoRete,
                                           const QString& destinatario, bool contaIndirizzo = true);
    // One forum post from the address, and from the member when one is
    // signed in (0: nobody).
    static QtrLimiteFrequenza::Esito Forum(const QString& negozio, const QString& indirizzoRete, qint32 membro);
    static QtrLimiteFrequenza::Esito Chat(const QString& negozio, const QString& indirizzoRete);

    // The dictionary's refusal with its wait: "[MINUTI]" becomes the
    // minutes to wait.
    static QString Rifiuto(const QString& testo, const QtrLimiteFrequenza::Esito& esito);

    // Tests start from empty tables.
    static void Dimentica();
};
