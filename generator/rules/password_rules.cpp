#include "generator/rules/password_rules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

// The words of the language. Property names are matched exactly, class names
// in any letter case, as the reference parser does.
enum class PropertyName : std::uint8_t { Required, Allowed, MaxConsecutive, MinLength, MaxLength };

struct NamedProperty {
    std::string_view word;
    PropertyName name;
};
constexpr std::array<NamedProperty, 5> kProperties{{
    {"required", PropertyName::Required},
    {"allowed", PropertyName::Allowed},
    {"max-consecutive", PropertyName::MaxConsecutive},
    {"minlength", PropertyName::MinLength},
    {"maxlength", PropertyName::MaxLength},
}};

// Indexed by RuleClass; also the canonical order of the named classes.
constexpr std::array<std::string_view, 6> kClassWords{"upper",   "lower",           "digit",
                                                      "special", "ascii-printable", "unicode"};

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
constexpr bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// What a custom class may hold: printable ASCII and the space.
constexpr bool IsClassChar(char c)
{
    return c >= ' ' && c <= '~';
}
constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// One property as written; a value left empty is kept empty here and dropped
// by the reading.
struct Property {
    PropertyName name;
    ClassList classes;                    // required, allowed
    std::optional<std::uint32_t> number;  // the three numeric properties
};

struct ParsedRules {
    std::vector<Property> properties;
    std::vector<std::string> ignored;
};

// Recursive descent over the text: each construct is one member, which
// advances pos_ past what it read or records the error and fails.
class RulesParser {
public:
    explicit RulesParser(std::string_view text) : text_(text) {}

    std::optional<ParsedRules> Rules()
    {
        ParsedRules parsed;
        SkipBlanks();
        while (!AtEnd()) {
            std::optional<Property> property = ParseProperty();
            if (!property) {
                return std::nullopt;
            }
            parsed.properties.push_back(std::move(*property));
            SkipBlanks();
            if (AtEnd()) {
                break;
            }
            if (Peek() != ';') {
                return Fail(RulesExpected::Separator, pos_, WordOf(parsed.properties.back().name));
            }
            ++pos_;
            SkipBlanks();
        }
        parsed.ignored = std::move(ignored_);
        return parsed;
    }

    const RulesError& Error() const { return error_; }

private:
    // name `:` value, where an empty value ends at a `;` or the end.
    std::optional<Property> ParseProperty()
    {
        const std::size_t start = pos_;
        const std::string_view word = Word();
        if (word.empty()) {
            return Fail(RulesExpected::PropertyName, start);
        }
        const auto known = std::find_if(kProperties.begin(), kProperties.end(),
                                        [&](const NamedProperty& p) { return p.word == word; });
        if (known == kProperties.end()) {
            return Fail(RulesExpected::KnownProperty, start, word);
        }
        if (AtEnd() || Peek() != ':') {
            return Fail(RulesExpected::Colon, pos_, word);
        }
        ++pos_;
        SkipBlanks();
        Property property{known->name, {}, std::nullopt};
        if (AtEnd() || Peek() == ';') {
            return property;
        }
        if (property.name == PropertyName::Required || property.name == PropertyName::Allowed) {
            if (!ParseClassList(property.classes, word)) {
                return std::nullopt;
            }
        } else {
            property.number = ParseNumber(word);
            if (!property.number) {
                return std::nullopt;
            }
        }
        return property;
    }

    // class (`,` class)*, ending before a `;` or at the end.
    bool ParseClassList(ClassList& list, std::string_view property)
    {
        for (;;) {
            if (!ParseClass(list, property)) {
                return false;
            }
            SkipBlanks();
            if (AtEnd() || Peek() == ';') {
                return true;
            }
            if (Peek() != ',') {
                Fail(RulesExpected::Separator, pos_, property);
                return false;
            }
            ++pos_;
            SkipBlanks();
            if (AtEnd() || Peek() == ';') {
                Fail(RulesExpected::ClassAfterComma, pos_, property);
                return false;
            }
        }
    }

    bool ParseClass(ClassList& list, std::string_view property)
    {
        if (!AtEnd() && Peek() == '[') {
            return ParseCustomClass(list, property);
        }
        return ParseNamedClass(list);
    }

