// Hosts and URLs to the host the sites' rules are keyed by, the refusals and
// the ASCII form offered for a host outside ASCII, and the Punycode encoding
// against the samples of its RFC and the registry's test labels.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "generator/sites/host_name.h"
#include "generator/sites/punycode.h"

namespace tarvolin {
namespace {

std::string Show(const std::variant<std::string, HostProblem>& r)
{
    if (const auto* host = std::get_if<std::string>(&r)) {
        return "host '" + *host + "'";
    }
    const HostProblem& p = std::get<HostProblem>(r);
    return "fault " + std::to_string(static_cast<int>(p.fault)) + " form '" +
           p.asciiForm.value_or("(none)") + "'";
}

TEST(HostName, UrlsAndHostsGiveTheirHost)
{
    const std::pair<const char*, const char*> cases[] = {
        {"example.com", "example.com"},
        {"WWW.Example.COM.", "www.example.com"},
        {"https://accounts.example.com:8443/signup?x=1", "accounts.example.com"},
        {"user@host", "host"},
        {"https://user:pa@ss@Login.Example.org/a@b",
         "login.example.org"},  // the last '@' of the authority
        {"http://example.com?q=a/b", "example.com"},
        {"example.com#frag", "example.com"},
        {"example.com.:443", "example.com"},
        {"android-app://com.example", "com.example"},
        {"localhost", "localhost"},
        {"192.168.0.1", "192.168.0.1"},
        {"xn--bcher-kva.example", "xn--bcher-kva.example"},
    };
    for (const auto& [text, host] : cases) {
        EXPECT_EQ(Show(NormaliseHost(text)), Show(std::string(host))) << text;
    }
}

TEST(HostName, RefusesWhatNamesNoHost)
{
    const std::string label63(63, 'a');
    const std::string name253 =
        label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    const std::pair<std::string, HostFault> cases[] = {
        {"", HostFault::Empty},
        {"https://", HostFault::Empty},
        {"user@", HostFault::Empty},
        {"https:///path", HostFault::Empty},
        {":8443", HostFault::Empty},
        {"example.com:84a3", HostFault::BadPort},
        {"example.com:", HostFault::BadPort},
        {"https://example.com:/", HostFault::BadPort},
        {"example.com:-1", HostFault::BadPort},
        {"[::1]:80", HostFault::BadPort},  // no IP literal names a site
        {"exa mple.com", HostFault::BadCharacter},
        {" example.com", HostFault::BadCharacter},
        {"exa_mple.com", HostFault::BadCharacter},
        {"ex%41mple.com", HostFault::BadCharacter},
        {"ftp:/example.com", HostFault::BadPort},    // not a scheme without "//"
        {"1ttp://example.com", HostFault::BadPort},  // not a scheme: a digit first
        {"example..com", HostFault::EmptyLabel},
        {".example.com", HostFault::EmptyLabel},
        {"example.com..", HostFault::EmptyLabel},
        {".", HostFault::EmptyLabel},
        {label63 + "a.com", HostFault::LabelTooLong},
        {name253 + "b", HostFault::TooLong},
        {"b\xC3(.example", HostFault::NotUtf8},
        {"\xC0\xAE.example", HostFault::NotUtf8},  // an overlong '.'
    };
    for (const auto& [text, fault] : cases) {
        EXPECT_EQ(Show(NormaliseHost(text)), Show(HostProblem{fault, std::nullopt})) << text;
    }
    // The longest of each is still a host.
    EXPECT_EQ(Show(NormaliseHost(label63 + ".com")), Show(label63 + ".com"));
    EXPECT_EQ(Show(NormaliseHost(name253 + ".")), Show(name253));
}

TEST(HostName, NonAsciiHostOffersItsAsciiFormWhereItIsPlain)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", "xn--zckzah"},                      // テスト
        {"https://\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.JP/x", "xn--wgv71a119e.jp"},  // 日本語.JP
        {"B\xC3\x9C"
         "cher.example.",
         "xn--bcher-kva.example"},                   // BÜcher: Ü lowered
        {"M\xC3\xBCnchen.de", "xn--mnchen-3ya.de"},  // München
        {"\xD0\x98\xD0\xA1\xD0\x9F\xD0\xAB\xD0\xA2\xD0\x90\xD0\x9D\xD0\x98\xD0\x95",
         "xn--80akhbyknj4f"},                                                  // ИСПЫТАНИЕ
        {"\xCE\xB4\xCE\xBF\xCE\xBA\xCE\xB9\xCE\xBC\xCE\xAE", "xn--jxalpdlp"},  // δοκιμή
        {"\xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8", "xn--9t4b11yi5a"},            // 테스트
        {"\xC3\x9F.example", "xn--zca.example"},                               // ß kept
        {"\xC5\xB8.example", "xn--wda.example"},                               // Ÿ to ÿ
        {"\xE4\xBE\x8B\xE3\x80\x82jp", "xn--fsq.jp"},                          // 例。jp
        // Not plain: full-width letters, a combining mark, the dotted I, ſ.
        {"\xEF\xBD\x85xample.com", std::nullopt},
        {"u\xCC\x88.example", std::nullopt},
        {"\xC4\xB0stanbul.example", std::nullopt},
        {"\xC5\xBF.example", std::nullopt},
        // Plain, but no host once encoded: a blank, two dots.
        {"\xC3\xBC x.example", std::nullopt},
        {"\xC3\xBC..example", std::nullopt},
    };
    for (const auto& [text, form] : cases) {
        EXPECT_EQ(Show(NormaliseHost(text)), Show(HostProblem{HostFault::NotAscii, form})) << text;
    }
}

