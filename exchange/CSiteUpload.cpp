/*
 * Runs the site upload that a dialog drives. Init loads the account, finds what is waiting to be
 * sent (marked tables, flagged files and attachments, the deletion log) and enables or disables
 * the start button. Start then runs four steps in a chain where each runs only if the one before
 * returned true: consent for a plain remote address, deletions, changed rows, then files through
 * CSiteUploadFiles using a CSiteUploadSession. The global FlagAnnullaUpd is the shared cancel
 * flag: Init sets it, Start clears it, and every step and every HTTP client reads it. Messages go
 * to the progress sink, or to the log when there is none.
 */
#include "exchange/CSiteUpload.h"

#include "exchange/CHttp.h"
#include "exchange/CSiteAccount.h"
#include "exchange/CSiteAddress.h"
#include "exchange/CSiteUploadFiles.h"
#include "exchange/IExchangeProgress.h"
#include "exchange/ISiteUploadSession.h"
#include "exchange/QtrUpdDatiState.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/utilities/QtrUtilities.h"
#include "recordset/CRecordsEliminatiSet.h"
#include "recordset/schema/ShopSchema.h"
#include "recordset/sync/CSyncColumns.h"
#include "recordset/sync/CSyncValueText.h"
#include "recordset/sync/SyncProtocol.h"

#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kTitle = QStringLiteral("Aggiornamento dati sito");
const QString kNotNeeded = QStringLiteral("Aggiornamento non necessario. Premi ANNULLA per uscire.");
const QString kNeeded = QStringLiteral("Aggiornamento necessario. Premi AVVIO per cominciare.");
const QString kNoPassword = QStringLiteral("Per aggiornare il sito è necessario specificare la password.");
const QString kDone = QStringLiteral("Aggiornamento effettuato con successo.");
const QString kNotDone = QStringLiteral("Aggiornamento non completato.\nATTENZIONE: nello stato attuale il sito potrebbe "
                                        "non funzionare correttamente.\nE' necessario ripetere l'operazione.");
// %1 receives the number of refused rows and %2 the list of the shop's replies, cut to twenty
// lines by Start.
const QString kPartial = QStringLiteral("Aggiornamento completato, tranne le righe cambiate sul sito dopo l'ultimo "
                                        "scaricamento degli ordini (%1):\n\n%2\n\nScaricare gli ordini e ripetere "
                                        "l'aggiornamento.");
// Cleared marks are committed in batches; a run cut in between sends the
// uncommitted rows again, which the shop takes as the same rows.
constexpr int kRowsPerCommit = 200;
// Rows posted at once: the shop's page threads write them side by side.
constexpr int kRowsInFlight = 6;

} // namespace

// The log has an empty folder and name until InitVar replaces it with qtrupd.log in the project
// folder.
CSiteUpload::CSiteUpload() : m_log(QString(), QString()) {}

CSiteUpload::~CSiteUpload() = default;

void CSiteUpload::InitVar(IExchangeProgress* progress, const QString& projectFolder, CDaoDatabase* database)
{
    m_progress = progress;
    // One trailing slash is dropped so that paths joined later with '/' have a single separator,
    // e.g. "C:/shop/" becomes "C:/shop".
    m_projectFolder = projectFolder.endsWith(QLatin1Char('/')) ? projectFolder.chopped(1) : projectFolder;
    m_database = database;
    m_log = CExchangeLog(m_projectFolder, QStringLiteral("qtrupd.log"));
}

// The upload as its files phase sees it.
class CSiteUploadSession final : public ISiteUploadSession
{
public:
    // Holds a reference to the upload, so it is only created on the stack inside Init and Start,
    // where the upload outlives it.
    explicit CSiteUploadSession(CSiteUpload& upload) : m_upload(upload) {}

    QString ProjectFolder() const override { return m_upload.m_projectFolder; }
    CDaoDatabase& Database() const override { return *m_upload.m_database; }
    std::unique_ptr<CHttp> NewClient() const override { return m_upload.NewClient(m_upload.m_progress); }
    void AddAccount(CHttp& http) const override { m_upload.AddAccount(http); }
    bool PostExpectingOk(CHttp& http, const QString& page, const QString& title) override
    {
        return m_upload.PostExpectingOk(http, page, title);
    }
    bool Cancelled() const override { return m_upload.Cancelled(); }
    void Update(int command, qint64 number, const QString& text) const override
    {
        m_upload.Update(command, number, text);
    }
    void Report(const QString& text, int icon, const QString& title) const override
    {
        m_upload.Report(text, icon, title);
    }

private:
    CSiteUpload& m_upload;
};

