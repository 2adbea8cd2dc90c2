/*
 * Fills a CHostConfig from an INI file, keeping each field's current value as its default when the
 * key is absent and stopping at the first bad value with an Italian message in error. Numbers are
 * checked against a minimum, ports against 65535, and relative paths are resolved against the
 * file's own folder. Shops come from shop/folder and from each key of [hosts], and [locales] and
 * [urls] then override them by shop name. LoadArchives reads only the archives keys, and
 * WorkerCount and IoThreadCount turn a zero thread setting into a count drawn from the machine.
 */
#include "server/host/CHostConfig.h"

#include "server/core/QtrIndirizzoNegozio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QRegularExpression>
#include <QThread>

namespace {

// A number of the file, or the default when the key is absent; a key that
// is there but not a number is an error.
bool ReadNumber(const QSettings& ini, const QString& key, qint64& into, qint64 minimum, QString& error)
{
    // An absent key leaves into untouched, so the caller's prior value is the default.
    if (!ini.contains(key))
        return true;
    bool ok = false;
    // Trimmed first, so " 12 " reads as 12 while "12a" or an empty value fails; a value below
    // minimum fails too, e.g. minimum 1 rejects 0.
    const qint64 value = ini.value(key).toString().trimmed().toLongLong(&ok);
    if (!ok || value < minimum) {
        error = QStringLiteral("Valore non valido per %1: %2").arg(key, ini.value(key).toString());
        return false;
    }
    into = value;
    return true;
}

template <typename T>
bool ReadInt(const QSettings& ini, const QString& key, T& into, qint64 minimum, QString& error)
{
    // Seeds the wide value with the field's current one so an absent key writes the same value
    // back.
    qint64 value = into;
    if (!ReadNumber(ini, key, value, minimum, error))
        return false;
    into = T(value);
    return true;
}

bool ReadBool(const QSettings& ini, const QString& key, bool& into, QString& error)
{
    if (!ini.contains(key))
        return true;
    // Case-insensitive: "Yes", "1" and "TRUE" all give true; anything outside the six words is an
    // error showing the lowered text.
    const QString text = ini.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        into = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        into = false;
    else {
        error = QStringLiteral("Valore non valido per %1: %2").arg(key, text);
        return false;
    }
    return true;
}

bool ReadSeconds(const QSettings& ini, const QString& key, qint64& intoMs, qint64 minimum, QString& error)
{
    // The file gives whole seconds and the field holds milliseconds: a file value of 5 stores
    // 5000.
    qint64 seconds = intoMs / 1000;
    if (!ReadNumber(ini, key, seconds, minimum, error))
        return false;
    intoMs = seconds * 1000;
    return true;
}

// The counts of one kind of attempt: its section names the three counts
// in its own words (an empty name: a count the section has not).
bool ReadAttempts(const QSettings& ini, const QString& section, const QStringList& counts,
                  QtrTentativiAccesso::Regole& rules, QString& error)
{
    const auto key = [&](const QString& name) { return section + QLatin1Char('/') + name; };
    // Index i of counts names the key for limits[i], so the order is pair, address, account.
    int* const limits[] = {&rules.liberiCoppia, &rules.liberiIndirizzo, &rules.liberiConto};
    for (int i = 0; i < 3; ++i) {
        // An empty name skips that count, leaving its field as it was; login passes one for the
        // account count.
        if (!counts.at(i).isEmpty() && !ReadInt(ini, key(counts.at(i)), *limits[i], 1, error))
            return false;
    }
    if (!ReadSeconds(ini, key(QStringLiteral("first_pause")), rules.primaPausaMs, 1, error)
        || !ReadSeconds(ini, key(QStringLiteral("max_pause")), rules.pausaMassimaMs, 1, error)
        || !ReadSeconds(ini, key(QStringLiteral("forget_after")), rules.oblioMs, 1, error)
        || !ReadInt(ini, key(QStringLiteral("entries")), rules.voci, 100, error))
        return false;
    return true;
}

QString Absolute(const QString& base, const QString& path)
{
    // An empty path stays empty so "not set" survives; a relative one is resolved and cleaned, so
    // base /etc/shop and "../logs/a.log" give /etc/logs/a.log.
    return path.isEmpty() ? path : QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

// A list of the file: QSettings reads "a, b" as two values.
QStringList Names(const QVariant& value)
{
    // QSettings returns a QStringList for a comma list, so it is joined back before splitting on
    // commas and whitespace; "A.local, b.local c.local" gives three lowered names.
    const QString text = value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(' '))
                                                                     : value.toString();
    QStringList names;
    for (const QString& name : text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
        names.append(name.toLower());
    return names;
}

} // namespace

bool CHostConfig::Load(const QString& file, QString& error)
{
    // Checked first because QSettings reads a missing file as an empty one without an error.
    if (!QFileInfo(file).isFile()) {
        error = QStringLiteral("File di configurazione non trovato: %1").arg(file);
        return false;
    }
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        error = QStringLiteral("File di configurazione illeggibile: %1").arg(file);
        return false;
    }
    const QString base = QFileInfo(file).absolutePath();
    listen = ini.value(QStringLiteral("server/listen"), listen).toString().trimmed();
    // The listen value, whether from the file or the default, must parse as a host address.
    if (QHostAddress(listen).isNull()) {
        error = QStringLiteral("Indirizzo non valido per server/listen: %1").arg(listen);
        return false;
    }
    // Read into an int so a port above 65535 can be caught before narrowing to quint16 would wrap
    // it.
    int portNumber = port;
    // Short-circuits at the first failure, and fields already read keep their new values.
    if (!ReadInt(ini, QStringLiteral("server/port"), portNumber, 0, error)
        || !ReadInt(ini, QStringLiteral("server/threads"), threads, 0, error)
        || !ReadInt(ini, QStringLiteral("server/io_threads"), ioThreads, 0, error)
        || !ReadBool(ini, QStringLiteral("server/debug"), debug, error)
        || !ReadInt(ini, QStringLiteral("limits/max_header_bytes"), maxHeaderBytes, 1024, error)
        || !ReadInt(ini, QStringLiteral("limits/max_body_bytes"), maxBodyBytes, 0, error)
        || !ReadInt(ini, QStringLiteral("limits/max_upload_bytes"), maxUploadBytes, 0, error)
        || !ReadInt(ini, QStringLiteral("limits/header_timeout"), headerTimeoutSeconds, 1, error)
        || !ReadInt(ini, QStringLiteral("limits/max_queued_requests"), maxQueuedRequests, 1, error)
        || !ReadInt(ini, QStringLiteral("limits/max_connections"), maxConnections, 1, error)
        || !ReadInt(ini, QStringLiteral("limits/max_connections_per_address"), maxConnectionsPerAddress, 0, error)
        || !ReadInt(ini, QStringLiteral("limits/idle_timeout"), idleTimeoutSeconds, 1, error)
        || !ReadInt(ini, QStringLiteral("limits/script_timeout"), scriptTimeoutSeconds, 0, error)
        || !ReadInt(ini, QStringLiteral("limits/session_timeout"), sessionTimeoutMinutes, 1, error)
        || !ReadInt(ini, QStringLiteral("limits/max_sessions"), maxSessions, 0, error)
        || !ReadInt(ini, QStringLiteral("limits/drain_timeout"), drainSeconds, 0, error))
        return false;
    if (portNumber > 65535) {
        error = QStringLiteral("Valore non valido per server/port: %1").arg(portNumber);
        return false;
    }
    port = quint16(portNumber);
    int mailPortNumber = mailPort;
    if (!ReadInt(ini, QStringLiteral("mail/port"), mailPortNumber, 1, error))
        return false;
    if (mailPortNumber > 65535) {
        error = QStringLiteral("Valore non valido per mail/port: %1").arg(mailPortNumber);
        return false;
    }
    mailPort = quint16(mailPortNumber);
    mailServer = ini.value(QStringLiteral("mail/server"), mailServer).toString().trimmed();
    // No default: an absent bank address leaves the field empty.
    bankAddress = ini.value(QStringLiteral("payment/bank")).toString().trimmed();
    if (!ReadInt(ini, QStringLiteral("payment/orders_per_session"), cardOrdersPerSession, 1, error)
        || !ReadInt(ini, QStringLiteral("payment/orders_per_address"), cardOrdersPerAddress, 1, error)
        || !ReadInt(ini, QStringLiteral("payment/passwords_warning"), cardPasswordsWarning, 0, error))
        return false;
    smsGateway = ini.value(QStringLiteral("sms/gateway")).toString().trimmed();
    smsUser = ini.value(QStringLiteral("sms/user")).toString();
    smsPassword = ini.value(QStringLiteral("sms/password")).toString();
    if (!ReadInt(ini, QStringLiteral("sms/timeout"), smsTimeoutSeconds, 1, error)
        || !ReadInt(ini, QStringLiteral("sms/max_parts"), smsMaxParts, 1, error)
        || !ReadInt(ini, QStringLiteral("sms/max_recipients"), smsMaxRecipients, 1, error)
        || !ReadInt(ini, QStringLiteral("visitors/mails_per_hour"), mailsPerHour, 1, error)
        || !ReadInt(ini, QStringLiteral("visitors/mails_per_day"), mailsPerDay, 1, error)
        || !ReadInt(ini, QStringLiteral("visitors/forum_posts_per_minute"), forumPostsPerMinute, 1, error)
        || !ReadInt(ini, QStringLiteral("visitors/forum_posts_per_day"), forumPostsPerDay, 1, error)
        || !ReadInt(ini, QStringLiteral("visitors/chat_lines_per_minute"), chatLinesPerMinute, 1, error)
        || !ReadInt(ini, QStringLiteral("visitors/chat_lines_kept"), chatLinesKept, 1, error)
        || !ReadInt(ini, QStringLiteral("visitors/chat_lines_read"), chatLinesRead, 1, error))
        return false;
    // Login has no per-account count, so its third name is empty; recovery reads all three.
    if (!ReadAttempts(ini, QStringLiteral("login"),
                      {QStringLiteral("failures_per_account_and_address"), QStringLiteral("failures_per_address"), QString()},
                      login, error)
        || !ReadAttempts(ini, QStringLiteral("recovery"),
                         {QStringLiteral("requests_per_email_and_address"), QStringLiteral("requests_per_address"),
                          QStringLiteral("mails_per_email")},
                         recovery, error))
        return false;
    // Each listed proxy must parse as an address, and one bad entry fails the whole load.
    for (const QString& address : Names(ini.value(QStringLiteral("server/trusted_proxies")))) {
        const QHostAddress proxy(address);
        if (proxy.isNull()) {
            error = QStringLiteral("Indirizzo non valido per server/trusted_proxies: %1").arg(address);
            return false;
        }
        trustedProxies.append(proxy);
    }

