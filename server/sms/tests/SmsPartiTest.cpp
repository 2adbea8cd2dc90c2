// What a text costs at the gateway, worked out by hand: parts of 160
// characters of the GSM alphabet (its extension characters taking two),
// 70 when any character is outside it; the numbers of a recipient list.
#include "server/sms/SmsParti.h"

#include <gtest/gtest.h>

namespace {

struct CasoParti
{
    const char* nome;
    QString testo;
    int parti;
};

void PrintTo(const CasoParti& c, std::ostream* out) { *out << c.nome; }

class SmsPartiTest : public ::testing::TestWithParam<CasoParti>
{
};

TEST_P(SmsPartiTest, PartsAreCountedAsTheGatewayBillsThem)
{
    EXPECT_EQ(SmsParti::Parti(GetParam().testo), GetParam().parti);
}

INSTANTIATE_TEST_SUITE_P(
    Testi, SmsPartiTest,
    ::testing::Values(CasoParti{"EmptyIsStillOne", "", 1}, CasoParti{"OneFullPart", QString(160, 'a'), 1},
                      CasoParti{"OneCharacterMore", QString(161, 'a'), 2},
                      CasoParti{"TenParts", QString(1600, 'a'), 10}, CasoParti{"ElevenParts", QString(1601, 'a'), 11},
                      // è and £ are of the alphabet itself.
                      CasoParti{"AccentedLettersOfTheAlphabet", QString(160, QChar(0xE8)) , 1},
                      // € and [ are in its extension table: two septets each.
                      CasoParti{"EightyEuroSigns", QString(80, QChar(0x20AC)), 1},
                      CasoParti{"EightyOneBrackets", QString(81, '['), 2},
                      CasoParti{"SeventyCyrillic", QString(70, QChar(0x436)), 1},
                      CasoParti{"SeventyOneCyrillic", QString(71, QChar(0x436)), 2},
                      // One character outside the alphabet makes the whole text 70 a part.
                      CasoParti{"OneForeignCharacter", QString(159, 'a') + QChar(0x436), 3},
                      CasoParti{"Backtick", QString(100, '`'), 2},
                      // A character beyond the first plane takes two of the 70.
                      CasoParti{"ThirtySixEmoji", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(36), 2}),
    [](const ::testing::TestParamInfo<CasoParti>& info) { return std::string(info.param.nome); });

TEST(SmsParti, ARecipientListIsSplitAtCommasAndSemicolonsNumbersAsWritten)
{
    EXPECT_EQ(SmsParti::Destinatari(" 333 123 4567"), QStringList{" 333 123 4567"});
    EXPECT_EQ(SmsParti::Destinatari("1,2;3"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(SmsParti::Destinatari("1,, 2 ; ;"), (QStringList{"1", " 2 "}));
    EXPECT_TRUE(SmsParti::Destinatari("").isEmpty());
}

} // namespace
