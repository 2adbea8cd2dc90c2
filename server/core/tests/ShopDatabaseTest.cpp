#include "server/core/Dizionario.h"
#include "server/core/SchemaNegozio.h"
#include "server/core/testing/CQtrTestShop.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

class ShopDatabase : public ::testing::TestWithParam<CAdoConnection::Engine>
{
};

// Two shops served side by side: a page of one that points the Session at
// the other's database folder still reads its own shop's texts.
TEST_P(ShopDatabase, AnObjectOpensTheServingShopsDatabaseWhateverTheSessionSays)
{
    CQtrTestShop rosa(GetParam());
    CQtrTestShop verde(GetParam());
    rosa.AddMessage(1, "SEGRETO", {{"it", "testo di rosa"}});
    verde.AddMessage(1, "SEGRETO", {{"it", "testo di verde"}});
    CAspTestValues& session = rosa.Host().Session();
    session.SetValue("ShareConn", false);
    session.SetValue("CodiceLingua", "it");
    session.SetValue("CodiceLinguaPredefinita", "it");
    session.SetValue("DbPath", verde.DbFolder());
    auto page = rosa.NewPage();
    EXPECT_EQ(page->Create<Dizionario>("QTR50.Dizionario")->Traduci("SEGRETO"), "testo di rosa");
}

// A shop database made before the chat's ordered index gets it the first
// time the process opens it, so a room's refresh reads its newest lines by
// the index there too.
TEST_P(ShopDatabase, AnOlderDatabaseGetsTheIndexesMadeSince)
{
    CQtrTestShop negozio(GetParam());
    const bool postgres = GetParam() == CAdoConnection::PostgreSQL;
    const QString indice = postgres ? "ix_interventichat_stanza" : "ix_InterventiChat_Stanza";
    const QString cerca = postgres ? "SELECT COUNT(*) FROM pg_indexes WHERE indexname=?"
                                   : "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name=?";
    const auto indici = [&] {
        QSqlQuery q = negozio.Db().Run(cerca, {indice});
        return q.next() ? q.value(0).toInt() : -1;
    };
    ASSERT_EQ(indici(), 1);
    negozio.Db().Execute(QStringLiteral("DROP INDEX %1").arg(indice));
    ASSERT_EQ(indici(), 0);
    SchemaNegozio::AggiungiColonneMancanti(negozio.Db());
    EXPECT_EQ(indici(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ShopDatabase, testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
