/*
 * Tests the download of shop orders into the desktop project, including runs that fail midway.
 * SetUp seeds the project with a received-state text and an old customer 40. It seeds the shop
 * with a flagged customer, three flagged orders with one line each, and a deletion record for
 * customer 40. Download runs one COrderDownload job and can stop it early through its test hooks.
 * ExpectEverythingHomeOnce describes the single end state that every scenario must reach on a
 * later run. The scenarios are a proxy cut, a stop after the swap or after an export, a password
 * lockout, a payment landing mid-run and a shop stopped on a timer.
 */
#include "exchange/COrderDownload.h"
#include "exchange/QtrUpdDatiState.h"
#include "platform/testing/QtPrinters.h"
#include "platform/utilities/QtrUtilities.h"
#include "tests/road/RoadCutProxy.h"
#include "tests/road/RoadProject.h"
#include "tests/road/RoadShop.h"
#include "server/host/testing/CHttpTestClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>

namespace {

using Kind = RoadCutProxy::Kind;
using Cut = RoadCutProxy::Cut;

// Orders and a new customer written on the shop, as its pages leave them:
// flagged, in the shop's own ID range; one deletion made on the shop.
class OrderDownloadRoad : public testing::Test
{
protected:
    void SetUp() override
    {
        shop.Start();
        project.PointAt(shop.Port(), "pa&ss=1");
        // These shared globals are cleared so that no value left from an earlier test carries into
        // this one.
        PasswordDwn.clear();
        CodiceLinguaDwn.clear();
        // Makes state 1 the received state; its Italian text "Ricevuto" is what
        // ExpectEverythingHomeOnce counts in each order's history.
        project.Db().Execute("UPDATE Configurazione SET IDStatoRicevuto=1");
        project.Db().Execute("INSERT INTO StatoOrdini (ID) VALUES (1)");
        project.Db().Execute("INSERT INTO StatoOrdiniLingue (ID, IDCodice, CodiceLingua, Testo) VALUES (1, 1, 'it', 'Ricevuto')");
        // Customer 40 exists only so that the shop's deletion record below has a row to remove.
        project.Db().Execute("INSERT INTO Clienti (ID, Cognome) VALUES (40, 'Vecchio')");
        // The export script writes the surname, which yields lines such as "1000000011;Rossi" in
        // esportati.txt.
        project.WriteExportScript("Cognome");

        shop.Execute("INSERT INTO Clienti (ID, Cognome, Modificato) VALUES (1000000001, 'Rossi', 1)");
        for (int n = 1; n <= 3; ++n) {
            // Order IDs are 1000000011 to 1000000013; their lines are offset by 100, giving
            // 1000000111 to 1000000113.
            const qint32 order = 1000000010 + n;
            shop.Execute("INSERT INTO Ordini (ID, IDCliente, Cognome, CodiceLingua, Stati, Modificato) "
                         "VALUES (?, 1000000001, 'Rossi', 'it', '', 1)",
                         {order});
            shop.Execute("INSERT INTO OrdiniDettaglio (ID, IDOrdine, CodiceProdotto, Quantita, Prezzo, Modificato) "
                         "VALUES (?, ?, 'SEDIA01', 2, 89.9, 1)",
                         {order + 100, order});
        }
        shop.Execute("INSERT INTO RecordsEliminati (NomeTabella, IDRecord) VALUES ('Clienti', 40)");
    }

    COrderDownload::Result Download(bool stopAfterSwap = false, int stopAfterExports = -1)
    {
        // Cleared again before each job, so that two runs within one test start alike.
        PasswordDwn.clear();
        COrderDownload job;
        job.InitVarDwLoad(nullptr, project.Folder(), &project.Db());
        if (stopAfterSwap)
            job.StopAfterSwapForTest();
        if (stopAfterExports >= 0)
            job.StopAfterExportsForTest(stopAfterExports);
        job.StartDwLoad();
        // The result is read as soon as StartDwLoad returns; the timer test relies on Qt events
        // being delivered while the run is in progress.
        return job.LastResult();
    }

