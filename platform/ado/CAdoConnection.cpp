/*
 * Wraps one named Qt SQL connection to either a SQLite file or a PostgreSQL server, chosen by the
 * form of the connection string. Open first asks CAdoConnectionPool for a connection kept under
 * the same string, and only creates a new one when none is kept. Close gives the connection back
 * to the pool together with its prepared statements. Statements arrive in the Jet dialect and are
 * rewritten by CJetSql for the engine in use. Run executes a statement once, while RunPrepared
 * caches prepared statements by their Jet text. Transactions nest through savepoints named by
 * depth. Every failure reaches the caller as a CAdoException carrying the engine's message.
 */
#include "platform/ado/CAdoConnection.h"

#include "platform/ado/CAdoConnectionPool.h"
#include "platform/ado/CAdoException.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>

namespace {

// The counter is static and atomic, so connections opened on different threads never share a name.
// The first name given out is "qtrado-1".
QString NextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("qtrado-%1").arg(++counter);
}

// Prefers the driver's own text and falls back to Qt's combined text when the driver gave none.
QString EngineMessage(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// The value of KEY=value in a "KEY=value;KEY=value" text, or a null string.
QString OdbcValue(const QString& connectionString, const QString& key)
{
    // The first part whose key matches, ignoring case, wins. In "Driver=x; dbq = a.db", the key
    // DBQ gives "a.db". "DBQ=" gives an empty but non-null string, which Open still treats as
    // SQLite.
    for (const QString& part : connectionString.split(QLatin1Char(';'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        // eq > 0 skips parts with no "=" and parts whose key is empty.
        if (eq > 0 && part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return QString();
}

// The pairs of a libpq connection string: key = value, value bare or in
// single quotes with backslash escapes.
QList<QPair<QString, QString>> LibpqPairs(const QString& text)
{
    QList<QPair<QString, QString>> pairs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const int keyStart = i;
        while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace())
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        while (i < n && text[i].isSpace())
            ++i;
        // A key must be followed by "=", even after spaces. A bare word such as "host db" makes
        // the whole string invalid.
        if (i >= n || text[i] != QLatin1Char('='))
            throw CAdoException(QStringLiteral("Stringa di connessione non valida: %1").arg(text));
        ++i;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n && text[i] != QLatin1Char('\'')) {
                // A backslash keeps the next character as it is. So 'a\'b' reads as a'b, and the
                // quote does not end the value.
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i++];
            }
            // The closing quote was never found.
            if (i >= n)
                throw CAdoException(QStringLiteral("Stringa di connessione non valida: %1").arg(text));
            ++i;
        } else {
            while (i < n && !text[i].isSpace())
                value += text[i++];
        }
        // Keys are lower-cased, so "Host" and "host" both reach the host setter. Values keep their
        // case.
        pairs.append({key.toLower(), value});
    }
    return pairs;
}

} // namespace

CAdoConnection::CAdoConnection(QObject* parent) : QObject(parent) {}

CAdoConnection::~CAdoConnection() { Close(); }

// Close comes first, so an earlier connection goes back to the pool before this one is taken. A
// pooled entry brings back the name, the engine and the prepared statements, and no new connection
// is opened. Otherwise, the presence of a DBQ key picks SQLite, and any other string is parsed as
// a libpq string.
void CAdoConnection::Open(const QString& connectionString)
{
    Close();
    if (std::optional<CAdoConnectionPool::Entry> kept = CAdoConnectionPool::Take(connectionString)) {
        m_name = kept->name;
        m_engine = kept->postgres ? PostgreSQL : SQLite;
        m_prepared = std::move(kept->prepared);
        m_connectionString = connectionString;
        return;
    }
    m_connectionString = connectionString;
    if (!OdbcValue(connectionString, QStringLiteral("DBQ")).isNull())
        OpenSqlite(connectionString);
    else
        OpenPostgres(connectionString);
}

