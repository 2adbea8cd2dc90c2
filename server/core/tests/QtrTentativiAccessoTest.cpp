#include "server/core/QtrTentativiAccesso.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// A table of counts on a clock the test moves.
class Tentativi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QtrTentativiAccesso::ImpostaOrologio([this] { return m_adesso; });
    }
    void TearDown() override { QtrTentativiAccesso::ImpostaOrologio(nullptr); }

    void Falliti(QtrTentativiAccesso& t, const QString& indirizzo, const QString& conto, int quanti)
    {
        for (int i = 0; i < quanti; ++i)
            t.Fallito(indirizzo, conto);
    }

    qint64 m_adesso = 1000000;
};

// Five failures from one address pause the account for that address only;
// the pause doubles with each further failure and ends on its own.
TEST_F(Tentativi, FailuresPauseTheAccountForTheirAddressOnly)
{
    QtrTentativiAccesso t;
    Falliti(t, "192.0.2.1", "anna", 4);
    EXPECT_EQ(t.Attesa("192.0.2.1", "anna"), 0);
    t.Fallito("192.0.2.1", "ANNA");
    EXPECT_EQ(t.Attesa("192.0.2.1", "anna"), 1000);
    EXPECT_EQ(t.Attesa("192.0.2.2", "anna"), 0);
    EXPECT_EQ(t.Attesa("192.0.2.1", "bruno"), 0);
    m_adesso += 1000;
    EXPECT_EQ(t.Attesa("192.0.2.1", "anna"), 0);
    t.Fallito("192.0.2.1", "anna");
    EXPECT_EQ(t.Attesa("192.0.2.1", "anna"), 2000);
    EXPECT_EQ(QtrTentativiAccesso::Secondi(1), 1);
    EXPECT_EQ(QtrTentativiAccesso::Secondi(2000), 2);
}

// An address failing on many accounts is paused for all of them, but not
// for an account it signed in to; a sign-in clears the pair's count.
TEST_F(Tentativi, AnAddressIsPausedExceptForTheAccountsItSignedInTo)
{
    QtrTentativiAccesso t;
    t.Riuscito("192.0.2.7", "anna");
    for (int i = 0; i < 20; ++i)
        t.Fallito("192.0.2.7", "ignoto" + QString::number(i));
    EXPECT_EQ(t.Attesa("192.0.2.7", "bruno"), 1000);
    EXPECT_EQ(t.Attesa("192.0.2.7", "anna"), 0);
    EXPECT_TRUE(t.Noto("192.0.2.7", "Anna"));
    EXPECT_FALSE(t.Noto("192.0.2.8", "anna"));

    Falliti(t, "192.0.2.9", "bruno", 5);
    EXPECT_GT(t.Attesa("192.0.2.9", "bruno"), 0);
    m_adesso += 1000;
    Falliti(t, "192.0.2.9", "bruno", 4);
    t.Riuscito("192.0.2.9", "bruno");
    t.Fallito("192.0.2.9", "bruno");
    EXPECT_EQ(t.Attesa("192.0.2.9", "bruno"), 0);
}

struct Vicini
{
    const char* name;
    const char* primo;
    const char* secondo;
    bool insieme;   // counted as one address
};

void PrintTo(const Vicini& c, std::ostream* out) { *out << c.name; }

class TentativiVicini : public Tentativi, public ::testing::WithParamInterface<Vicini>
{
};

// Twenty failures from the first address: the second is paused with it
// when they share their key (one IPv6 host owns a /64).
TEST_P(TentativiVicini, PauseTogetherWhenTheyAreOneHost)
{
    QtrTentativiAccesso t;
    for (int i = 0; i < 20; ++i)
        t.Fallito(GetParam().primo, "ignoto" + QString::number(i));
    EXPECT_EQ(t.Attesa(GetParam().secondo, "anna") > 0, GetParam().insieme);
}

