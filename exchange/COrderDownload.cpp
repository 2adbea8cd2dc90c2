/*
 * Brings the shop's changes into a copy of the project database, swaps the copy in and then tells
 * the shop what was taken. StartDwLoad loads the configuration and the HTTP client, makes sure a
 * password is known and calls Run: the address check, any earlier run's leftover list, the copy of
 * database.mdb, deletions and each table in kTables order, order stamps, the swap and
 * ProcessPending. What remains after the swap is kept in m_pending as 'D' deletions, 'R' records
 * and 'E' orders to export, written beside the database so a cut run resumes through
 * FinishEarlierRun. FlagAnnullaDwn, raised by Cancel, is read between requests and by the client
 * during them.
 */
#include "exchange/COrderDownload.h"

#include "exchange/CExchangeScript.h"
#include "exchange/CHttp.h"
#include "exchange/CSiteAddress.h"
#include "exchange/IExchangeProgress.h"
#include "exchange/QtrUpdDatiState.h"
#include "exchange/scripts/CScriptEx.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoFieldExchange.h"
#include "platform/dao/CDatabaseFile.h"
#include "platform/utilities/CMarkerAside.h"
#include "recordset/CConfigurazioneSet.h"
#include "recordset/COrdiniGeneraleSet.h"
#include "recordset/CStatoOrdiniLingueSet.h"
#include "recordset/schema/ShopSchema.h"
#include "recordset/sync/CSyncColumns.h"
#include "recordset/sync/CSyncTags.h"
#include "recordset/sync/CSyncValueText.h"
#include "recordset/sync/SyncProtocol.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kTitle = QStringLiteral("Aggiornamento dati sito");
const QString kErrorTitle = QStringLiteral("Aggiornamento ordini dal sito");
const QString kExportTitle = QStringLiteral("Export dati");
const QString kNotDone = QStringLiteral("Aggiornamento non completato.\n E' necessario ripetere l'operazione.");

// A table asked of the shop and the progress text shown while it comes down.
struct FetchedTable
{
    const char* table;
    const char* text;
};

// Fetched in this order; the first failure skips the rest.
const FetchedTable kTables[] = {
    {"Clienti", "Aggiornamento dati clienti in corso..."},
    {"Ordini", "Aggiornamento dati ordini in corso..."},
    {"OrdiniDettaglio", "Aggiornamento dati dettaglio ordini in corso..."},
    {"InteressiUtenti", "Aggiornamento dati interessi utenti in corso..."},
    {"InterventiForum", "Aggiornamento dati interventi forum in corso..."},
    {"Permessi", "Aggiornamento dati permessi in corso..."},
};

// Only the tables the shop writes may come down, and only the columns the
// schema gives them.
const QtrTableDef* FetchedDefinition(const QString& table)
{
    // Null for any other table: ApplyRecord then throws, FetchDeletions only logs.
    return CSyncColumns::IsShopWritten(table) ? ShopSchema::Find(table) : nullptr;
}

QVariant Stored(const QVariant& value)
{
    // Date-times are stored as DAO date text and booleans as 1 or 0, so true goes in as 1; other
    // values pass unchanged.
    if (value.typeId() == QMetaType::QDateTime)
        return DaoDateToText(value.toDateTime());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value;
}

} // namespace

// The log has no folder or name until InitVarDwLoad replaces it.
COrderDownload::COrderDownload() : m_log(QString(), QString()) {}

COrderDownload::~COrderDownload() = default;

void COrderDownload::InitVarDwLoad(IExchangeProgress* progress, const QString& projectFolder, CDaoDatabase* database)
{
    m_progress = progress;
    // One trailing slash is dropped, so "C:/p/" gives DbFile paths like "C:/p/db/database.mdb".
    m_projectFolder = projectFolder.endsWith(QLatin1Char('/')) ? projectFolder.chopped(1) : projectFolder;
    m_database = database;
    m_log = CExchangeLog(m_projectFolder, QStringLiteral("qtrdwn.log"));
}

QString COrderDownload::DbFile(const QString& name) const { return m_projectFolder + QStringLiteral("/db/") + name; }