    stateFolder = Absolute(base, ini.value(QStringLiteral("server/state")).toString());
    accessLog = Absolute(base, ini.value(QStringLiteral("logs/access")).toString());
    errorLog = Absolute(base, ini.value(QStringLiteral("logs/error")).toString());

    // One shop, or the shops of an archives folder chosen by host name.
    const QString locale = ini.value(QStringLiteral("shop/locale"), QStringLiteral("it_IT")).toString();
    const QString folder = ini.value(QStringLiteral("shop/folder")).toString();
    // The single-shop form: the name defaults to the folder's last path component.
    if (!folder.isEmpty()) {
        CHostShopConfig shop;
        shop.folder = Absolute(base, folder);
        shop.name = ini.value(QStringLiteral("shop/name"), QFileInfo(shop.folder).fileName()).toString();
        shop.hostNames = Names(ini.value(QStringLiteral("shop/hosts")));
        shop.locale = locale;
        shop.publicUrl = ini.value(QStringLiteral("shop/url")).toString().trimmed();
        shops.append(shop);
    }
    // Must run before [hosts], whose directories are resolved under archivesPath.
    if (!ReadArchives(ini, base))
        return false;
    // Each key is a directory under archives/path and its value lists that shop's host names.
    ini.beginGroup(QStringLiteral("hosts"));
    const QStringList hostKeys = ini.childKeys();
    for (const QString& directory : hostKeys) {
        // Checked inside the loop so a missing archives/path is an error only when [hosts] has
        // keys.
        if (archivesPath.isEmpty()) {
            error = QStringLiteral("La sezione [hosts] richiede archives/path");
            return false;
        }
        CHostShopConfig shop;
        shop.name = directory;
        shop.folder = QDir(archivesPath).absoluteFilePath(directory);
        shop.hostNames = Names(ini.value(directory));
        shop.locale = locale;
        shops.append(shop);
    }
    ini.endGroup();
    ini.beginGroup(QStringLiteral("locales"));
    // Keys in [locales] and [urls] are shop names; a shop without one keeps shop/locale or its own
    // url.
    for (CHostShopConfig& shop : shops)
        shop.locale = ini.value(shop.name, shop.locale).toString();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("urls"));
    for (CHostShopConfig& shop : shops)
        shop.publicUrl = ini.value(shop.name, shop.publicUrl).toString().trimmed();
    ini.endGroup();
    for (const CHostShopConfig& shop : shops) {
        // A url is rejected when QtrIndirizzoNegozio::Base returns empty for it; an empty url is
        // allowed.
        if (!shop.publicUrl.isEmpty() && QtrIndirizzoNegozio::Base(shop.publicUrl, QString(), false).isEmpty()) {
            error = QStringLiteral("Indirizzo non valido per il negozio %1: %2").arg(shop.name, shop.publicUrl);
            return false;
        }
    }
    // With neither shop/folder nor any key in [hosts] there is nothing to serve.
    if (shops.isEmpty()) {
        error = QStringLiteral("Nessun negozio configurato: serve shop/folder o la sezione [hosts]");
        return false;
    }
    // Queued mail is private and must outlive a restart: beside the
    // Sessions, in the host's or the shop's db folder, never in a site.
    mailQueueFolder = Absolute(base, ini.value(QStringLiteral("mail/queue")).toString());
    if (mailQueueFolder.isEmpty()) {
        const CHostShopConfig& first = shops.first();
        // First non-empty of state folder, archives/db and the first shop's db folder, else that
        // shop's folder plus "/db"; with only archives/db set to /srv/db the queue goes to
        // /srv/db/posta.
        const QString privata = !stateFolder.isEmpty()        ? stateFolder
                              : !hostDatabaseFolder.isEmpty() ? hostDatabaseFolder
                              : !first.dbFolder.isEmpty()     ? first.dbFolder
                                                              : first.folder + QStringLiteral("/db");
        mailQueueFolder = privata + QStringLiteral("/posta");
    }
    return true;
}

