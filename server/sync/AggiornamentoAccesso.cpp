/*
 * Checks a sync login against the Utenti table and keeps a short in-memory record of logins that
 * just succeeded, so a repeat within a minute skips the costly password hash check. Controlla
 * first asks QtrTentativiAccesso whether the address and account are paused, then looks the
 * account up, builds a keyed digest of account, password and stored hash with Impronta, and tests
 * it with Ricorda before falling back to CPasswordHash::Verify. A success is reported to the
 * attempt counter and stored with Memorizza; a failure is counted. The digest table, its expiry
 * times and the random digest key are process-wide and guarded by g_mutex; Dimentica empties the
 * table.
 */
#include "server/sync/AggiornamentoAccesso.h"

#include "platform/ado/CAdoConnection.h"
#include "platform/password/CPasswordHash.h"
#include "recordset/sync/SyncProtocol.h"
#include "server/core/QtrTentativiAccesso.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>

#include <sodium.h>

namespace {

// A remembered login stays valid for 60 000 ms after it was stored.
constexpr qint64 kValiditaMs = 60 * 1000;
// When the table reaches this size, Memorizza makes room before inserting.
constexpr int kMassimoRicordi = 4096;

QMutex g_mutex;
QHash<QByteArray, qint64> g_ricordi;   // digest -> expiry (ms since epoch)
// Key for the keyed BLAKE2b digest, drawn at random once per process, so a digest means nothing
// outside this process.
unsigned char g_chiave[crypto_generichash_KEYBYTES];
bool g_chiavePronta = false;

qint64 Adesso() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

// Guessing is slowed by pausing the account for the address, and the
// address, after failed logins; a paused login is refused at once,
// unchecked, and holds no page thread. The refusal says it is a pause and
// when to retry, so the desktop never reports a right password as wrong.
// An unknown account costs the same hash check as a known one.
AggiornamentoAccesso::Esito AggiornamentoAccesso::Controlla(CAdoConnection& host, const QString& codiceUtente,
                                                            const QString& password, const QString& indirizzo)
{
    Esito esito;
    QtrTentativiAccesso& tentativi = QtrTentativiAccesso::Sincronizzazione();
    // A non-zero wait means a pause is in force; the reply carries it in whole seconds and no
    // database work is done.
    if (const qint64 attesa = tentativi.Attesa(indirizzo, codiceUtente)) {
        esito.errore = SyncProtocol::TroppiTentativi(QtrTentativiAccesso::Secondi(attesa));
        return esito;
    }
    QSqlQuery query = host.Run(QStringLiteral("SELECT Password, Directory FROM Utenti WHERE CodiceUtente=?"),
                               {codiceUtente});
    // An empty account code counts as not found even if a row has an empty code.
    const bool trovato = !codiceUtente.isEmpty() && query.next();
    const QString hash = trovato ? query.value(0).toString() : QString();
    // The digest covers the stored hash too, so after a password change the old remembered login
    // no longer matches.
    const QByteArray impronta = Impronta(codiceUtente, password, hash);
    const bool ricordato = trovato && Ricorda(impronta);
    // When the login is remembered, Verify is not called at all; otherwise the stored hash
    // decides.
    const bool valido = ricordato || (trovato && CPasswordHash::Verify(hash, password));
    // The dummy check against an empty hash keeps an unknown account as slow as a known one.
    if (!trovato)
        CPasswordHash::Verify(QString(), password);
    if (!valido) {
        tentativi.Fallito(indirizzo, codiceUtente);
        // The reply tells a wrong password apart from an unknown account.
        esito.errore = QString(trovato ? SyncProtocol::kWrongPassword : SyncProtocol::kUnknownAccount);
        return esito;
    }
    tentativi.Riuscito(indirizzo, codiceUtente);
    // A login already remembered is not stored again, so its expiry is not pushed back by reuse.
    if (!ricordato)
        Memorizza(impronta);
    esito.riuscito = true;
    // The second selected column, Directory, is the account's folder.
    esito.cartella = query.value(1).toString();
    return esito;
}

void AggiornamentoAccesso::Dimentica()
{
    QMutexLocker lock(&g_mutex);
    // Every remembered login is dropped, so the next login of each account runs the full hash
    // check.
    g_ricordi.clear();
}

QByteArray AggiornamentoAccesso::Impronta(const QString& codiceUtente, const QString& password, const QString& hash)
{
    {
        QMutexLocker lock(&g_mutex);
        // The key is made under the mutex on first use; if sodium_init fails the flag stays false
        // and the next call tries again.
        if (!g_chiavePronta) {
            if (sodium_init() < 0)
                throw std::runtime_error("libsodium non inizializzata");
            randombytes_buf(g_chiave, sizeof g_chiave);
            g_chiavePronta = true;
        }
    }
    QByteArray dati = codiceUtente.toUtf8();
    // NUL separators keep ("ab","c") and ("a","bc") from giving the same input.
    dati += '\0';
    dati += password.toUtf8();
    dati += '\0';
    dati += hash.toUtf8();
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(dati.constData()), dati.size(), g_chiave,
                       sizeof g_chiave);
    // The buffer holding the plain password is wiped before it is freed.
    sodium_memzero(dati.data(), dati.size());
    return out;
}

bool AggiornamentoAccesso::Ricorda(const QByteArray& impronta)
{
    QMutexLocker lock(&g_mutex);
    const auto it = g_ricordi.constFind(impronta);
    // An expired entry answers false but stays in the table until Memorizza purges it.
    return it != g_ricordi.constEnd() && it.value() > Adesso();
}

void AggiornamentoAccesso::Memorizza(const QByteArray& impronta)
{
    QMutexLocker lock(&g_mutex);
    const qint64 adesso = Adesso();
    // Expired entries are purged first; if all 4096 are still live the whole table is cleared, so
    // the new entry always fits.
    if (g_ricordi.size() >= kMassimoRicordi) {
        for (auto it = g_ricordi.begin(); it != g_ricordi.end();)
            it = it.value() <= adesso ? g_ricordi.erase(it) : std::next(it);
        if (g_ricordi.size() >= kMassimoRicordi)
            g_ricordi.clear();
    }
    g_ricordi.insert(impronta, adesso + kValiditaMs);
}