    bool ParseNamedClass(ClassList& list)
    {
        const std::size_t start = pos_;
        const std::string_view word = Word();
        for (std::size_t i = 0; i < kClassWords.size(); ++i) {
            if (!word.empty() && EqualsIgnoringCase(word, kClassWords[i])) {
                list.Add(static_cast<RuleClass>(i));
                return true;
            }
        }
        Fail(RulesExpected::ClassName, start, word);
        return false;
    }

    // `[` chars `]`. A `]` followed by another is a member and closes the
    // class (so it can only be the last member); a `-` must come first.
    // Anything outside printable ASCII is left out and remembered.
    bool ParseCustomClass(ClassList& list, std::string_view property)
    {
        ++pos_;
        const std::size_t first = pos_;
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ']') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == ']') {
                    list.custom.Add(']');
                    ++pos_;
                }
                ++pos_;
                return true;
            }
            if (c == '-' && pos_ != first) {
                Fail(RulesExpected::DashFirst, pos_, property);
                return false;
            }
            if (IsClassChar(c)) {
                list.custom.Add(c);
                ++pos_;
                continue;
            }
            const auto decoded = DecodeUtf8(text_.substr(pos_));
            const std::size_t length = decoded ? decoded->size : 1;
            std::string ignored(text_.substr(pos_, length));
            if (std::find(ignored_.begin(), ignored_.end(), ignored) == ignored_.end()) {
                ignored_.push_back(std::move(ignored));
            }
            pos_ += length;
        }
        Fail(RulesExpected::ClassEnd, pos_, property);
        return false;
    }

    // Decimal digits, leading zeros allowed. A value past 32 bits saturates:
    // the reference reads any digit string as a number, and a limit that
    // large already allows every password a generator can make.
    std::optional<std::uint32_t> ParseNumber(std::string_view property)
    {
        if (AtEnd() || !IsDigit(Peek())) {
            return Fail(RulesExpected::Number, pos_, property);
        }
        constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t value = 0;
        while (!AtEnd() && IsDigit(Peek())) {
            const auto digit = static_cast<std::uint32_t>(Peek() - '0');
            value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
            ++pos_;
        }
        // "8x" or "8.5" is a malformed number, not a number and something else.
        if (!AtEnd() && !IsBlank(Peek()) && Peek() != ';') {
            return Fail(RulesExpected::Number, pos_, property);
        }
        return value;
    }

    // The letters and `-` from pos_ on; empty when none stands there.
    std::string_view Word()
    {
        const std::size_t start = pos_;
        while (!AtEnd() && IsWordChar(Peek())) {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek())) {
            ++pos_;
        }
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    static std::string_view WordOf(PropertyName name)
    {
        return std::find_if(kProperties.begin(), kProperties.end(),
                            [&](const NamedProperty& p) { return p.name == name; })
            ->word;
    }

    std::nullopt_t Fail(RulesExpected expected, std::size_t offset, std::string_view name = {})
    {
        error_ = RulesError{expected, offset, std::string(name)};
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<std::string> ignored_;
    RulesError error_;
};

bool IsEmpty(const ClassList& list)
{
    return list.named == 0 && list.custom.Empty();
}

void KeepLargest(std::optional<std::uint32_t>& kept, std::uint32_t value)
{
    kept = std::max(kept.value_or(value), value);
}

void KeepSmallest(std::optional<std::uint32_t>& kept, std::uint32_t value)
{
    kept = std::min(kept.value_or(value), value);
}

// What the properties mean together, as the reference combines them.
PasswordRules Read(ParsedRules parsed)
{
    PasswordRules rules;
    for (const Property& p : parsed.properties) {
        switch (p.name) {
        case PropertyName::Required:
            if (!IsEmpty(p.classes)) {
                rules.required.push_back(p.classes);
            }
            break;
        case PropertyName::Allowed:
            if (!IsEmpty(p.classes)) {
                ClassList& allowed = rules.allowed ? *rules.allowed : rules.allowed.emplace();
                allowed.named = static_cast<std::uint8_t>(allowed.named | p.classes.named);
                allowed.custom |= p.classes.custom;
            }
            break;
        case PropertyName::MinLength:
            if (p.number.value_or(0) != 0) {
                KeepLargest(rules.minLength, *p.number);
            }
            break;
        case PropertyName::MaxLength:
            if (p.number.value_or(0) != 0) {
                KeepSmallest(rules.maxLength, *p.number);
            }
            break;
        case PropertyName::MaxConsecutive:
            if (p.number.value_or(0) != 0) {
                KeepSmallest(rules.maxConsecutive, *p.number);
            }
            break;
        }
    }
    rules.ignored = std::move(parsed.ignored);
    return rules;
}