void COrderDownload::Progress(int command, qint64 number, const QString& text) const
{
    if (m_progress)
        m_progress->Download(IExchangeProgress::DownloadCommand(command), number, text);
}

void COrderDownload::Report(const QString& text, int icon, const QString& title) const
{
    // Without a progress sink the text goes to the log instead of a message.
    if (m_progress)
        m_progress->Message(title.isEmpty() ? kTitle : title, text, IExchangeProgress::Icon(icon));
    else
        m_log.Write(text);
}

void COrderDownload::LoadSettings()
{
    CConfigurazioneSet configurazione(m_database);
    configurazione.Open();
    // A missing configuration row throws; StartDwLoad reports it and stops.
    if (configurazione.IsEOF())
        throw CDaoException(QStringLiteral("Manca la riga di Configurazione"));
    m_address = configurazione.m_URLSito;
    // A new client each run, with the configured proxy; its cancel reads the same flag Cancel
    // raises.
    m_http = std::make_unique<CHttp>(configurazione.m_URLSito, configurazione.m_ServerProxy, configurazione.m_PortaHttp,
                                     configurazione.m_UserIDProxy, configurazione.m_PasswordProxy, m_progress);
    m_http->SetCancel([] { return FlagAnnullaDwn.load() != 0; });
    UserCodeDwn = configurazione.m_CodiceUtente;
    // A password already set is kept; the configured one fills only an empty one.
    if (PasswordDwn.isEmpty())
        PasswordDwn = configurazione.m_Password;
    m_initialState = configurazione.m_IDStatoRicevuto;
    // Without a language code, the default language's code is looked up; it stays empty when the
    // query finds no row.
    if (CodiceLinguaDwn.isEmpty()) {
        QSqlQuery lingua(m_database->Connection());
        lingua.prepare(QStringLiteral("SELECT Codice FROM Lingue WHERE ID=?"));
        lingua.addBindValue(configurazione.m_LinguaPredefinita);
        if (lingua.exec() && lingua.next())
            CodiceLinguaDwn = lingua.value(0).toString();
    }
}

void COrderDownload::Cancel()
{
    FlagAnnullaDwn = 1;
    // Interrupts only the script held in the slot at this moment, which ExportOrders fills while
    // export.js runs.
    m_script.Interrupt();
}

void COrderDownload::StartDwLoad()
{
    // Set first so every early return leaves Failed.
    m_result = Result::Failed;
    try {
        LoadSettings();
    } catch (const CDaoException& e) {
        Report(e.GetErrorMessage(), IExchangeProgress::Error);
        return;
    }
    // Clearing here drops a flag left raised by an earlier run.
    FlagAnnullaDwn = 0;
    m_script.Reset();
    if (PasswordDwn.isEmpty() && m_progress)
        Progress(IExchangeProgress::DWNUI_ASK_PASSWORD);
    // Checked again after the sink was asked, so a password it supplied lets the run go on.
    if (PasswordDwn.isEmpty()) {
        Report(QStringLiteral("Per aggiornare gli ordini dal sito è necessario specificare la password."),
               IExchangeProgress::Error);
        Report(kNotDone, IExchangeProgress::Exclamation);
        return;
    }
    Progress(IExchangeProgress::DWNUI_SHOW_ANIMATION);
    Progress(IExchangeProgress::DWNUI_DISABLE_START);
    bool ok = false;
    try {
        ok = Run();
    } catch (const std::exception& e) {
        // A DAO exception shows its own message, any other exception its what() text; the run
        // counts as failed.
        const auto* dao = dynamic_cast<const CDaoException*>(&e);
        Report(QStringLiteral("ERRORE:\n\n") + (dao ? dao->GetErrorMessage() : QString::fromStdString(e.what())),
               IExchangeProgress::Exclamation, kErrorTitle);
    }
    Progress(IExchangeProgress::DWNUI_HIDE_ANIMATION);
    // Run closes the database for the copy; a failure can leave it closed, so it is reopened here.
    if (!m_database->IsOpen())
        m_database->Open(DbFile(QStringLiteral("database.mdb")));
    if (ok) {
        Report(QStringLiteral("Aggiornamento effettuato con successo."), IExchangeProgress::Information);
        m_result = Result::Done;
        return;
    }
    Report(kNotDone, IExchangeProgress::Exclamation);
    // Cancelled when the flag is up, which includes a refused plain-http address with a sink
    // present.
    m_result = FlagAnnullaDwn.load() != 0 ? Result::Cancelled : Result::Failed;
}

