#pragma once

#include "server/core/QtrTentativiAccesso.h"

#include <QString>
#include <QStringList>

#include <functional>

class CAdoConnection;

// The password recovery: every customer row registered with an e-mail
// address gets a new random password, and one mail to that address lists
// each account's user ID and new password. The new passwords are stored
// (as hashes, the rows marked changed for the desktop) only when the mail
// was handed over; otherwise nothing changes.
class RecuperoCredenziali
{
public:
    enum class Esito { Inviata, NessunIndirizzo, Sconosciuto, NonInviata, Limitata };

    using Traduci = std::function<QString(const QString& codice)>;
    // Whether the request may go on, told the user IDs registered with the
    // address (none for an unknown one) before anything is written.
    using Ammessa = std::function<bool(const QStringList& utenti)>;
    // Hands the mail over (subject, body); false when it could not be.
    using Invia = std::function<bool(const QString& oggetto, const QString& corpo)>;

    RecuperoCredenziali() = delete;

    static Esito Esegui(CAdoConnection* conn, const QString& email, int lunghezza, bool numerica,
                        const Traduci& traduci, const Ammessa& ammessa, const Invia& invia);

    // How often a visitor's address may ask, and how many mails one e-mail
    // address gets: each request replaces the passwords and sends a mail,
    // so a few an hour are enough, and more are refused for a while. An
    // address that signed in to one of the accounts is never refused its
    // first request, whatever strangers asked for the same accounts.
    static QtrTentativiAccesso::Regole RegoleRichieste();
    static QtrTentativiAccesso& Richieste();

    // Letters then digits (digits only when numerica), from the system's
    // random source; 0 gives 6 characters.
    static QString NuovaPassword(int lunghezza, bool numerica);
};
