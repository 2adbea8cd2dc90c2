/*
 * Upgrades a project database to the installed release's schema. The reference database is copied
 * to a temporary file, and the project's rows are poured into it for the columns both share. The
 * code then converts what the old release stored differently, adds dictionary codes and options
 * the project lacks, and finally swaps the file in for the project. Run drives these steps in
 * order: m_dbOld is the project while rows are copied and converted, then is reopened on a private
 * copy of the reference for the merges, while m_dbNew is always the temporary file. Cancellation
 * is polled through Pump on m_pProgress, and any exception or cancel deletes the temporary file,
 * so the project file is only ever replaced whole. CheckProjectSchema decides beforehand whether
 * an upgrade is needed by comparing table and column names.
 */
#include "desktop/shell/projects/CProjectUpgrade.h"

#include "platform/dao/CDatabaseFile.h"
#include "desktop/shell/projects/CProjectFolder.h"
#include "desktop/shell/projects/IUpgradeProgress.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CExceptionText.h"
#include "platform/dao/CDaoTransaction.h"
#include "recordset/CCategorieProdottiSet.h"
#include "recordset/CDaoSqlSession.h"
#include "recordset/CConfigurazioneSet.h"
#include "recordset/CDizionarioGenSet.h"
#include "recordset/CDizionarioLinSet.h"
#include "recordset/COpzioniSet.h"
#include "recordset/CParoleChiaveSet.h"
#include "recordset/CSezioniArticoliSet.h"
#include "recordset/CValuteSet.h"
#include "recordset/schema/QtrIdAllocator.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace {

// Prepares sql forward-only on the database's connection, binds params by position and runs it; a
// prepare failure throws with the database text and the SQL in brackets. Callers can only step
// through the result once with next().
QSqlQuery Query(CDaoDatabase& database, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery query(database.Connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw CDaoException(query.lastError().databaseText() + QStringLiteral(" [") + sql + QStringLiteral("]"));
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
    CDaoDatabase::Exec(query, sql);
    return query;
}

// Opens a private copy of the file at path (see m_referenceCopy).
void OpenCopy(CDaoDatabase& database, const QString& path, const QTemporaryDir& folder)
{
    QString error;
    const QString copy = folder.filePath(QStringLiteral("reference.mdb"));
    // An invalid temporary folder leaves error empty, so the fixed message about the folder is
    // thrown; a failed copy throws the text Copy reported, or that same fixed text if it reported
    // none.
    if (!folder.isValid() || !CDatabaseFile::Copy(path, copy, &error))
        throw CDaoException(error.isEmpty() ? QStringLiteral("Impossibile creare una cartella temporanea.") : error);
    // The copy sits inside folder, so it lives only as long as that QTemporaryDir does.
    database.Open(copy);
}

// Sorting makes the column order of a table irrelevant to the comparison, while a difference in
// letter case still counts.
QStringList SortedColumns(CDaoDatabase& database, const QString& table)
{
    QStringList columns = database.TableColumns(table);
    columns.sort(Qt::CaseSensitive);
    return columns;
}

} // namespace

CProjectUpgrade::CProjectUpgrade(const QString& installFolder, const QString& projectFolder)
    : m_strInstallFolder(CProjectFolder::WithSlash(installFolder)),
      m_strProjectFolder(CProjectFolder::WithSlash(projectFolder))
{
}

CProjectUpgrade::~CProjectUpgrade() = default;

// Doubles each double quote and wraps the name in double quotes, e.g. a"b becomes "a""b", so any
// table or column name can go into built SQL.
QString CProjectUpgrade::Quoted(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList CProjectUpgrade::UserTables(CDaoDatabase& database)
{
    // Tables come in creation order (rowid of sqlite_master); the underscore in 'sqlite\_%' is
    // escaped because _ is a LIKE wildcard, so only names starting with the literal sqlite_ are
    // dropped.
    QStringList tables;
    // An index kept by the database itself (the search's FTS5 table and
    // the tables that hold it) is no table of rows to compare or copy: the
    // rows copied into its table fill it.
    QSqlQuery query = Query(database, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "AND sql NOT LIKE 'CREATE VIRTUAL TABLE%' "
        "AND name NOT IN (SELECT name FROM pragma_table_list WHERE type='shadow') ORDER BY rowid"));
    while (query.next()) {
        const QString name = query.value(0).toString();
        // Names beginning with MSys (case-sensitive) are skipped as well.
        if (!name.startsWith(QStringLiteral("MSys")))
            tables << name;
    }
    return tables;
}

