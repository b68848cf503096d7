// The words room: the romaji table on kana with their romaji and on what it
// refuses, the case forms, and the built-in lists as the build embeds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generator/words/builtin_lists.h"
#include "generator/words/romaji.h"
#include "generator/words/word_case.h"

namespace tarvolin {
namespace {

TEST(Romaji, WritesKanaInModifiedHepburn)
{
    struct Case {
        std::string_view kana;
        std::string_view romaji;
    };
    const Case cases[] = {
        // The sounds Hepburn spells apart from their row.
        {"しちつふ", "shichitsufu"},
        {"じぢずづ", "jijizuzu"},
        {"をかし", "okashi"},
        {"ゐゑ", "ie"},
        // i-row kana with a small ゃゅょ.
        {"きゃきゅきょ", "kyakyukyo"},
        {"しゃしゅしょ", "shashusho"},
        {"ちゃちゅちょ", "chachucho"},
        {"じゃぢゅびょ", "jajubyo"},
        {"にゃひゅみょりゃぎゅぴょ", "nyahyumyoryagyupyo"},
        // A small っ doubles the consonant after it; before ch it is t.
        {"がっこう", "gakkou"},
        {"まっちゃ", "matcha"},
        {"いっしょ", "issho"},
        {"みっつ", "mittsu"},
        {"はっちゅう", "hatchuu"},
        {"いっぱい", "ippai"},
        // Long vowels as the kana spell them; ー writes the vowel again.
        {"とうきょう", "toukyou"},
        {"おねえさん", "oneesan"},
        {"ええ", "ee"},
        {"らーめん", "raamen"},
        {"ラーメン", "raamen"},
        {"すーぷ", "suupu"},
        // ん is n everywhere, before a vowel or y too.
        {"せんい", "seni"},
        {"こんや", "konya"},
        {"さんぽ", "sanpo"},
        {"ぎんいろ", "giniro"},
        // Katakana as hiragana, loanwords' pairs.
        {"カタカナ", "katakana"},
        {"はろうぃん", "harowin"},
        {"ファイル", "fairu"},
        {"ティーシャツ", "tiishatsu"},
        {"ヴァイオリン", "vaiorin"},
        {"チェック", "chekku"},
        // Voicing marks, combining and spacing, compose with the kana before them.
        {"か\u3099", "ga"},
        {"は\u309a", "pa"},
        {"た\u3099いち\u3099", "daiji"},
        {"か\u309b", "ga"},
        {"ほ\u309c", "po"},
        {"ウ\u3099", "vu"},
        {"つ\u3099く", "zuku"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KanaToRomaji(c.kana), std::optional<std::string>(c.romaji)) << c.kana;
    }
}

TEST(Romaji, RefusesWhatItCannotWrite)
{
    const std::string_view refused[] = {
        "",
        "abc",
        "かa",
        "漢字",
        "\xff",
        "ー",              // no vowel before it
        "んー",            // nor here
        "っ",              // no consonant after it
        "かっ",            // nor here
        "っあ",            // a vowel after it
        "っん",            // ん after it
        "\u3099",          // a voicing mark on nothing
        "あ\u3099",        // あ takes none
        "か\u309a",        // か takes no half-voicing
        "は\u3099\u3099",  // ば takes no second one
    };
    for (const std::string_view kana : refused) {
        EXPECT_EQ(KanaToRomaji(kana), std::nullopt) << kana;
    }
}

// ASCII and beyond alike, by Unicode's simple mappings; a character without
// case stays.
TEST(WordCase, ChangesLettersByTheirCaseMappings)
{
    struct Case {
        std::string_view word;
        WordCase form;
        std::string_view cased;
    };
    const Case cases[] = {
        {"aPPle", WordCase::Lower, "apple"}, {"aPPle", WordCase::Title, "Apple"},
        {"aPPle", WordCase::Upper, "APPLE"}, {"t-SHIRT", WordCase::Title, "T-shirt"},
        {"3d", WordCase::Title, "3d"},       {"", WordCase::Title, ""},
        {"ébÈne", WordCase::Title, "Ébène"}, {"ébÈne", WordCase::Upper, "ÉBÈNE"},
        {"ÉBÈNE", WordCase::Lower, "ébène"}, {"りんご", WordCase::Upper, "りんご"},
        {"İx", WordCase::Lower, "ix"},       {"ılık", WordCase::Upper, "ILIK"},
        {"ǆemal", WordCase::Title, "ǅemal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CasedWord(c.word, c.form), c.cased)
            << c.word << " form " << static_cast<int>(c.form);
    }
}

bool AllOf(const WordList& words, std::string_view allowed)
{
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) {
        return !w.empty() && w.find_first_not_of(allowed) == w.npos;
    });
}

bool Distinct(const WordList& words)
{
    return std::set<std::string>(words.begin(), words.end()).size() == words.size();
}

constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";

TEST(BuiltinLists, NamesTheThreeListsDefaultFirst)
{
    const auto names = BuiltinWordListNames();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
              (std::vector<std::string_view>{"eff-long", "eff-short", "ja"}));
    EXPECT_EQ(kDefaultWordList, "eff-long");
    EXPECT_EQ(BuiltinWordList("eff"), nullptr);
    EXPECT_EQ(BuiltinWordList(""), nullptr);
}

// The built-in list `name`, after checking its size, its ends, that its words
// are distinct and made of `allowed` only.
WordList CheckedList(std::string_view name, std::size_t size, std::string_view first,
                     std::string_view last, std::string_view allowed)
{
    const auto list = BuiltinWordList(name);
    const WordList words = list ? *list : WordList{};
    EXPECT_EQ(words.size(), size) << name;
    if (!words.empty()) {
        EXPECT_EQ(words.front(), first) << name;
        EXPECT_EQ(words.back(), last) << name;
    }
    EXPECT_TRUE(Distinct(words)) << name;
    EXPECT_TRUE(AllOf(words, allowed)) << name;
    return words;
}

constexpr std::string_view kLowerAndHyphen = "abcdefghijklmnopqrstuvwxyz-";

TEST(BuiltinLists, EffListsAreEffsWords)
{
    const WordList longList = CheckedList("eff-long", 7776, "abacus", "zoom", kLowerAndHyphen);
    WordList hyphenated;
    std::copy_if(longList.begin(), longList.end(), std::back_inserter(hyphenated),
                 [](const std::string& w) { return w.find('-') != w.npos; });
    EXPECT_EQ(hyphenated, (WordList{"drop-down", "felt-tip", "t-shirt", "yo-yo"}));

    // EFF's first short list, of words up to 5 letters (its second one starts
    // at "aardvark").
    const WordList shortList = CheckedList("eff-short", 1296, "acid", "zoom", kLowerAndHyphen);
    for (const std::string& w : shortList) {
        EXPECT_LE(w.size(), 5u) << w;
    }
}

TEST(BuiltinLists, JaIsTheBip39ListInDistinctAsciiLetters)
{
    // The file's order, its decomposed voicing marks composed: あいこくしん
    // first, われる last, あいだ, がっこう and はろうぃん between.
    const WordList ja = CheckedList("ja", 2048, "aikokushin", "wareru", kLower);
    ASSERT_EQ(ja.size(), 2048u);
    EXPECT_EQ(ja[2], "aida");
    EXPECT_EQ(ja[348], "gakkou");
    EXPECT_EQ(ja[1586], "harowin");
}

}  // namespace
}  // namespace tarvolin
