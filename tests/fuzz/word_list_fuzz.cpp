// The reader of a user's word list on any file. Input: a byte whose low two
// bits choose the case mode, a byte whose low three bits give the length of
// the separator set, that many bytes of separators, then the file's bytes.
// Oracles: a list has at least 2 words, each a line of the file in the file's
// order, without its blanks around it, valid UTF-8 with no control character
// and no character of the separators, and no two of them equal once written
// in ASCII lower case (what every case mode writes alike); a problem names a
// line the file has (none for too few words), a duplicate an earlier one.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "generator/text/utf8.h"
#include "generator/words/list_reader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void Check(bool holds, const char* what)
{
    tarvolin::fuzz::Check(holds, "word_list", what);
}

bool IsBlankAt(std::string_view word, std::size_t at)
{
    return word[at] == ' ' || word[at] == '\t' || word.substr(at).starts_with("\u3000");
}

std::string AsciiLower(std::string_view word)
{
    std::string lower(word);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

void CheckWord(std::string_view word, std::string_view separators)
{
    Check(!word.empty(), "a word is not empty");
    Check(tarvolin::IsValidUtf8(word), "a word is UTF-8");
    Check(!IsBlankAt(word, 0) && !word.ends_with(' ') && !word.ends_with('\t') &&
              !word.ends_with("\u3000"),
          "a word has no blank around it");
    for (std::string_view rest = word; !rest.empty();) {
        const auto c = tarvolin::DecodeUtf8(rest);
        Check(c->point >= 0x20 && (c->point < 0x7f || c->point > 0x9f),
              "a word holds no control character");
        rest.remove_prefix(c->size);
    }
    for (std::string_view rest = separators; !rest.empty();) {
        const auto c = tarvolin::DecodeUtf8(rest);
        const std::size_t size = c ? c->size : 1;
        Check(!c || word.find(rest.substr(0, size)) == word.npos, "a word holds no separator");
        rest.remove_prefix(size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvolin;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < 2) {
        return 0;
    }
    const auto wordCase = static_cast<WordCase>(input[0] & 3);
    const std::size_t separatorsSize = std::min<std::size_t>(input[1] & 7, input.size() - 2);
    const std::string_view separators = input.substr(2, separatorsSize);
    const std::string_view file = input.substr(2 + separatorsSize);
    std::size_t lines = 1;
    for (const char c : file) {
        lines += c == '\n';
    }

    const auto read = ReadWordList(file, separators, wordCase);
    if (const auto* problem = std::get_if<ListProblem>(&read)) {
        if (problem->kind == ListProblem::TooFewWords) {
            Check(problem->line == 0, "too few words names no line");
        } else {
            Check(problem->line >= 1 && problem->line <= lines, "the problem's line exists");
        }
        if (problem->kind == ListProblem::Duplicate) {
            Check(problem->firstLine >= 1 && problem->firstLine < problem->line,
                  "a duplicate names an earlier line");
        }
        return 0;
    }
    const WordList& words = std::get<WordList>(read);
    Check(words.size() >= 2, "a list has at least 2 words");
    std::set<std::string> written;
    std::size_t from = 0;
    for (const std::string& word : words) {
        CheckWord(word, separators);
        Check(written.insert(AsciiLower(word)).second, "no two words are written alike");
        // A later line of the file holds the word with at most blanks around it.
        const std::size_t at = file.find(word, from);
        Check(at != file.npos, "a word comes from the file, in its order");
        from = at + word.size();
        Check(from == file.size() || file[from] == '\n' || file[from] == '\r' ||
                  IsBlankAt(file, from),
              "a word ends where its line or its blanks begin");
    }
    return 0;
}