// SQLite keeps no date of a table's last change, so the tables are
// compared by their names and columns: any difference from the reference
// is a schema of another release.
CProjectUpgrade::Check CProjectUpgrade::CheckProjectSchema(const QString& installFolder,
                                                           const QString& projectFolder, QString* error)
{
    CDaoDatabase reference;
    CDaoDatabase project;
    // The reference is opened from a copy in this folder rather than in place.
    QTemporaryDir copyFolder;
    try {
        OpenCopy(reference, CProjectFolder::ReferenceDatabasePath(installFolder), copyFolder);
        project.Open(CProjectFolder::DatabasePath(projectFolder));
        QStringList referenceTables = UserTables(reference);
        QStringList projectTables = UserTables(project);
        // UserTables returns creation order, which may differ between the two files, so both lists
        // are sorted before comparing.
        referenceTables.sort(Qt::CaseSensitive);
        projectTables.sort(Qt::CaseSensitive);
        // Any table present in only one of the two files means another release.
        if (referenceTables != projectTables)
            return NeedsUpgrade;
        // Columns are compared only once the table lists are equal, so each table here exists in
        // both.
        for (const QString& table : referenceTables) {
            if (SortedColumns(reference, table) != SortedColumns(project, table))
                return NeedsUpgrade;
        }
    } catch (const CDaoException& e) {
        if (error)
            *error = e.GetErrorMessage();
        return CheckFailed;
    }
    return UpToDate;
}

CProjectUpgrade::Result CProjectUpgrade::Run(IUpgradeProgress& progress)
{
    // Pump dereferences m_pProgress, so it must be set before any step; clearing the flag and
    // error lets one object run again.
    m_pProgress = &progress;
    m_bCancelled = false;
    m_strError.clear();
    const QString temp = CProjectFolder::TempDatabasePath(m_strProjectFolder);
    const QString project = CProjectFolder::DatabasePath(m_strProjectFolder);
    // The reference becomes the temporary file; on failure Copy has filled m_strError and no
    // database is open yet.
    if (!CDatabaseFile::Copy(CProjectFolder::ReferenceDatabasePath(m_strInstallFolder), temp, &m_strError))
        return Failed;
    try {
        m_dbOld.Open(project);
        m_dbNew.Open(temp);
        CopyTables();
        // Clears the table bar once all tables are copied, so a finished run shows no table label.
        progress.SetTableLabel(QString());
        progress.SetTablePos(0);
        if (!m_bCancelled)
            ConvertVersions();
        // MergeDictionary and MergeOptions reopen m_dbOld on the reference copy, so the project
        // must be closed first.
        m_dbOld.Close();
        if (!m_bCancelled) {
            MergeDictionary();
            MergeOptions();
        }
        m_dbNew.Close();
    } catch (...) {
        m_strError = CExceptionText::Current();
    }
    // Closed again because an exception may have skipped the closes inside the try.
    m_dbOld.Close();
    m_dbNew.Close();
    // An error outranks a cancel: with both set the result is Failed. Either way the temporary
    // file is deleted and the project file was never written.
    if (!m_strError.isEmpty() || m_bCancelled) {
        CDatabaseFile::Remove(temp, nullptr);
        return m_strError.isEmpty() ? Cancelled : Failed;
    }
    // Only here does the project file change; if the swap fails, the temporary file is still
    // removed.
    if (!CDatabaseFile::Replace(temp, project, &m_strError)) {
        CDatabaseFile::Remove(temp, nullptr);
        return Failed;
    }
    return Upgraded;
}

// The cancel is sticky: once IsCancelled has been seen, every later call returns true for the rest
// of the run.
bool CProjectUpgrade::Pump()
{
    if (m_pProgress->IsCancelled())
        m_bCancelled = true;
    return m_bCancelled;
}

// Copies each project table into the same-named table of the new file. Tables only the new file
// has keep the reference's rows, since they are never visited.
void CProjectUpgrade::CopyTables()
{
    const QStringList tables = UserTables(m_dbOld);
    const QStringList newTables = UserTables(m_dbNew);
    const QSet<QString> known(newTables.begin(), newTables.end());
    // With no tables, max keeps the range at 0..0 instead of 0..-1.
    m_pProgress->SetTableRange(0, std::max<int>(0, tables.size() - 1));
    for (int i = 0; i < tables.size() && !m_bCancelled; ++i) {
        m_pProgress->SetTableLabel(QStringLiteral("Aggiornamento tabella %1 in corso...").arg(tables.at(i)));
        m_pProgress->SetTablePos(i);
        // A table the current release no longer has is dropped with its rows.
        if (known.contains(tables.at(i)))
            CopyTable(tables.at(i));
    }
}

