/*
 * Parses line-based configuration text into a ConfigFile of sections holding key-value entries, or
 * stops at the first ConfigError. ReadConfig bounds the size and splits lines. ReadLine refuses
 * bad characters, skips blanks and comments, and sends headers through ReadHeader to
 * Builder::Section and keys to Builder::Entry. Builder keeps sections in file order and adds each
 * entry to the latest one.
 */
#include "persistence/config_file.h"

#include <algorithm>
#include <array>
#include <optional>

#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s)
{
    // An all-blank string has no first non-blank and gives empty. Otherwise a last non-blank
    // exists too, so "  a b \t" gives "a b".
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The character problem of a line, if any: a tab is the one control
// character a line may hold.
std::optional<ConfigFault> LineFault(std::string_view line)
{
    if (!IsValidUtf8(line)) {
        return ConfigFault::NotUtf8;
    }
    const bool control = std::any_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The test is per byte: a tab passes, while other C0 bytes and DEL are refused. Bytes from
        // 0x80 up belong to UTF-8 sequences and pass.
        return (u < 0x20 && c != '\t') || u == 0x7F;
    });
    return control ? std::optional(ConfigFault::ControlCharacter) : std::nullopt;
}

// What a section's header says; `name` is the header's own word when it is
// not one of the three, for UnknownSection.
struct Header {
    ConfigSectionKind kind = ConfigSectionKind::Default;
    std::string name;
};

std::variant<Header, ConfigError> ReadHeader(std::string_view line, std::size_t number)
{
    const auto error = [&](ConfigFault fault, std::string_view name = {}) {
        return ConfigError{fault, number, std::string(name), 0};
    };
    // The caller has already seen the leading '['. "[]" passes this check and then fails as an
    // unknown section with an empty word.
    if (line.size() < 2 || line.back() != ']') {
        return error(ConfigFault::BadSection);
    }
    const std::string_view inside = Trim(line.substr(1, line.size() - 2));
    if (inside.find_first_of("[]") != std::string_view::npos) {
        return error(ConfigFault::BadSection);
    }
    // The first word picks the kind and the trimmed rest is the name, which may hold blanks:
    // "[profile  work laptop ]" gives the name "work laptop".
    const std::size_t blank = inside.find_first_of(kBlanks);
    const std::string_view word = inside.substr(0, blank);
    const std::string_view name =
        blank == std::string_view::npos ? std::string_view() : Trim(inside.substr(blank));
    struct Word {
        std::string_view word;
        ConfigSectionKind kind;
    };
    static constexpr std::array<Word, 3> kWords{{{"default", ConfigSectionKind::Default},
                                                 {"profile", ConfigSectionKind::Profile},
                                                 {"site", ConfigSectionKind::Site}}};
    const auto known =
        std::find_if(kWords.begin(), kWords.end(), [&](const Word& w) { return w.word == word; });
    if (known == kWords.end()) {
        return error(ConfigFault::UnknownSection, word);
    }
    if (known->kind == ConfigSectionKind::Default && !name.empty()) {
        return error(ConfigFault::NameAfterDefault, name);
    }
    if (known->kind != ConfigSectionKind::Default && name.empty()) {
        return error(ConfigFault::MissingName, word);
    }
    return Header{known->kind, std::string(name)};
}

// The value as the file means it: trimmed, or the text inside its quotes.
std::optional<std::string_view> Value(std::string_view text)
{
    text = Trim(text);
    // Only a value that starts with a quote is unquoted. Quotes elsewhere, as in a"b, stay as
    // written, and blanks inside quotes are kept.
    if (text.empty() || text.front() != '"') {
        return text;
    }
    // A lone quote, or an opening quote with no quote at the end, is UnclosedQuote.
    if (text.size() < 2 || text.back() != '"') {
        return std::nullopt;
    }
    return text.substr(1, text.size() - 2);
}

constexpr ConfigFault TwiceFault(ConfigSectionKind kind)
{
    switch (kind) {
    case ConfigSectionKind::Default: return ConfigFault::DefaultTwice;
    case ConfigSectionKind::Profile: return ConfigFault::ProfileTwice;
    case ConfigSectionKind::Site: return ConfigFault::SiteTwice;
    }
    return ConfigFault::DefaultTwice;
}

class Builder {
public:
    std::optional<ConfigError> Section(Header header, std::size_t line)
    {
        // A repeat means the same kind and the same name, so [profile a] and [site a] may both
        // appear. A repeated header is refused, not merged, and the error cites the first one's
        // line.
        for (const ConfigSection& s : file_.sections) {
            if (s.kind == header.kind && s.name == header.name) {
                return ConfigError{TwiceFault(header.kind), line, header.name, s.line};
            }
        }
        file_.sections.push_back({header.kind, std::move(header.name), line, {}});
        return std::nullopt;
    }

    std::optional<ConfigError> Entry(std::string_view key, std::string_view value, std::size_t line)
    {
        // Entries always go to the latest section, so a key before any header has nowhere to go.
        if (file_.sections.empty()) {
            return ConfigError{ConfigFault::KeyOutsideSection, line, std::string(key), 0};
        }
        std::vector<ConfigEntry>& entries = file_.sections.back().entries;
        for (const ConfigEntry& e : entries) {
            if (e.key == key) {
                return ConfigError{ConfigFault::KeyTwice, line, std::string(key), e.line};
            }
        }
        entries.push_back({std::string(key), std::string(value), line});
        return std::nullopt;
    }

    ConfigFile Take() { return std::move(file_); }

private:
    ConfigFile file_;
};

std::optional<ConfigError> ReadLine(std::string_view line, std::size_t number, Builder& file)
{
    // Characters are checked before trimming and before comments are recognized, so a comment line
    // is held to the same rules.
    if (const std::optional<ConfigFault> fault = LineFault(line)) {
        return ConfigError{*fault, number, {}, 0};
    }
    line = Trim(line);
    // Only a whole line is a comment; a # after a value is part of that value.
    if (line.empty() || line.front() == '#' || line.front() == ';') {
        return std::nullopt;
    }
    if (line.front() == '[') {
        auto header = ReadHeader(line, number);
        if (auto* error = std::get_if<ConfigError>(&header)) {
            return std::move(*error);
        }
        return file.Section(std::move(std::get<Header>(header)), number);
    }
    // The first = splits the line, so a key cannot hold one but a value can: a=b=c gives key a and
    // value b=c.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return ConfigError{ConfigFault::MissingEquals, number, {}, 0};
    }
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) {
        return ConfigError{ConfigFault::EmptyKey, number, {}, 0};
    }
    const std::optional<std::string_view> value = Value(line.substr(equals + 1));
    if (!value) {
        return ConfigError{ConfigFault::UnclosedQuote, number, std::string(key), 0};
    }
    return file.Entry(key, *value, number);
}

}  // namespace

std::variant<ConfigFile, ConfigError> ReadConfig(std::string_view bytes)
{
    if (bytes.size() > kMaxConfigFileSize) {
        return ConfigError{ConfigFault::TooLarge, 0, {}, 0};
    }
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    Builder file;
    std::size_t number = 1;
    for (std::size_t start = 0; start < bytes.size(); ++number) {
        // npos is clamped to the size, so start = end + 1 passes the end and the loop stops; a
        // final newline adds no empty line.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (std::optional<ConfigError> error = ReadLine(line, number, file)) {
            return std::move(*error);
        }
        start = end + 1;
    }
    // An empty file, or one holding only blanks and comments, gives a file with no sections.
    return file.Take();
}

}  // namespace tarvolin
