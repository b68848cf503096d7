/*
 * Loads the site password-rules corpus as text and parses it with a small JSON reader that knows
 * only one shape: an object whose values are objects of string members. CorpusText reads the whole
 * file, and CorpusReader walks that text with a single forward cursor. Each helper skips
 * whitespace before the token it takes. Any surprise records a gtest failure with the byte offset
 * and makes Read return nothing, so a malformed corpus fails the calling test rather than yielding
 * a partial list. Rules come back as (site, rules text) pairs in file order.
 */
#pragma once

// The corpus of real sites' password rules: the repository's copy of the
// data the program builds in, read here by a reader of the tests' own.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tarvolin::test {

// ORVA_PASSWORD_RULES_DIR must be defined as a string literal wherever this header is compiled, or
// the concatenation does not build.
inline const std::string kCorpusFile =
    std::string(ORVA_PASSWORD_RULES_DIR) + "/password-rules.json";

// The corpus file's text, or nothing when it cannot be read.
inline std::optional<std::string> CorpusText()
{
    // Binary mode hands the bytes over with no newline translation, so byte offsets in failure
    // messages match the file.
    std::ifstream file(kCorpusFile, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    // Copying the whole stream buffer reads to end of file; an empty file gives an empty string,
    // which Read then rejects at its first Expect('{').
    bytes << file.rdbuf();
    return bytes.str();
}

// The corpus is an object of objects, each with a "password-rules"
// string; this reads just that shape.
class CorpusReader {
public:
    explicit CorpusReader(std::string text) : text_(std::move(text)) {}

    // Site name and rules text, or nothing (and a failure) on any surprise.
    std::optional<std::vector<std::pair<std::string, std::string>>> Read()
    {
        std::vector<std::pair<std::string, std::string>> rules;
        if (!Expect('{')) {
            return std::nullopt;
        }
        // The do-while needs at least one site, so an empty top-level object fails: String's
        // opening Expect('"') meets the '}'.
        do {
            std::optional<std::string> site = String();
            if (!site || !Expect(':') || !Expect('{')) {
                return std::nullopt;
            }
            do {
                std::optional<std::string> key = String();
                std::optional<std::string> value;
                // Every member value must be a string, even for keys that are skipped; a number,
                // array or nested object makes the whole read fail.
                if (!key || !Expect(':') || !(value = String())) {
                    return std::nullopt;
                }
                // Only the "password-rules" member is kept. A site without one adds nothing, and a
                // site with two adds both pairs.
                if (*key == "password-rules") {
                    rules.emplace_back(*site, *value);
                }
            } while (Accept(','));
            if (!Expect('}')) {
                return std::nullopt;
            }
        } while (Accept(','));
        if (!Expect('}')) {
            return std::nullopt;
        }
        SkipSpace();
        // Non-space text after the closing brace fails the whole read, not just the tail.
        if (pos_ != text_.size()) {
            return Fail("text after the object");
        }
        return rules;
    }

    std::optional<std::string> String()
    {
        if (!Expect('"')) {
            return std::nullopt;
        }
        std::string out;
        // Characters other than backslash are copied raw, control characters included. An
        // unterminated string ends the loop at end of text, and the closing Expect then fails.
        while (pos_ < text_.size() && text_[pos_] != '"') {
            const char c = text_[pos_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                break;
            }
            const char e = text_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                if (!CodePoint(out)) {
                    return std::nullopt;
                }
                break;
            default: return Fail("unknown escape");
            }
        }
        if (!Expect('"')) {
            return std::nullopt;
        }
        return out;
    }

private:
    // \uXXXX, with a surrogate pair as one code point, to UTF-8.
    bool CodePoint(std::string& out)
    {
        std::optional<std::uint32_t> cp = Hex4();
        if (!cp) {
            return false;
        }
        if (*cp >= 0xD800 && *cp <= 0xDBFF) {
            if (text_.compare(pos_, 2, "\\u") != 0) {
                Fail("lone surrogate");
                return false;
            }
            pos_ += 2;
            const std::optional<std::uint32_t> low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                Fail("lone surrogate");
                return false;
            }
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
        } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
            Fail("lone surrogate");
            return false;
        }
        const auto byte = [](std::uint32_t b) { return static_cast<char>(b); };
        // Standard UTF-8 byte lengths by range. For example, 0xE9 becomes 0xC3 (0xC0 | 3) followed
        // by 0xA9 (0x80 | 0x29).
        if (*cp < 0x80) {
            out += byte(*cp);
        } else if (*cp < 0x800) {
            out += byte(0xC0 | *cp >> 6);
            out += byte(0x80 | (*cp & 0x3F));
        } else if (*cp < 0x10000) {
            out += byte(0xE0 | *cp >> 12);
            out += byte(0x80 | (*cp >> 6 & 0x3F));
            out += byte(0x80 | (*cp & 0x3F));
        } else {
            out += byte(0xF0 | *cp >> 18);
            out += byte(0x80 | (*cp >> 12 & 0x3F));
            out += byte(0x80 | (*cp >> 6 & 0x3F));
            out += byte(0x80 | (*cp & 0x3F));
        }
        return true;
    }

    std::optional<std::uint32_t> Hex4()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i, ++pos_) {
            // Past the end of the text a NUL is read instead; it is not a hex digit, so a short
            // escape fails without reading out of range.
            const char c = pos_ < text_.size() ? text_[pos_] : '\0';
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                Fail("bad \\u escape");
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        return value;
    }

    void SkipSpace()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    // Only space, newline, carriage return and tab are skipped, the four whitespace characters
    // JSON allows.
    bool Accept(char c)
    {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Expect(char c)
    {
        if (Accept(c)) {
            return true;
        }
        Fail(std::string("expected ") + c);
        return false;
    }
    // Returning nullopt_t lets optional-returning callers write return Fail(...) directly; bool
    // callers ignore the result.
    std::nullopt_t Fail(const std::string& what)
    {
        ADD_FAILURE() << "corpus: " << what << " at byte " << pos_;
        return std::nullopt;
    }

    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace tarvolin::test
