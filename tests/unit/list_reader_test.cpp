// A user's word list: files and the list they give, or the problem they are
// refused for and its line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "generator/words/list_reader.h"

namespace tarvolin {
namespace {

using namespace std::string_view_literals;  // files that hold a NUL

std::string Show(const std::variant<WordList, ListProblem>& read)
{
    if (const auto* problem = std::get_if<ListProblem>(&read)) {
        return "problem " + std::to_string(problem->kind) + " at line " +
               std::to_string(problem->line) + " (first " + std::to_string(problem->firstLine) +
               ")";
    }
    std::string shown = "words";
    for (const std::string& w : std::get<WordList>(read)) {
        shown += " [" + w + "]";
    }
    return shown;
}

struct Case {
    std::string_view file;
    std::variant<WordList, ListProblem> read;
    std::string_view separators = "-";
    WordCase wordCase = WordCase::Lower;
};

void ExpectReads(const Case& c)
{
    EXPECT_EQ(Show(ReadWordList(c.file, c.separators, c.wordCase)), Show(c.read))
        << "file '" << c.file << "' separators '" << c.separators << "' case "
        << static_cast<int>(c.wordCase);
}

TEST(ListReader, ReadsOneWordALine)
{
    const Case cases[] = {
        {"apple\nbanana\n", WordList{"apple", "banana"}},
        {"apple\nbanana", WordList{"apple", "banana"}},
        {"apple\r\nbanana\r\n", WordList{"apple", "banana"}},
        {"\n\napple\n\r\n\nbanana\n\n", WordList{"apple", "banana"}},
        {"\xef\xbb\xbf"
         "apple\nbanana",
         WordList{"apple", "banana"}},
        // Blanks around a word are not part of it, those inside are.
        {"  apple\t\nbanana\xe3\x80\x80\r\nice cream\n", WordList{"apple", "banana", "ice cream"}},
        {"りんご\nみかん\n", WordList{"りんご", "みかん"}},
        // Words keep their case; only ASCII letters change with the case mode.
        {"Apple\nbanana\n", WordList{"Apple", "banana"}, "-", WordCase::Upper},
        {"Äpfel\näpfel\n", WordList{"Äpfel", "äpfel"}, "-", WordCase::Mixed},
        {"drop-down\nyo-yo\n", WordList{"drop-down", "yo-yo"}, ""},
        {"drop-down\nyo-yo\n", WordList{"drop-down", "yo-yo"}, "_."},
    };
    for (const Case& c : cases) {
        ExpectReads(c);
    }
}

TEST(ListReader, RefusesWithTheLine)
{
    using P = ListProblem;
    const Case cases[] = {
        // Not UTF-8: a stray byte, an overlong form, a surrogate; blank lines count.
        {"apple\n\xff\n", P{P::NotUtf8, 2}},
        {"apple\nbanana\n\xc0\xaf\n", P{P::NotUtf8, 3}},
        {"\n\n\xed\xa0\x80\napple\nbanana\n", P{P::NotUtf8, 3}},
        {"apple\nban\xe3\x81", P{P::NotUtf8, 2}},
        // A line of blanks only.
        {"apple\n   \nbanana\n", P{P::EmptyWord, 2}},
        {"\t\r\napple\nbanana\n", P{P::EmptyWord, 1}},
        {"apple\n\xe3\x80\x80\nbanana\n", P{P::EmptyWord, 2}},
        // Control characters, a CR not before a LF among them.
        {"ap\rple\nbanana\n", P{P::ControlCharacter, 1}},
        {"apple\r\r\nbanana\n", P{P::ControlCharacter, 1}},
        {"apple\nban\0ana\n"sv, P{P::ControlCharacter, 2}},
        {"apple\nice\tcream\n", P{P::ControlCharacter, 2}},
        {"apple\nbanana\n\x7f\n", P{P::ControlCharacter, 3}},
        {"apple\nbanana\xc2\x85\n", P{P::ControlCharacter, 2}},
        // A character of the separator set, one byte or more.
        {"apple\ndrop-down\n", P{P::SeparatorCharacter, 2}},
        {"apple\nnaka\xe3\x83\xbbguro\n", P{P::SeparatorCharacter, 2}, "-\xe3\x83\xbb"},
        {"apple\nice cream\n", P{P::SeparatorCharacter, 2}, " "},
        // Duplicates once written in the case mode.
        {"apple\nbanana\napple\n", P{P::Duplicate, 3, 1}},
        {"apple\n apple \n", P{P::Duplicate, 2, 1}},
        {"Apple\napple\n", P{P::Duplicate, 2, 1}, "-", WordCase::Lower},
        {"Apple\nbanana\napple\n", P{P::Duplicate, 3, 1}, "-", WordCase::Upper},
        {"Apple\napple\n", P{P::Duplicate, 2, 1}, "-", WordCase::Title},
        {"cherry\nApple\napple\n", P{P::Duplicate, 3, 2}, "-", WordCase::Mixed},
        // Fewer than 2 words.
        {"", P{P::TooFewWords, 0}},
        {"\n\r\n\n", P{P::TooFewWords, 0}},
        {"apple\n", P{P::TooFewWords, 0}},
        // The first problem in the file is the one reported.
        {"apple\napple\n\xff\n", P{P::Duplicate, 2, 1}},
        {"apple\n\xff\napple\n", P{P::NotUtf8, 2}},
    };
    for (const Case& c : cases) {
        ExpectReads(c);
    }
}

}  // namespace
}  // namespace tarvolin
