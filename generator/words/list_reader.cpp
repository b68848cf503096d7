/*
 * Turns a user's word-list file into a WordList, or into the first UserListProblem in file order.
 * ReadUserList splits the bytes into lines, drops a CR, checks UTF-8 and trims with Trimmed.
 * WordOf then bounds the word, puts it in NFC and refuses hidden characters. Each accepted word's
 * drawn forms are searched for the code points from SeparatorPoints, then entered in a map from
 * form to first line, which catches duplicates. Any failing check returns at once.
 */
#include "generator/words/list_reader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "generator/text/hidden_characters.h"
#include "generator/text/nfc.h"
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
    // The loop repeats until a pass removes nothing, because removing one blank can expose another
    // that was checked earlier in the same pass. For "\t word", the first pass skips the space and
    // removes the tab; only the second pass removes the space.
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

// The code points of the separator set; bytes that are not UTF-8 stand for
// no character, so no word can hold them.
std::u32string SeparatorPoints(std::string_view text)
{
    std::u32string points;
    while (!text.empty()) {
        // An undecodable byte is dropped alone and decoding resumes at the next byte, so 'a', byte
        // 0xFF, ',' yields two points.
        const auto c = DecodeUtf8(text);
        if (c) {
            points.push_back(c->point);
        }
        text.remove_prefix(c ? c->size : 1);
    }
    return points;
}

UserListProblem::Kind KindOf(HiddenCharacter::Kind hidden)
{
    using P = UserListProblem;
    switch (hidden) {
    case HiddenCharacter::Control: return P::ControlCharacter;
    case HiddenCharacter::Format: return P::FormatCharacter;
    case HiddenCharacter::OtherSpace: return P::OtherSpace;
    case HiddenCharacter::UnattachedMark: return P::UnattachedMark;
    case HiddenCharacter::ComposesWithBefore: break;
    }
    return P::ComposesWithBefore;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

std::size_t CodePointCount(std::string_view utf8)
{
    // This counts every byte that is not a continuation byte (10xxxxxx). For valid UTF-8 that
    // equals the code point count, so é (C3 A9) counts 1.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xc0) != 0x80; }));
}

// A line's word in NFC, or why it is refused. `text` is valid UTF-8 and not empty.
std::variant<std::string, UserListProblem> WordOf(std::string_view text)
{
    using P = UserListProblem;
    const std::size_t count = CodePointCount(text);
    // Bounded before NFC, which then never works on more than this.
    if (count > kMaxWordPoints * MostComposedIntoOne()) {
        return P{P::WordTooLong};
    }
    // ASCII is NFC already, and of what a person cannot see holds only controls.
    if (IsAscii(text)) {
        // Every byte here is below 0x80, so the only possible controls are C0 and DEL; the first
        // one found becomes `point`.
        const auto control = std::find_if(text.begin(), text.end(), [](char c) {
            return IsControlCharacter(static_cast<unsigned char>(c));
        });
        if (control != text.end()) {
            return P{P::ControlCharacter, 0, 0, static_cast<unsigned char>(*control)};
        }
        if (count > kMaxWordPoints) {
            return P{P::WordTooLong};
        }
        return std::string(text);
    }
    // Length is checked only after NFC, as composition can shrink a word: e followed by U+0301 is
    // two points before and one (é) after.
    const std::u32string points = Nfc(CodePoints(text));
    if (const auto hidden = FirstHiddenCharacter(points)) {
        return P{KindOf(hidden->kind), 0, 0, hidden->point};
    }
    if (points.size() > kMaxWordPoints) {
        return P{P::WordTooLong};
    }
    return Utf8Of(points);
}

std::optional<char32_t> SeparatorIn(std::string_view form, std::u32string_view separators)
{
    // This stops at the end of the form or at the first byte that does not decode.
    for (auto c = DecodeUtf8(form); c; c = DecodeUtf8(form)) {
        if (separators.find(c->point) != separators.npos) {
            return c->point;
        }
        form.remove_prefix(c->size);
    }
    return std::nullopt;
}

}  // namespace

std::variant<WordList, UserListProblem> ReadUserList(std::string_view bytes,
                                                     std::string_view separators, WordCase wordCase)
{
    using P = UserListProblem;
    const std::u32string separatorPoints = SeparatorPoints(separators);
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    WordList words;
    std::unordered_map<std::string, std::size_t> lineOfForm;
    lineOfForm.reserve(std::min<std::size_t>(
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1, kMaxListWords));
    // Every line counts, blank or skipped, so reported numbers start at 1 and match the file's own
    // lines.
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        ++lineNumber;
        const std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end - start);
        start = end == bytes.npos ? bytes.size() : end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const auto problem = [&](P::Kind kind, char32_t point = 0, std::size_t firstLine = 0) {
            return P{kind, lineNumber, firstLine, point};
        };
        if (!IsValidUtf8(line)) {
            return problem(P::NotUtf8);
        }
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.empty()) {
            continue;
        }
        auto read = WordOf(trimmed);
        if (auto* refused = std::get_if<P>(&read)) {
            return problem(refused->kind, refused->point);
        }
        // The limit is checked only after a line yields a word, so a later line with its own fault
        // reports that fault instead; word kMaxListWords + 1 is the one refused.
        if (words.size() == kMaxListWords) {
            return problem(P::TooManyWords);
        }
        std::string word = std::move(std::get<std::string>(read));
        // As the words are written: with separator A, upper-case apple holds one.
        std::vector<std::string> forms = DrawnForms(word, wordCase);
        // All forms are checked before any is recorded, so a word refused for a separator adds
        // nothing to the map.
        for (const std::string& form : forms) {
            if (const auto point = SeparatorIn(form, separatorPoints)) {
                return problem(P::SeparatorCharacter, *point);
            }
        }
        for (std::string& form : forms) {
            // try_emplace keeps the first line for a form. Under Lower, "Apple" and "apple" both
            // give apple, so the second is refused with the first one's line as firstLine.
            const auto [at, added] = lineOfForm.try_emplace(std::move(form), lineNumber);
            if (!added) {
                return problem(P::Duplicate, 0, at->second);
            }
        }
        words.push_back(std::move(word));
    }
    if (words.size() < 2) {
        return P{P::TooFewWords};
    }
    return words;
}

}  // namespace tarvolin