// With no sink, progress updates are dropped. The int command is cast back to the sink's enum.
void CSiteUpload::Update(int command, qint64 number, const QString& text) const
{
    if (m_progress)
        m_progress->Update(IExchangeProgress::UpdateCommand(command), number, text);
}

// With no sink the text goes to the log and the title is dropped. An empty title falls back to
// kTitle.
void CSiteUpload::Report(const QString& text, int icon, const QString& title) const
{
    if (m_progress)
        m_progress->Message(title.isEmpty() ? kTitle : title, text, IExchangeProgress::Icon(icon));
    else
        m_log.Write(text);
}

// Reads the global flag shared with the files phase and with every client's cancel callback.
bool CSiteUpload::Cancelled() const { return FlagAnnullaUpd.load() != 0; }

void CSiteUpload::LoadSettings()
{
    // Throws CDaoException when the Configurazione row is missing. Init does not catch it, so it
    // reaches Init's caller.
    m_settings = CSiteAccount::Read(m_database);
    // The globals are what AddAccount sends with each request and what Start tests for an empty
    // password.
    UserCodeUpd = m_settings.userCode;
    PasswordUpd = m_settings.password;
}

// The synchronised tables that have rows to send, in the schema's order.
void CSiteUpload::FindPendingTables()
{
    m_pending.clear();
    for (const QtrTableDef* table : ShopSchema::TablesOf(QtrDbFile::Shop)) {
        // Only tables with an ID and a Modificato column that also exist in this database file can
        // have rows to send.
        if (!table->HasId() || table->ColumnIndex(QStringLiteral("Modificato")) < 0
            || !m_database->TableExists(table->Name()))
            continue;
        QSqlQuery query(m_database->Connection());
        // LIMIT 1 only tests whether any row exists. A failed query counts the table as having
        // nothing to send.
        if (query.exec(QStringLiteral("SELECT 1 FROM %1 WHERE Modificato=1 LIMIT 1").arg(table->Name())) && query.next())
            m_pending << table->Name();
    }
}

int CSiteUpload::DeletionCount() const
{
    QSqlQuery query(m_database->Connection());
    // A failed query or a missing result row gives 0, which Init reads as no deletions.
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM RecordsEliminati")) && query.next() ? query.value(0).toInt() : 0;
}

int CSiteUpload::Init()
{
    LoadSettings();
    // Cancelled() reports true from here until Start clears the flag.
    FlagAnnullaUpd = 1;
    m_result = Result::NotRun;
    m_conflicts.clear();
    Update(IExchangeProgress::UPDUI_DISABLE_START);
    FindPendingTables();
    CSiteUploadSession session(*this);
    // Nothing to do means no marked tables, no flagged files or attachments, and an empty deletion
    // log. The CSiteUploadFiles object is built here only to count.
    if (m_pending.isEmpty() && CSiteUploadFiles(session).Count() == 0 && DeletionCount() == 0) {
        // With no sink the run ends here: Init returns 0 after logging, and the caller learns
        // nothing else.
        if (!m_progress) {
            m_log.Write(kNotNeeded);
            return 0;
        }
        Update(IExchangeProgress::UPDUI_SHOW_MESSAGE);
        Update(IExchangeProgress::UPDUI_SET_MESSAGE, 0, kNotNeeded);
        return 1;
    }
    Update(IExchangeProgress::UPDUI_ENABLE_START);
    Update(IExchangeProgress::UPDUI_SHOW_MESSAGE);
    Update(IExchangeProgress::UPDUI_SET_MESSAGE, 0, kNeeded);
    return 1;
}

