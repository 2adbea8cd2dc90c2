/*
 * Tests the job that rebuilds the Sort key of every ProdottiLingue row from a chosen mode, against
 * a fixture with one product's two language rows and one row whose product is missing. Each mode
 * case runs the job and checks the key each row ends with, which rows are flagged Modificato, and
 * that progress announced a total of 3 once and finished at 3. Other cases check that a stop
 * requested after the first row leaves the database file byte-for-byte unchanged with no
 * tempdb.mdb left in its db folder, and that an empty table reports 0 of 0.
 */
#include "desktop/catalogue/COrdinamentoIndice.h"
#include "desktop/catalogue/tests/CatalogueFixture.h"
#include "desktop/shell/controls/tests/SetRows.h"
#include "recordset/CProdottiLingueSet.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Product 1 "CODICE-PRODOTTO-LUNGO-1" with an "it" and an "en" row, and a
// language row (ID 30) whose product is gone.
class OrdinamentoIndiceTest : public ::testing::Test
{
protected:
    // Every Sort is set to 'vecchio' and the modified flags are cleared last, so a row still
    // reading 'vecchio' with Modificato 0 after a run is one the job skipped.
    void SetUp() override
    {
        f.AddProduct(1, QStringLiteral("CODICE-PRODOTTO-LUNGO-1"));
        AddRow(10, 1, QStringLiteral("it"), QStringLiteral("Nome italiano molto lungo davvero"), QStringLiteral("Fattura"),
               QStringLiteral("Breve"), QStringLiteral("Estesa"));
        AddRow(11, 1, QStringLiteral("en"), QStringLiteral("Short"), QStringLiteral("Invoice"), QStringLiteral("Brief"),
               QStringLiteral("Long"));
        // No product 99 is added, so this row has no product; its invoice, short and long texts
        // are empty, which is why the text modes expect an empty key for it.
        AddRow(30, 99, QStringLiteral("it"), QStringLiteral("Orfano"), QString(), QString(), QString());
        f.Db().Execute(QStringLiteral("UPDATE ProdottiLingue SET Sort='vecchio'"));
        f.ClearModified();
    }

    // Inserts one ProdottiLingue row through the set class, filling its fields inside the callback
    // before the row is written.
    void AddRow(qint32 id, qint32 product, const QString& language, const QString& nome, const QString& fattura,
                const QString& breve, const QString& estesa)
    {
        AddSetRow<CProdottiLingueSet>(f.Db(), [&](CProdottiLingueSet& rows) {
            rows.m_ID = id;
            rows.m_IDProdotto = product;
            rows.m_CodiceLingua = language;
            rows.m_Nome = nome;
            rows.m_DescrizioneFattura = fattura;
            rows.m_DescrizioneBreve = breve;
            rows.m_DescrizioneEstesa = estesa;
        });
    }

    // Sort and Modified read the row back by its ID after the job has run.
    QString Sort(qint32 id) { return f.Scalar(QStringLiteral("SELECT Sort FROM ProdottiLingue WHERE ID=?"), {id}).toString(); }
    int Modified(qint32 id)
    {
        return f.Scalar(QStringLiteral("SELECT Modificato FROM ProdottiLingue WHERE ID=?"), {id}).toInt();
    }

    CatalogueFixture f;
    RecordingProgress progress;
};

// One mode case: name becomes the test name suffix, choice is handed to the job as is, and the
// three strings are the Sort expected for rows 10, 11 and 30.
struct OrderCase
{
    const char* name;
    int choice;
    const char* it;
    const char* en;
    const char* orphan;
    // Expected Modificato of the orphan row: 0 only where the mode needs the product and leaves
    // the row untouched.
    int orphanModified;
};

class OrdinamentoIndiceCaseTest : public OrdinamentoIndiceTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(OrdinamentoIndiceCaseTest, EveryRowGetsTheKeyOfItsMode)
{
    const OrderCase& c = GetParam();
    // The choice goes in as a plain int, so -1 and 255, outside the named modes, reach the
    // constructor too.
    COrdinamentoIndice job(f.Db(), f.Folder(), c.choice);
    ASSERT_EQ(job.Run(progress), CCatalogueJob::Done) << job.Error().toStdString();
    EXPECT_EQ(Sort(10), QString::fromUtf8(c.it));
    EXPECT_EQ(Sort(11), QString::fromUtf8(c.en));
    EXPECT_EQ(Sort(30), QString::fromUtf8(c.orphan));
    EXPECT_EQ(Modified(10), 1);
    EXPECT_EQ(Modified(11), 1);
    EXPECT_EQ(Modified(30), c.orphanModified);
    // A list with one entry means the total was announced once, as 3, for all three rows, orphan
    // included.
    EXPECT_EQ(progress.totals, QList<int>{3});
    EXPECT_EQ(progress.lastDone, 3);
}

// Worked keys: the code "CODICE-PRODOTTO-LUNGO-1" has 23 characters and the key keeps the first
// 20, "CODICE-PRODOTTO-LUNG"; the Italian name keeps its first 20, "Nome italiano molto ",
// trailing space included, while "Short" is shorter and kept whole.
INSTANTIATE_TEST_SUITE_P(Modes, OrdinamentoIndiceCaseTest,
    ::testing::Values(
        OrderCase{"Custom", 0, "", "", "", 1},
        // Every language row of a product gets the same key; a row whose
        // product is gone is left alone.
        OrderCase{"Code", 1, "CODICE-PRODOTTO-LUNG", "CODICE-PRODOTTO-LUNG", "vecchio", 0},
        OrderCase{"NameCutToTwenty", 2, "Nome italiano molto ", "Short", "Orfano", 1},
        OrderCase{"InvoiceText", 3, "Fattura", "Invoice", "", 1},
        OrderCase{"ShortText", 4, "Breve", "Brief", "", 1},
        OrderCase{"LongText", 5, "Estesa", "Long", "", 1},
        // No choice is the first mode, never a 255 that keeps the old keys.
        OrderCase{"NoChoiceIsTheFirstMode", -1, "", "", "", 1},
        OrderCase{"StoredUnsetIsTheFirstMode", 255, "", "", "", 1}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(OrdinamentoIndiceTest, CancelLeavesTheDatabaseAsItWas)
{
    const QByteArray before = f.DatabaseBytes();
    COrdinamentoIndice job(f.Db(), f.Folder(), COrdinamentoIndice::Name);
    // Called after each row; asking to stop after the first of three makes the run end part way,
    // with rows still to write.
    progress.onDone = [&job](int done) {
        if (done == 1)
            job.RequestStop();
    };
    EXPECT_EQ(job.Run(progress), CCatalogueJob::Cancelled);
    // The whole file is compared, so any row written before the stop would show as a difference.
    EXPECT_EQ(f.DatabaseBytes(), before);
    EXPECT_FALSE(QFileInfo::exists(f.Folder() + QStringLiteral("/db/tempdb.mdb")));
}

TEST_F(OrdinamentoIndiceTest, EmptyTableCountsZeroOfZero)
{
    // With no rows the job still announces a total, 0, and ends Done rather than failing.
    f.Db().Execute(QStringLiteral("DELETE FROM ProdottiLingue"));
    COrdinamentoIndice job(f.Db(), f.Folder(), COrdinamentoIndice::Code);
    EXPECT_EQ(job.Run(progress), CCatalogueJob::Done);
    EXPECT_EQ(progress.totals, QList<int>{0});
    EXPECT_EQ(progress.lastDone, 0);
}

} // namespace
