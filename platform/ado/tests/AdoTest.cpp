/*
 * Runs each AdoEngine test twice, once on SQLite and once on PostgreSQL, against a test database
 * that SetUp makes anew with two tables; the tests go through CAdoRecordset's static cursor, name
 * lookup, paging, dates, optimistic edits, dialect translation, nested transactions, error text,
 * the Closed signal and connection pooling. StoredDates holds DateValue to QDateTime's own parsing
 * over a set of texts, and the last test checks that opening a database that is not there fails
 * without creating one.
 */
#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoConnectionPool.h"
#include "platform/ado/CAdoException.h"
#include "platform/ado/CAdoRecordset.h"
#include "platform/ado/testing/CAdoTestDatabase.h"
#include "platform/sql/CJetSql.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>

#include <memory>

namespace {

// Takes the engine as its parameter, so one test body covers both engines; m_db and m_conn are
// replaced in each SetUp.
class AdoEngine : public ::testing::TestWithParam<CAdoConnection::Engine>
{
protected:
    void SetUp() override
    {
        m_db = std::make_unique<CAdoTestDatabase>(GetParam());
        // PostgreSQL gets real date and double types while SQLite keeps Data as TEXT; the date
        // tests expect the same "yyyy-MM-dd HH:mm:ss" text from both.
        const bool pg = GetParam() == CAdoConnection::PostgreSQL;
        const QString date = pg ? "TIMESTAMP" : "TEXT";
        const QString real = pg ? "DOUBLE PRECISION" : "REAL";
        // Registro has no ID column: the join test and the test that finds rows by their old
        // values need a table like that.
        m_db->Execute({
            "CREATE TABLE Articoli (ID INTEGER NOT NULL PRIMARY KEY, Nome TEXT, UserID TEXT, Data " + date
                + ", Attivo SMALLINT DEFAULT 0, Prezzo " + real + " DEFAULT 0)",
            "CREATE TABLE Registro (NomeTabella TEXT, IDRecord INTEGER)",
        });
        // The connection is opened only after the tables exist.
        m_conn = m_db->Connect();
    }

    void Fill(int count)
    {
        // Gives IDs 1..count and names padded to two digits ("art 01", "art 25"), with Attivo true
        // on odd IDs, so Fill(3) makes rows 1 and 3 active.
        for (int i = 1; i <= count; ++i)
            m_conn->Execute("INSERT INTO Articoli (ID, Nome, Attivo) VALUES (?, ?, ?)",
                            {i, QString("art %1").arg(i, 2, 10, QChar('0')), i % 2 == 1});
    }

    // Declared before m_conn, so the connection is destroyed before the database it points to.
    std::unique_ptr<CAdoTestDatabase> m_db;
    std::unique_ptr<CAdoConnection> m_conn;
};

} // namespace

