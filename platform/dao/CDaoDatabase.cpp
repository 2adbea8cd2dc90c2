/*
 * Wraps one named Qt SQLite connection per object: Open registers it under a new name and sets WAL
 * mode, NORMAL syncing, foreign keys off and a busy timeout, and Close undoes any open
 * transaction, frees cached queries and removes the connection. Transactions nest by depth: the
 * outer level runs BEGIN (BEGIN IMMEDIATE for writes) and inner levels run savepoints named after
 * the depth. Notes, values and before-commit steps kept per transaction are cleared when an outer
 * transaction starts and when it ends. File deletions asked for inside a transaction are queued
 * with their level and carried up on commit or dropped on rollback; they run, or are held, only
 * after the outer commit.
 */
#include "platform/dao/CDaoDatabase.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/CDatabaseFile.h"

#include <utility>
#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// Atomic and static, so every CDaoDatabase in the process gets its own name; the pre-increment
// makes the first one 1.
QString NextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("qtrdao-%1").arg(++counter);
}

// Prefers the driver's own text and falls back to Qt's message when the driver gave none.
QString EngineMessage(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text;
}

} // namespace

CDaoDatabase::CDaoDatabase() = default;

CDaoDatabase::~CDaoDatabase() { Close(); }

void CDaoDatabase::Open(const QString& path, bool bCreate)
{
    // Reopening closes the old connection first and drops file deletions held from it.
    Close();
    m_heldFiles.clear();
    // Without bCreate a missing file is refused here, before SQLite could create an empty one.
    if (!bCreate && !QFileInfo(path).isFile())
        throw CDaoException(QStringLiteral("Impossibile trovare il file '%1'.").arg(path));
    m_strConnection = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strConnection);
    db.setDatabaseName(path);
    if (!db.open()) {
        const QString message = EngineMessage(db.lastError());
        // The local handle is released before removeDatabase, since Qt keeps a connection that is
        // still referenced.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_strConnection);
        m_strConnection.clear();
        throw CDaoException(message);
    }
    m_strPath = path;
    // With a write-ahead log and NORMAL syncing a commit costs no flush to
    // disk, which keeps a tracked save (counter and row) cheap; the log is
    // folded back into the file by Checkpoint and when the last connection
    // closes, so a closed database is always one whole file.
    Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    Execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    SetBusyTimeout(5000);
}

void CDaoDatabase::SetBusyTimeout(int milliseconds)
{
    QSqlQuery timeout(Connection());
    timeout.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(milliseconds));
}

void CDaoDatabase::Checkpoint()
{
    // A checkpoint inside an open transaction would not see its rows, so it is refused.
    if (m_nTransDepth > 0)
        throw CDaoException(QStringLiteral("Transazione in corso: impossibile copiare il database."));
    QSqlQuery query(Connection());
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        throw CDaoException(EngineMessage(query.lastError()));
    // The row says whether the checkpoint was kept from finishing (another
    // connection reading or writing): then the log still holds rows.
    if (query.next() && query.value(0).toInt() != 0)
        throw CDaoException(QStringLiteral("Impossibile scrivere il registro nel database '%1': il database è in uso.")
                                .arg(m_strPath));
}

void CDaoDatabase::CopyTo(const QString& path)
{
    if (m_nTransDepth > 0)
        throw CDaoException(QStringLiteral("Transazione in corso: impossibile copiare il database."));
    // Writes a compacted copy to a temporary name first, so the target is replaced only by a
    // finished file.
    const QString temp = CDatabaseFile::TemporaryName(path);
    QSqlQuery query(Connection());
    // The target path is bound as a value, not put into the statement text.
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.bindValue(0, temp);
    if (!query.exec()) {
        const QString message = EngineMessage(query.lastError());
        QFile::remove(temp);
        throw CDaoException(message);
    }
    QString error;
    if (!CDatabaseFile::Replace(temp, path, &error)) {
        CDatabaseFile::Remove(temp, nullptr);
        throw CDaoException(error);
    }
}

