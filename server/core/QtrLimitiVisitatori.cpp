/*
 * Holds the visitor rules and three process-wide rate tables, for mail, forum posts and chat, and
 * maps each request to its keys. The tables are built on first use with default rules; Imposta
 * stores new rules and gives each table its windows. Mail counts the address and the mailbox, the
 * forum the address and a signed-in member, and chat the address alone. The keys of one call are
 * checked together, so either all count or none does.
 */
#include "server/core/QtrLimitiVisitatori.h"

#include "platform/utilities/QtrIndirizzoRete.h"

#include <QMutex>

namespace {

constexpr qint64 kMinutoMs = 60 * 1000;
constexpr qint64 kOraMs = 60 * kMinutoMs;
constexpr qint64 kGiornoMs = 24 * kOraMs;

QMutex g_mutex;
QtrLimitiVisitatori::Regole g_regole;

QList<QtrLimiteFrequenza::Finestra> FinestrePosta(const QtrLimitiVisitatori::Regole& r)
{
    // Mail per hour and per day; a rule of 0 sets no limit in that window.
    return {{kOraMs, r.postaOra}, {kGiornoMs, r.postaGiorno}};
}

QList<QtrLimiteFrequenza::Finestra> FinestreForum(const QtrLimitiVisitatori::Regole& r)
{
    return {{kMinutoMs, r.forumMinuto}, {kGiornoMs, r.forumGiorno}};
}

QList<QtrLimiteFrequenza::Finestra> FinestreChat(const QtrLimitiVisitatori::Regole& r)
{
    return {{kMinutoMs, r.chatMinuto}};
}

QtrLimiteFrequenza& TabellaPosta()
{
    // Built once, on first use, with default Regole until Imposta gives the set ones.
    static QtrLimiteFrequenza tabella(FinestrePosta(QtrLimitiVisitatori::Regole{}));
    return tabella;
}

QtrLimiteFrequenza& TabellaForum()
{
    static QtrLimiteFrequenza tabella(FinestreForum(QtrLimitiVisitatori::Regole{}));
    return tabella;
}

QtrLimiteFrequenza& TabellaChat()
{
    static QtrLimiteFrequenza tabella(FinestreChat(QtrLimitiVisitatori::Regole{}));
    return tabella;
}

// Keys of one table, apart by shop and kind: "A" an address, "D" a
// mailbox, "M" a member.
QString Chiave(const QString& negozio, char tipo, const QString& valore)
{
    // The shop comes first, so each shop's keys stay apart in the shared table.
    return negozio + QLatin1Char('\n') + QLatin1Char(tipo) + valore;
}

QString ChiaveIndirizzo(const QString& negozio, const QString& indirizzoRete)
{
    return Chiave(negozio, 'A', QtrIndirizzoRete::Chiave(indirizzoRete));
}

} // namespace

void QtrLimitiVisitatori::Imposta(const Regole& regole)
{
    {
        QMutexLocker lock(&g_mutex);
        g_regole = regole;
    }
    TabellaPosta().ImpostaFinestre(FinestrePosta(regole));
    TabellaForum().ImpostaFinestre(FinestreForum(regole));
    TabellaChat().ImpostaFinestre(FinestreChat(regole));
}

QtrLimitiVisitatori::Regole QtrLimitiVisitatori::Impostate()
{
    QMutexLocker lock(&g_mutex);
    return g_regole;
}

QtrLimiteFrequenza::Esito QtrLimitiVisitatori::Posta(const QString& negozio, const QString& indirizzoRete,
                                                     const QString& destinatario, bool contaIndirizzo)
{
    // Case and surrounding spaces do not make a new mailbox key.
    const QString casella = destinatario.trimmed().toLower();
    return QtrLimiteFrequenza::Consenti(
        {{&TabellaPosta(), contaIndirizzo ? ChiaveIndirizzo(negozio, indirizzoRete) : QString()},
         {&TabellaPosta(), casella.isEmpty() ? QString() : Chiave(negozio, 'D', casella)}});
}

QtrLimiteFrequenza::Esito QtrLimitiVisitatori::Forum(const QString& negozio, const QString& indirizzoRete,
                                                     qint32 membro)
{
    return QtrLimiteFrequenza::Consenti(
        {{&TabellaForum(), ChiaveIndirizzo(negozio, indirizzoRete)},
         {&TabellaForum(), membro > 0 ? Chiave(negozio, 'M', QString::number(membro)) : QString()}});
}

QtrLimiteFrequenza::Esito QtrLimitiVisitatori::Chat(const QString& negozio, const QString& indirizzoRete)
{
    return TabellaChat().Consenti(ChiaveIndirizzo(negozio, indirizzoRete));
}

QString QtrLimitiVisitatori::Rifiuto(const QString& testo, const QtrLimiteFrequenza::Esito& esito)
{
    // A wait of 84,600,000 ms becomes "1410"; any wait under a minute reads 1.
    return QString(testo).replace(QStringLiteral("[MINUTI]"), QString::number(esito.Minuti()));
}

void QtrLimitiVisitatori::Dimentica()
{
    TabellaPosta().Dimentica();
    TabellaForum().Dimentica();
    TabellaChat().Dimentica();
}