void CAdoConnection::OpenSqlite(const QString& connectionString)
{
    const QString path = OdbcValue(connectionString, QStringLiteral("DBQ"));
    // Checked first, because the SQLite driver would otherwise create an empty database at a
    // missing path.
    if (!QFileInfo(path).isFile())
        throw CAdoException(QStringLiteral("Impossibile trovare il file '%1'.").arg(path));
    m_engine = SQLite;
    m_name = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // Pages of many visitors write at once; a writer waits for another
    // instead of failing at the first collision.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    Finish(db);
}

void CAdoConnection::OpenPostgres(const QString& connectionString)
{
    m_engine = PostgreSQL;
    m_name = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    QStringList options;
    try {
        // Known keys go to QSqlDatabase's setters, and every other key is passed on as a driver
        // option. "host=db sslmode=require" gives the host name db and the options
        // "sslmode=require". A port that is not a number becomes 0 through toInt.
        for (const auto& [key, value] : LibpqPairs(connectionString)) {
            if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
                db.setHostName(value);
            else if (key == QLatin1String("port"))
                db.setPort(value.toInt());
            else if (key == QLatin1String("dbname"))
                db.setDatabaseName(value);
            else if (key == QLatin1String("user"))
                db.setUserName(value);
            else if (key == QLatin1String("password"))
                db.setPassword(value);
            else
                options << key + QLatin1Char('=') + value;
        }
    } catch (...) {
        // The handle is dropped before removeDatabase, because Qt warns when it removes a
        // connection that is still referenced. Clearing the name leaves IsOpen false.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        throw;
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    Finish(db);
    // Every statement of ours reads a page's few rows, many visitors at a
    // time: starting parallel workers for one costs it more than they save
    // (a small category's page: 200 ms instead of 30 on a loaded server)
    // and takes them from the other visitors' statements.
    QSqlQuery(db).exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
}

// On failure it undoes the registration as in the parse error, so a failed Open leaves no named
// connection behind.
void CAdoConnection::Finish(QSqlDatabase& db)
{
    if (!db.open()) {
        const QString message = EngineMessage(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        throw CAdoException(message);
    }
}

void CAdoConnection::Close()
{
    if (m_name.isEmpty())
        return;
    // A pooled connection must not carry an open transaction into its next user, so unfinished
    // work is rolled back here.
    if (m_transDepth > 0) {
        QSqlQuery(QSqlDatabase::database(m_name, false)).exec(QStringLiteral("ROLLBACK"));
        m_transDepth = 0;
    }
    // The prepared statements travel with the connection name, so the next Open on the same string
    // reuses them. The clear() leaves m_prepared empty whatever the move left in it.
    CAdoConnectionPool::Entry entry{m_name, m_engine == PostgreSQL, std::move(m_prepared)};
    m_prepared.clear();
    m_name.clear();
    CAdoConnectionPool::Give(m_connectionString, std::move(entry));
    // Runs only when a connection was actually given back.
    emit Closed();
}

bool CAdoConnection::IsOpen() const { return !m_name.isEmpty(); }

QSqlDatabase CAdoConnection::Database() const
{
    if (m_name.isEmpty())
        throw CAdoException(QStringLiteral("La connessione al database non è aperta."));
    // Passing false means a connection that is closed is not reopened here.
    return QSqlDatabase::database(m_name, false);
}

QString CAdoConnection::Rewrite(const QString& jetSql) const
{
    try {
        // Turns CJetSql's std::invalid_argument into CAdoException, so callers handle a single
        // exception type.
        return CJetSql(m_engine == PostgreSQL ? CJetSql::PostgreSQL : CJetSql::SQLite).Rewrite(jetSql);
    } catch (const std::invalid_argument& error) {
        throw CAdoException(QString::fromUtf8(error.what()));
    }
}

// Dates are bound as text in the stored form, with a date alone given 00:00:00 as its time, and
// booleans become 1 or 0. Every other value passes through unchanged.
QVariant CAdoConnection::BindValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// A query prepared here is used once and is not cached, unlike RunPrepared. The query is
// forward-only and is returned unread, for the caller to step through.
QSqlQuery CAdoConnection::Run(const QString& jetSql, const QVariantList& params)
{
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    const QString sql = Rewrite(jetSql);
    // PostgreSQL prepares only queries and changes, so statements without
    // values (DDL among them) run as they are.
    if (params.isEmpty()) {
        if (!query.exec(sql))
            throw CAdoException(EngineMessage(query.lastError()));
        return query;
    }
    if (!query.prepare(sql))
        throw CAdoException(EngineMessage(query.lastError()));
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, BindValue(params[i]));
    if (!query.exec())
        throw CAdoException(EngineMessage(query.lastError()));
    return query;
}

// The cache key is the unrewritten Jet text. The returned reference points into m_prepared, so it
// must not be kept past later calls that add to the cache. Each call rebinds the values by
// position before executing.
QSqlQuery& CAdoConnection::RunPrepared(const QString& jetSql, const QVariantList& params)
{
    auto it = m_prepared.find(jetSql);
    if (it == m_prepared.end()) {
        QSqlQuery query(Database());
        // Callers read every row at once. PostgreSQL's driver reads a
        // forward-only query a row at a time, each row a result of its own:
        // there, the whole result comes in one.
        query.setForwardOnly(m_engine != PostgreSQL);
        if (!query.prepare(Rewrite(jetSql)))
            throw CAdoException(EngineMessage(query.lastError()));
        it = m_prepared.insert(jetSql, query);
    }
    QSqlQuery& query = it.value();
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, BindValue(params[i]));
    if (!query.exec())
        throw CAdoException(EngineMessage(query.lastError()));
    return query;
}