void CSiteUpload::Start()
{
    FlagAnnullaUpd = 0;
    // The password is asked for only when a sink exists. If it is still empty afterwards, the run
    // stops with kNoPassword.
    if (PasswordUpd.isEmpty() && m_progress)
        Update(IExchangeProgress::UPDUI_ASK_PASSWORD);
    if (m_progress) {
        Update(IExchangeProgress::UPDUI_SHOW_ANIMATION);
        Update(IExchangeProgress::UPDUI_DISABLE_START);
    }
    bool ok = false;
    m_conflicts.clear();
    if (PasswordUpd.isEmpty()) {
        Report(kNoPassword, IExchangeProgress::Error);
    } else {
        try {
            CSiteUploadSession session(*this);
            // Short-circuit order keeps the steps in sequence: a false from any step skips the
            // rest. A CDaoException from any of them is reported here and leaves ok false.
            ok = AddressAccepted() && Deletions() && ChangedRows() && CSiteUploadFiles(session).Send();
        } catch (const CDaoException& e) {
            Report(QStringLiteral("ERRORE:\n\n") + e.GetErrorMessage(), IExchangeProgress::Exclamation);
        }
        Update(IExchangeProgress::UPDUI_HIDE_ANIMATION);
    }
    if (ok && !m_conflicts.isEmpty()) {
        // The site works; the refused rows keep their marks, and with them
        // the marker that the site needs an update.
        constexpr int kListed = 20;
        // For example, 25 conflicts list the first 20 lines, then "...", with 25 as the count.
        QStringList listed = m_conflicts.mid(0, kListed);
        if (m_conflicts.size() > kListed)
            listed << QStringLiteral("...");
        Report(kPartial.arg(QString::number(m_conflicts.size()), listed.join(QLatin1Char('\n'))),
               IExchangeProgress::Exclamation);
        m_result = Result::Partial;
        return;
    }
    if (ok) {
        // The marker that the site needs an update is removed only on a full success.
        DeleteAlertUpd(m_projectFolder);
        Report(kDone, IExchangeProgress::Information);
        m_result = Result::Done;
        return;
    }
    Report(kNotDone, IExchangeProgress::Exclamation);
    // A run the merchant refused at the address question also ends here as Cancelled, because
    // AddressAccepted set the flag.
    m_result = Cancelled() ? Result::Cancelled : Result::Failed;
}

// Only the pending list is cleared. The database pointer stays as InitVar set it.
void CSiteUpload::ChiudiDatabase() { m_pending.clear(); }

std::unique_ptr<CHttp> CSiteUpload::NewClient(IExchangeProgress* progress) const
{
    // Every client gets the same host, proxy and port from the settings loaded in Init.
    auto http = std::make_unique<CHttp>(m_settings.host, m_settings.proxy, m_settings.port, m_settings.proxyUser,
                                        m_settings.proxyPassword, progress);
    if (m_pieceSize > 0)
        http->SetPieceSize(m_pieceSize);
    // The callback captures this, so a client must not outlive the upload. It lets a request stop
    // as soon as the flag is set.
    http->SetCancel([this] { return Cancelled(); });
    return http;
}

// The password goes with every request: over plain http to another
// machine only when the merchant says so.
bool CSiteUpload::AddressAccepted()
{
    // Only plain, remote addresses need consent. Any other address passes without a question.
    if (!CSiteAddress::IsPlainRemote(m_settings.host))
        return true;
    if (m_progress && m_progress->Ask(kTitle, CSiteAddress::PlainQuestion(m_settings.host)))
        return true;
    // Without a sink there is no one to ask, so the address is refused and the reason is logged.
    if (m_progress)
        FlagAnnullaUpd = 1;   // the merchant's choice: a cancelled run
    else
        Report(CSiteAddress::PlainRefusal(m_settings.host), IExchangeProgress::Error);
    return false;
}

void CSiteUpload::AddAccount(CHttp& http) const
{
    http.AddToPOSTFields(QString(SyncProtocol::kUserCode), UserCodeUpd, 1);
    http.AddToPOSTFields(QString(SyncProtocol::kPassword), PasswordUpd, 1);
}

QString CSiteUpload::PostForReply(CHttp& http, const QString& page)
{
    QString header;
    QString reply;
    // A failed transport is turned into kServerUnreachable, so callers compare one reply string in
    // every case.
    if (!http.Post(page, &header, &reply))
        reply = QString(SyncProtocol::kServerUnreachable);
    return reply;
}

bool CSiteUpload::PostExpectingOk(CHttp& http, const QString& page, const QString& title)
{
    const QString reply = PostForReply(http, page);
    // Only an exact kOk counts. Any other text, a conflict included, fails here.
    if (reply == SyncProtocol::kOk)
        return true;
    // A request cut by the cancel failed for no fault of the shop's.
    if (!Cancelled())
        Report(QStringLiteral("ERRORE:\n\n") + reply, IExchangeProgress::Exclamation, title);
    return false;
}

