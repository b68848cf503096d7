// Unicode's data as the text room reads it: NFC against Unicode's own test
// file, the simple case mappings on a table of cases, and the characters a
// word or a separator may not hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator/text/hidden_characters.h"
#include "generator/text/nfc.h"
#include "generator/text/unicode_properties.h"
#include "generator/text/utf8.h"

namespace tarvolin {
namespace {

std::string Hex(std::u32string_view points)
{
    std::ostringstream out;
    for (const char32_t p : points) {
        out << std::hex << std::uppercase << static_cast<std::uint32_t>(p) << ' ';
    }
    return out.str();
}

std::u32string Parse(const std::string& field)
{
    std::istringstream in(field);
    std::u32string points;
    for (std::uint32_t p; in >> std::hex >> p;) {
        points.push_back(static_cast<char32_t>(p));
    }
    return points;
}

// NormalizationTest.txt: on each line c1;c2;c3;c4;c5, NFC(c1) = NFC(c2) =
// NFC(c3) = c2 and NFC(c4) = NFC(c5) = c4; a code point that part 1 does not
// list is its own NFC.
TEST(Nfc, MeetsUnicodesOwnTests)
{
    const std::string path = ORVA_NORMALIZATION_TEST;
    std::ifstream file(path);
    if (path.empty() || !file) {
        GTEST_SKIP() << "Unicode's NormalizationTest.txt is not there (" << path
                     << "): install Debian's unicode-data package and configure again";
    }
    std::size_t lines = 0;
    std::set<char32_t> listedInPart1;
    bool inPart1 = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("@Part")) {
            inPart1 = line.starts_with("@Part1");
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::u32string> c;
        std::istringstream fields(line);
        for (std::string field; c.size() < 5 && std::getline(fields, field, ';');) {
            c.push_back(Parse(field));
        }
        ASSERT_EQ(c.size(), 5u) << line;
        if (inPart1) {
            listedInPart1.insert(c[0][0]);
        }
        for (int i : {0, 1, 2}) {
            EXPECT_EQ(Hex(Nfc(c[i])), Hex(c[1])) << "c" << i + 1 << " of " << line;
        }
        for (int i : {3, 4}) {
            EXPECT_EQ(Hex(Nfc(c[i])), Hex(c[3])) << "c" << i + 1 << " of " << line;
        }
        ++lines;
    }
    EXPECT_GT(lines, 10000u) << path;
    for (char32_t p = 0; p <= 0x10ffff; ++p) {
        if ((p < 0xd800 || p > 0xdfff) && !listedInPart1.contains(p)) {
            const std::u32string alone(1, p);
            ASSERT_EQ(Hex(Nfc(alone)), Hex(alone));
        }
    }
}

TEST(Nfc, Utf8TextAndItsAsciiShortcut)
{
    EXPECT_EQ(NfcUtf8("c\xcc\x81"
                      "d"),
              "\xc4\x87"
              "d");                                                  // c + U+0301: ć
    EXPECT_EQ(NfcUtf8("\xe1\x84\x80\xe1\x85\xa1"), "\xea\xb0\x80");  // jamo to 가
    EXPECT_EQ(NfcUtf8("plain text"), "plain text");
    EXPECT_EQ(NfcUtf8(""), "");
}

// The simple mappings, from UnicodeData.txt's three fields; a title field
// left empty means the upper-case mapping, which ǅ and Georgian letters
// show are not always the same.
TEST(SimpleCase, MapsOnePointToOneWhateverTheLocale)
{
    struct Case {
        char32_t point, upper, lower, title;
    };
    const Case cases[] = {
        {U'a', U'A', U'a', U'A'},
        {U'Z', U'Z', U'z', U'Z'},
        {U'7', U'7', U'7', U'7'},
        {U'é', U'É', U'é', U'É'},
        {U'œ', U'Œ', U'œ', U'Œ'},
        {U'ÿ', U'Ÿ', U'ÿ', U'Ÿ'},  // the two lie far apart
        {U'Ÿ', U'Ÿ', U'ÿ', U'Ÿ'},
        {U'ß', U'ß', U'ß', U'ß'},  // SS is a full mapping, not a simple one
        {U'ẞ', U'ẞ', U'ß', U'ẞ'},
        {U'i', U'I', U'i', U'I'},  // no Turkish rule
        {U'ı', U'I', U'ı', U'I'},
        {U'İ', U'İ', U'i', U'İ'},
        {U'ǆ', U'Ǆ', U'ǆ', U'ǅ'},
        {U'ǅ', U'Ǆ', U'ǆ', U'ǅ'},
        {U'Ǆ', U'Ǆ', U'ǆ', U'ǅ'},
        {U'µ', U'Μ', U'µ', U'Μ'},
        {U'ς', U'Σ', U'ς', U'Σ'},
        {U'Σ', U'Σ', U'σ', U'Σ'},
        {U'ᾳ', U'ᾼ', U'ᾳ', U'ᾼ'},
        {U'\u0345', U'Ι', U'\u0345', U'Ι'},
        {U'ё', U'Ё', U'ё', U'Ё'},
        {U'Ж', U'Ж', U'ж', U'Ж'},
        {U'ა', U'Ა', U'ა', U'ა'},  // Mtavruli upper-cases, but titles as itself
        {U'𐐨', U'𐐀', U'𐐨', U'𐐀'},
        {U'あ', U'あ', U'あ', U'あ'},
        {U'\U0010FFFF', U'\U0010FFFF', U'\U0010FFFF', U'\U0010FFFF'},
    };
    for (const Case& c : cases) {
        const auto hex = [](char32_t p) { return Hex(std::u32string(1, p)); };
        EXPECT_EQ(hex(SimpleUpper(c.point)), hex(c.upper)) << "upper of " << hex(c.point);
        EXPECT_EQ(hex(SimpleLower(c.point)), hex(c.lower)) << "lower of " << hex(c.point);
        EXPECT_EQ(hex(SimpleTitle(c.point)), hex(c.title)) << "title of " << hex(c.point);
    }
}

TEST(HiddenCharacters, NamesTheFirstAndWhy)
{
    using H = HiddenCharacter;
    struct Case {
        std::u32string_view text;
        std::optional<H> hidden;
    };
    const Case cases[] = {
        {U"élan", std::nullopt},
        {U"ice cream", std::nullopt},
        {U"e\u0301", std::nullopt},   // a mark after its base
        {U"a \u0301", std::nullopt},  // after a space, which shows it alone
        {U"가", std::nullopt},
        {U"\u1100", std::nullopt},  // a leading jamo composes with what follows only
        {U"ab\tc", H{H::Control, U'\t', 2}},
        {U"a\u0085", H{H::Control, U'\u0085', 1}},
        {U"ab\u200bc", H{H::Format, U'\u200b', 2}},
        {U"a\ufeff", H{H::Format, U'\ufeff', 1}},
        {U"so\u00adft", H{H::Format, U'\u00ad', 2}},
        {U"\u00a0", H{H::OtherSpace, U'\u00a0', 0}},
        {U"a\u3000b", H{H::OtherSpace, U'\u3000', 1}},
        {U"a\u2028", H{H::OtherSpace, U'\u2028', 1}},
        {U"\u0301a", H{H::UnattachedMark, U'\u0301', 0}},
        {U"\u20dd", H{H::UnattachedMark, U'\u20dd', 0}},      // an enclosing mark
        {U"\u0903", H{H::UnattachedMark, U'\u0903', 0}},      // a spacing mark
        {U"\u1161", H{H::ComposesWithBefore, U'\u1161', 0}},  // a vowel jamo
        {U"\u11a8", H{H::ComposesWithBefore, U'\u11a8', 0}},  // a final jamo
    };
    for (const Case& c : cases) {
        const auto hidden = FirstHiddenCharacter(c.text);
        ASSERT_EQ(hidden.has_value(), c.hidden.has_value()) << Hex(c.text);
        if (hidden) {
            EXPECT_EQ(hidden->kind, c.hidden->kind) << Hex(c.text);
            EXPECT_EQ(hidden->point, c.hidden->point) << Hex(c.text);
            EXPECT_EQ(hidden->index, c.hidden->index) << Hex(c.text);
        }
    }
}

// Text that starts with no character that composes backwards stays NFC when
// put after NFC text: the rule that keeps a joined passphrase in NFC,
// checked on every pair of a sample of starts and ends.
TEST(HiddenCharacters, AStartThatComposesWithNothingBeforeItKeepsTheJoinInNfc)
{
    const std::u32string ends[] = {U"a", U"\u1ea1\u0301", U"\u1100", U"가", U"ı", U"\u0b47", U"α"};
    for (const std::u32string& end : ends) {
        ASSERT_EQ(Hex(Nfc(end)), Hex(end));
    }
    for (char32_t start = 0x20; start < 0x3100; ++start) {
        const std::u32string alone(1, start);
        if (Nfc(alone) != alone) {
            continue;
        }
        for (const std::u32string& end : ends) {
            const std::u32string joined = end + alone;
            if (!ComposesWithPrevious(start)) {
                EXPECT_EQ(Hex(Nfc(joined)), Hex(joined)) << "start " << Hex(alone);
            }
        }
    }
    EXPECT_TRUE(ComposesWithPrevious(U'\u0301'));
    EXPECT_TRUE(ComposesWithPrevious(U'\u0b3e'));  // a starter that still composes
    EXPECT_TRUE(ComposesWithPrevious(U'\u3099'));
    EXPECT_FALSE(ComposesWithPrevious(U'a'));
}

}  // namespace
}  // namespace tarvolin
