#include "generator/words/list_reader.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

// The UTF-8 byte order mark some editors write first.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Blanks around a word are not part of it: the space, the tab and the
// ideographic space of Japanese input.
constexpr std::string_view kBlanks[] = {" ", "\t", "\xe3\x80\x80"};

std::string_view Trimmed(std::string_view line)
{
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string_view blank : kBlanks) {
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
    return line;
}

// The code points of valid UTF-8 text.
std::vector<char32_t> Points(std::string_view text)
{
    std::vector<char32_t> points;
    while (!text.empty()) {
        const auto c = DecodeUtf8(text);
        if (!c) {
            // Bytes that are not UTF-8 (only in a separator set) stand for
            // no character, so no word can hold them.
            text.remove_prefix(1);
            continue;
        }
        points.push_back(c->point);
        text.remove_prefix(c->size);
    }
    return points;
}

// The strings a word can be written as under the case mode.
std::vector<std::string> Forms(std::string_view word, WordCase wordCase)
{
    if (wordCase == WordCase::Mixed) {
        return {CasedWord(word, WordCase::Lower), CasedWord(word, WordCase::Title)};
    }
    return {CasedWord(word, wordCase)};
}

}  // namespace

std::variant<WordList, ListProblem> ReadWordList(std::string_view bytes,
                                                 std::string_view separators, WordCase wordCase)
{
    const std::vector<char32_t> separatorPoints = Points(separators);
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    WordList words;
    std::unordered_map<std::string, std::size_t> lineOfForm;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        ++lineNumber;
        const std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end - start);
        start = end == bytes.npos ? bytes.size() : end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const auto problem = [&](ListProblem::Kind kind, std::size_t firstLine = 0) {
            return ListProblem{kind, lineNumber, firstLine};
        };
        if (!IsValidUtf8(line)) {
            return problem(ListProblem::NotUtf8);
        }
        if (line.empty()) {
            continue;
        }
        const std::string_view word = Trimmed(line);
        if (word.empty()) {
            return problem(ListProblem::EmptyWord);
        }
        for (const char32_t point : Points(word)) {
            if (IsControlCharacter(point)) {
                return problem(ListProblem::ControlCharacter);
            }
        }
        // As the words are written: with separator A, upper-case apple holds one.
        std::vector<std::string> forms = Forms(word, wordCase);
        for (const std::string& form : forms) {
            for (const char32_t point : Points(form)) {
                if (std::find(separatorPoints.begin(), separatorPoints.end(), point) !=
                    separatorPoints.end()) {
                    return problem(ListProblem::SeparatorCharacter);
                }
            }
        }
        for (std::string& form : forms) {
            const auto [at, added] = lineOfForm.try_emplace(std::move(form), lineNumber);
            if (!added && at->second != lineNumber) {
                return problem(ListProblem::Duplicate, at->second);
            }
        }
        words.emplace_back(word);
    }
    if (words.size() < 2) {
        return ListProblem{ListProblem::TooFewWords, 0, 0};
    }
    return words;
}

}  // namespace tarvolin
