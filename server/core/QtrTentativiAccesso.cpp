#include "server/core/QtrTentativiAccesso.h"

#include "platform/utilities/QtrIndirizzoRete.h"

#include <QDateTime>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QMutex g_orologioMutex;
std::function<qint64()> g_orologio;

qint64 Adesso()
{
    QMutexLocker lock(&g_orologioMutex);
    return g_orologio ? g_orologio() : QDateTime::currentMSecsSinceEpoch();
}

// One table for the three kinds of count, apart by their first character.
// An address that is no address (empty in a test) has no count of its own.
QString ChiaveIndirizzo(const QString& indirizzo)
{
    const QString chiave = QtrIndirizzoRete::Chiave(indirizzo);
    return chiave.isEmpty() ? QString() : QLatin1Char('A') + chiave;
}
QString ChiaveConto(const QString& conto) { return QLatin1Char('U') + conto.toLower(); }
QString ChiaveCoppia(const QString& indirizzo, const QString& conto)
{
    return QLatin1Char('C') + conto.toLower() + QLatin1Char('\n') + QtrIndirizzoRete::Chiave(indirizzo);
}

} // namespace

QtrTentativiAccesso::QtrTentativiAccesso(const Regole& regole) : m_regole(regole) {}

QtrTentativiAccesso& QtrTentativiAccesso::Membri()
{
    static QtrTentativiAccesso membri;
    return membri;
}

QtrTentativiAccesso& QtrTentativiAccesso::Sincronizzazione()
{
    static QtrTentativiAccesso sincronizzazione;
    return sincronizzazione;
}

void QtrTentativiAccesso::Imposta(const Regole& regole)
{
    QMutexLocker lock(&m_mutex);
    m_regole = regole;
}

void QtrTentativiAccesso::ImpostaOrologio(std::function<qint64()> orologio)
{
    QMutexLocker lock(&g_orologioMutex);
    g_orologio = std::move(orologio);
}

qint64 QtrTentativiAccesso::Resta(const QString& chiave, qint64 adesso) const
{
    const auto it = m_voci.constFind(chiave);
    return it != m_voci.constEnd() && it->sospesoFino > adesso ? it->sospesoFino - adesso : 0;
}

bool QtrTentativiAccesso::Primo(const QString& chiave, qint64 adesso) const
{
    const auto it = m_voci.constFind(chiave);
    return it == m_voci.constEnd() || it->fallimenti == 0 || adesso - it->ultimo > m_regole.oblioMs;
}

qint64 QtrTentativiAccesso::Attesa(const QString& indirizzo, const QString& conto) const
{
    return Attesa(indirizzo, conto, Noto(indirizzo, conto));
}

// The pair's own pause holds for everyone. An address known to the account
// is not held by what its address did to other accounts, and its first
// attempt not by what others did to this account.
qint64 QtrTentativiAccesso::Attesa(const QString& indirizzo, const QString& conto, bool noto) const
{
    const qint64 adesso = Adesso();
    QMutexLocker lock(&m_mutex);
    const QString coppia = ChiaveCoppia(indirizzo, conto);
    qint64 attesa = conto.isEmpty() ? 0 : Resta(coppia, adesso);
    if (!noto)
        attesa = std::max(attesa, Resta(ChiaveIndirizzo(indirizzo), adesso));
    if (m_regole.liberiConto > 0 && !conto.isEmpty() && !(noto && Primo(coppia, adesso)))
        attesa = std::max(attesa, Resta(ChiaveConto(conto), adesso));
    return attesa;
}

void QtrTentativiAccesso::Conta(const QString& chiave, int liberi, qint64 adesso)
{
    Voce& voce = m_voci[chiave];
    if (adesso - voce.ultimo > m_regole.oblioMs)
        voce.fallimenti = 0;
    ++voce.fallimenti;
    voce.liberi = liberi;
    voce.ultimo = adesso;
    const int oltre = voce.fallimenti - liberi;
    if (oltre >= 0) {
        const qint64 pausa = std::min(m_regole.pausaMassimaMs, m_regole.primaPausaMs << std::min(oltre, 30));
        voce.sospesoFino = adesso + pausa;
    }
}

