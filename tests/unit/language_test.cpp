// How the command line finds its texts: the numbered placeholders, the
// choice of catalog from the environment, and the compiled catalogs that the
// Windows build reads itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <libintl.h>
#endif

#include "cli/embedded_catalogs.h"
#include "cli/format.h"
#include "cli/language_choice.h"
#include "cli/mo_catalog.h"
#include "tests/unit/user_language.h"

namespace tarvolin::cli {
namespace {

// Only %N$s with N from 1 to the count of arguments is replaced, and %% becomes %. Any other %
// sequence is copied as written.
TEST(Format, FillsNumberedPlaceholdersInAnyOrder)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%1$s to %2$s", "one to two"},
        {"%2$sから%1$s", "twoからone"},
        {"%1$s and %1$s", "one and one"},
        {"100%% of %1$s", "100% of one"},
        // Not placeholders of ours: kept as written.
        {"%s %d %3$s %0$s %", "%s %d %3$s %0$s %"},
        {"[!#$%%&*@^]", "[!#$%&*@^]"},
    };
    for (const auto& c : cases) {
        // There are two arguments, so %3$s and %0$s have nothing to fill and stay.
        EXPECT_EQ(Format(c.text, {"one", "two"}), c.expected) << c.text;
    }
}

TEST(LanguageChoice, FollowsGettextsOrderOfVariables)
{
    // The variables read as LANGUAGE and then the three locale variables. The first non-empty
    // locale wins, falling back to system. A C or POSIX locale gives no catalogs, and so does an
    // empty one. Each locale yields itself without codeset, then its bare language.
    const struct {
        LanguageVariables variables;
        const char* system;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, "", {}},
        {{}, "ja_JP", {"ja_JP", "ja"}},
        {{"", "", "", "ja_JP.UTF-8"}, "", {"ja_JP", "ja"}},
        {{"", "C", "", "ja_JP.UTF-8"}, "ja_JP", {}},
        {{"", "", "POSIX", "ja_JP.UTF-8"}, "", {}},
        {{"", "C.UTF-8", "", ""}, "ja_JP", {}},
        {{"", "", "ja_JP.eucJP", "C"}, "", {"ja_JP", "ja"}},
        {{"", "en_US.UTF-8", "ja_JP.UTF-8", ""}, "", {"en_US", "en"}},
        // LANGUAGE lists the catalogs, unless the locale is C.
        {{"ja", "", "", "en_GB.UTF-8"}, "", {"ja"}},
        {{"fr:ja_JP", "", "", ""}, "en_US", {"fr", "ja_JP", "ja"}},
        {{"ja", "C", "", ""}, "ja_JP", {}},
        {{"ja", "", "", ""}, "", {}},
        {{"ja", "C.UTF-8", "", ""}, "", {"ja"}},
        {{"en:C:ja", "", "", "ja_JP.UTF-8"}, "", {"en"}},
        {{"sr@latin", "", "", "de_DE"}, "", {"sr"}},
    };
    // The expected lists show that LANGUAGE counts under C.UTF-8, though not under an empty or
    // plain C locale. A "C" entry in LANGUAGE ends the list, and "@latin" is dropped.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(PreferredCatalogs(cases[i].variables, cases[i].system), cases[i].expected)
            << "case " << i;
    }
}