TEST_P(AdoEngine, StaticCursorWalksCountsAndReadsFieldsByName)
{
    CAdoRecordset rs;
    rs.Open("SELECT * FROM Articoli", m_conn.get());
    // On an empty table the cursor starts at EOF, so reading a field or moving on both throw.
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_THROW(rs.Field("Nome"), CAdoException);
    EXPECT_THROW(rs.MoveNext(), CAdoException);

    Fill(3);
    // Open again without Close; of the three filled rows only IDs 1 and 3 have Attivo set, so the
    // count is 2.
    rs.Open("SELECT * FROM Articoli WHERE Attivo=True ORDER BY ID", m_conn.get());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field("nome").toString(), "art 01");
    // Fill never sets Data, and the name matches in any case.
    EXPECT_TRUE(rs.IsNull("DATA"));
    EXPECT_THROW(rs.Field("Assente"), CAdoException);
    rs.MoveNext();
    EXPECT_EQ(rs.Field("ID").toInt(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // MoveLast works from EOF and lands on the last row, ID 3.
    rs.MoveLast();
    EXPECT_EQ(rs.Field("ID").toInt(), 3);
    rs.Close();
    // Once closed, even asking for EOF throws.
    EXPECT_THROW(rs.IsEOF(), CAdoException);
}

// A name read in any case finds the same column, also when two columns
// share it: the last one, as the column list reads.
TEST_P(AdoEngine, ANameFindsOneColumnWhateverItsCase)
{
    Fill(1);
    m_conn->Execute("INSERT INTO Registro (NomeTabella, IDRecord) VALUES (?, ?)", {"Articoli", 1});
    CAdoRecordset rs;
    // The alias Id clashes with Articoli.ID; IDRecord 1 plus 100 gives 101, so every spelling must
    // read 101, never 1.
    rs.Open("SELECT Articoli.ID, Articoli.Nome, Registro.IDRecord + 100 AS Id FROM Articoli, Registro "
            "WHERE Registro.IDRecord = Articoli.ID",
            m_conn.get());
    ASSERT_EQ(rs.RecordCount(), 1);
    for (const char* name : {"ID", "Id", "id", "iD"})
        EXPECT_EQ(rs.Field(name).toInt(), 101) << name;
    for (const char* name : {"Nome", "nome", "NOME"})
        EXPECT_EQ(rs.Field(name).toString(), "art 01") << name;
}

// A statement read again finds its columns as they are now, and the
// spellings asked of it before still find theirs.
TEST_P(AdoEngine, AStatementReadAgainHasTheColumnsItGivesNow)
{
    Fill(1);
    const QString sql = "SELECT * FROM Articoli WHERE ID=?";
    CAdoRecordset rs;
    // The same statement is opened twice on one recordset, and both times Nota is not a column
    // yet.
    for (int round = 0; round < 2; ++round) {
        rs.Open(sql, m_conn.get(), {1});
        EXPECT_EQ(rs.Field("NOME").toString(), "art 01");
        EXPECT_FALSE(rs.HasField("Nota"));
    }
    rs.Close();
    // Adds a seventh column: ID, Nome, UserID, Data, Attivo, Prezzo and Nota give FieldCount 7.
    m_conn->Execute("ALTER TABLE Articoli ADD COLUMN Nota TEXT");
    m_conn->Execute("UPDATE Articoli SET Nota='nuova'");
    // A new connection: PostgreSQL refuses a statement prepared before the
    // table changed.
    std::unique_ptr<CAdoConnection> other = m_db->Connect();
    rs.Open(sql, other.get(), {1});
    EXPECT_EQ(rs.FieldCount(), 7);
    EXPECT_EQ(rs.Field("nota").toString(), "nuova");
    // NOME was asked for in the earlier rounds and still finds its column; Prezzo is a spelling
    // never asked before.
    EXPECT_EQ(rs.Field("NOME").toString(), "art 01");
    EXPECT_EQ(rs.Field("Prezzo").toDouble(), 0.0);
}

TEST_P(AdoEngine, ValuesAreBoundNeverSpliced)
{
    // The value holds quotes, a semicolon and a comment marker; reading back exactly this text
    // through a bound "?" shows it was stored as data and the table is still there.
    const QString tricky = "l'uno'; DROP TABLE Articoli; --";
    m_conn->Execute("INSERT INTO Articoli (ID, Nome) VALUES (?, ?)", {1, tricky});
    CAdoRecordset rs;
    rs.Open("SELECT * FROM Articoli WHERE Nome=?", m_conn.get(), {tricky});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Field("Nome").toString(), tricky);
}

TEST_P(AdoEngine, PagesFollowPageSizeAndAbsolutePage)
{
    Fill(25);
    CAdoRecordset rs;
    // The default page size is 10, so 25 rows make ceil(25/10) = 3 pages, and page 3 starts at row
    // (3-1)*10+1 = ID 21.
    rs.Open("SELECT * FROM Articoli ORDER BY ID", m_conn.get());
    EXPECT_EQ(rs.PageSize(), 10);
    rs.SetPageSize(10);
    EXPECT_EQ(rs.PageCount(), 3);
    rs.SetAbsolutePage(3);
    EXPECT_EQ(rs.Field("ID").toInt(), 21);
    EXPECT_EQ(rs.AbsolutePage(), 3);
    rs.SetAbsolutePage(2);
    // Page 2 starts at ID 11; ten MoveNext calls go on to 21, past the end of the page.
    for (int i = 0; i < 10; ++i)
        rs.MoveNext();
    EXPECT_EQ(rs.Field("ID").toInt(), 21);   // the cursor does not stop at the page end
    // Page 4 is beyond the last page, so the cursor goes to EOF and AbsolutePage answers adPosEOF;
    // page 0 is refused.
    rs.SetAbsolutePage(4);
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.AbsolutePage(), CAdoRecordset::adPosEOF);
    EXPECT_THROW(rs.SetAbsolutePage(0), CAdoException);
    rs.SetPageSize(25);
    EXPECT_EQ(rs.PageCount(), 1);
}