bool CSiteUpload::Deletions()
{
    if (Cancelled())
        return false;
    CRecordsEliminatiSet log(m_database);
    // Sorting by NomeTabella groups each table's deletions together.
    log.m_strSort = QStringLiteral("NomeTabella");
    log.Open();
    const int count = log.GetRecordCount();
    // An empty log succeeds without building a client.
    if (count == 0)
        return true;
    auto http = NewClient(nullptr);
    // Deletions show as a single pseudo-table on the table bar, range 1 and position 0.
    Update(IExchangeProgress::UPDUI_TABLE_RANGE, 1);
    Update(IExchangeProgress::UPDUI_TABLE_POS, 0);
    Update(IExchangeProgress::UPDUI_TABLE_TEXT, 0, QString());
    Update(IExchangeProgress::UPDUI_RECORD_RANGE, count);
    // One request per log row. A row is removed from the log only after the shop answers OK, so a
    // stopped run leaves the failed row and everything after it to be sent again.
    for (int n = 1; !log.IsEOF(); ++n) {
        Update(IExchangeProgress::UPDUI_RECORD_TEXT, 0,
               QStringLiteral("Cancellazione record %1/%2 in corso...").arg(n).arg(count));
        Update(IExchangeProgress::UPDUI_RECORD_POS, n);
        Update(IExchangeProgress::UPDUI_PUMP);
        AddAccount(*http);
        http->AddToPOSTFields(QString(SyncProtocol::kTableName), log.m_NomeTabella, 1);
        http->AddToPOSTFields(QStringLiteral("ID"), QString::number(log.m_IDRecord), 1);
        if (!PostExpectingOk(*http, QString(SyncProtocol::kPageDelete), kTitle))
            return false;
        // Delete comes before MoveNext so the cursor moves past the removed row.
        log.Delete();
        log.MoveNext();
        if (Cancelled())
            return false;
    }
    return true;
}

bool CSiteUpload::ChangedRows()
{
    if (Cancelled())
        return false;
    auto http = NewClient(nullptr);
    // Positions are 0-based: three tables give range 2 and positions 0 to 2. An empty list gives
    // range -1 and the loop does not run.
    Update(IExchangeProgress::UPDUI_TABLE_RANGE, m_pending.size() - 1);
    for (int i = 0; i < m_pending.size(); ++i) {
        Update(IExchangeProgress::UPDUI_TABLE_TEXT, 0,
               QStringLiteral("Aggiornamento tabella %1 in corso...").arg(m_pending[i]));
        Update(IExchangeProgress::UPDUI_TABLE_POS, i);
        // One client serves every table. The first table that fails or is cancelled ends the step.
        if (!ChangedTable(*http, m_pending[i]) || Cancelled())
            return false;
    }
    return true;
}