void CDaoDatabase::Close() noexcept
{
    // Queued deletions are dropped even when nothing is open, so they never reach the next Open.
    m_queuedFiles.clear();
    if (m_strConnection.isEmpty())
        return;
    if (m_nTransDepth > 0) {
        // Closing the connection ends the transaction anyway; a failing
        // rollback must not keep the file open nor escape a destructor.
        try {
            RunControl(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        m_nTransDepth = 0;
        // Rows read inside the rolled-back transaction are now stale.
        NoteWrite();
    }
    // Cached queries are deleted before the connection is removed, because they belong to it.
    qDeleteAll(m_prepared);
    m_prepared.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_strConnection);
    m_strConnection.clear();
    m_strPath.clear();
}

bool CDaoDatabase::IsOpen() const { return !m_strConnection.isEmpty(); }

QSqlDatabase CDaoDatabase::Connection() const
{
    if (m_strConnection.isEmpty())
        throw CDaoException(QStringLiteral("Il database non è aperto."));
    // Passing false returns the registered connection without opening it again.
    return QSqlDatabase::database(m_strConnection, false);
}

void CDaoDatabase::Exec(QSqlQuery& query, const QString& sql)
{
    if (!query.exec())
        throw CDaoException(EngineMessage(query.lastError()) + QStringLiteral(" [") + sql + QStringLiteral("]"));
}

void CDaoDatabase::Run(QSqlQuery& query, const QVariantList& values)
{
    // Values bind by position: values[i] fills the (i+1)th "?".
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    Exec(query, query.lastQuery());
}

int CDaoDatabase::Execute(const QString& sql, const QVariantList& params)
{
    // Prepared anew on each call, unlike Prepared, and counted as a write even for a query that
    // reads.
    QSqlQuery query(Connection());
    if (!query.prepare(sql))
        throw CDaoException(EngineMessage(query.lastError()) + QStringLiteral(" [") + sql + QStringLiteral("]"));
    Run(query, params);
    NoteWrite();
    return query.numRowsAffected();
}

QSqlQuery& CDaoDatabase::Prepared(const QString& sql)
{
    // Cached by the exact statement text; finish drops the previous run's result before the query
    // is handed out again.
    auto it = m_prepared.find(sql);
    if (it != m_prepared.end()) {
        (*it)->finish();
        return **it;
    }
    auto* query = new QSqlQuery(Connection());
    // A statement that fails to prepare is deleted and not cached, so the next call tries again.
    if (!query->prepare(sql)) {
        const QString message = EngineMessage(query->lastError());
        delete query;
        throw CDaoException(message + QStringLiteral(" [") + sql + QStringLiteral("]"));
    }
    m_prepared.insert(sql, query);
    return *query;
}

bool CDaoDatabase::FirstInTransaction(const QString& key)
{
    // Outside a transaction every key counts as first; inside, only the first call for a key does,
    // until the state is cleared.
    if (m_nTransDepth == 0)
        return true;
    if (m_transactionNotes.contains(key))
        return false;
    m_transactionNotes.insert(key);
    return true;
}

// Reading a key for the first time creates a null value, which the transaction then keeps until it
// ends.
QVariant& CDaoDatabase::TransactionValue(const QString& key) { return m_transactionValues[key]; }

// Steps run only at the outermost commit, in the order added, before COMMIT.
void CDaoDatabase::BeforeCommit(std::function<void()> step) { m_beforeCommit.append(std::move(step)); }

void CDaoDatabase::ForgetTransactionState()
{
    m_transactionNotes.clear();
    m_transactionValues.clear();
    m_beforeCommit.clear();
}

const QString CDaoDatabase::kBusyMessage =
    QStringLiteral("Il database del progetto è in uso da un'altra postazione: riprovare tra qualche istante.");

void CDaoDatabase::BeginWriteTrans()
{
    // Inside a transaction only a savepoint is added; the write lock is already decided by the
    // outer BEGIN.
    if (m_nTransDepth > 0) {
        BeginTrans();
        return;
    }
    ForgetTransactionState();
    const QString sql = QStringLiteral("BEGIN IMMEDIATE");
    QSqlQuery& query = Prepared(sql);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        // SQLITE_BUSY or SQLITE_LOCKED, with or without an extended code.
        const int code = error.nativeErrorCode().toInt() & 0xff;
        throw CDaoException(code == 5 || code == 6 ? kBusyMessage
                                                   : EngineMessage(error) + QStringLiteral(" [") + sql + QStringLiteral("]"));
    }
    query.finish();
    // The depth grows only after BEGIN IMMEDIATE succeeded, so a busy failure leaves no
    // transaction counted.
    ++m_nTransDepth;
    // Rows read before the lock may be older than the file: the dynasets
    // read them again.
    NoteWrite();
}

