// The sliding-window limit that every form's counts share: the event past
// a window's number is refused while the earlier ones were let through,
// the wait is the time until the oldest of them leaves the window, several
// keys are counted all or none, and a full table drops its quietest keys,
// never one held at a limit.
#include "server/core/QtrLimiteFrequenza.h"
#include "server/core/QtrLimitiVisitatori.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMinuto = 60 * 1000;
constexpr qint64 kGiorno = 24 * 60 * kMinuto;

class LimiteFrequenza : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QtrLimiteFrequenza::ImpostaOrologio([this] { return adesso; });
    }
    void TearDown() override
    {
        QtrLimiteFrequenza::ImpostaOrologio(nullptr);
        QtrLimitiVisitatori::Imposta({});
        QtrLimitiVisitatori::Dimentica();
    }

    // How many of `volte` tries, one every `passoMs`, are let through.
    int Consentiti(QtrLimiteFrequenza& limite, const QString& chiave, int volte, qint64 passoMs = 0)
    {
        int consentiti = 0;
        for (int i = 0; i < volte; ++i, adesso += passoMs)
            consentiti += limite.Consenti(chiave).consentito ? 1 : 0;
        return consentiti;
    }

    qint64 adesso = 1'000'000'000'000;
};

struct CasoFinestre
{
    const char* nome;
    int perMinuto;
    int perGiorno;
    int tentativi;
    qint64 passoMs;
    int consentiti;           // worked out by hand
    qint64 attesaUltimoMs;    // the wait the last try is told (0: it was let through)
};

void PrintTo(const CasoFinestre& c, std::ostream* out) { *out << c.nome; }

class LimiteFinestre : public LimiteFrequenza, public ::testing::WithParamInterface<CasoFinestre>
{
};