bool CSiteUpload::ChangedTable(CHttp& http, const QString& table)
{
    // The names in m_pending come from the same schema in FindPendingTables.
    const QtrTableDef* def = ShopSchema::Find(table);
    // The rows to send are read first, so clearing their marks never moves
    // the cursor that walks them.
    QList<QStringList> rows;
    QStringList columns;
    QList<qint32> ids;
    {
        QSqlQuery query(m_database->Connection());
        query.setForwardOnly(true);
        // A failed select throws CDaoException, which Start reports.
        if (!query.exec(QStringLiteral("SELECT * FROM %1 WHERE Modificato=1 ORDER BY ID").arg(table)))
            throw CDaoException(query.lastError().text());
        const QSqlRecord record = query.record();
        QList<int> sent;   // what only the desktop needs never leaves it
        // sent maps each kept column to its field index in the record. For example, fields ID,
        // Nome, X (desktop only), Prezzo give columns ID, Nome, Prezzo and sent 0, 1, 3.
        for (int c = 0; c < record.count(); ++c) {
            if (!CSyncColumns::IsDesktopOnly(table, record.fieldName(c))) {
                columns << record.fieldName(c);
                sent << c;
            }
        }
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < columns.size(); ++c) {
                const int index = def->ColumnIndex(columns[c]);
                // A column the schema does not list is turned to text as Text.
                const QtrColumnKind kind = index >= 0 ? def->columns[index].kind : QtrColumnKind::Text;
                values << CSyncValueText::ToText(query.value(sent[c]), kind);
            }
            rows << values;
            // ids runs parallel to rows, so the answer for row n clears the mark of ids[n].
            ids << query.value(QStringLiteral("ID")).toInt();
        }
    }
    Update(IExchangeProgress::UPDUI_RECORD_RANGE, rows.size());
    // Each row is a request of its own that the shop commits on its own,
    // so several go at once on the client's connections; a mark is cleared
    // only for a row the shop answered "OK". After a failure nothing more
    // is sent, the rows already in flight are still waited for, and what
    // the shop confirmed of them stays confirmed.
    QHash<int, int> rowOfTicket;
    // Keyed by row index, so conflicts come out in row order whatever order the answers arrive in.
    QMap<int, QString> conflicts;   // told in the order of the rows
    QString failure;
    // With several rows in flight, failures can arrive out of order. Only the lowest failing row's
    // reply is kept, e.g. rows 7 then 4 failing leave failedRow 4.
    int failedRow = -1;
    bool stop = false;
    int next = 0;
    int uncommitted = 0;
    // The transaction opened here is the one the commit lambda closes. The lambda also resets the
    // counter.
    m_database->BeginTrans();
    const auto commit = [&] {
        m_database->CommitTrans();
        uncommitted = 0;
    };
    try {
        // The loop keeps going while rows are left to queue or answers are still due, so a stop
        // still drains the requests in flight.
        while ((!stop && next < rows.size()) || http.InFlight() > 0) {
            // The queue is topped up to kRowsInFlight before each wait for an answer.
            while (!stop && next < rows.size() && http.InFlight() < kRowsInFlight) {
                Update(IExchangeProgress::UPDUI_RECORD_TEXT, 0,
                       QStringLiteral("Aggiornamento record %1/%2 in corso...").arg(next + 1).arg(rows.size()));
                Update(IExchangeProgress::UPDUI_RECORD_POS, next + 1);
                Update(IExchangeProgress::UPDUI_PUMP);
                AddAccount(http);
                http.AddToPOSTFields(QString(SyncProtocol::kTableName), table, 1);
                for (int c = 0; c < columns.size(); ++c)
                    http.AddToPOSTFields(columns[c], rows[next][c], 1);
                // Each ticket is mapped to its row index, so an answer can be matched to its row.
                rowOfTicket.insert(http.Queue(QString(SyncProtocol::kPageUpdate)), next);
                ++next;
                // Cancel is checked after each queued row, so a cancel stops queuing at once.
                stop = Cancelled();
            }
            // Guards Next against being called with nothing left to wait for.
            if (http.InFlight() == 0)
                break;
            const CHttp::Answer answer = http.Next();
            // take removes the ticket so each answer is matched only once.
            const int n = rowOfTicket.take(answer.ticket);
            // An unanswered request counts as an unreachable server.
            const QString reply = answer.answered ? answer.reply : QString(SyncProtocol::kServerUnreachable);
            if (reply.startsWith(SyncProtocol::kConflict)) {
                // The shop's newer version stays there and this row keeps its
                // mark; the others go on, and the rows are told at the end.
                conflicts.insert(n, reply);
            } else if (reply != SyncProtocol::kOk) {
                if (failedRow < 0 || n < failedRow) {
                    failedRow = n;
                    failure = reply;
                }
                stop = true;
            } else {
                // Only an OK answer clears the mark. Conflicts and failures keep theirs for the
                // next run.
                m_database->Execute(QStringLiteral("UPDATE %1 SET Modificato=0 WHERE ID=?").arg(table), {ids[n]});
            }
            // Every answer counts toward the batch, OK or not: on the 200th the batch is committed
            // and a new transaction begins.
            if (++uncommitted == kRowsPerCommit) {
                commit();
                m_database->BeginTrans();
            }
            stop = stop || Cancelled();
        }
    } catch (...) {
        // What the shop confirmed stays confirmed.
        commit();
        throw;
    }
    // Closes the transaction still open after the last batch.
    commit();
    // Conflicts from every table build up in m_conflicts for Start's report.
    m_conflicts << conflicts.values();
    if (failedRow >= 0) {
        if (!Cancelled())
            Report(QStringLiteral("ERRORE:\n\n") + failure, IExchangeProgress::Exclamation, kTitle);
        return false;
    }
    // A cancel makes the table fail even when every queued row was answered OK.
    return !Cancelled();
}
