// A user's word list: files and the list they give, or the problem they are
// refused for, its line and its character; then the separator sets the same
// rules refuse.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "generator/words/list_reader.h"
#include "generator/words/separator_check.h"

namespace tarvolin {
namespace {

using namespace std::string_view_literals;  // files that hold a NUL
using P = UserListProblem;

std::string Show(const std::variant<WordList, UserListProblem>& read)
{
    if (const auto* problem = std::get_if<UserListProblem>(&read)) {
        return "problem " + std::to_string(problem->kind) + " at line " +
               std::to_string(problem->line) + " (first " + std::to_string(problem->firstLine) +
               ", U+" + std::to_string(static_cast<std::uint32_t>(problem->point)) + ")";
    }
    std::string shown = "words";
    for (const std::string& w : std::get<WordList>(read)) {
        shown += " [" + w + "]";
    }
    return shown;
}

struct Case {
    std::string_view file;
    std::variant<WordList, UserListProblem> read;
    std::string_view separators = "-";
    WordCase wordCase = WordCase::Lower;
};

void ExpectReads(const Case& c)
{
    EXPECT_EQ(Show(ReadUserList(c.file, c.separators, c.wordCase)), Show(c.read))
        << "file '" << c.file << "' separators '" << c.separators << "' case "
        << static_cast<int>(c.wordCase);
}

TEST(ListReader, ReadsOneWordALineInNfc)
{
    const Case cases[] = {
        {"apple\nbanana\n", WordList{"apple", "banana"}},
        {"apple\nbanana", WordList{"apple", "banana"}},
        {"apple\r\nbanana\r\n", WordList{"apple", "banana"}},
        {"\n\napple\n\r\n\nbanana\n\n", WordList{"apple", "banana"}},
        {"\xef\xbb\xbf"
         "apple\nbanana",
         WordList{"apple", "banana"}},
        // Blanks around a word are not part of it, those inside are; a line
        // of blanks only is skipped as an empty one is.
        {"  apple\t\nbanana\xe3\x80\x80\r\nice cream\n", WordList{"apple", "banana", "ice cream"}},
        {"apple\n   \n\t\r\n\xe3\x80\x80\nbanana\n", WordList{"apple", "banana"}},
        {"りんご\nみかん\n", WordList{"りんご", "みかん"}},
        // Words keep their case, and come out in NFC: c + U+0301 is ć, and
        // the jamo of 가 are 가.
        {"Apple\nbanana\n", WordList{"Apple", "banana"}, "-", WordCase::Upper},
        {"Äpfel\nbirne\n", WordList{"Äpfel", "birne"}, "-", WordCase::Mixed},
        {"c\xcc\x81"
         "d\nx\n",
         WordList{"ćd", "x"}},
        {"\xe1\x84\x80\xe1\x85\xa1\nx\n", WordList{"가", "x"}},
        {"e\xcc\xa3\xcc\x82\nx\n", WordList{"ệ", "x"}},
        {"drop-down\nyo-yo\n", WordList{"drop-down", "yo-yo"}, ""},
        {"drop-down\nyo-yo\n", WordList{"drop-down", "yo-yo"}, "_."},
        {"apple\nbanana\n", WordList{"apple", "banana"}, "A", WordCase::Lower},
        {"fig\nbanana\n", WordList{"fig", "banana"}, "A", WordCase::Mixed},
        // Two words that only the locale would tell apart are two words
        // unless a case mode writes them alike.
        {"ilik\nılık\n", WordList{"ilik", "ılık"}, "-", WordCase::Mixed},
    };
    for (const Case& c : cases) {
        ExpectReads(c);
    }
}

TEST(ListReader, RefusesWithTheLineAndTheCharacter)
{
    const Case cases[] = {
        // Not UTF-8: a stray byte, an overlong form, a surrogate; blank lines count.
        {"apple\n\xff\n", P{P::NotUtf8, 2}},
        {"apple\nbanana\n\xc0\xaf\n", P{P::NotUtf8, 3}},
        {"\n\n\xed\xa0\x80\napple\nbanana\n", P{P::NotUtf8, 3}},
        {"apple\nban\xe3\x81", P{P::NotUtf8, 2}},
        // Control characters, a CR not before a LF among them.
        {"ap\rple\nbanana\n", P{P::ControlCharacter, 1, 0, U'\r'}},
        {"apple\r\r\nbanana\n", P{P::ControlCharacter, 1, 0, U'\r'}},
        {"apple\nban\0ana\n"sv, P{P::ControlCharacter, 2, 0, 0}},
        {"apple\nice\tcream\n", P{P::ControlCharacter, 2, 0, U'\t'}},
        {"apple\nbanana\xc2\x85\n", P{P::ControlCharacter, 2, 0, 0x85}},
        // What a person cannot see: a no-break space alone or inside, a
        // zero-width space, a byte order mark past the start.
        {"apple\n\xc2\xa0\nbanana\n", P{P::OtherSpace, 2, 0, 0xa0}},
        {"apple\nice\xe3\x80\x80"
         "cream\n",
         P{P::OtherSpace, 2, 0, 0x3000}},
        {"apple\nban\xe2\x80\x8b"
         "ana\n",
         P{P::FormatCharacter, 2, 0, 0x200b}},
        {"apple\n\xef\xbb\xbf"
         "banana\n",
         P{P::FormatCharacter, 2, 0, 0xfeff}},
        // A word that begins with a mark, or with what would join the word before.
        {"apple\n\xcc\x81"
         "banana\n",
         P{P::UnattachedMark, 2, 0, 0x301}},
        {"apple\n\xe1\x85\xa1\n", P{P::ComposesWithBefore, 2, 0, 0x1161}},
        // A character of the separator set, one byte or more, in a form of the word.
        {"apple\ndrop-down\n", P{P::SeparatorCharacter, 2, 0, U'-'}},
        {"apple\nnaka\xe3\x83\xbbguro\n", P{P::SeparatorCharacter, 2, 0, U'・'}, "-\xe3\x83\xbb"},
        {"apple\nice cream\n", P{P::SeparatorCharacter, 2, 0, U' '}, " "},
        {"fig\nlemon\napple\n", P{P::SeparatorCharacter, 3, 0, U'A'}, "A", WordCase::Upper},
        {"fig\nlemon\napple\n", P{P::SeparatorCharacter, 3, 0, U'A'}, "A", WordCase::Mixed},
        {"fig\nlemon\nbanana\n", P{P::SeparatorCharacter, 3, 0, U'A'}, "A", WordCase::Upper},
        {"fig\n\xc3\xa9lan\n", P{P::SeparatorCharacter, 2, 0, U'É'}, "\xc3\x89", WordCase::Title},
        // Duplicates once in NFC and written in the case mode, with both lines.
        {"apple\nbanana\napple\n", P{P::Duplicate, 3, 1}},
        {"apple\n apple \n", P{P::Duplicate, 2, 1}},
        {"Apple\napple\n", P{P::Duplicate, 2, 1}, "-", WordCase::Lower},
        {"Apple\nbanana\napple\n", P{P::Duplicate, 3, 1}, "-", WordCase::Upper},
        {"Apple\napple\n", P{P::Duplicate, 2, 1}, "-", WordCase::Title},
        {"cherry\nApple\napple\n", P{P::Duplicate, 3, 2}, "-", WordCase::Mixed},
        {"c\xcc\x81"
         "d\nx\n\xc4\x87"
         "d\n",
         P{P::Duplicate, 3, 1}},
        {"Élan\nélan\n", P{P::Duplicate, 2, 1}, "-", WordCase::Lower},
        {"ilik\nılık\n", P{P::Duplicate, 2, 1}, "-", WordCase::Upper},
        {"İx\nix\n", P{P::Duplicate, 2, 1}, "-", WordCase::Lower},
        {"ΟΔΟΣ\nοδοσ\n", P{P::Duplicate, 2, 1}, "-", WordCase::Mixed},
        // Fewer than 2 words.
        {"", P{P::TooFewWords, 0}},
        {"\n\r\n \n", P{P::TooFewWords, 0}},
        {"apple\n", P{P::TooFewWords, 0}},
        // The first problem in the file is the one reported.
        {"apple\napple\n\xff\n", P{P::Duplicate, 2, 1}},
        {"apple\n\xff\napple\n", P{P::NotUtf8, 2}},
    };
    for (const Case& c : cases) {
        ExpectReads(c);
    }
}

// 64 code points in NFC, however many the line spells them with.
TEST(ListReader, RefusesAWordLongerThanItsLimit)
{
    std::string longest;
    std::string decomposed;
    for (std::size_t i = 0; i < kMaxWordPoints; ++i) {
        longest += "\xc3\xa9";      // é
        decomposed += "e\xcc\x81";  // e + U+0301, two points that NFC makes one
    }
    ExpectReads({"x\n" + longest + "\n", WordList{"x", longest}});
    ExpectReads({"x\n" + decomposed + "\n", WordList{"x", longest}});
    ExpectReads({"x\n" + longest + "e\n", P{P::WordTooLong, 2}});
    // A line far too long is refused before any work in proportion to it.
    ExpectReads({"x\ny\n" + std::string(10 << 20, 'a') + "\n", P{P::WordTooLong, 3}});
}

// Word kMaxListWords + 1 is refused on its line: the ones before it were all taken.
TEST(ListReader, RefusesAListPastItsLimit)
{
    std::string file;
    for (std::size_t i = 0; i <= kMaxListWords; ++i) {
        file += std::to_string(i) + "\n";
    }
    ExpectReads({file, P{P::TooManyWords, kMaxListWords + 1}});
}

TEST(SeparatorCheck, HoldsEachCharacterToWhatAWordIsHeldTo)
{
    using S = SeparatorProblem;
    struct Case {
        std::string_view separators;
        std::optional<S> problem;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"-", std::nullopt},
        {" ", std::nullopt},
        {"-0123456789", std::nullopt},
        {"\xc3\xa9\xe3\x83\xbb", std::nullopt},  // é and ・
        {"-\xff", S{S::NotUtf8}},
        {"-\n", S{S::ControlCharacter, 2, U'\n'}},
        {"\xe2\x80\x8b", S{S::FormatCharacter, 1, 0x200b}},
        {"-\xef\xbb\xbf", S{S::FormatCharacter, 2, 0xfeff}},
        {"\xc2\xa0", S{S::OtherSpace, 1, 0xa0}},
        {"-.\xcc\x81", S{S::UnattachedMark, 3, 0x301}},
        {"\xe1\x85\xa1", S{S::ComposesWithBefore, 1, 0x1161}},
        {"\xe2\x84\xab", S{S::NotNfc, 1, 0x212b}},  // the Ångström sign, which NFC writes Å
    };
    for (const Case& c : cases) {
        const auto problem = CheckSeparators(c.separators);
        ASSERT_EQ(problem.has_value(), c.problem.has_value()) << c.separators;
        if (problem) {
            EXPECT_EQ(problem->kind, c.problem->kind) << c.separators;
            EXPECT_EQ(problem->index, c.problem->index) << c.separators;
            EXPECT_EQ(problem->point, c.problem->point) << c.separators;
        }
    }
}

}  // namespace
}  // namespace tarvolin