// common keeps the old table's column order and drops columns the new schema lacks; new columns
// missing from the old table are left to their defaults.
void CProjectUpgrade::CopyTable(const QString& table)
{
    const QStringList newColumns = m_dbNew.TableColumns(table);
    QStringList common;
    for (const QString& column : m_dbOld.TableColumns(table)) {
        if (newColumns.contains(column))
            common << column;
    }
    CDaoTransaction transaction(m_dbNew);
    // The reference's own rows are always cleared, so the table ends up empty even when no columns
    // are shared or the copy is cancelled.
    m_dbNew.Execute(QStringLiteral("DELETE FROM ") + Quoted(table));
    if (!Pump() && !common.isEmpty()) {
        QStringList quoted;
        for (const QString& column : common)
            quoted << Quoted(column);
        // For Valute with ID and Valuta this builds INSERT INTO "Valute" ("ID","Valuta") VALUES
        // (?,?).
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(Quoted(table), quoted.join(QLatin1Char(',')),
                                        QStringList(QList<QString>(common.size(), QStringLiteral("?"))).join(QLatin1Char(',')));
        QSqlQuery& write = m_dbNew.Prepared(insert);
        // EachRow selects the same columns in the same order, so row value c fills placeholder c.
        EachRow(table, common, QStringLiteral("Aggiornamento record %1/%2 in corso..."),
                [&](const QSqlRecord& row) {
                    for (int c = 0; c < common.size(); ++c)
                        write.bindValue(c, row.value(c));
                    CDaoDatabase::Exec(write, insert);
                });
        m_dbNew.NoteWrite();
    }
    // The delete and all inserts go in one transaction on the new file.
    transaction.Commit();
}

// Reads the named columns of every row of an old table, reporting each row
// on the record bar and stopping at a cancel.
void CProjectUpgrade::EachRow(const QString& table, const QStringList& columns, const QString& label,
                              const std::function<void(const QSqlRecord&)>& body)
{
    // Counting first gives the record bar its total; an empty table returns before the row query
    // is run.
    QSqlQuery count = Query(m_dbOld, QStringLiteral("SELECT COUNT(*) FROM ") + Quoted(table));
    const int total = count.next() ? count.value(0).toInt() : 0;
    if (total == 0)
        return;
    QStringList quoted;
    for (const QString& column : columns)
        quoted << Quoted(column);
    QSqlQuery rows = Query(m_dbOld, QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1Char(',')), Quoted(table)));
    m_pProgress->SetRecordRange(1, total);
    // Positions run from 1 to total. Pump is checked before each row is handed on, so a cancel
    // stops with that row unwritten.
    for (int n = 1; rows.next(); ++n) {
        m_pProgress->SetRecordLabel(label.arg(n).arg(total));
        m_pProgress->SetRecordPos(n);
        if (Pump())
            return;
        body(rows.record());
    }
}

// IDs come from the new file's allocator in the Desktop range; its counter rows are copied from
// the project like any other table.
qint32 CProjectUpgrade::NextId(const QString& table)
{
    CDaoSqlSession session(m_dbNew);
    return QtrIdAllocator::Next(session, table, QtrIdRange::Desktop);
}

qint32 CProjectUpgrade::OldVersion()
{
    // A Configurazione without VersioneDB reads as version 0, as does an empty table; otherwise
    // the first row by rowid is used.
    if (!m_dbOld.TableColumns(QStringLiteral("Configurazione")).contains(QStringLiteral("VersioneDB")))
        return 0;
    QSqlQuery query = Query(m_dbOld, QStringLiteral("SELECT VersioneDB FROM Configurazione ORDER BY rowid LIMIT 1"));
    return query.next() ? query.value(0).toInt() : 0;
}

void CProjectUpgrade::ConvertVersions()
{
    // Each known old version runs the conversions its release still needs; any other value,
    // including the current one, runs none but is still stamped.
    switch (OldVersion()) {
    case 0:
        KeywordsToParoleChiave();
        CategoryLinks();
        CurrencyRounding();
        break;
    case 31:
        CategoryLinks();
        SectionLinks();
        CurrencyRounding();
        break;
    case 40:
        CurrencyRounding();
        break;
    default:
        break;
    }
    // A cancel during a conversion leaves the version unstamped; the file is discarded anyway.
    if (!m_bCancelled)
        StampVersion();
}

