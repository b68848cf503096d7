// Users' lists in several scripts, read and written in every case mode: each
// word's forms against a table written out by hand, and the passphrases'
// count and entropy against brute force over those forms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "generator/passphrase/passphrase_engine.h"
#include "generator/words/list_reader.h"
#include "generator/words/word_case.h"

namespace tarvolin {
namespace {

// A word as read (NFC) and as each case mode writes it.
struct Forms {
    std::string word, lower, title, upper;
};

struct ScriptList {
    const char* name;
    std::string file;  // some words decomposed, as an editor may save them
    std::vector<Forms> words;
    // The case mode under which two words are one, and their lines.
    std::optional<WordCase> duplicateUnder = std::nullopt;
    std::size_t line = 0, firstLine = 0;
};

const ScriptList kLists[] = {
    {"Latin with diacritics",
     "e\xcc\x81lan\n\xc5\x93uf\nA\xcc\x8angstro\xcc\x88m\n\xc7\x86"
     "emal\n",
     {{"élan", "élan", "Élan", "ÉLAN"},
      {"œuf", "œuf", "Œuf", "ŒUF"},
      {"Ångström", "ångström", "Ångström", "ÅNGSTRÖM"},
      {"ǆemal", "ǆemal", "ǅemal", "ǄEMAL"}}},  // a digraph with a title case of its own
    {"Greek",
     "\xce\xbf\xce\xb4\xce\xbf\xcc\x81\xcf\x82\n\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1\n"
     "\xe1\xbe\x85\xce\xb4\xce\xb7\xcf\x82\n",
     {{"οδός", "οδός", "Οδός", "ΟΔΌΣ"},
      {"Σοφία", "σοφία", "Σοφία", "ΣΟΦΊΑ"},
      {"ᾅδης", "ᾅδης", "ᾍδης", "ᾍΔΗΣ"}}},
    {"Cyrillic",
     "\xd0\xb5\xcc\x88\xd0\xb6\n\xd1\x89\xd1\x83\xd0\xba\xd0\xb0\n\xd0\xae\xd0\xbb\xd0\xb0\n",
     {{"ёж", "ёж", "Ёж", "ЁЖ"}, {"щука", "щука", "Щука", "ЩУКА"}, {"Юла", "юла", "Юла", "ЮЛА"}}},
    {"Japanese kana",
     "さくら\nサクラ\nか\xe3\x82\x99き\n",
     {{"さくら", "さくら", "さくら", "さくら"},
      {"サクラ", "サクラ", "サクラ", "サクラ"},
      {"がき", "がき", "がき", "がき"}}},
    {"Turkish dotted and dotless i",
     "ilik\nılık\nİzmir\n",
     {{"ilik", "ilik", "Ilik", "ILIK"},
      {"ılık", "ılık", "Ilık", "ILIK"},
      {"İzmir", "izmir", "İzmir", "İZMIR"}},
     WordCase::Upper,
     2,
     1},
};

std::vector<std::string> ExpectedForms(const Forms& f, WordCase mode)
{
    switch (mode) {
    case WordCase::Lower: return {f.lower};
    case WordCase::Title: return {f.title};
    case WordCase::Upper: return {f.upper};
    case WordCase::Mixed: break;
    }
    return f.title == f.lower ? std::vector{f.lower} : std::vector{f.lower, f.title};
}

// Every string of `count` words with "-" between, each as often as choices
// make it; distinct strings alone count.
std::size_t DistinctPassphrases(const std::vector<std::string>& forms, std::size_t count)
{
    std::set<std::string> strings{""};
    for (std::size_t n = 0; n < count; ++n) {
        std::set<std::string> next;
        for (const std::string& s : strings) {
            for (const std::string& f : forms) {
                next.insert(n == 0 ? f : s + "-" + f);
            }
        }
        strings = std::move(next);
    }
    return strings.size();
}

constexpr WordCase kModes[] = {WordCase::Lower, WordCase::Title, WordCase::Upper, WordCase::Mixed};

TEST(WordScripts, ReadWrittenAndCountedInEveryCaseMode)
{
    for (const ScriptList& list : kLists) {
        for (const WordCase mode : kModes) {
            SCOPED_TRACE(std::string(list.name) + ", case " +
                         std::to_string(static_cast<int>(mode)));
            const auto read = ReadUserList(list.file, "-", mode);
            if (list.duplicateUnder == mode) {
                ASSERT_TRUE(std::holds_alternative<UserListProblem>(read));
                const UserListProblem& p = std::get<UserListProblem>(read);
                EXPECT_EQ(p.kind, UserListProblem::Duplicate);
                EXPECT_EQ(p.line, list.line);
                EXPECT_EQ(p.firstLine, list.firstLine);
                continue;
            }
            ASSERT_TRUE(std::holds_alternative<WordList>(read))
                << std::get<UserListProblem>(read).kind;
            const WordList& words = std::get<WordList>(read);
            ASSERT_EQ(words.size(), list.words.size());
            std::vector<std::string> allForms;
            for (std::size_t i = 0; i < words.size(); ++i) {
                EXPECT_EQ(words[i], list.words[i].word);
                const std::vector<std::string> forms = ExpectedForms(list.words[i], mode);
                EXPECT_EQ(DrawnForms(words[i], mode), forms) << words[i];
                allForms.insert(allForms.end(), forms.begin(), forms.end());
            }
            PassphraseRequest request;
            request.words = std::make_shared<const WordList>(words);
            request.wordCase = mode;
            for (const std::uint32_t count : {1u, 2u}) {
                request.wordCount = count;
                const auto prepared = PreparePassphrase(request);
                ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(prepared))
                    << std::get<PassphraseProblem>(prepared).kind;
                const PreparedPassphrase& p = std::get<PreparedPassphrase>(prepared);
                EXPECT_EQ(p.wordsLeft, words.size());
                EXPECT_DOUBLE_EQ(
                    p.bits, std::log2(static_cast<double>(DistinctPassphrases(allForms, count))))
                    << count << " words";
            }
        }
    }
}

// élan and œuf start with letters beyond ASCII: a bit each under mixed.
TEST(WordScripts, MixedCountsABitForEachWordWithATitleForm)
{
    PassphraseRequest request;
    request.words = std::make_shared<const WordList>(WordList{"élan", "œuf"});
    request.wordCase = WordCase::Mixed;
    request.wordCount = 1;
    const auto prepared = PreparePassphrase(request);
    ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(prepared));
    EXPECT_DOUBLE_EQ(std::get<PreparedPassphrase>(prepared).bits, 2.0);
}

// A mapping can give marks that compose anew, and NFC is taken after it: ı
// and a dot above upper-case to İ, one code point.
TEST(WordScripts, ACasedWordIsInNfc)
{
    EXPECT_EQ(CasedWord("ı\xcc\x87", WordCase::Upper), "İ");
    EXPECT_EQ(CasedWord("ı\xcc\x87", WordCase::Title), "İ");
    EXPECT_EQ(CasedWord("ı\xcc\x87", WordCase::Lower), "ı\xcc\x87");
    EXPECT_EQ(CasedWord("ε\xcd\x85", WordCase::Upper), "ΕΙ");  // U+0345 upper-cases to Ι
    // Bytes that are not UTF-8 keep their bytes; only ASCII letters change.
    EXPECT_EQ(CasedWord("ab\xff", WordCase::Upper), "AB\xff");
}

}  // namespace
}  // namespace tarvolin