TEST_P(LimiteFinestre, ThePastTheNumberIsRefusedWithItsWait)
{
    const CasoFinestre& c = GetParam();
    QtrLimiteFrequenza limite({{kMinuto, c.perMinuto}, {kGiorno, c.perGiorno}});
    int consentiti = 0;
    QtrLimiteFrequenza::Esito ultimo;
    for (int i = 0; i < c.tentativi; ++i) {
        ultimo = limite.Consenti(QStringLiteral("a"));
        consentiti += ultimo.consentito ? 1 : 0;
        if (i + 1 < c.tentativi)
            adesso += c.passoMs;
    }
    EXPECT_EQ(consentiti, c.consentiti);
    EXPECT_EQ(ultimo.consentito, c.attesaUltimoMs == 0);
    EXPECT_EQ(ultimo.attesaMs, c.attesaUltimoMs);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, LimiteFinestre,
    ::testing::Values(
        // Three at once: the fourth waits the whole minute for the first.
        CasoFinestre{"FourthInAMinute", 3, 30, 4, 0, 3, kMinuto},
        // One every 10 s: the fourth, at 30 s, waits until the first is 60 s old.
        CasoFinestre{"FourthAfterThirtySeconds", 3, 30, 4, 10'000, 3, 30'000},
        // One every 20 s: the fourth comes as the first leaves the minute.
        CasoFinestre{"OnePerTwentySecondsGoesOn", 3, 30, 10, 20'000, 10, 0},
        // One a minute: the day's 5 pass, the sixth waits for the first's day to end.
        CasoFinestre{"TheDayRefusesTheSixth", 3, 5, 6, kMinuto, 5, kGiorno - 5 * kMinuto}),
    [](const ::testing::TestParamInfo<CasoFinestre>& info) { return std::string(info.param.nome); });

TEST_F(LimiteFrequenza, AfterTheWaitOneMoreIsLetThrough)
{
    QtrLimiteFrequenza limite({{kMinuto, 2}});
    EXPECT_EQ(Consentiti(limite, "a", 3), 2);
    const QtrLimiteFrequenza::Esito rifiuto = limite.Consenti(QStringLiteral("a"));
    ASSERT_FALSE(rifiuto.consentito);
    EXPECT_EQ(rifiuto.Minuti(), 1);
    adesso += rifiuto.attesaMs - 1;
    EXPECT_FALSE(limite.Consenti(QStringLiteral("a")).consentito);
    adesso += 1;
    EXPECT_TRUE(limite.Consenti(QStringLiteral("a")).consentito);
    // Another key was never held.
    EXPECT_EQ(Consentiti(limite, "b", 2), 2);
}

// A mail counts for the sender's address and for the mailbox together: a
// mailbox at its limit costs the address nothing.
TEST_F(LimiteFrequenza, SeveralKeysAreCountedAllOrNone)
{
    QtrLimiteFrequenza indirizzi({{kMinuto, 5}});
    QtrLimiteFrequenza caselle({{kMinuto, 1}});
    EXPECT_TRUE(QtrLimiteFrequenza::Consenti({{&indirizzi, "a"}, {&caselle, "x"}}).consentito);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(QtrLimiteFrequenza::Consenti({{&indirizzi, "a"}, {&caselle, "x"}}).consentito);
    // Four more for the address alone: only one was counted above.
    EXPECT_EQ(Consentiti(indirizzi, "a", 5), 4);
    // An empty key is passed by.
    EXPECT_TRUE(QtrLimiteFrequenza::Consenti({{&indirizzi, "b"}, {&caselle, QString()}}).consentito);
}

TEST_F(LimiteFrequenza, AFullTableDropsItsQuietestKeysNeverOneHeld)
{
    QtrLimiteFrequenza limite({{kMinuto, 2}}, 10);
    EXPECT_EQ(Consentiti(limite, "trattenuto", 3), 2);   // held for a minute
    EXPECT_EQ(Consentiti(limite, "attivo", 1), 1);
    adesso += 1;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(limite.Consenti(QStringLiteral("quieto%1").arg(i)).consentito);
    EXPECT_EQ(limite.Voci(), 10);
    EXPECT_TRUE(limite.Consenti(QStringLiteral("nuovo")).consentito);
    EXPECT_LE(limite.Voci(), 10);
    EXPECT_FALSE(limite.Consenti(QStringLiteral("trattenuto")).consentito) << "a held key was dropped";
}

TEST_F(LimiteFrequenza, ATableFullOfHeldKeysMakesANewOneWait)
{
    QtrLimiteFrequenza limite({{kMinuto, 1}}, 3);
    for (const char* chiave : {"a", "b", "c"}) {
        EXPECT_TRUE(limite.Consenti(QString::fromLatin1(chiave)).consentito);
        adesso += 1000;
    }
    const QtrLimiteFrequenza::Esito nuovo = limite.Consenti(QStringLiteral("d"));
    EXPECT_FALSE(nuovo.consentito);
    EXPECT_EQ(nuovo.attesaMs, kMinuto - 3000);   // "a" is free first
    EXPECT_FALSE(limite.Consenti(QStringLiteral("a")).consentito);
    adesso += kMinuto;
    EXPECT_TRUE(limite.Consenti(QStringLiteral("d")).consentito);
}

// The shop's own tables: an IPv6 visitor counts by his /64, shops of one
// process apart, and a refusal's text carries the minutes.
TEST_F(LimiteFrequenza, TheShopsMailsCountAnIpv6AddressByItsSlash64)
{
    QtrLimitiVisitatori::Imposta({});
    QtrLimitiVisitatori::Dimentica();
    int consentite = 0;
    for (int i = 1; i <= 4; ++i)
        consentite += QtrLimitiVisitatori::Posta("negozio", QStringLiteral("2001:db8:1:2::%1").arg(i),
                                                 QStringLiteral("amico%1@esempio.test").arg(i))
                          .consentito;
    EXPECT_EQ(consentite, 3);
    const auto rifiuto = QtrLimitiVisitatori::Posta("negozio", "2001:db8:1:2:ffff::9", "altro@esempio.test");
    EXPECT_FALSE(rifiuto.consentito);
    EXPECT_EQ(QtrLimitiVisitatori::Rifiuto("riprova tra [MINUTI] min.", rifiuto), "riprova tra 60 min.");
    EXPECT_TRUE(QtrLimitiVisitatori::Posta("negozio", "2001:db8:1:3::1", "altro@esempio.test").consentito);
    EXPECT_TRUE(QtrLimitiVisitatori::Posta("altro-negozio", "2001:db8:1:2::1", "x@esempio.test").consentito);
    // One mailbox, whoever writes: three an hour, the mailbox's case aside.
    consentite = 0;
    for (int i = 1; i <= 4; ++i)
        consentite += QtrLimitiVisitatori::Posta("negozio", QStringLiteral("192.0.2.%1").arg(i),
                                                 i % 2 ? "Eva@Amica.test" : "eva@amica.test")
                          .consentito;
    EXPECT_EQ(consentite, 3);
}

} // namespace