// The keywords of the oldest release sat in ProdottiLingue; they become
// rows of ParoleChiave for the product. A text row whose product is gone
// has nothing to describe and is left out.
void CProjectUpgrade::KeywordsToParoleChiave()
{
    const QStringList textColumns = m_dbOld.TableColumns(QStringLiteral("ProdottiLingue"));
    // Without a Keywords column in ProdottiLingue there is nothing to move.
    if (!textColumns.contains(QStringLiteral("Keywords")))
        return;
    CParoleChiaveSet words(&m_dbNew);
    words.m_strProjectFolder = m_strProjectFolder;
    words.Open();
    EachRow(QStringLiteral("ProdottiLingue"),
            {QStringLiteral("IDProdotto"), QStringLiteral("CodiceLingua"), QStringLiteral("Keywords")},
            QStringLiteral("Aggiornamento record %1/%2 in corso..."), [&](const QSqlRecord& row) {
                // The product is looked up in the old file; its ID and Attivo go into the new row.
                QSqlQuery product = Query(m_dbOld, QStringLiteral("SELECT ID, Attivo FROM Prodotti WHERE ID=?"),
                                        {row.value(0)});
                // Example: a row for product 99 with no Prodotti row is skipped.
                if (!product.next())
                    return;
                words.AddNew();
                words.m_ID = NextId(QStringLiteral("ParoleChiave"));
                words.m_Tipo = 1;
                words.m_IDRecord = product.value(0).toInt();
                words.m_CodiceLingua = row.value(1).toString();
                words.m_Keywords = row.value(2).toString();
                words.m_Attivo = product.value(1).toBool();
                words.Update();
            });
    words.Close();
}

// Releases before the link tables kept one category on the product and one
// section on the article; each becomes a row of the link table.
void CProjectUpgrade::CategoryLinks()
{
    CCategorieProdottiSet links(&m_dbNew);
    AddLinks(links, QStringLiteral("Prodotti"), QStringLiteral("IDCategorie"), QStringLiteral("IDCategoria"),
             QStringLiteral("IDProdotto"));
}

void CProjectUpgrade::SectionLinks()
{
    CSezioniArticoliSet links(&m_dbNew);
    AddLinks(links, QStringLiteral("Articoli"), QStringLiteral("IDSezione"), QStringLiteral("IDSezione"),
             QStringLiteral("IDArticolo"));
}

void CProjectUpgrade::AddLinks(CQTRDaoRecordset& links, const QString& oldTable, const QString& oldColumn,
                               const QString& parentColumn, const QString& childColumn)
{
    // Skipped on cancel, or when the old table has no single-link column, as in releases that
    // already kept the link table.
    if (m_bCancelled || !m_dbOld.TableColumns(oldTable).contains(oldColumn))
        return;
    links.m_strProjectFolder = m_strProjectFolder;
    links.Open();
    const QString table = links.GetTableName();
    EachRow(oldTable, {QStringLiteral("ID"), oldColumn}, QStringLiteral("Aggiornamento record %1/%2 in corso..."),
            [&](const QSqlRecord& row) {
                links.AddNew();
                links.SetFieldValue(QStringLiteral("ID"), NextId(table));
                // A NULL old link becomes 0 through toInt. Example: Prodotti ID 1 with IDCategorie
                // 7 gives IDCategoria 7, IDProdotto 1.
                links.SetFieldValue(parentColumn, row.value(1).toInt());
                links.SetFieldValue(childColumn, row.value(0).toInt());
                links.Update();
            });
    links.Close();
}

// Rounds to five decimals, nearest step, with an exact half going down; returns false, leaving
// rounded untouched, when the value already has at most five decimals.
bool CProjectUpgrade::RoundCurrency(double value, double* rounded)
{
    const double x = value * 100000.0;
    // Example: 0.5 gives x = 50000, whole, so nothing changes.
    if (x == std::floor(x))
        return false;
    const double down = std::floor(x);
    const double up = std::ceil(x);
    // Dividing gives the nearest double to the five-decimal value, which a
    // multiplication by 0.00001 does not always.
    *rounded = (x - down <= up - x ? down : up) / 100000.0;
    return true;
}

void CProjectUpgrade::CurrencyRounding()
{
    if (m_bCancelled)
        return;
    // The currencies are read from the new file, so the values rounded are the project's, already
    // copied.
    CValuteSet currencies(&m_dbNew);
    currencies.m_strProjectFolder = m_strProjectFolder;
    currencies.Open();
    const int total = currencies.GetRecordCount();
    // The range starts at 0 while positions start at 1; a cancel breaks out, leaving later rows
    // unrounded.
    m_pProgress->SetRecordRange(0, total);
    for (int n = 1; !currencies.IsEOF(); ++n, currencies.MoveNext()) {
        m_pProgress->SetRecordLabel(QStringLiteral("Aggiornamento valuta %1/%2 in corso...").arg(n).arg(total));
        m_pProgress->SetRecordPos(n);
        if (Pump())
            break;
        double rounded = 0;
        // Only values that change are edited, so currencies already at five decimals are not
        // written.
        if (!RoundCurrency(currencies.m_Arrotondamento, &rounded))
            continue;
        currencies.Edit();
        currencies.m_Arrotondamento = rounded;
        currencies.Update();
    }
    currencies.Close();
}