// The password goes with every request: over plain http to another
// machine only when the merchant says so.
bool COrderDownload::AddressAccepted(const QString& address)
{
    // An address that is not plain http to another machine goes ahead without asking.
    if (!CSiteAddress::IsPlainRemote(address))
        return true;
    if (m_progress && m_progress->Ask(kTitle, CSiteAddress::PlainQuestion(address)))
        return true;
    // With a sink, a refusal raises the cancel flag so StartDwLoad ends as Cancelled; without one
    // it is reported and ends as Failed.
    if (m_progress)
        FlagAnnullaDwn = 1;   // the merchant's choice: a cancelled run
    else
        Report(CSiteAddress::PlainRefusal(address), IExchangeProgress::Error);
    return false;
}

bool COrderDownload::Run()
{
    if (!AddressAccepted(m_address))
        return false;
    // A list left by an earlier run is finished before m_pending is reused; if it cannot be, no
    // new download starts.
    if (!FinishEarlierRun())
        return false;
    m_pending.clear();
    // Closed before its file is copied.
    m_database->Close();
    QString error;
    if (!CDatabaseFile::Copy(DbFile(QStringLiteral("database.mdb")), DbFile(QStringLiteral("tempdb.mdb")), &error)) {
        Report(error, IExchangeProgress::Error, kErrorTitle);
        return false;
    }
    bool fetched = false;
    // The stamps' saves raise the site-update marker aside; it reaches the
    // project only with the copy.
    CMarkerAside marker;
    {
        CDaoDatabase copy;
        copy.Open(DbFile(QStringLiteral("tempdb.mdb")));
        copy.SetMarkerFolder(marker.Folder());
        // A placeholder range of 10 until the first reply gives NumRec.
        Progress(IExchangeProgress::DWNUI_RANGE, 10);
        Progress(IExchangeProgress::DWNUI_POS, 0);
        fetched = FetchDeletions(copy);
        for (const FetchedTable& table : kTables) {
            if (!fetched)
                break;
            fetched = FetchTable(copy, QLatin1String(table.table), QLatin1String(table.text));
        }
        // Stamps only after every table came down and only when a received state is configured.
        if (fetched && m_initialState > 0)
            StampOrders(copy);
        copy.Close();
    }
    // On failure the copy is deleted and database.mdb stays as it was; no confirmation is sent for
    // what came down.
    if (!fetched) {
        CDatabaseFile::Remove(DbFile(QStringLiteral("tempdb.mdb")), &error);
        return false;
    }
    if (!SwapIn())
        return false;
    // The marker reaches the project only after the swap succeeded.
    marker.PassOn(m_projectFolder);
    // Returning here leaves the conferme list on disk for FinishEarlierRun to process next time.
    if (m_stopAfterSwap)
        return false;
    return ProcessPending();
}

// ------------------------------------------------------------ what comes down

bool COrderDownload::PostRecordRequest(const QString& page, QString* reply)
{
    // No connection becomes the unreachable-server text, so it is reported like any error the shop
    // sends.
    if (!m_http->Post(page, nullptr, reply))
        *reply = QString(SyncProtocol::kServerUnreachable);
    // Success is exactly the end-of-data token or any reply beginning with the OK token.
    if (*reply == SyncProtocol::kEof || reply->startsWith(SyncProtocol::kOk))
        return true;
    // A request cut by the cancel failed for no fault of the shop's.
    if (FlagAnnullaDwn.load() == 0)
        Report(QStringLiteral("ERRORE:\n\n") + *reply, IExchangeProgress::Exclamation, kErrorTitle);
    return false;
}

