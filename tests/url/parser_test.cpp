/*
 * Tests parse_url against two JSON fixture tables and hand-written cases. Each fixture case is
 * parsed alone or against its base. A success must match every expected component and must not be
 * marked as a failure. A refusal must be an expected failure, or Uncertain with a cause that
 * may_need_idna or a file: scheme explains. The counts are printed and must add up to the cases
 * run.
 */
#include "url/parser.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "json/reader.hpp"

namespace velmorant::url {
namespace {

// VELMORANT_FIXTURES names the fixture directory at build time. On a read error the failure is
// recorded and an empty array is returned, so check_fixture runs zero cases.
json::Value read_fixture(const std::string& name) {
    std::ifstream file(std::string(VELMORANT_FIXTURES) + "/" + name, std::ios::binary);
    auto result = json::read(file);
    if (!result) {
        ADD_FAILURE() << name << ": " << result.error().to_string();
        return json::Array{};
    }
    return *std::move(result);
}

// Only an address that needs the international domain name rules may end
// as uncertain: a non-ASCII byte, a percent-encoded one, or an "xn--" label.
bool may_need_idna(std::string_view input) {
    // A % followed by 8 to F starts an escaped byte of 0x80 or more, so "%E9" counts and "%41"
    // does not.
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        const bool encoded_high_byte =
            c == '%' && i + 1 < input.size() &&
            std::string_view("89ABCDEFabcdef").find(input[i + 1]) != std::string_view::npos;
        if (c >= 0x80 || encoded_high_byte) {
            return true;
        }
    }
    // Lower-cased so that an "XN--" label counts too.
    std::string lower(input);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.find("xn--") != std::string::npos;
}

// Lists each component whose expected value is given and differs, as name="got" (expected "want").
// Components the fixture leaves out are not checked, and an empty report means full agreement.
std::string component_mismatches(const Url& url, const json::Value& expected) {
    const std::pair<const char*, std::string> actual[] = {
        {"href", url.href()},       {"protocol", url.protocol()},  {"username", url.username},
        {"password", url.password}, {"host", url.host_and_port()}, {"hostname", url.hostname()},
        {"port", url.port_text()},  {"pathname", url.pathname()},  {"search", url.search()},
        {"hash", url.hash()},
    };
    std::string report;
    for (const auto& [name, value] : actual) {
        const json::Value* want = expected.find(name);
        if (want && want->as_string() != value) {
            report += std::string(" ") + name + "=\"" + value + "\" (expected \"" +
                      want->as_string() + "\")";
        }
    }
    return report;
}

// `input` parsed alone, or relative to the case's base when it has one.
ParsedUrl parse_case(const std::string& input, const json::Value& test) {
    // A missing or non-string base means the input is parsed alone.
    const json::Value* base = test.find("base");
    if (base == nullptr || !base->is_string()) {
        return parse_url(input);
    }
    const ParsedUrl parsed_base = parse_url(base->as_string());
    EXPECT_TRUE(parsed_base) << base->as_string();
    // When the base itself fails, its failure stands for the case.
    return parsed_base ? parse_url(input, *parsed_base) : parsed_base;
}

// Every case of `fixture` parsed exactly, or refused as uncertain for a
// cause the parser cannot settle.
void check_fixture(const char* fixture) {
    SCOPED_TRACE(fixture);
    const json::Value cases = read_fixture(fixture);
    int ran = 0;
    int exact = 0;
    int uncertain = 0;
    // Entries that are not objects are skipped and not counted.
    for (const json::Value& test : cases.as_array()) {
        if (!test.is_object()) {
            continue;
        }
        ++ran;
        const std::string& input = test.find("input")->as_string();
        const ParsedUrl parsed = parse_case(input, test);
        const bool must_fail = test.find("failure") != nullptr;
        // Uncertain is accepted whether or not the case expects failure, but only with a cause.
        if (!parsed && parsed.error() == UrlFailure::Uncertain) {
            ++uncertain;
            EXPECT_TRUE(may_need_idna(input) || input.starts_with("file:"))
                << "uncertain without cause: " << input;
        } else if (parsed) {
            // A success on a case marked as failure is reported as its own mismatch text.
            const std::string mismatches =
                must_fail ? " parsed, expected failure" : component_mismatches(*parsed, test);
            EXPECT_EQ(mismatches, "") << input;
            exact += mismatches.empty() ? 1 : 0;
        } else {
            EXPECT_TRUE(must_fail) << "refused a valid address: " << input;
            exact += must_fail ? 1 : 0;
        }
    }
    std::cout << fixture << ": " << ran << " ran, " << exact << " exact, " << uncertain
              << " cannot parse\n";
    // Any mismatch or wrong refusal leaves a case that is neither exact nor uncertain, which
    // breaks this sum too.
    EXPECT_EQ(ran, exact + uncertain);
}

TEST(UrlParser, AgreesWithTheStandardsCasesOrSaysItCannotTell) {
    for (const char* fixture : {"url-parsing-cases.json", "url-relative-cases.json"}) {
        check_fixture(fixture);
    }
}

struct ParseCase {
    const char* input;
    const char* href;
    const char* hostname;
    const char* port;
    const char* pathname;
};

// The addresses the engine reports besides http(s) pages: the local
// scheme, about:, data: and Origin headers, and hosts in their number forms.
TEST(UrlParser, ParsesTheAddressesThatReachAdmission) {
    // Number forms: 0x7f.1 is hex 127 and then 1 filling the last three bytes, giving 127.0.0.1.
    // 4294967295 is 2^32 - 1, giving 255.255.255.255. The octal form may end in a dot. IPv6 is
    // written in hex with the longest zero run shortened, and port 80 is dropped for http.
    const ParseCase cases[] = {
        {"velmorant://localhost", "velmorant://localhost", "localhost", "", ""},
        {"velmorant://localhost/index.html", "velmorant://localhost/index.html", "localhost", "",
         "/index.html"},
        {"velmorant://localhost:8080/a/../b", "velmorant://localhost:8080/b", "localhost", "8080",
         "/b"},
        {"velmorant://LocalHost", "velmorant://LocalHost", "LocalHost", "", ""},
        {"about:blank", "about:blank", "", "", "blank"},
        {"data:text/html,<p>x y</p>", "data:text/html,<p>x y</p>", "", "", "text/html,<p>x y</p>"},
        {"https://app.velmorant.example:8443", "https://app.velmorant.example:8443/",
         "app.velmorant.example", "8443", "/"},
        {"http://0x7f.1/", "http://127.0.0.1/", "127.0.0.1", "", "/"},
        {"http://4294967295/", "http://255.255.255.255/", "255.255.255.255", "", "/"},
        {"http://017700000001./", "http://127.0.0.1/", "127.0.0.1", "", "/"},
        {"http://[::FFFF:127.0.0.1]/", "http://[::ffff:7f00:1]/", "[::ffff:7f00:1]", "", "/"},
        {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/", "[1:0:0:2::3]", "", "/"},
        {"http://[0:0:0:0:0:0:0:0]:80/", "http://[::]/", "[::]", "", "/"},
    };
    for (const ParseCase& c : cases) {
        const ParsedUrl url = parse_url(c.input);
        ASSERT_TRUE(url) << c.input;
        EXPECT_EQ(url->href(), c.href) << c.input;
        EXPECT_EQ(url->hostname(), c.hostname) << c.input;
        EXPECT_EQ(url->port_text(), c.port) << c.input;
        EXPECT_EQ(url->pathname(), c.pathname) << c.input;
    }
}

std::optional<UrlFailure> failure_of(std::string_view input) {
    const ParsedUrl parsed = parse_url(input);
    return parsed ? std::nullopt : std::optional(parsed.error());
}

TEST(UrlParser, TellsInvalidFromUncertainAddresses) {
    // Invalid: 2^32 is one past the largest IPv4 number, :: may appear only once, 65536 is above
    // the top port, and a host may not hold a space.
    for (const char* invalid :
         {"null", "", "//app.velmorant.example/", "https://", "http://4294967296/",
          "http://[1::2::3]/", "http://host:65536/", "velmorant://local host"}) {
        EXPECT_EQ(failure_of(invalid), UrlFailure::Invalid) << invalid;
    }
    // Uncertain: a file: address, a non-ASCII host, an xn-- label and a host with a byte that is
    // not valid UTF-8.
    for (const char* uncertain : {"file:///etc/passwd",
                                  "https://b\xC3\xBC"
                                  "cher.example/",
                                  "https://xn--bcher-kva.example/", "https://a\xFF.example/"}) {
        EXPECT_EQ(failure_of(uncertain), UrlFailure::Uncertain) << uncertain;
    }
}

}  // namespace
}  // namespace velmorant::url