TEST_P(AdoEngine, DatesBindAndReadInTheStoredForm)
{
    const QDateTime when(QDate(2004, 3, 10), QTime(9, 7, 2));
    m_conn->Execute("INSERT INTO Articoli (ID, Data) VALUES (1, ?)", {when});
    CAdoRecordset rs;
    // Mixes a #m/d/yyyy# literal with a bound QDate as the upper bound, so the single row on
    // 2004-03-10 is found on both engines.
    rs.Open("SELECT * FROM Articoli WHERE Data>=#3/10/2004# AND Data<?", m_conn.get(), {QDate(2004, 3, 11)});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("Data").toString(), "2004-03-10 09:07:02");
    EXPECT_EQ(CAdoRecordset::DateValue(rs.Field("Data")), when);
}

// Stored dates are read without the general parser and kept per thread:
// every text reads as the parser reads it, the second time as the first.
struct StoredDateCase
{
    // Also gives the test instance its name through the lambda in INSTANTIATE_TEST_SUITE_P.
    const char* name;
    const char* text;
};

class StoredDates : public ::testing::TestWithParam<StoredDateCase>
{};

TEST_P(StoredDates, ReadAsTheParserReadsThem)
{
    const QString text = QString::fromLatin1(GetParam().text);
    // The expected result comes from QDateTime itself on the trimmed text: the stored format
    // first, then ISO.
    QDateTime parsed = QDateTime::fromString(text.trimmed(), "yyyy-MM-dd HH:mm:ss");
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    // Read twice, because the first read of a text is kept and the second must give the same
    // validity, value and time spec.
    for (int time = 0; time < 2; ++time) {
        const QDateTime read = CAdoRecordset::DateValue(text);
        EXPECT_EQ(read.isValid(), parsed.isValid()) << time;
        if (parsed.isValid()) {
            EXPECT_EQ(read, parsed) << time;
            EXPECT_EQ(read.timeSpec(), parsed.timeSpec()) << time;
        }
    }
}