// A catalog written independently of the reader: msgfmt's layout, entries
// sorted by id; with no hash table, which the reader does not use.
std::vector<unsigned char> MoBytes(std::vector<std::pair<std::string, std::string>> entries,
                                   bool bigEndian = false)
{
    // Ids are sorted because the reader refuses a catalog whose ids are out of order.
    std::sort(entries.begin(), entries.end());
    std::vector<unsigned char> bytes;
    const auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            bytes.push_back(static_cast<unsigned char>(w >> shift));
        }
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The id table begins right after the seven-word, 28-byte header. Each entry is 8 bytes: a
    // length, then an offset.
    const std::uint32_t ids = 28;
    const std::uint32_t translations = ids + 8 * n;
    // The strings start after both tables.
    std::uint32_t next = translations + 8 * n;
    std::string strings;
    std::vector<std::uint32_t> table;
    // All ids are written before all translations, so the id table and the translation table point
    // into the strings in the same order.
    for (const bool translated : {false, true}) {
        for (const auto& [id, text] : entries) {
            const std::string& s = translated ? text : id;
            table.push_back(static_cast<std::uint32_t>(s.size()));
            // The length leaves out the terminating NUL appended below.
            table.push_back(next + static_cast<std::uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    }
    // The header words are the magic, revision 0, the count, the two table offsets, and a hash
    // table of size 0 placed at the strings.
    for (const std::uint32_t w : {0x950412deu, 0u, n, ids, translations, 0u, next}) {
        word(w);
    }
    for (const std::uint32_t w : table) {
        word(w);
    }
    bytes.insert(bytes.end(), strings.begin(), strings.end());
    return bytes;
}

// The empty id is the header entry and sorts first. Its Plural-Forms rule n != 1 picks form 0 only
// for n = 1.
const std::pair<std::string, std::string> kHeader{
    "", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n"};

TEST(MoCatalog, FindsTextsAndPluralFormsInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        // A plural entry holds the singular and plural joined by a NUL: 8 + 1 + 10 = 19 bytes, and
        // 10 + 1 + 13 = 24 bytes.
        const auto bytes = MoBytes({kHeader,
                                    {"Yes", "Oui"},
                                    {std::string("one file\0%1$s files", 19),
                                     std::string("un fichier\0%1$s fichiers", 24)}},
                                   bigEndian);
        const auto catalog = MoCatalog::Read(bytes);
        ASSERT_TRUE(catalog) << "big-endian " << bigEndian;
        // The count includes the header entry.
        EXPECT_EQ(catalog->Count(), 3u);
        EXPECT_EQ(catalog->Find("Yes"), "Oui");
        EXPECT_EQ(catalog->Find("No"), std::nullopt);
        EXPECT_EQ(catalog->FindPlural("one file", 1), "un fichier");
        EXPECT_EQ(catalog->FindPlural("one file", 0), "%1$s fichiers");
        EXPECT_EQ(catalog->FindPlural("one file", 2), "%1$s fichiers");
    }
}

TEST(MoCatalog, RefusesBrokenCatalogsAndUnknownPluralRules)
{
    const auto good = MoBytes({kHeader, {"Yes", "Oui"}});
    ASSERT_TRUE(MoCatalog::Read(good));
    std::vector<std::vector<unsigned char>> broken;
    // The cut leaves 27 bytes, one short of the 28-byte header.
    broken.emplace_back(good.begin(), good.begin() + 27);  // a header cut short
    broken.emplace_back(good.begin(), good.end() - 1);     // the last NUL cut off
    auto badMagic = good;
    badMagic[0] ^= 1;
    broken.push_back(badMagic);
    auto newRevision = good;
    // Byte 6 lies in the high half of the little-endian revision word, so the revision reads
    // 0x00020000.
    newRevision[6] = 2;  // major revision 2
    broken.push_back(newRevision);
    auto countTooBig = good;
    // Byte 8 is the low byte of the count, which turns 2 into 255 entries whose tables run past
    // the bytes.
    countTooBig[8] = 0xff;
    broken.push_back(countTooBig);
    auto offsetOutside = good;
    // Byte 3 of the first id's offset word is its high byte, which pushes the offset far past the
    // end.
    offsetOutside[28 + 4 + 3] = 0x7f;  // the first id's offset
    broken.push_back(offsetOutside);
    broken.push_back(MoBytes({{"", "Plural-Forms: nplurals=3; plural=(n%10==1 ? 0 : 1);\n"}}));
    auto unsorted = MoBytes({kHeader, {"a", "x"}, {"b", "y"}});
    // Entries 1 and 2 are "a" and "b". Swapping the low bytes of their offsets makes the ids read
    // as "b" then "a".
    std::swap(unsorted[28 + 8 + 4], unsorted[28 + 16 + 4]);  // the ids' offsets swapped
    broken.push_back(unsorted);
    for (std::size_t i = 0; i < broken.size(); ++i) {
        EXPECT_FALSE(MoCatalog::Read(broken[i])) << "case " << i;
    }
}

TEST(EmbeddedCatalogs, EveryLanguageReadsAndTranslatesEveryText)
{
    ASSERT_FALSE(EmbeddedCatalogs().empty());
    for (const EmbeddedCatalog& embedded : EmbeddedCatalogs()) {
        const auto catalog = MoCatalog::Read(embedded.bytes);
        ASSERT_TRUE(catalog) << embedded.name;
        EXPECT_GT(catalog->Count(), 1u) << embedded.name;
        // Starting from 1 skips entry 0, the header with its empty id.
        for (std::uint32_t i = 1; i < catalog->Count(); ++i) {
            EXPECT_NE(catalog->Find(catalog->Id(i)).value_or(""), "")
                << embedded.name << ": " << catalog->Id(i);
        }
    }
}

#ifndef _WIN32
// The reader and glibc's gettext, on the catalogs that the build installs,
// give the same text for every id.
TEST(EmbeddedCatalogs, TheReaderAgreesWithGettext)
{
    for (const EmbeddedCatalog& embedded : EmbeddedCatalogs()) {
        // LANGUAGE names this catalog. LC_ALL is C.UTF-8, under which LANGUAGE is followed, as the
        // choice cases show.
        const test::UserLanguage language(
            {{"LANGUAGE", std::string(embedded.name)}, {"LC_ALL", "C.UTF-8"}});
        const auto catalog = MoCatalog::Read(embedded.bytes);
        ASSERT_TRUE(catalog);
        for (std::uint32_t i = 1; i < catalog->Count(); ++i) {
            const std::string id(catalog->Id(i));
            EXPECT_EQ(dgettext(TARVOLIN_TEXT_DOMAIN, id.c_str()), catalog->Find(id)) << id;
            // With n = 7 the n != 1 rule picks the plural form, so both sides must return the
            // catalog's second form.
            EXPECT_EQ(dngettext(TARVOLIN_TEXT_DOMAIN, id.c_str(), "other", 7),
                      catalog->FindPlural(id, 7))
                << id;
        }
    }
}
#endif

}  // namespace
}  // namespace tarvolin::cli