bool COrderDownload::FetchDeletions(CDaoDatabase& copy)
{
    // Paging key: empty for the first request, then "Table:ID" of the last notice, such as
    // "Ordini:42".
    QString after;
    for (int received = 1;; ++received) {
        if (FlagAnnullaDwn.load() != 0)
            return false;
        m_http->AddToPOSTFields(QString(SyncProtocol::kUserCode), UserCodeDwn);
        m_http->AddToPOSTFields(QString(SyncProtocol::kPassword), PasswordDwn);
        m_http->AddToPOSTFields(QString(SyncProtocol::kFromId), after);
        QString reply;
        if (!PostRecordRequest(QString(SyncProtocol::kPageNotifyDeletion), &reply))
            return false;
        if (reply == SyncProtocol::kEof)
            return true;
        // The reply's first two characters are skipped before its tags are read.
        QString rest = reply.mid(2);
        QString count;
        QString table;
        QString id;
        if (!CSyncTags::GetTagValue(rest, QStringLiteral("NumRec"), &count)
            || !CSyncTags::GetTagValue(rest, QStringLiteral("NomeTabella"), &table)
            || !CSyncTags::GetTagValue(rest, QStringLiteral("IDRec"), &id))
            throw CDaoException(QStringLiteral("Risposta incompleta: ") + reply);
        // The range comes from the first reply's NumRec; later counts are ignored.
        if (received == 1)
            Progress(IExchangeProgress::DWNUI_RANGE, count.toLongLong());
        Progress(IExchangeProgress::DWNUI_POS, received);
        bool idOk = false;
        const qint32 rowId = id.toInt(&idOk);
        // A non-numeric ID throws, which ends the whole run through StartDwLoad's handler.
        if (!idOk)
            throw CDaoException(QStringLiteral("Cancellazione non valida dal sito: %1 %2").arg(table, id));
        // Only rows of the tables the shop writes may be deleted by it: a
        // notice for the merchant's catalogue or settings is not applied,
        // and it is confirmed so that it leaves the shop's log.
        if (const QtrTableDef* def = FetchedDefinition(table))
            copy.Execute(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(def->Name()), {rowId});
        else
            m_log.Write(QStringLiteral("Cancellazione non applicata, tabella non scritta dal sito: %1 %2").arg(table, id));
        // Recorded whether applied or only logged, so every notice gets confirmed after the swap.
        m_pending.append({'D', table, id});
        after = table + QLatin1Char(':') + id;
    }
}

bool COrderDownload::FetchTable(CDaoDatabase& copy, const QString& table, const QString& text)
{
    Progress(IExchangeProgress::DWNUI_TEXT, 0, text);
    Progress(IExchangeProgress::DWNUI_RANGE, 10);
    Progress(IExchangeProgress::DWNUI_POS, 0);
    // Starts from ID 0, then from the last ID received.
    QString from = QStringLiteral("0");
    for (int received = 1;; ++received) {
        Progress(IExchangeProgress::DWNUI_PUMP);
        if (FlagAnnullaDwn.load() != 0)
            return false;
        m_http->AddToPOSTFields(QString(SyncProtocol::kUserCode), UserCodeDwn);
        m_http->AddToPOSTFields(QString(SyncProtocol::kPassword), PasswordDwn);
        m_http->AddToPOSTFields(QString(SyncProtocol::kTableName), table);
        m_http->AddToPOSTFields(QString(SyncProtocol::kFromId), from);
        QString reply;
        if (!PostRecordRequest(QString(SyncProtocol::kPageDownloadData), &reply))
            return false;
        if (reply == SyncProtocol::kEof)
            return true;
        QString rest = reply.mid(2);
        QString count;
        QString id;
        QString version;   // an older shop sends none
        if (!CSyncTags::GetTagValue(rest, QStringLiteral("NumRec"), &count)
            || !CSyncTags::GetTagValue(rest, QStringLiteral("IDRec"), &id))
            throw CDaoException(QStringLiteral("Risposta incompleta: ") + reply);
        // Optional: without the tag the version stays empty and Confirm sends none.
        CSyncTags::GetTagValue(rest, QString(SyncProtocol::kVersionTag), &version);
        if (received == 1)
            Progress(IExchangeProgress::DWNUI_RANGE, count.toLongLong());
        Progress(IExchangeProgress::DWNUI_POS, received);
        ApplyRecord(copy, table, rest);
        m_pending.append({'R', table, id, version});
        // Each order also goes on the list for stamping and export, after its own confirmation
        // item.
        if (table == QLatin1String("Ordini"))
            m_pending.append({'E', table, id});
        from = id;
    }
}