void CProjectUpgrade::StampVersion()
{
    CConfigurazioneSet configuration(&m_dbNew);
    configuration.m_strProjectFolder = m_strProjectFolder;
    configuration.Open();
    // Only the first configuration row is stamped; an empty table gets no version.
    if (!configuration.IsEOF()) {
        configuration.Edit();
        configuration.m_VersioneDB = CurrentVersion;
        configuration.Update();
    }
    configuration.Close();
}

void CProjectUpgrade::OpenReference(CDaoDatabase& database)
{
    // The copy lives in m_referenceCopy, a member, so it stays until this object is destroyed.
    OpenCopy(database, CProjectFolder::ReferenceDatabasePath(m_strInstallFolder), m_referenceCopy);
}

// Codes the reference has and the project lacks come in with their texts
// in every language; codes the project has keep the project's texts.
void CProjectUpgrade::MergeDictionary()
{
    // m_dbOld was closed by Run and is reused here for the reference copy.
    OpenReference(m_dbOld);
    CDizionarioGenSet reference(&m_dbOld);
    reference.m_bTracking = false;
    reference.Open();
    CDizionarioGenSet codes(&m_dbNew);
    codes.m_strProjectFolder = m_strProjectFolder;
    codes.Open();
    CDizionarioLinSet referenceTexts(&m_dbOld);
    // The text filter is bound to one code at a time through m_filterParams.
    referenceTexts.m_strFilter = QStringLiteral("IDCodice=?");
    CDizionarioLinSet texts(&m_dbNew);
    texts.m_strProjectFolder = m_strProjectFolder;
    texts.Open();
    // Stops on a cancel, leaving a partial merge that Run then discards with the file.
    for (; !reference.IsEOF() && !Pump(); reference.MoveNext()) {
        // A code the project already has is skipped whole, so none of its texts are touched.
        if (codes.FindFirst(QStringLiteral("Codice=?"), {reference.m_Codice}))
            continue;
        codes.AddNew();
        codes.m_ID = NextId(QStringLiteral("Dizionario"));
        codes.m_Codice = reference.m_Codice;
        codes.m_Modificato = true;
        // The new code's ID, read before Update, becomes IDCodice of each copied text.
        const qint32 newId = codes.m_ID;
        codes.Update();
        referenceTexts.m_filterParams = {reference.m_ID};
        // The text set is opened on the first missing code and requeried with the new parameter on
        // later ones.
        if (referenceTexts.IsOpen())
            referenceTexts.Requery();
        else
            referenceTexts.Open();
        for (; !referenceTexts.IsEOF(); referenceTexts.MoveNext()) {
            texts.AddNew();
            texts.m_ID = NextId(QStringLiteral("DizionarioLingue"));
            texts.m_IDCodice = newId;
            texts.m_CodiceLingua = referenceTexts.m_CodiceLingua;
            texts.m_Testo = referenceTexts.m_Testo;
            texts.m_Modificato = true;
            texts.Update();
        }
    }
    texts.Close();
    referenceTexts.Close();
    codes.Close();
    reference.Close();
    // Closing m_dbOld lets MergeOptions reopen it on the reference copy.
    m_dbOld.Close();
}

// Adds each option code the project lacks, with its description; existing codes keep the project's
// values.
void CProjectUpgrade::MergeOptions()
{
    // MergeOptions checks the cancel itself, because MergeDictionary may have been stopped midway.
    if (m_bCancelled)
        return;
    OpenReference(m_dbOld);
    COpzioniSet reference(&m_dbOld);
    reference.m_bTracking = false;
    reference.Open();
    COpzioniSet options(&m_dbNew);
    options.m_strProjectFolder = m_strProjectFolder;
    options.Open();
    for (; !reference.IsEOF() && !Pump(); reference.MoveNext()) {
        if (options.FindFirst(QStringLiteral("Codice=?"), {reference.m_Codice}))
            continue;
        options.AddNew();
        options.m_ID = NextId(QStringLiteral("Opzioni"));
        options.m_Codice = reference.m_Codice;
        options.m_Descrizione = reference.m_Descrizione;
        options.m_Modificato = true;
        options.Update();
    }
    options.Close();
    reference.Close();
    m_dbOld.Close();
}