// The cases cover valid stamps, impossible days and hours, a local clock change, padding, the ISO
// 'T' form, a non-ASCII digit and an empty text.
INSTANTIATE_TEST_SUITE_P(
    Dates, StoredDates,
    ::testing::Values(StoredDateCase{"Stored", "2004-03-10 09:07:02"}, StoredDateCase{"Midnight", "2024-12-31 00:00:00"},
                      StoredDateCase{"LeapDay", "2024-02-29 23:59:59"}, StoredDateCase{"NoSuchDay", "2023-02-29 10:00:00"},
                      StoredDateCase{"NoSuchHour", "2023-02-28 24:00:00"},
                      StoredDateCase{"SpringForwardGap", "2024-03-31 02:30:00"},
                      StoredDateCase{"Padded", " 2004-03-10 09:07:02 "}, StoredDateCase{"Iso", "2004-03-10T09:07:02"},
                      StoredDateCase{"ArabicDigits", "\u0662004-03-10 09:07:02"}, StoredDateCase{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AdoEngine, OptimisticRecordsetAddsChangesAndDeletesRows)
{
    Fill(3);
    CAdoRecordset rs;
    // ID>1 leaves rows 2 and 3; SetField on row 2 starts an edit without AddNew.
    rs.Open("SELECT * FROM Articoli WHERE ID>? ORDER BY ID", m_conn.get(), {1}, CAdoRecordset::adLockOptimistic);
    rs.SetField("Nome", "cambiato");
    rs.MoveNext();   // moving on writes the pending change
    // Deletes row 3, and the next move reaches EOF.
    rs.Delete();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    rs.AddNew();
    // The new ID fits in a 32-bit int (max 2147483647).
    rs.SetField("ID", 1000000001);
    rs.SetField("Nome", "nuovo");
    rs.Update();
    EXPECT_EQ(rs.Field("Prezzo").toDouble(), 0.0);   // read back with the column default
    // Row 2 and the added row remain; row 3 is gone.
    EXPECT_EQ(rs.RecordCount(), 2);

    CAdoRecordset check;
    // A separate read-only recordset checks what actually reached the table: row 1 untouched, 2
    // changed, 3 gone, the new row added.
    check.Open("SELECT ID, Nome FROM Articoli ORDER BY ID", m_conn.get());
    QStringList rows;
    for (; !check.IsEOF(); check.MoveNext())
        rows << check.Field("ID").toString() + "=" + check.Field("Nome").toString();
    EXPECT_EQ(rows, QStringList({"1=art 01", "2=cambiato", "1000000001=nuovo"}));
}

TEST_P(AdoEngine, ReadOnlyAndJoinedRecordsetsRefuseChanges)
{
    Fill(1);
    CAdoRecordset rs;
    rs.Open("SELECT * FROM Articoli", m_conn.get());
    EXPECT_THROW(rs.SetField("Nome", "x"), CAdoException);
    EXPECT_THROW(rs.AddNew(), CAdoException);
    // Optimistic locking over two tables is still refused, because only a query over one table can
    // be changed.
    rs.Open("SELECT a.* FROM Articoli a, Registro r", m_conn.get(), {}, CAdoRecordset::adLockOptimistic);
    EXPECT_THROW(rs.AddNew(), CAdoException);
}

TEST_P(AdoEngine, RowsWithoutIdAreFoundByTheirValues)
{
    m_conn->Execute("INSERT INTO Registro (NomeTabella, IDRecord) VALUES ('Prodotti', 5)");
    // A NULL in NomeTabella means the condition that finds this row again must match NULL as well
    // as plain values.
    m_conn->Execute("INSERT INTO Registro (NomeTabella, IDRecord) VALUES (NULL, 6)");
    CAdoRecordset rs;
    rs.Open("SELECT * FROM Registro ORDER BY IDRecord", m_conn.get(), {}, CAdoRecordset::adLockOptimistic);
    // Deletes ('Prodotti', 5), then changes (NULL, 6) to 'Categorie'; a read-only reopen finds
    // that row alone.
    rs.Delete();
    rs.MoveNext();
    rs.SetField("NomeTabella", "Categorie");
    rs.Update();
    rs.Open("SELECT * FROM Registro", m_conn.get());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("NomeTabella").toString(), "Categorie");
}

TEST_P(AdoEngine, AccessDialectRunsOnTheEngine)
{
    // Of these UserIDs only "99" and "100" pass IsNumeric; as text "99" would be the maximum, so
    // 100 shows the conversion happens first.
    for (const auto& [id, user] : {std::pair{1, "99"}, {2, "100"}, {3, "usr3"}, {4, "Rossi"}})
        m_conn->Execute("INSERT INTO Articoli (ID, UserID, Nome) VALUES (?, ?, ?)", {id, user, user});
    CAdoRecordset rs;
    rs.Open("SELECT Max(CLng(UserID)) AS MaxUserID FROM Articoli WHERE IsNumeric([UserID])=-1", m_conn.get());
    EXPECT_EQ(rs.Field("MaxUserID").toLongLong(), 100);   // numeric, not text order
    // 'ROS*' matches "Rossi" and 'u?r3' matches "usr3", IDs 4 and 3, so TOP 2 returns both with 3
    // first.
    rs.Open("SELECT TOP 2 ID FROM Articoli WHERE Nome Like 'ROS*' OR Nome Like 'u?r3' ORDER BY ID",
            m_conn.get());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field("ID").toInt(), 3);
    // DELETE * removes IDs 3 and 4 and reports 2 rows.
    EXPECT_EQ(m_conn->Execute("DELETE * FROM Articoli WHERE ID>?", {2}), 2);
}

// Typed text inside a Like pattern, escaped, matches as it stands.
TEST_P(AdoEngine, AnEscapedLikeValueMatchesItsOwnText)
{
    for (const auto& [id, name] : {std::pair{1, "50%"}, {2, "500"}, {3, "a_b"}, {4, "axb"}, {5, "ok!"}})
        m_conn->Execute("INSERT INTO Articoli (ID, Nome) VALUES (?, ?)", {id, name});
    // Each typed text holds a wildcard or the '!' character; "50%" must miss "500" and "a_" must
    // miss "axb", so each pattern matches exactly one row.
    for (const auto& [typed, id] : {std::pair{"50%", 1}, {"a_", 3}, {"k!", 5}}) {
        SCOPED_TRACE(typed);
        CAdoRecordset rs;
        rs.Open(QStringLiteral("SELECT ID FROM Articoli WHERE Nome Like ?") + CJetSql::kLikeEscape, m_conn.get(),
                {"%" + CJetSql::LikeLiteral(typed) + "%"});
        EXPECT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Field("ID").toInt(), id);
    }
}