void CDaoDatabase::BeginTrans()
{
    if (m_nTransDepth == 0)
        ForgetTransactionState();
    // A savepoint is named by the depth before the increment: the second level opens qtr_1.
    RunControl(m_nTransDepth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT qtr_%1").arg(m_nTransDepth));
    ++m_nTransDepth;
}

void CDaoDatabase::CommitTrans()
{
    if (m_nTransDepth == 0)
        throw CDaoException(QStringLiteral("Nessuna transazione in corso."));
    // Decremented first, so the name matches the savepoint opened at this level: going from depth
    // 2 to 1 releases qtr_1.
    --m_nTransDepth;
    if (m_nTransDepth > 0) {
        RunControl(QStringLiteral("RELEASE SAVEPOINT qtr_%1").arg(m_nTransDepth));
        EndTransactionFiles(true);
        return;
    }
    try {
        // The list is emptied before the steps run, so a step that adds another one does not run
        // it in this commit.
        const QList<std::function<void()>> steps = std::exchange(m_beforeCommit, {});
        for (const auto& step : steps)
            step();
        RunControl(QStringLiteral("COMMIT"));
        ForgetTransactionState();
    } catch (const CDaoException&) {
        ForgetTransactionState();
        // A commit that fails leaves the engine's transaction open: end it,
        // so the caller's failure means nothing was saved and the next
        // transaction can begin.
        try {
            RunControl(QStringLiteral("ROLLBACK"));
        } catch (const CDaoException&) {
        }
        NoteWrite();
        EndTransactionFiles(false);
        // Only CDaoException is caught here, and the same error is passed on to the caller.
        throw;
    }
    EndTransactionFiles(true);
}

void CDaoDatabase::Rollback()
{
    if (m_nTransDepth == 0)
        throw CDaoException(QStringLiteral("Nessuna transazione in corso."));
    --m_nTransDepth;
    // Files queued at the level being undone are dropped before the engine rolls it back.
    EndTransactionFiles(false);
    if (m_nTransDepth == 0) {
        ForgetTransactionState();
        RunControl(QStringLiteral("ROLLBACK"));
    } else {
        RunControl(QStringLiteral("ROLLBACK TO SAVEPOINT qtr_%1").arg(m_nTransDepth));
        // ROLLBACK TO undoes the rows but keeps the savepoint, so it is released as well to match
        // the lower depth.
        RunControl(QStringLiteral("RELEASE SAVEPOINT qtr_%1").arg(m_nTransDepth));
    }
    NoteWrite();
}

void CDaoDatabase::DeleteFilesOnCommit(const QStringList& files)
{
    // Outside a transaction files go at once, or are kept for TakeHeldFileDeletions while
    // m_bHoldFiles is set.
    if (m_nTransDepth == 0) {
        if (m_bHoldFiles)
            m_heldFiles << files;
        else
            RemoveFiles(files);
        return;
    }
    for (const QString& file : files)
        m_queuedFiles.append({m_nTransDepth, file});
}

// Called once the depth has come down by one: the files queued above it
// either pass to the enclosing level or are forgotten with its rows.
void CDaoDatabase::EndTransactionFiles(bool committed)
{
    for (auto it = m_queuedFiles.begin(); it != m_queuedFiles.end();) {
        // Entries at or below the new depth belong to levels still open. Example: a file queued at
        // depth 2 gets level 1 when depth 2 commits, and is erased if depth 2 rolls back.
        if (it->level <= m_nTransDepth) {
            ++it;
        } else if (committed) {
            it->level = m_nTransDepth;
            ++it;
        } else {
            it = m_queuedFiles.erase(it);
        }
    }
    // Files are deleted only after the outermost commit; until then they stay queued.
    if (!committed || m_nTransDepth > 0)
        return;
    QStringList files;
    for (const QueuedFile& queued : std::as_const(m_queuedFiles))
        files << queued.path;
    m_queuedFiles.clear();
    // The depth is 0 here, so the files are deleted now or held.
    DeleteFilesOnCommit(files);
}

QStringList CDaoDatabase::TakeHeldFileDeletions()
{
    QStringList files;
    // Swapping hands the list to the caller and leaves none held.
    files.swap(m_heldFiles);
    return files;
}

void CDaoDatabase::RemoveFiles(const QStringList& files)
{
    for (const QString& file : files)
        QFile::remove(file);
}

void CDaoDatabase::RunControl(const QString& sql)
{
    QSqlQuery& query = Prepared(sql);
    Exec(query, sql);
    query.finish();
}

bool CDaoDatabase::TableExists(const QString& table) const
{
    QSqlQuery query(Connection());
    // The name matches in any letter case; a failed query answers false.
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    query.bindValue(0, table);
    return query.exec() && query.next();
}

QStringList CDaoDatabase::TableColumns(const QString& table) const
{
    QStringList names;
    // A table that is not there gives an empty record and so an empty list.
    const QSqlRecord record = Connection().record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}