INSTANTIATE_TEST_SUITE_P(
    Indirizzi, TentativiVicini,
    ::testing::Values(Vicini{"SameSlash64", "2001:db8::10", "2001:db8::11", true},
                      Vicini{"FarEndOfTheSlash64", "2001:db8:0:0::1", "2001:db8::ffff:ffff:ffff:ffff", true},
                      Vicini{"NextSlash64", "2001:db8::10", "2001:db8:0:1::10", false},
                      Vicini{"IPv4MappedIsIPv4", "::ffff:192.0.2.1", "192.0.2.1", true},
                      Vicini{"IPv4NeighboursApart", "192.0.2.1", "192.0.2.2", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Strangers' requests for an account pause it for everyone but an address
// that signed in to it, and that only for its first request.
TEST_F(Tentativi, AKnownAddressHasItsFirstRequestDespiteTheAccountsPause)
{
    QtrTentativiAccesso::Regole regole;
    regole.liberiCoppia = 3;
    regole.liberiIndirizzo = 10;
    regole.liberiConto = 3;
    regole.primaPausaMs = 60000;
    QtrTentativiAccesso t(regole);
    for (int i = 0; i < 3; ++i)
        t.Fallito("192.0.2." + QString::number(i + 1), "anna@casa.test");
    EXPECT_EQ(t.Attesa("192.0.2.50", "anna@casa.test", false), 60000);
    EXPECT_EQ(t.Attesa("192.0.2.60", "anna@casa.test", true), 0);
    t.Fallito("192.0.2.60", "anna@casa.test");
    EXPECT_EQ(t.Attesa("192.0.2.60", "anna@casa.test", true), 120000);
}

// The table is full, at the size qtr50d ships: 48 members each guessed at
// nine times from an address of their own, their pauses over, and one
// member guessed at four times, a failure short of a pause; then 12,000
// failed logins for new user IDs from new addresses, 24,000 counts. Every
// member's count outlives the flood: one more wrong guess pauses him. The
// table stays within its size.
TEST_F(Tentativi, AFullTableKeepsTheCountsThatBroughtAPause)
{
    QtrTentativiAccesso t;
    for (int k = 0; k < 48; ++k)
        Falliti(t, "198.51.100." + QString::number(k), "membro" + QString::number(k), 9);
    Falliti(t, "198.51.100.200", "quasi", 4);
    m_adesso += 60 * 1000;   // every pause is over
    for (int i = 0; i < 12000; ++i) {
        m_adesso += 10;
        t.Fallito(QString("10.%1.%2.1").arg(i / 256).arg(i % 256), "nuovo" + QString::number(i));
    }
    EXPECT_LE(t.Voci(), QtrTentativiAccesso::Regole{}.voci);
    EXPECT_GT(t.Voci(), QtrTentativiAccesso::Regole{}.voci / 2);
    for (int k = 0; k <= 48; ++k) {
        const QString indirizzo = "198.51.100." + QString::number(k < 48 ? k : 200);
        const QString conto = k < 48 ? "membro" + QString::number(k) : QStringLiteral("quasi");
        ASSERT_EQ(t.Attesa(indirizzo, conto), 0) << k;
        t.Fallito(indirizzo, conto);
        EXPECT_GT(t.Attesa(indirizzo, conto), 0) << conto.toStdString();
    }
}

// A flood of counts that each brought a pause: the table grows past its
// size up to twice as much, never beyond.
TEST_F(Tentativi, ATableOfPausesStaysBounded)
{
    QtrTentativiAccesso::Regole regole;
    regole.voci = 200;
    regole.liberiCoppia = 1;
    regole.liberiIndirizzo = 1;
    QtrTentativiAccesso t(regole);
    for (int i = 0; i < 2000; ++i)
        t.Fallito(QString("10.0.%1.%2").arg(i / 256).arg(i % 256), "x" + QString::number(i));
    EXPECT_LE(t.Voci(), 400);
    EXPECT_GT(t.Voci(), 200);
}

} // namespace