TEST_P(AdoEngine, NestedTransactionsRollBackTheirOwnPart)
{
    m_conn->BeginTrans();
    m_conn->Execute("INSERT INTO Articoli (ID) VALUES (1)");
    m_conn->BeginTrans();
    m_conn->Execute("INSERT INTO Articoli (ID) VALUES (2)");
    // Only the inner part (ID 2) is undone; the outer commit keeps ID 1, and a commit with no
    // transaction open throws.
    m_conn->RollbackTrans();
    m_conn->CommitTrans();
    CAdoRecordset rs;
    rs.Open("SELECT * FROM Articoli", m_conn.get());
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_THROW(m_conn->CommitTrans(), CAdoException);
}

TEST_P(AdoEngine, EngineErrorsCarryTheEngineMessage)
{
    try {
        m_conn->Execute("SELECT * FROM Assente");
        FAIL() << "no error";
    } catch (const CAdoException& error) {
        // The engine's message names the missing table, in whatever case the engine prints it.
        EXPECT_TRUE(error.Message().contains("assente", Qt::CaseInsensitive)) << error.what();
    }
}

TEST_P(AdoEngine, CloseSignalsOnce)
{
    QSignalSpy closed(m_conn.get(), &CAdoConnection::Closed);
    m_conn->Close();
    // A second Close sends no second Closed signal, and a closed connection refuses statements.
    m_conn->Close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_THROW(m_conn->Execute("SELECT 1"), CAdoException);
}

// With the pool on (the shop server), a closed connection is kept for the
// next page of the thread: what the last one left half done never reaches
// the next, and its prepared statements still run.
// A page's statements run in the connection's own process: PostgreSQL
// starts no parallel workers for them.
TEST_P(AdoEngine, PostgresRunsNoParallelWorkers)
{
    if (GetParam() != CAdoConnection::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL only";
    CAdoRecordset rs;
    rs.Open("SELECT current_setting('max_parallel_workers_per_gather') AS Lavoratori", m_conn.get());
    EXPECT_EQ(rs.Field("Lavoratori").toString(), "0");
}

TEST_P(AdoEngine, APooledConnectionComesBackCleanAndKeepsItsStatements)
{
    CAdoConnectionPool::SetEnabled(true);
    Fill(3);
    const QString connectionString = m_db->ConnectionString();
    QString name;
    {
        CAdoConnection first;
        first.Open(connectionString);
        CAdoRecordset rs;
        rs.Open("SELECT Nome FROM Articoli WHERE ID=?", &first, {2});
        EXPECT_EQ(rs.Field("Nome").toString(), "art 02");
        first.BeginTrans();
        first.Execute("DELETE FROM Articoli WHERE ID=?", {1});
        name = first.Database().connectionName();
    }   // closed inside its transaction
    CAdoConnection second;
    second.Open(connectionString);
    // The same connection name shows the pooled connection was handed out again; a count of 3
    // shows the delete was undone, and the statement prepared by the first connection runs again.
    EXPECT_EQ(second.Database().connectionName(), name);
    CAdoRecordset rs;
    rs.Open("SELECT COUNT(*) AS N FROM Articoli WHERE ID>?", &second, {0});
    EXPECT_EQ(rs.Field("N").toInt(), 3);
    rs.Open("SELECT Nome FROM Articoli WHERE ID=?", &second, {3});
    EXPECT_EQ(rs.Field("Nome").toString(), "art 03");
    second.Close();
    // Turned off again here so the tests after this one do not get pooled connections.
    CAdoConnectionPool::SetEnabled(false);
    // Off, nothing is kept: the next connection is a new one.
    CAdoConnection third;
    third.Open(connectionString);
    EXPECT_NE(third.Database().connectionName(), name);
}

// Every AdoEngine test is named after its engine through EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, AdoEngine,
                         ::testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

TEST(AdoConnection, AMissingDatabaseIsAnErrorAndIsNotCreated)
{
    TempFolder folder;
    CAdoConnection connection;
    // A DBQ path to a file that is not there must fail and leave no file; an unreachable port and
    // a malformed connection string must fail too, and the connection stays closed.
    EXPECT_THROW(connection.Open("DBQ=" + folder.FilePath("database.mdb") + ";Driver={x}"), CAdoException);
    EXPECT_FALSE(folder.Exists("database.mdb"));
    EXPECT_THROW(connection.Open("host=127.0.0.1 port=1 dbname=x user=postgres connect_timeout=2"),
                 CAdoException);
    EXPECT_THROW(connection.Open("host=127.0.0.1 port"), CAdoException);
    EXPECT_FALSE(connection.IsOpen());
}