// A custom class that parses back to the same members: `-` first, `]` last.
std::string CustomClassText(const CharSet& custom)
{
    std::string text = "[";
    if (custom.Has('-')) {
        text += '-';
    }
    for (const char c : custom.Chars()) {
        if (c != '-' && c != ']') {
            text += c;
        }
    }
    if (custom.Has(']')) {
        text += ']';
    }
    return text + ']';
}

std::string ClassListText(const ClassList& list)
{
    std::string text;
    for (std::size_t i = 0; i < kClassWords.size(); ++i) {
        if (list.Has(static_cast<RuleClass>(i))) {
            text += text.empty() ? "" : ", ";
            text += kClassWords[i];
        }
    }
    if (!list.custom.Empty()) {
        text += text.empty() ? "" : ", ";
        text += CustomClassText(list.custom);
    }
    return text;
}

void AppendProperty(std::string& text, std::string_view name, const std::string& value)
{
    text += text.empty() ? "" : " ";
    text += name;
    text += ": ";
    text += value;
    text += ';';
}

}  // namespace

std::variant<PasswordRules, RulesError> ParsePasswordRules(std::string_view text)
{
    RulesParser parser(text);
    std::optional<ParsedRules> parsed = parser.Rules();
    if (!parsed) {
        return parser.Error();
    }
    return Read(std::move(*parsed));
}

std::string CanonicalRules(const PasswordRules& rules)
{
    // A value the reading would drop (an empty list, a 0) is left out, so the
    // text always parses back to what it prints.
    std::string text;
    for (const ClassList& clause : rules.required) {
        if (!IsEmpty(clause)) {
            AppendProperty(text, "required", ClassListText(clause));
        }
    }
    if (rules.allowed && !IsEmpty(*rules.allowed)) {
        AppendProperty(text, "allowed", ClassListText(*rules.allowed));
    }
    const std::pair<std::string_view, const std::optional<std::uint32_t>&> numbers[] = {
        {"max-consecutive", rules.maxConsecutive},
        {"minlength", rules.minLength},
        {"maxlength", rules.maxLength},
    };
    for (const auto& [name, value] : numbers) {
        if (value.value_or(0) != 0) {
            AppendProperty(text, name, std::to_string(*value));
        }
    }
    return text;
}

CharSet RulesAlphabet(const PasswordRules& rules)
{
    CharSet alphabet = CharSet::Range(kFirstPrintable, kLastPrintable);
    bool space = rules.allowed && rules.allowed->custom.Has(' ');
    for (const ClassList& clause : rules.required) {
        space = space || clause.custom.Has(' ');
    }
    if (space) {
        alphabet.Add(' ');
    }
    return alphabet;
}

CharSet ClassChars(const ClassList& classes, const CharSet& alphabet)
{
    const CharSet upper = CharSet::Range('A', 'Z');
    const CharSet lower = CharSet::Range('a', 'z');
    const CharSet digit = CharSet::Range('0', '9');
    CharSet chars = classes.custom;
    if (classes.Has(RuleClass::AsciiPrintable) || classes.Has(RuleClass::Unicode)) {
        chars |= alphabet;
    }
    if (classes.Has(RuleClass::Upper)) {
        chars |= upper;
    }
    if (classes.Has(RuleClass::Lower)) {
        chars |= lower;
    }
    if (classes.Has(RuleClass::Digit)) {
        chars |= digit;
    }
    if (classes.Has(RuleClass::Special)) {
        chars |= alphabet - upper - lower - digit;
    }
    // A list the parser made holds nothing outside printable ASCII and the
    // space; one built by hand must not bring control characters in either.
    return chars & alphabet;
}

CharSet PasswordChars(const ClassList& classes)
{
    PasswordRules alone;
    alone.required.push_back(classes);
    return ClassChars(classes, RulesAlphabet(alone));
}

}  // namespace tarvolin