TEST(HostName, NormalHostIsTheFormNormaliseGives)
{
    for (const char* host : {"a", "ana.co.jp", "xn--zckzah", "a-b.c0"}) {
        EXPECT_TRUE(IsNormalHost(host)) << host;
        EXPECT_EQ(Show(NormaliseHost(host)), Show(std::string(host))) << host;
    }
    for (const char* host : {"", "A.com", "a.com.", ".a", "a..b", "a_b", "a:1", "\xC3\xBC"}) {
        EXPECT_FALSE(IsNormalHost(host)) << host;
    }
}

TEST(Punycode, EncodesTheRfcSamples)
{
    const std::pair<std::u32string, const char*> cases[] = {
        {U"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
        {U"\u4ED6\u5011\u7232\u4EC0\u9EBD\u4E0D\u8AAA\u4E2D\u6587", "ihqwctvzc91f659drss3x8bo0yb"},
        {U"3\u5E74B\u7D44\u91D1\u516B\u5148\u751F", "3B-ww4c5e180e575a65lsy2b"},
        {U"Hello-Another-Way-\u305D\u308C\u305E\u308C\u306E\u5834\u6240",
         "Hello-Another-Way--fc4qua05auwb3674vfr0b"},
        {U"\u3072\u3068\u3064\u5C4B\u6839\u306E\u4E0B2", "2-u9tlzr9756bt3uc0v"},
        {U"\u305D\u306E\u30B9\u30D4\u30FC\u30C9\u3067", "d9juau41awczczp"},
        {U"\u5B89\u5BA4\u5948\u7F8E\u6075-with-SUPER-MONKEYS",
         "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
        {U"-> $1.00 <-", "-> $1.00 <--"},
        {U"", ""},
        {U"\U0010FFFF", "dn32g"},
    };
    for (const auto& [label, encoded] : cases) {
        EXPECT_EQ(EncodePunycode(label), std::optional<std::string>(encoded)) << encoded;
    }
}

TEST(Punycode, RefusesADeltaPast32Bits)
{
    // The first delta of U+10FFFF after h ASCII characters is
    // (0x10FFFF - 0x80) * (h + 1): within 32 bits up to h = 3854.
    const std::u32string last = U"\U0010FFFF";
    const std::optional<std::string> fits = EncodePunycode(std::u32string(3854, U'a') + last);
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->substr(3850), "aaaa-tp357616a");
    EXPECT_EQ(EncodePunycode(std::u32string(3855, U'a') + last), std::nullopt);
}

}  // namespace
}  // namespace tarvolin
