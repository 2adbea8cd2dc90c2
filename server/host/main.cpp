// qtr50d: serves shops to the public. See qtr50d.example.ini.
#include "platform/ado/CAdoConnectionPool.h"
#include "platform/mail/CMailQueue.h"
#include "server/host/CHostLog.h"
#include "server/host/CHostAccounts.h"
#include "server/host/CHostConfig.h"
#include "server/host/CHostServer.h"
#include "server/host/CShopDatabaseSetup.h"
#include "server/core/CacheNegozio.h"
#include "server/core/Funzioni.h"
#include "server/core/Qtr50Library.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/orders/OrdinePagamentoCarta.h"
#include "server/sms/SmsGateway.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStringList>

#include <sqlite3.h>

#include <csignal>
#include <exception>
#include <cstdio>
#include <cstdlib>

namespace {

// Printed to stdout for --help (exit 0), and to stderr for an unknown option, a value-taking
// option with too few values after it, or a missing --config (exit 2).
const char* const kUsage =
    "Uso: qtr50d --config FILE [--check]\n"
    "     qtr50d --config FILE --add-shop CODICE CARTELLA\n"
    "     qtr50d --config FILE --set-password CODICE\n"
    "     qtr50d --config FILE --create-schema NEGOZIO\n"
    "     qtr50d --config FILE --load-shop NEGOZIO FILE.mdb\n"
    "\n"
    "Serve i negozi descritti nel file di configurazione (INI).\n"
    "  --config FILE  il file di configurazione (vedi qtr50d.example.ini)\n"
    "  --check        legge la configurazione, apre il database di ogni negozio,\n"
    "                 riferisce ed esce (0 se tutto va bene)\n"
    "  --add-shop CODICE CARTELLA\n"
    "                 aggiunge l'account di un negozio al database dell'host\n"
    "                 (archives/db) e ne prepara la cartella sotto archives/path\n"
    "  --set-password CODICE\n"
    "                 imposta la password con cui il programma del negozio si\n"
    "                 collega; la chiede al terminale o la legge dallo standard input\n"
    "  --create-schema NEGOZIO\n"
    "                 crea le tabelle del negozio nel database PostgreSQL che\n"
    "                 db/sqlserver.ini nomina (NEGOZIO: il nome che --check riporta)\n"
    "  --load-shop NEGOZIO FILE.mdb\n"
    "                 copia in quelle tabelle, vuote, le righe di un database del\n"
    "                 negozio SQLite (per esempio il suo db/database.mdb)\n"
    "  --help         questo testo\n"
    "  --version      la versione\n"
    "\n"
    "SIGTERM o SIGINT: smette di accettare connessioni, lascia finire le richieste\n"
    "in corso (fino a limits/drain_timeout secondi) ed esce con 0.\n";

// Converts to the local 8-bit encoding, adds the newline and flushes at once, so a line appears
// even when the process then leaves through std::_Exit, which flushes no stdio buffers.
void Print(FILE* to, const QString& text)
{
    fputs(text.toLocal8Bit().constData(), to);
    fputc('\n', to);
    fflush(to);
}

// Returns 1 so a caller can write `return Fail(...)` and hand the status straight back from main.
int Fail(const QString& message)
{
    Print(stderr, QStringLiteral("qtr50d: %1").arg(message));
    return 1;
}

// Reads only the archives section, so the account commands work even when shops or other sections
// are not yet complete. --add-shop and --set-password may come in one run; the shop is added
// first, so a new shop can get its password in the same call. Any exception from the account code
// becomes exit status 1.
int Accounts(const QString& configFile, const QString& addShop, const QString& folder, const QString& passwordFor)
{
    CHostConfig config;
    QString error;
    if (!config.LoadArchives(configFile, error))
        return Fail(error);
    try {
        const CHostAccounts accounts(config);
        if (!addShop.isEmpty()) {
            accounts.AddShop(addShop, folder);
            Print(stdout, QStringLiteral("Negozio %1 aggiunto in %2").arg(addShop, folder));
        }
        if (!passwordFor.isEmpty()) {
            const QString password = CHostAccounts::ReadPassword(passwordFor, &error);
            // An empty password is refused; when ReadPassword gives no reason, a generic one is
            // printed.
            if (password.isEmpty())
                return Fail(error.isEmpty() ? QStringLiteral("Nessuna password") : error);
            accounts.SetPassword(passwordFor, password);
            Print(stdout, QStringLiteral("Password del negozio %1 impostata").arg(passwordFor));
        }
    } catch (const std::exception& failure) {
        return Fail(QString::fromUtf8(failure.what()));
    }
    return 0;
}

// --create-schema and --load-shop: the shop of the configuration by name.
int SetUpDatabase(const QString& configFile, const QString& shopName, const QString& rowsFile)
{
    // Unlike the account commands, this reads the whole configuration, because the shop is looked
    // up among its shops.
    CHostConfig config;
    QString error;
    if (!config.Load(configFile, error))
        return Fail(error);
    for (const CHostShopConfig& shop : config.shops) {
        // Names match without regard to case, and the first matching shop is the one set up; e.g.
        // "Demo" finds a shop named "demo".
        if (shop.name.compare(shopName, Qt::CaseInsensitive) != 0)
            continue;
        // The same default CHostShopConfig documents: an empty dbFolder means the shop folder's
        // db/.
        const QString dbFolder = shop.dbFolder.isEmpty() ? QDir(shop.folder).filePath(QStringLiteral("db")) : shop.dbFolder;
        try {
            const CShopDatabaseSetup setup(dbFolder);
            // No rows file means --create-schema; a rows file means --load-shop.
            if (rowsFile.isEmpty()) {
                setup.CreateSchema();
                Print(stdout, QStringLiteral("Tabelle del negozio %1 create").arg(shop.name));
            } else {
                const int rows = setup.LoadRows(rowsFile);
                Print(stdout, QStringLiteral("Negozio %1: %2 righe caricate da %3").arg(shop.name).arg(rows).arg(rowsFile));
            }
        } catch (const std::exception& failure) {
            return Fail(QString::fromUtf8(failure.what()));
        }
        return 0;
    }
    // Reached only when no shop matched, so a misspelt name exits with 1.
    return Fail(QStringLiteral("Nessun negozio %1 nella configurazione").arg(shopName));
}

} // namespace

