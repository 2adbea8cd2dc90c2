/*
 * Checks the port CHttp::PortFor picks from an address and a configured port, with one named case
 * per address form. A port written in the address wins, with or without a scheme. Otherwise a
 * non-zero configured port is used. With zero configured, the result is 80, or 443 for https.
 */
#include "exchange/CHttp.h"

#include <gtest/gtest.h>

namespace {

struct PortCase
{
    const char* name;
    const char* address;
    int configured;   // PortaHttp
    int called;
};

// Lets gtest show a failing case by its name field rather than by the struct's raw bytes.
void PrintTo(const PortCase& port, std::ostream* out) { *out << port.name; }

class HttpPort : public ::testing::TestWithParam<PortCase>
{
};

// The port an address names is the one called; else the configured one;
// else the scheme's own.
TEST_P(HttpPort, NamedThenConfiguredThenTheSchemes)
{
    EXPECT_EQ(CHttp::PortFor(GetParam().address, GetParam().configured), GetParam().called);
}

// The last argument names each instance after its case, so a failure reads as, for example,
// Addresses/HttpPort.HttpsDefault/6.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpPort,
    ::testing::Values(PortCase{"NamedOverConfigured", "http://127.0.0.1:8080", 80, 8080},
                      PortCase{"NamedWithoutScheme", "127.0.0.1:8080", 80, 8080},
                      PortCase{"NamedHostWithoutScheme", "negozio.example:8081", 0, 8081},
                      PortCase{"NamedHttps", "https://negozio.example:8443", 0, 8443},
                      PortCase{"Configured", "negozio.example", 8000, 8000},
                      PortCase{"PlainDefault", "negozio.example", 0, 80},
                      PortCase{"HttpsDefault", "https://negozio.example", 0, 443}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

} // namespace