// The row as the shop sent it, written without change tracking: it is not
// a change of the desktop's to send back.
void COrderDownload::ApplyRecord(CDaoDatabase& copy, const QString& table, QString rest)
{
    const QtrTableDef* def = FetchedDefinition(table);
    if (!def)
        throw CDaoException(QStringLiteral("Tabella non prevista dal sito: %1").arg(table));
    QStringList columns;
    QVariantList values;
    qint32 id = -1;
    QString name;
    // Each FieldName is read with the FieldValue after it; the loop ends when no further FieldName
    // tag is found.
    while (CSyncTags::GetTagValue(rest, QStringLiteral("FieldName"), &name)) {
        QString text;
        CSyncTags::GetTagValue(rest, QStringLiteral("FieldValue"), &text);
        const int index = def->ColumnIndex(name);
        // A column the schema does not give the table throws, as does a value whose text does not
        // convert.
        if (index < 0)
            throw CDaoException(QStringLiteral("Colonna non prevista dal sito: %1.%2").arg(table, name));
        const QString column = QString::fromLatin1(def->columns[index].name);
        // The change flag is never written from the shop's data, so downloaded rows are not taken
        // for desktop changes.
        if (column == QLatin1String("Modificato"))
            continue;
        QVariant value;
        QString error;
        if (!CSyncValueText::FromText(text, def->columns[index].kind, &value, &error))
            throw CDaoException(QStringLiteral("%1 (%2.%3)").arg(error, table, column));
        if (column == QLatin1String("ID"))
            id = value.toInt();
        columns << column;
        values << Stored(value);
    }
    // The row must carry an ID column; the copy is updated or inserted by it.
    if (id < 0)
        throw CDaoException(QStringLiteral("Riga senza ID da %1").arg(table));
    QSqlQuery existing(copy.Connection());
    existing.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE ID=?").arg(def->Name()));
    existing.addBindValue(id);
    // Presence decides UPDATE or INSERT; finish releases the query before the write.
    const bool present = existing.exec() && existing.next();
    existing.finish();
    if (present) {
        QStringList assignments;
        for (const QString& column : columns)
            assignments << column + QStringLiteral("=?");
        // The ID goes last, for the WHERE placeholder after the SET ones.
        values << id;
        copy.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(def->Name(), assignments.join(QLatin1Char(','))),
                     values);
    } else {
        copy.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(def->Name(), columns.join(QLatin1Char(',')),
                              QStringLiteral("?,").repeated(columns.size()).chopped(1)),
                     values);
    }
}

void COrderDownload::StampOrders(CDaoDatabase& copy)
{
    for (const Pending& item : std::as_const(m_pending)) {
        // Only the orders queued for export are stamped; an order no longer in the copy is
        // skipped.
        if (item.kind != 'E')
            continue;
        COrdiniGeneraleSet order(&copy);
        order.m_strProjectFolder = m_projectFolder + QLatin1Char('/');
        order.m_strFilter = QStringLiteral("ID=?");
        order.m_filterParams = {item.id.toInt()};
        order.Open();
        if (order.IsEOF())
            continue;
        CStatoOrdiniLingueSet state(&copy);
        state.m_strFilter = QStringLiteral("IDCodice=? AND CodiceLingua=?");
        state.m_filterParams = {m_initialState, order.m_CodiceLingua};
        state.Open();
        // No state text in the order's language: the sink is told, and the text in CodiceLinguaDwn
        // is used; with neither, the text is empty.
        if (state.IsEOF()) {
            if (m_progress)
                Progress(IExchangeProgress::DWNUI_SET_LANGUAGE);
            state.m_filterParams = {m_initialState, CodiceLinguaDwn};
            state.Requery();
        }
        const QString text = state.IsEOF() ? QString() : state.m_Testo;
        const QDateTime now = QDateTime::currentDateTime();
        order.Edit();
        // Appends one "dd/MM/yyyy#HH:mm#text|" entry to the order's history.
        order.m_Stati += now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('#')
                         + now.toString(QStringLiteral("HH:mm")) + QLatin1Char('#') + text + QLatin1Char('|');
        // Unlike the rows ApplyRecord writes, the stamped order is flagged as changed.
        order.m_Modificato = true;
        order.Update();
    }
}

