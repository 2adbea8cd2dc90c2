#include "server/core/QtrIndirizzoNegozio.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Caso
{
    const char* name;
    const char* configurato;   // the host's address for the shop
    const char* urlSito;       // the merchant's URLSito
    bool https;                // the page was served over TLS
    const char* atteso;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.name; }

class IndirizzoNegozio : public testing::TestWithParam<Caso>
{
};

TEST_P(IndirizzoNegozio, OnlyTheShopsOwnAddressMakesALink)
{
    const Caso& c = GetParam();
    EXPECT_EQ(QtrIndirizzoNegozio::Base(c.configurato, c.urlSito, c.https), QString::fromLatin1(c.atteso));
}

const Caso kCasi[] = {
    // The host's address wins over the merchant's.
    {"ConfiguredWins", "https://negozio.test", "http://altro.test", false, "https://negozio.test"},
    {"ConfiguredWithPortAndPath", "http://127.0.0.1:8080/negozio/", "", false, "http://127.0.0.1:8080/negozio"},
    // Without a scheme the served one applies: a plain-http shop gets no
    // https link that leads nowhere.
    {"ConfiguredWithoutSchemeOverHttp", "negozio.test:8080", "", false, "http://negozio.test:8080"},
    {"ConfiguredWithoutSchemeOverHttps", "negozio.test", "", true, "https://negozio.test"},
    {"CompleteUrlSito", "", "https://www.bottega.test/", false, "https://www.bottega.test"},
    {"UrlSitoWithoutScheme", "", "www.bottega.test", false, "http://www.bottega.test"},
    // A new project's URLSito names only a scheme: no address at all.
    {"SchemeOnlyUrlSito", "", "https://", true, ""},
    {"Nothing", "", "", false, ""},
    // What is no web address of a host is not one.
    {"OtherScheme", "", "javascript://alert(1)", false, ""},
    {"UserInAddress", "http://utente@male.test", "www.bottega.test", false, "http://www.bottega.test"},
    {"QueryInAddress", "", "https://www.bottega.test/?x=1", false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, IndirizzoNegozio, testing::ValuesIn(kCasi),
                         [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.name); });

} // namespace