// A statement without values is run plainly. One with values goes through the cache, and finish()
// releases its result, so the cached statement is ready for its next call.
int CAdoConnection::Execute(const QString& jetSql, const QVariantList& params)
{
    if (params.isEmpty())
        return Run(jetSql, params).numRowsAffected();
    QSqlQuery& query = RunPrepared(jetSql, params);
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

// Sends the text as it is, without the Jet rewrite and without values. The transaction statements
// use this.
void CAdoConnection::RunPlain(const QString& sql)
{
    QSqlQuery query(Database());
    if (!query.exec(sql))
        throw CAdoException(EngineMessage(query.lastError()));
}

// At depth 0 it opens the real transaction. BEGIN IMMEDIATE makes SQLite take the write lock at
// the start. Deeper calls open SAVEPOINT qtrN, where N is the depth before the increment: a second
// BeginTrans opens qtr1 and leaves the depth at 2.
void CAdoConnection::BeginTrans()
{
    if (m_transDepth == 0)
        RunPlain(m_engine == SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        RunPlain(QStringLiteral("SAVEPOINT qtr%1").arg(m_transDepth));
    ++m_transDepth;
}

// The depth drops first, and the new depth names the savepoint. From depth 2 the call releases
// qtr1. From depth 1 it commits the transaction.
void CAdoConnection::CommitTrans()
{
    if (m_transDepth == 0)
        throw CAdoException(QStringLiteral("Nessuna transazione aperta."));
    --m_transDepth;
    if (m_transDepth == 0)
        RunPlain(QStringLiteral("COMMIT"));
    else
        RunPlain(QStringLiteral("RELEASE SAVEPOINT qtr%1").arg(m_transDepth));
}

void CAdoConnection::RollbackTrans()
{
    if (m_transDepth == 0)
        throw CAdoException(QStringLiteral("Nessuna transazione aperta."));
    --m_transDepth;
    if (m_transDepth == 0) {
        RunPlain(QStringLiteral("ROLLBACK"));
    } else {
        // Rolling back to a savepoint keeps it open, so it is released as well. The outer
        // transaction then continues as it stood before the matching BeginTrans.
        RunPlain(QStringLiteral("ROLLBACK TO SAVEPOINT qtr%1").arg(m_transDepth));
        RunPlain(QStringLiteral("RELEASE SAVEPOINT qtr%1").arg(m_transDepth));
    }
}