// ------------------------------------------------------------ after the rename

void COrderDownload::WritePending(const QString& file) const { COrderDownloadPending::Write(file, m_pending); }

// The list of what is left goes beside the copy before the rename; its name
// says whether the rename happened: with the copy gone, it did.
bool COrderDownload::SwapIn()
{
    const QString next = DbFile(QStringLiteral("tempdb.conferme"));
    // Written under the temporary name first; if Replace fails it is removed, so no list outlives
    // a rename that did not happen.
    WritePending(next);
    QString error;
    if (!CDatabaseFile::Replace(DbFile(QStringLiteral("tempdb.mdb")), DbFile(QStringLiteral("database.mdb")), &error)) {
        QFile::remove(next);
        Report(error, IExchangeProgress::Error, kErrorTitle);
        return false;
    }
    // After the rename the new list takes the old one's place and the database is reopened on the
    // swapped file.
    QFile::remove(DbFile(QStringLiteral("conferme")));
    QFile::rename(next, DbFile(QStringLiteral("conferme")));
    m_database->Open(DbFile(QStringLiteral("database.mdb")));
    return true;
}

bool COrderDownload::FinishEarlierRun()
{
    const QString next = DbFile(QStringLiteral("tempdb.conferme"));
    // A temporary list with the copy still present means the rename never happened, so it is
    // thrown away; without the copy the rename did happen, and the list is promoted to conferme.
    if (QFile::exists(next)) {
        if (QFile::exists(DbFile(QStringLiteral("tempdb.mdb")))) {
            QFile::remove(next);   // that run stopped before its rename
        } else {
            QFile::remove(DbFile(QStringLiteral("conferme")));
            QFile::rename(next, DbFile(QStringLiteral("conferme")));
        }
    }
    if (!QFile::exists(DbFile(QStringLiteral("conferme"))))
        return true;
    // Any leftover list is processed before a new download; its failure stops Run.
    m_pending = COrderDownloadPending::Read(DbFile(QStringLiteral("conferme")));
    return ProcessPending();
}

// Exports first, then confirmations; the list shrinks on disk as each is
// done, so a cut run repeats nothing that was finished.
bool COrderDownload::ProcessPending()
{
    const QString file = DbFile(QStringLiteral("conferme"));
    // Confirmations wait until the exports return true; a false leaves the whole list on disk.
    if (!ExportOrders())
        return false;
    // An export stopped by the script (a result of false, an error) is not
    // taken up again.
    const auto isExport = [](const Pending& p) { return p.kind == 'E'; };
    if (std::any_of(m_pending.cbegin(), m_pending.cend(), isExport)) {
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), isExport), m_pending.end());
        WritePending(file);
    }
    // Each confirmation is removed and the list saved only after the shop's OK, so a failure
    // leaves it and the rest for next time.
    while (!m_pending.isEmpty()) {
        if (!Confirm(m_pending.first()))
            return false;
        m_pending.removeFirst();
        WritePending(file);
    }
    // An empty list leaves no file behind.
    QFile::remove(file);
    return true;
}

bool COrderDownload::ExportedOne(const QString& order)
{
    // Only the first matching export item is removed.
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].kind == 'E' && m_pending[i].id == order) {
            m_pending.removeAt(i);
            break;
        }
    }
    WritePending(DbFile(QStringLiteral("conferme")));
    // A negative limit never stops; otherwise it is counted down. Example: with 2 the first export
    // goes on and the second stops the loop.
    return m_stopAfterExports < 0 || --m_stopAfterExports > 0;
}