bool CHostConfig::ReadArchives(QSettings& ini, const QString& base)
{
    // Shared by Load and LoadArchives; it always returns true, and the callers check the paths
    // themselves.
    archivesPath = Absolute(base, ini.value(QStringLiteral("archives/path")).toString());
    hostDatabaseFolder = Absolute(base, ini.value(QStringLiteral("archives/db")).toString());
    // The endpoint's pages come with the program unless the file says where.
    const QString pages = ini.value(QStringLiteral("archives/pages")).toString();
    // Default pages sit in template/sync beside the executable, not relative to the config file.
    syncPagesFolder = pages.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/template/sync")
                                      : Absolute(base, pages);
    return true;
}

bool CHostConfig::LoadArchives(const QString& file, QString& error)
{
    if (!QFileInfo(file).isFile()) {
        error = QStringLiteral("File di configurazione non trovato: %1").arg(file);
        return false;
    }
    QSettings ini(file, QSettings::IniFormat);
    // Only the archives keys are read; both path and db must be set for shop accounts.
    ReadArchives(ini, QFileInfo(file).absolutePath());
    if (archivesPath.isEmpty() || hostDatabaseFolder.isEmpty()) {
        error = QStringLiteral("Per gli account dei negozi servono archives/path e archives/db");
        return false;
    }
    return true;
}

// Zero threads means one worker per ideal thread, with at least one.
int CHostConfig::WorkerCount() const { return threads > 0 ? threads : qMax(1, QThread::idealThreadCount()); }

// Zero io threads means half the workers, with at least two: 8 workers give 4, 3 workers give 2.
int CHostConfig::IoThreadCount() const { return ioThreads > 0 ? ioThreads : qMax(2, WorkerCount() / 2); }
