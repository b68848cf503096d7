// The reader of a user's word list on any file. Input: a byte whose low two
// bits choose the case mode, a byte whose low three bits give the length of
// the separator set, that many bytes of separators, then the file's bytes.
// Oracles: a list has 2 words or more, one for each line of the file that is
// not blank, in the file's order, each its line without the blanks around
// it and in NFC; a word holds no control or format character, no space but
// U+0020, no separator in any form its case mode writes, at most 64 code
// points, and does not start with a mark or with what composes backwards;
// each form is NFC and stays so when joined after another word or a
// separator the separator check accepts; no two words share a form. NFC is
// stable (NFC of NFC is itself). A problem names a line the file has (none
// for too few words), a duplicate an earlier one, and a refused character is
// in its line's NFC and of the kind named.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generator/text/nfc.h"
#include "generator/text/unicode_properties.h"
#include "generator/text/utf8.h"
#include "generator/words/list_reader.h"
#include "generator/words/separator_check.h"
#include "generator/words/word_case.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace tarvolin;

void Check(bool holds, const char* what)
{
    fuzz::Check(holds, "word_list", what);
}

// The file's lines as the reader sees them: CR LF ends, blanks trimmed.
std::vector<std::string_view> Lines(std::string_view file)
{
    if (file.starts_with("\xef\xbb\xbf")) {
        file.remove_prefix(3);
    }
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < file.size();) {
        const std::size_t end = std::min(file.find('\n', start), file.size());
        std::string_view line = file.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        for (bool trimmed = true; trimmed;) {
            trimmed = false;
            for (const std::string_view blank : {" ", "\t", "\u3000"}) {
                if (line.starts_with(blank)) {
                    line.remove_prefix(blank.size());
                    trimmed = true;
                }
                if (line.ends_with(blank)) {
                    line.remove_suffix(blank.size());
                    trimmed = true;
                }
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool IsNfc(std::string_view text)
{
    return NfcUtf8(text) == text;
}

void CheckWord(const std::string& word, std::string_view separators, WordCase wordCase)
{
    const std::u32string points = CodePoints(word);
    Check(!points.empty() && points.size() <= kMaxWordPoints, "a word has 1 to 64 code points");
    Check(IsNfc(word) && IsNfc(NfcUtf8(word)), "a word is in NFC");
    for (const char32_t p : points) {
        Check(!IsControlCharacter(p) && !IsFormatCharacter(p) && !IsOtherSpace(p),
              "a word holds no control, format or space character but U+0020");
    }
    Check(!IsCombiningMark(points[0]) && !ComposesWithPrevious(points[0]),
          "a word starts with no mark and nothing that composes backwards");
    const std::u32string separatorPoints = CodePoints(separators);
    for (const std::string& form : DrawnForms(word, wordCase)) {
        Check(IsNfc(form), "a word's form is in NFC");
        for (const char32_t p : CodePoints(form)) {
            Check(separatorPoints.find(p) == separatorPoints.npos,
                  "a word as written holds no separator");
        }
    }
}

void CheckProblem(const UserListProblem& problem, const std::vector<std::string_view>& lines)
{
    using P = UserListProblem;
    if (problem.kind == P::TooFewWords) {
        Check(problem.line == 0, "too few words names no line");
        return;
    }
    Check(problem.line >= 1 && problem.line <= lines.size(), "the problem's line exists");
    if (problem.kind == P::Duplicate) {
        Check(problem.firstLine >= 1 && problem.firstLine < problem.line,
              "a duplicate names an earlier line");
    }
    const std::string_view line = lines[problem.line - 1];
    const bool valid = IsValidUtf8(line);
    Check(valid == (problem.kind != P::NotUtf8), "only a line that is not UTF-8 is refused so");
    if (!valid || problem.kind == P::WordTooLong || problem.kind == P::SeparatorCharacter ||
        problem.kind == P::Duplicate || problem.kind == P::TooManyWords) {
        return;
    }
    const std::u32string points = Nfc(CodePoints(line));
    Check(points.find(problem.point) != points.npos, "the refused character is in its line");
    const char32_t p = problem.point;
    const bool first = !points.empty() && points[0] == p;
    switch (problem.kind) {
    case P::ControlCharacter: Check(IsControlCharacter(p), "a control character"); break;
    case P::FormatCharacter: Check(IsFormatCharacter(p), "a format character"); break;
    case P::OtherSpace: Check(IsOtherSpace(p), "a space other than U+0020"); break;
    case P::UnattachedMark: Check(first && IsCombiningMark(p), "a mark first"); break;
    case P::ComposesWithBefore: Check(first && ComposesWithPrevious(p), "backwards first"); break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < 2) {
        return 0;
    }
    const auto wordCase = static_cast<WordCase>(input[0] & 3);
    const std::size_t separatorsSize = std::min<std::size_t>(input[1] & 7, input.size() - 2);
    const std::string_view separators = input.substr(2, separatorsSize);
    const std::string_view file = input.substr(2 + separatorsSize);
    const std::vector<std::string_view> lines = Lines(file);

    const auto read = ReadUserList(file, separators, wordCase);
    if (const auto* problem = std::get_if<UserListProblem>(&read)) {
        CheckProblem(*problem, lines);
        return 0;
    }
    const WordList& words = std::get<WordList>(read);
    Check(words.size() >= 2, "a list has at least 2 words");
    std::vector<std::string> expected;
    for (const std::string_view line : lines) {
        if (!line.empty()) {
            expected.push_back(NfcUtf8(line));
        }
    }
    Check(words == expected, "the words are the lines not blank, in NFC, in order");
    std::set<std::string> written;
    for (const std::string& word : words) {
        CheckWord(word, separators, wordCase);
        for (const std::string& form : DrawnForms(word, wordCase)) {
            Check(written.insert(form).second, "no two words are written alike");
        }
    }
    // Joined after a word or a separator, each form stays as it is.
    const bool separatorsAccepted = !CheckSeparators(separators);
    std::vector<std::string> befores{words.back()};
    for (const char32_t p : separatorsAccepted ? CodePoints(separators) : std::u32string()) {
        befores.push_back(Utf8Of(std::u32string(1, p)));
    }
    for (const std::string& word : words) {
        for (const std::string& form : DrawnForms(word, wordCase)) {
            for (const std::string& before : befores) {
                Check(IsNfc(before + form), "a form joined after a word or separator is in NFC");
            }
        }
    }
    return 0;
}