bool COrderDownload::Confirm(const Pending& item)
{
    m_http->AddToPOSTFields(QString(SyncProtocol::kUserCode), UserCodeDwn);
    m_http->AddToPOSTFields(QString(SyncProtocol::kPassword), PasswordDwn);
    m_http->AddToPOSTFields(QString(SyncProtocol::kTableName), item.table);
    m_http->AddToPOSTFields(QString(SyncProtocol::kId), item.id);
    // The version is sent only when the shop gave one.
    if (!item.version.isEmpty())
        m_http->AddToPOSTFields(QString(SyncProtocol::kVersion), item.version);
    // Deletions go to the deletion confirmation page, records and anything else to the download
    // notice page.
    const QString page = item.kind == 'D' ? QString(SyncProtocol::kPageConfirmDeletion)
                                          : QString(SyncProtocol::kPageNotifyDownload);
    QString reply;
    if (!m_http->Post(page, nullptr, &reply))
        reply = QString(SyncProtocol::kServerUnreachable);
    // Only an exact OK counts, unlike PostRecordRequest, which takes any reply starting with it.
    if (reply == SyncProtocol::kOk)
        return true;
    // A request cut by the cancel is not reported.
    if (FlagAnnullaDwn.load() == 0)
        Report(QStringLiteral("ERRORE:\n\n") + reply, IExchangeProgress::Exclamation, kErrorTitle);
    return false;
}

bool COrderDownload::ExportOrders()
{
    QList<QString> orders;
    for (const Pending& item : std::as_const(m_pending)) {
        if (item.kind == 'E')
            orders << item.id;
    }
    // No orders, no readable path.ini or an empty first line: nothing is exported, and true lets
    // ProcessPending drop the export items.
    if (orders.isEmpty())
        return true;
    QFile pathIni(m_projectFolder + QStringLiteral("/path.ini"));
    if (!pathIni.open(QIODevice::ReadOnly))
        return true;
    const QString exchange = QString::fromUtf8(pathIni.readLine()).trimmed();
    if (exchange.isEmpty())
        return true;
    CScriptEx qtr(m_database, exchange, m_projectFolder);
    CExchangeScript script;
    // A cancel reaches the script only while it is in the slot.
    const CScriptSlot::Holder held(m_script, [&script] { script.Interrupt(); });
    const CExchangeScript::Load load = script.Open(m_projectFolder + QStringLiteral("/scripts/export.js"), &qtr);
    // A missing or empty export.js is reported but still returns true, so its orders are dropped
    // from the list too.
    if (load == CExchangeScript::Load::Missing) {
        Report(QStringLiteral("Impossibile trovare file export.js"), IExchangeProgress::Error, kExportTitle);
        return true;
    }
    if (load == CExchangeScript::Load::Empty) {
        Report(QStringLiteral("Il file export.js è vuoto"), IExchangeProgress::Error, kExportTitle);
        return true;
    }
    bool finished = true;
    // Without an EsportaOrdine function nothing is exported and finished stays true.
    if (script.Has(QStringLiteral("EsportaOrdine"))) {
        for (const QString& order : orders) {
            // A cancelled export leaves the order on the list for the next run.
            if (m_script.Interrupted())
                return false;
            const bool goOn = script.CallBool(QStringLiteral("EsportaOrdine"), {QJSValue(order)});
            if (m_script.Interrupted())
                return false;
            // When the stop limit is reached, finished turns false and ProcessPending sends no
            // confirmations.
            if (!ExportedOne(order)) {
                finished = false;
                break;
            }
            // A false from the script ends the loop with finished still true; the orders not
            // reached are then dropped.
            if (!goOn)
                break;
        }
    }
    // Script errors are reported on every path that reaches the end of the loop.
    for (const QString& error : script.Errors())
        Report(error, IExchangeProgress::Error, kExportTitle);
    return finished;
}