    QString Log() const
    {
        QFile log(project.Folder() + "/qtrdwn.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QStringList Exported() const
    {
        QFile file(project.Folder() + "/scambio/esportati.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece left by a trailing newline.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    int ProjectCount(const QString& sql)
    {
        QSqlQuery query(project.Db().Connection());
        query.exec(sql);
        // Returns -1 when the query fails or yields no row, so a failure is never mistaken for a
        // count of 0.
        return query.next() ? query.value(0).toInt() : -1;
    }

    void ExpectEverythingHomeOnce()
    {
        EXPECT_EQ(ProjectCount("SELECT COUNT(*) FROM Ordini"), 3);
        EXPECT_EQ(ProjectCount("SELECT COUNT(*) FROM OrdiniDettaglio"), 3);
        EXPECT_EQ(ProjectCount("SELECT COUNT(*) FROM Clienti WHERE ID=1000000001"), 1);
        EXPECT_EQ(ProjectCount("SELECT COUNT(*) FROM Clienti WHERE ID=40"), 0);
        // One "received" entry per order, closed by "|".
        QSqlQuery stati(project.Db().Connection());
        stati.exec("SELECT Stati FROM Ordini");
        while (stati.next()) {
            const QString history = stati.value(0).toString();
            // An order stamped twice by two runs would show the entry twice and fail here.
            EXPECT_EQ(history.count("Ricevuto|"), 1) << history.toStdString();
        }
        QStringList exported = Exported();
        exported.sort();
        // Sorted first, because the test does not rely on the export order.
        EXPECT_EQ(exported, (QStringList{"1000000011;Rossi", "1000000012;Rossi", "1000000013;Rossi"}));
        EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM Ordini WHERE Modificato=1").toInt(), 0);
        EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM Clienti WHERE Modificato=1").toInt(), 0);
        EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM RecordsEliminati").toInt(), 0);
        // Both work files must be gone once a run has finished.
        EXPECT_FALSE(QFile::exists(project.Folder() + "/db/tempdb.mdb"));
        EXPECT_FALSE(QFile::exists(project.Folder() + "/db/conferme"));
    }

    RoadShop shop;
    RoadProject project;
};

struct DownloadCut
{
    const char* name;
    Kind kind;
    Cut cut;
};

// gtest calls this to print the parameter, so failures show the case name instead of raw bytes.
void PrintTo(const DownloadCut& c, std::ostream* os) { *os << c.name; }

class OrderDownloadCutRoad : public OrderDownloadRoad, public testing::WithParamInterface<DownloadCut>
{
};

// The download cut through a proxy at each kind of its requests: the run
// fails, and the next one brings everything home once.
TEST_P(OrderDownloadCutRoad, ADownloadCutAtAnyRequestFinishesWhenRunAgain)
{
    RoadCutProxy proxy(shop.Port());
    project.PointAt(proxy.Port(), "pa&ss=1");
    // Only the first run is cut; StopCutting lets the second run through untouched.
    proxy.CutAt(GetParam().kind, 2, GetParam().cut);
    const COrderDownload::Result cutRun = Download();
    proxy.StopCutting();
    // Requires the cut to have actually happened, so that a pass means something.
    ASSERT_GE(proxy.Cuts(), 1) << "the run met its cut";
    EXPECT_EQ(cutRun, COrderDownload::Result::Failed) << Log().toStdString();
    ASSERT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    ExpectEverythingHomeOnce();
}

// Covers three cut styles for each of the two request kinds; the lambda names each case after its
// name field.
INSTANTIATE_TEST_SUITE_P(EveryKindOfRequest, OrderDownloadCutRoad,
                         testing::Values(DownloadCut{"Record_DropRequest", Kind::Record, Cut::DropRequest},
                                         DownloadCut{"Record_DropReply", Kind::Record, Cut::DropReply},
                                         DownloadCut{"Record_HalfRequestThenReset", Kind::Record, Cut::HalfRequestThenReset},
                                         DownloadCut{"Confirmation_DropRequest", Kind::Confirmation, Cut::DropRequest},
                                         DownloadCut{"Confirmation_DropReply", Kind::Confirmation, Cut::DropReply},
                                         DownloadCut{"Confirmation_HalfRequestThenReset", Kind::Confirmation,
                                                     Cut::HalfRequestThenReset}),
                         [](const testing::TestParamInfo<DownloadCut>& info) { return std::string(info.param.name); });

// A stranger's wrong passwords for the shop's account, from another
// address, leave the merchant's download working. When his own address is
// paused by failures, the desktop tells him so, never that his right
// password is wrong.
TEST_F(OrderDownloadRoad, AStrangersWrongPasswordsLeaveTheDownloadWorking)
{
    // The login pause is set while the shop is stopped and applies from the next Start; 30 matches
    // the "30 s" in the expected message.
    shop.Stop();
    shop.SetLoginPause(30);
    shop.Start();
    const auto guess = [&](const char* from) {
        return CHttpTestClient(shop.Port(), from)
            .Post("/notifydelrec50.asp", "application/x-www-form-urlencoded",
                  "PF_UserCode=negozio&PF_Password=no&PF_FromID=")
            .body;
    };
    // Five wrong passwords from one address are answered normally; the sixth attempt meets the
    // pause.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(guess("127.0.0.2"), "Password errata!") << i;
    ASSERT_TRUE(guess("127.0.0.2").startsWith("Troppi tentativi"));
    // The merchant's run comes from another address, so the stranger's pause does not reach it.
    EXPECT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    ExpectEverythingHomeOnce();

    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(guess("127.0.0.1"), "Password errata!") << i;
    // Now the merchant's own address is paused, and the log must report the pause rather than a
    // wrong password.
    EXPECT_EQ(Download(), COrderDownload::Result::Failed);
    EXPECT_TRUE(Log().contains("ERRORE:\n\nTroppi tentativi di accesso falliti: riprova tra 30 s."))
        << Log().toStdString();
    EXPECT_FALSE(Log().contains("Password errata!"));
}

TEST_F(OrderDownloadRoad, OrdersComeHomeStampedExportedOnceAndLeaveTheShopsList)
{
    ASSERT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    ExpectEverythingHomeOnce();
    // The order changed on the desktop goes back with the next upload.
    EXPECT_EQ(ProjectCount("SELECT COUNT(*) FROM Ordini WHERE Modificato=1"), 3);

    // Nothing new: a second run brings nothing and exports nothing.
    ASSERT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    ExpectEverythingHomeOnce();
}

TEST_F(OrderDownloadRoad, ARunStoppedBetweenTheRenameAndTheConfirmationsIsFinishedByTheNext)
{
    // StopAfterSwapForTest ends the run after the rename but before the shop is told, so the shop
    // still lists the orders.
    EXPECT_NE(Download(true), COrderDownload::Result::Done);
    // The database already holds the orders; the shop still offers them.
    EXPECT_EQ(ProjectCount("SELECT COUNT(*) FROM Ordini"), 3);
    EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM Ordini WHERE Modificato=1").toInt(), 3);
    ASSERT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    ExpectEverythingHomeOnce();
}

TEST_F(OrderDownloadRoad, ARunCutDuringTheExportExportsOnlyTheRestNextTime)
{
    // Stops after one export; the next run must export only the other two, giving three lines with
    // no repeat.
    EXPECT_EQ(Download(false, 1), COrderDownload::Result::Failed);
    ASSERT_EQ(Exported().size(), 1) << "the cut came after the first order's export";
    ASSERT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    ExpectEverythingHomeOnce();
}

// A card payment lands on the shop after its order came down and before
// the run confirmed it. The shop keeps the order marked, the site upload
// leaves it alone (and sends everything else), and the next download
// brings the authorisation home; the upload after that keeps it.
TEST_F(OrderDownloadRoad, APaymentBetweenDownloadAndConfirmationIsNeitherLostNorOverwritten)
{
    EXPECT_NE(Download(true), COrderDownload::Result::Done);
    shop.Execute("UPDATE Ordini SET AutorizzazioneCartaCredito='AUT-1', Modificato=1 WHERE ID=1000000011");
    // Gives the upload one unrelated change, so the test can see that the conflict does not block
    // it.
    project.AddProduct(7, "Sedia", 19.99);

    // Partial: the conflicting order is skipped and stays flagged locally, while the product is
    // still sent.
    EXPECT_EQ(project.Upload(), CSiteUpload::Result::Partial) << project.UploadLog().toStdString();
    EXPECT_EQ(shop.Value("SELECT Codice FROM Prodotti WHERE ID=7").toString(), "P7") << "the others go on";
    EXPECT_EQ(shop.Value("SELECT AutorizzazioneCartaCredito FROM Ordini WHERE ID=1000000011").toString(), "AUT-1");
    EXPECT_TRUE(project.UploadLog().contains("Conflitto: la riga 1000000011 di Ordini")) << project.UploadLog().toStdString();
    EXPECT_EQ(ProjectCount("SELECT Modificato FROM Ordini WHERE ID=1000000011"), 1);
    EXPECT_TRUE(IsAlertUpd(project.Folder())) << "the site still needs an update";

    ASSERT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    QSqlQuery paid(project.Db().Connection());
    paid.exec("SELECT AutorizzazioneCartaCredito FROM Ordini WHERE ID=1000000011");
    ASSERT_TRUE(paid.next());
    EXPECT_EQ(paid.value(0).toString(), "AUT-1");
    EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM Ordini WHERE Modificato=1").toInt(), 0);

    ASSERT_EQ(project.Upload(), CSiteUpload::Result::Done) << project.UploadLog().toStdString();
    EXPECT_EQ(shop.Value("SELECT AutorizzazioneCartaCredito FROM Ordini WHERE ID=1000000011").toString(), "AUT-1");
    // The stamp from the download reaches the shop without overwriting the authorisation.
    EXPECT_TRUE(shop.Value("SELECT Stati FROM Ordini WHERE ID=1000000011").toString().endsWith("Ricevuto|"));
}

TEST_F(OrderDownloadRoad, AConnectionCutAtAnyStepLosesNothingAndAppliesNothingTwice)
{
    int cutRuns = 0;
    // For each value the shop is stopped after that many ticks of a 1 ms timer, which cuts the run
    // at different points.
    for (int cut : {1, 3, 6, 10, 14, 18}) {
        SCOPED_TRACE(cut);
        int ticks = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (++ticks == cut)
                shop.Stop();
        });
        watch.start(1);
        if (Download() != COrderDownload::Result::Done)
            ++cutRuns;
        watch.stop();
        // Restarted so that the next iteration, and the final run, find the shop up.
        shop.Start();
    }
    ASSERT_EQ(Download(), COrderDownload::Result::Done) << Log().toStdString();
    ExpectEverythingHomeOnce();
}

} // namespace
