#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

// Slows guessing down without holding a page thread, and without letting a
// stranger shut a member out: failures are counted per (account, address)
// and per address, an IPv6 address by its /64. Past a few failures the
// pair, or the address, is paused for a while, doubling up to a limit, and
// an attempt meanwhile is refused at once, unchecked, with the time to wait.
// Failures from one address never pause the account for another one, and
// an address that signed in to the account before is not paused for the
// failures its address made on other accounts. Counts are forgotten after a
// quiet spell; a successful login clears its pair's count.
//
// One per process and kind of attempt (members' logins, the desktop's
// logins, password recovery); the counts live in memory. The table stays
// bounded: when full, the entries with the fewest failures and the longest
// quiet go first, never one that is paused or has already brought a pause.
class QtrTentativiAccesso
{
public:
    struct Regole
    {
        int liberiCoppia = 5;         // failures of one address on one account that bring its first pause
        int liberiIndirizzo = 20;     // failures of one address on any accounts
        int liberiConto = 0;          // counted events of one account from anywhere; 0: not counted
        qint64 primaPausaMs = 1000;   // then twice as long for each further failure
        qint64 pausaMassimaMs = 5 * 60 * 1000;
        qint64 oblioMs = 15 * 60 * 1000;   // a count this long without failures starts again
        int voci = 20000;             // most counts kept (and addresses remembered as known)
    };

    explicit QtrTentativiAccesso(const Regole& regole);
    QtrTentativiAccesso() : QtrTentativiAccesso(Regole{}) {}

    // The members' login and the desktop's synchronisation login.
    static QtrTentativiAccesso& Membri();
    static QtrTentativiAccesso& Sincronizzazione();

    // The server's configuration; the counts kept so far stay.
    void Imposta(const Regole& regole);

    // Milliseconds the address must wait before trying the account again;
    // 0: it may try now. noto: the address signed in to the account
    // before (by default, as this table remembers it); its first attempt
    // is never refused for counts made elsewhere.
    qint64 Attesa(const QString& indirizzo, const QString& conto) const;
    qint64 Attesa(const QString& indirizzo, const QString& conto, bool noto) const;
    // An empty account counts for the address only.
    void Fallito(const QString& indirizzo, const QString& conto);
    void Riuscito(const QString& indirizzo, const QString& conto);
    bool Noto(const QString& indirizzo, const QString& conto) const;
    void Dimentica();
    int Voci() const;

    // Whole seconds to wait, for the refusal's text.
    static qint64 Secondi(qint64 attesaMs) { return (attesaMs + 999) / 1000; }

    // Tests move time on; nullptr goes back to the clock.
    static void ImpostaOrologio(std::function<qint64()> orologio);

private:
    struct Voce
    {
        int fallimenti = 0;
        int liberi = 0;
        qint64 ultimo = 0;
        qint64 sospesoFino = 0;
    };

    qint64 Resta(const QString& chiave, qint64 adesso) const;
    bool Primo(const QString& chiave, qint64 adesso) const;
    void Conta(const QString& chiave, int liberi, qint64 adesso);
    bool Protetta(const Voce& voce, qint64 adesso) const;
    void Sfoltisci(qint64 adesso);
    void Ricorda(const QString& chiave, qint64 adesso);

    Regole m_regole;
    mutable QMutex m_mutex;
    QHash<QString, Voce> m_voci;
    QHash<QString, qint64> m_noti;   // (account, address) -> last sign-in
};
