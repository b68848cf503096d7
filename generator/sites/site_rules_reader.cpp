/*
 * Parses the sites' rules text by recursive descent: File walks the outer object, Site reads each
 * host and its inner object, and String, Escape, Hex4 and AppendUtf8 turn a quoted JSON string
 * into UTF-8 bytes. All of them share one cursor, pos_, which each step moves past what it
 * consumed. Accept and Expect skip white space first, so an error offset points at the unexpected
 * character itself. The first failure stores its fault and offset in error_, and every caller then
 * returns nothing, so ReadSiteRules yields either the sites in file order or that one error.
 */
#include "generator/sites/site_rules_reader.h"

#include <algorithm>
#include <optional>
#include <set>

#include "generator/sites/host_name.h"
#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

// Each site's object may hold only this key; any other key is refused with UnknownKey.
constexpr std::string_view kRulesKey = "password-rules";

// A reader over the file's shape, one function per construct; the first
// error stops it and is kept.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // An empty object gives no sites. After the closing brace only white space may follow;
    // anything else is Syntax at its offset.
    std::optional<std::vector<SiteRules>> File()
    {
        std::vector<SiteRules> sites;
        // Hosts already read, so that a second site of one host fails with HostTwice.
        std::set<std::string, std::less<>> hosts;
        if (!Expect('{')) {
            return std::nullopt;
        }
        if (!Accept('}')) {
            do {
                std::optional<SiteRules> site = Site(hosts);
                if (!site) {
                    return std::nullopt;
                }
                sites.push_back(std::move(*site));
            } while (Accept(','));
            if (!Expect('}')) {
                return std::nullopt;
            }
        }
        SkipSpace();
        if (pos_ != text_.size()) {
            return Fail(SiteRulesFault::Syntax, pos_);
        }
        return sites;
    }

    const SiteRulesError& Error() const { return error_; }

private:
    std::optional<SiteRules> Site(std::set<std::string, std::less<>>& hosts)
    {
        SkipSpace();
        // The host's opening quote, since SkipSpace has just run; BadHost and HostTwice report
        // this offset, not where the string ended.
        const std::size_t at = pos_;
        std::optional<std::string> host = String();
        if (!host) {
            return std::nullopt;
        }
        if (!IsNormalHost(*host)) {
            return Fail(SiteRulesFault::BadHost, at);
        }
        if (!hosts.insert(*host).second) {
            return Fail(SiteRulesFault::HostTwice, at);
        }
        if (!Expect(':') || !Expect('{')) {
            return std::nullopt;
        }
        std::optional<std::string> rules;
        do {
            SkipSpace();
            const std::size_t keyAt = pos_;
            std::optional<std::string> key = String();
            if (!key) {
                return std::nullopt;
            }
            // The name is checked before the repeat, so an unknown key fails as UnknownKey even
            // after password-rules was read.
            if (*key != kRulesKey) {
                return Fail(SiteRulesFault::UnknownKey, keyAt);
            }
            if (rules) {
                return Fail(SiteRulesFault::KeyTwice, keyAt);
            }
            // rules is assigned inside the condition; when String fails, it has already recorded
            // the error.
            if (!Expect(':') || !(rules = String())) {
                return std::nullopt;
            }
        } while (Accept(','));
        if (!Expect('}')) {
            return std::nullopt;
        }
        return SiteRules{std::move(*host), std::move(*rules)};
    }

    // A JSON string, its escapes decoded to UTF-8.
    std::optional<std::string> String()
    {
        if (!Expect('"')) {
            return std::nullopt;
        }
        std::string out;
        // Escaped quotes are consumed by Escape, so only an unescaped quote ends the loop. Text
        // that runs out leaves the Expect below to fail with Syntax at the end.
        while (pos_ < text_.size() && text_[pos_] != '"') {
            const unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c < 0x20) {
                return Fail(SiteRulesFault::ControlCharacter, pos_);
            }
            if (c != '\\') {
                // Plain text: the whole UTF-8 sequence at once.
                const std::optional<Utf8Char> one = DecodeUtf8(text_.substr(pos_));
                if (!one) {
                    return Fail(SiteRulesFault::NotUtf8, pos_);
                }
                out += text_.substr(pos_, one->size);
                pos_ += one->size;
                continue;
            }
            if (!Escape(out)) {
                return std::nullopt;
            }
        }
        if (!Expect('"')) {
            return std::nullopt;
        }
        return out;
    }

    bool Escape(std::string& out)
    {
        // at is the backslash's offset, which every BadEscape of this escape reports; a backslash
        // at the very end reads '\0' and fails as unknown.
        const std::size_t at = pos_++;
        const char e = pos_ < text_.size() ? text_[pos_++] : '\0';
        switch (e) {
        case '"':
        case '\\':
        case '/': out += e; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: Fail(SiteRulesFault::BadEscape, at); return false;
        }
        std::optional<char32_t> point = Hex4();
        if (point && *point >= 0xD800 && *point <= 0xDBFF) {
            // A high surrogate must be followed by its low one.
            std::optional<char32_t> low;
            if (text_.substr(pos_, 2) == "\\u") {
                pos_ += 2;
                low = Hex4();
            }
            point =
                low && *low >= 0xDC00 && *low <= 0xDFFF
                    ? std::optional<char32_t>(0x10000 + ((*point - 0xD800) << 10) + (*low - 0xDC00))
                    : std::nullopt;
        } else if (point && *point >= 0xDC00 && *point <= 0xDFFF) {
            point.reset();
        }
        if (!point) {
            Fail(SiteRulesFault::BadEscape, at);
            return false;
        }
        AppendUtf8(*point, out);
        return true;
    }

    std::optional<char32_t> Hex4()
    {
        char32_t value = 0;
        for (int i = 0; i < 4; ++i, ++pos_) {
            const char c = pos_ < text_.size() ? text_[pos_] : '\0';
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return value;
    }

    // Writes the shortest UTF-8 form: 0xE9 becomes 0xC3 0xA9. Escape passes it at most 0x10FFFF
    // and no surrogate.
    static void AppendUtf8(char32_t point, std::string& out)
    {
        const auto byte = [&](char32_t b) { out += static_cast<char>(b); };
        if (point < 0x80) {
            byte(point);
        } else if (point < 0x800) {
            byte(0xC0 | point >> 6);
            byte(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            byte(0xE0 | point >> 12);
            byte(0x80 | (point >> 6 & 0x3F));
            byte(0x80 | (point & 0x3F));
        } else {
            byte(0xF0 | point >> 18);
            byte(0x80 | (point >> 12 & 0x3F));
            byte(0x80 | (point >> 6 & 0x3F));
            byte(0x80 | (point & 0x3F));
        }
    }

    // JSON's four white-space characters, nothing else.
    void SkipSpace()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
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
        Fail(SiteRulesFault::Syntax, pos_);
        return false;
    }
    // Returns std::nullopt_t, so a step returning any optional can return Fail(...) directly; bool
    // steps call it and return false.
    std::nullopt_t Fail(SiteRulesFault fault, std::size_t offset)
    {
        error_ = {fault, offset};
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    SiteRulesError error_;
};

}  // namespace

std::variant<std::vector<SiteRules>, SiteRulesError> ReadSiteRules(std::string_view json)
{
    Reader reader(json);
    if (std::optional<std::vector<SiteRules>> sites = reader.File()) {
        return std::move(*sites);
    }
    return reader.Error();
}

}  // namespace tarvolin