int main(int argc, char* argv[])
{
    // Blocked before any thread starts, so every thread inherits it and
    // only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a connection the peer has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    // Without its memory statistics SQLite takes no process-wide lock on
    // every allocation; with it, page threads opening shop databases queue
    // on that one lock. Only possible before SQLite's first use.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qtr50d"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.0"));
    // The script engine's notes on the pages' own code ("used before its
    // declaration") are for whoever writes the pages, not for the
    // operator; QT_LOGGING_RULES still brings them back.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.compiler*=false"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString configFile;
    bool check = false;
    QString addShop;
    QString addShopFolder;
    QString setPassword;
    QString schemaShop;
    QString loadShop;
    QString loadFile;
    // An option that takes values only matches when enough arguments remain; e.g. "--add-shop X"
    // as the last two arguments falls through to the usage text. A repeated option overwrites the
    // earlier value, and --help or --version end the run wherever they stand.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            Print(stdout, QStringLiteral("qtr50d %1").arg(QCoreApplication::applicationVersion()));
            return 0;
        }
        if (arg == QLatin1String("--check")) {
            check = true;
        } else if (arg == QLatin1String("--add-shop") && i + 2 < args.size()) {
            addShop = args.at(++i);
            addShopFolder = args.at(++i);
        } else if (arg == QLatin1String("--create-schema") && i + 1 < args.size()) {
            schemaShop = args.at(++i);
        } else if (arg == QLatin1String("--load-shop") && i + 2 < args.size()) {
            loadShop = args.at(++i);
            loadFile = args.at(++i);
        } else if (arg == QLatin1String("--set-password") && i + 1 < args.size()) {
            setPassword = args.at(++i);
        } else if (arg == QLatin1String("--config") && i + 1 < args.size()) {
            configFile = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--config="))) {
            // "--config=" is 9 characters, so mid(9) keeps exactly the file name after it.
            configFile = arg.mid(9);
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    // Every mode, including the account commands, needs the configuration file.
    if (configFile.isEmpty()) {
        fputs(kUsage, stderr);
        return 2;
    }

    Qtr50EnsureLoaded();
    CHostConfig config;
    QString error;
    // The one-shot commands win over serving and over --check, in this order: accounts, then
    // --create-schema, then --load-shop. They run before the connection pool and the cache are
    // enabled below.
    if (!addShop.isEmpty() || !setPassword.isEmpty())
        return Accounts(configFile, addShop, addShopFolder, setPassword);
    if (!schemaShop.isEmpty())
        return SetUpDatabase(configFile, schemaShop, QString());
    if (!loadShop.isEmpty())
        return SetUpDatabase(configFile, loadShop, loadFile);
    // Pages open and close their connections many times a second; the
    // server keeps them open between pages. No file is replaced under it.
    CAdoConnectionPool::SetEnabled(true);
    // What pages read on every visit is kept until the shop's data change.
    CacheNegozio::SetEnabled(true);
    // Loaded only after the pool and the cache are switched on, and before any of the static
    // setters below copy values out of it.
    if (!config.Load(configFile, error))
        return Fail(error);
    // Set before any shop exists, so every page that sends mail already finds the relay.
    Funzioni::ImpostaServerPosta(config.mailServer, config.mailPort);
    // Mail failures and other faults a page keeps from its visitor.
    CHostLog faultLog;
    // faultLog lives until main returns, and the lambdas below capture it by reference.
    if (!faultLog.Open(QString(), config.errorLog, error))
        return Fail(error);
    Funzioni::ImpostaRegistroErrori([&faultLog](const QString& message) { faultLog.Error(QString(), QStringLiteral("posta"), message); });
    CMailQueue::Settings mailSettings;
    mailSettings.folder = config.mailQueueFolder;
    mailSettings.server = config.mailServer;
    mailSettings.port = config.mailPort;
    mailSettings.log = [&faultLog](const QString& message) { faultLog.Error(QString(), QStringLiteral("posta"), message); };
    // Built here but not started until the server is listening, so --check and a failed Start
    // never run the queue.
    CMailQueue mailQueue(mailSettings);
    OrdinePagamentoCarta::ImpostaIndirizzoBanca(config.bankAddress);
    // These static setters copy the configuration into process-wide settings before the shops are
    // made, so all shops' pages share them.
    OrdinePagamentoCarta::ImpostaLimiti({config.cardOrdersPerSession, config.cardOrdersPerAddress,
                                         config.cardPasswordsWarning});
    // Members' logins and the desktops' synchronisation logins are counted separately but under
    // the same rules.
    QtrTentativiAccesso::Membri().Imposta(config.login);
    QtrTentativiAccesso::Sincronizzazione().Imposta(config.login);
    RecuperoCredenziali::Richieste().Imposta(config.recovery);
    SmsGateway::ImpostaAccount({config.smsGateway, config.smsUser, config.smsPassword, config.smsTimeoutSeconds,
                                config.smsMaxParts, config.smsMaxRecipients});
    QtrLimitiVisitatori::Imposta({config.mailsPerHour, config.mailsPerDay, config.forumPostsPerMinute,
                                  config.forumPostsPerDay, config.chatLinesPerMinute, config.chatLinesKept,
                                  config.chatLinesRead});
    CHostServer server(config);
    // Shops must be made before either Check or Start; a failure exits with 1 before anything
    // listens.
    if (!server.MakeShops(error))
        return Fail(error);
    // --check reports one line per finding and exits 0 only when Check succeeds, without listening
    // or starting the mail queue.
    if (check) {
        QStringList report;
        const bool ok = server.Check(report);
        for (const QString& line : report)
            Print(stdout, line);
        return ok ? 0 : 1;
    }
    if (!server.Start(error))
        return Fail(error);
    // The queue is handed to the mail functions only after Start succeeds and is then started, so
    // pages queue mails from the first request.
    Funzioni::ImpostaCodaPosta(&mailQueue);
    mailQueue.Avvia();
    Print(stdout, QStringLiteral("qtr50d: in ascolto su http://%1:%2/").arg(config.listen).arg(server.Port()));

    int signalNumber = 0;
    // The main thread does nothing but wait here; the server answers requests on its own threads.
    sigwait(&stopSignals, &signalNumber);
    // Drain stops accepting connections and waits for requests in flight, up to the configured
    // drain time.
    const bool drained = server.Drain();
    // std::_Exit skips destructors and buffered output, which is why the message above goes
    // through Print's flush; the status stays 0, as for a normal stop.
    if (!drained) {
        Print(stderr, QStringLiteral("qtr50d: richieste ancora in corso allo scadere di %1 s; uscita")
                          .arg(config.drainSeconds));
        std::_Exit(0);   // the pages still running hold connections that cannot be closed under them
    }
    // The server is stopped first, so no page runs while the queue is detached from the mail
    // functions and then stopped.
    server.Stop();
    Funzioni::ImpostaCodaPosta(nullptr);
    mailQueue.Ferma();
    return 0;
}