void QtrTentativiAccesso::Fallito(const QString& indirizzo, const QString& conto)
{
    const qint64 adesso = Adesso();
    QMutexLocker lock(&m_mutex);
    if (m_voci.size() + 3 > m_regole.voci)
        Sfoltisci(adesso);
    const QString chiaveIndirizzo = ChiaveIndirizzo(indirizzo);
    if (!chiaveIndirizzo.isEmpty())
        Conta(chiaveIndirizzo, m_regole.liberiIndirizzo, adesso);
    if (conto.isEmpty())
        return;
    Conta(ChiaveCoppia(indirizzo, conto), m_regole.liberiCoppia, adesso);
    if (m_regole.liberiConto > 0)
        Conta(ChiaveConto(conto), m_regole.liberiConto, adesso);
}

void QtrTentativiAccesso::Riuscito(const QString& indirizzo, const QString& conto)
{
    const qint64 adesso = Adesso();
    QMutexLocker lock(&m_mutex);
    const QString coppia = ChiaveCoppia(indirizzo, conto);
    m_voci.remove(coppia);
    Ricorda(coppia, adesso);
}

bool QtrTentativiAccesso::Noto(const QString& indirizzo, const QString& conto) const
{
    QMutexLocker lock(&m_mutex);
    return m_noti.contains(ChiaveCoppia(indirizzo, conto));
}

void QtrTentativiAccesso::Dimentica()
{
    QMutexLocker lock(&m_mutex);
    m_voci.clear();
    m_noti.clear();
}

int QtrTentativiAccesso::Voci() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_voci.size());
}

// Paused, or past its free failures and not yet forgotten: its next
// failure pauses it again, so dropping it would hand out a fresh count.
bool QtrTentativiAccesso::Protetta(const Voce& voce, qint64 adesso) const
{
    return voce.sospesoFino > adesso || voce.fallimenti >= voce.liberi;
}

// Drops what is forgotten anyway, then, down to nine tenths of the table,
// the entries with the fewest failures and the longest quiet that are not
// protected. Protected entries may fill the table further, up to twice its
// size; only then do the quietest of them go, the paused ones last.
void QtrTentativiAccesso::Sfoltisci(qint64 adesso)
{
    for (auto it = m_voci.begin(); it != m_voci.end();)
        it = it->sospesoFino <= adesso && adesso - it->ultimo > m_regole.oblioMs ? m_voci.erase(it) : std::next(it);
    const qsizetype voci = m_regole.voci;
    const auto togli = [&](bool protette, qsizetype obiettivo) {
        using Candidata = std::tuple<bool, int, qint64, QString>;
        std::vector<Candidata> candidate;
        for (auto it = m_voci.cbegin(); it != m_voci.cend(); ++it) {
            if (Protetta(*it, adesso) == protette)
                candidate.emplace_back(it->sospesoFino > adesso, it->fallimenti, it->ultimo, it.key());
        }
        const size_t quante = std::min(candidate.size(), size_t(std::max<qsizetype>(0, m_voci.size() - obiettivo)));
        std::partial_sort(candidate.begin(), candidate.begin() + qsizetype(quante), candidate.end());
        for (size_t i = 0; i < quante; ++i)
            m_voci.remove(std::get<3>(candidate[i]));
    };
    if (m_voci.size() + 3 > voci)
        togli(false, voci * 9 / 10);
    if (m_voci.size() + 3 > 2 * voci)
        togli(true, 2 * voci * 9 / 10);
}

void QtrTentativiAccesso::Ricorda(const QString& chiave, qint64 adesso)
{
    if (!m_noti.contains(chiave) && m_noti.size() >= m_regole.voci) {
        std::vector<std::pair<qint64, QString>> vecchie;
        vecchie.reserve(size_t(m_noti.size()));
        for (auto it = m_noti.cbegin(); it != m_noti.cend(); ++it)
            vecchie.emplace_back(it.value(), it.key());
        const size_t quante = size_t(m_noti.size() - qsizetype(m_regole.voci) * 9 / 10);
        std::partial_sort(vecchie.begin(), vecchie.begin() + qsizetype(quante), vecchie.end());
        for (size_t i = 0; i < quante; ++i)
            m_noti.remove(vecchie[i].second);
    }
    m_noti.insert(chiave, adesso);
}
