#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvolin {

// The largest configuration file read; a larger one is refused rather than
// read in part. A reader reads at most one byte more to tell.
inline constexpr std::size_t kMaxConfigFileSize = std::size_t{1} << 20;

// One `key = value` line. The value is trimmed of blanks, or is what stands
// between the double quotes that enclose it, blanks and quotes kept.
struct ConfigEntry {
    std::string key;
    std::string value;
    std::size_t line = 0;  // from 1
    friend bool operator==(const ConfigEntry&, const ConfigEntry&) = default;
};

enum class ConfigSectionKind : std::uint8_t {
    Default,  // [default]
    Profile,  // [profile NAME]
    Site,     // [site HOST]
};

struct ConfigSection {
    ConfigSectionKind kind = ConfigSectionKind::Default;
    std::string name;  // the profile's name or the host as written; empty for [default]
    std::size_t line = 0;
    std::vector<ConfigEntry> entries;  // in the file's order, each key once
    friend bool operator==(const ConfigSection&, const ConfigSection&) = default;
};

struct ConfigFile {
    std::vector<ConfigSection> sections;  // in the file's order
    friend bool operator==(const ConfigFile&, const ConfigFile&) = default;
};

enum class ConfigFault : std::uint8_t {
    TooLarge,           // over kMaxConfigFileSize (line 0)
    NotUtf8,            // a line that is not valid UTF-8
    ControlCharacter,   // a control character other than a tab
    BadSection,         // a '[' line without its ']', or with text after it, or a
                        // '[' or ']' inside the name
    UnknownSection,     // a section other than default, profile and site (`name`)
    MissingName,        // [profile] or [site] without a name
    NameAfterDefault,   // [default] followed by a name (`name`)
    DefaultTwice,       // a second [default] (`firstLine`: the first)
    ProfileTwice,       // a profile named twice (`name`, `firstLine`)
    SiteTwice,          // a site named twice, as written (`name`, `firstLine`)
    MissingEquals,      // a line that is neither a section, a comment nor `key = value`
    EmptyKey,           // `= value`
    KeyOutsideSection,  // a `key = value` before any section (`name`)
    KeyTwice,           // a key given twice in one section (`name`, `firstLine`)
    UnclosedQuote,      // a value that opens a double quote it does not close
};

struct ConfigError {
    ConfigFault fault = ConfigFault::MissingEquals;
    std::size_t line = 0;  // from 1
    std::string name;      // the key or section name in question, if any
    std::size_t firstLine = 0;
    friend bool operator==(const ConfigError&, const ConfigError&) = default;
};

// Reads a configuration file's bytes: UTF-8 (a leading byte-order mark is
// skipped), lines ended by LF or CRLF, `[default]`, `[profile NAME]` and
// `[site HOST]` sections of `key = value` lines, and comments on lines that
// start with '#' or ';' (an inline '#' or ';' is part of the value, as rules
// texts hold ';'). Whether the keys and values mean anything is for the
// command line to say.
std::variant<ConfigFile, ConfigError> ReadConfig(std::string_view bytes);

}  // namespace tarvolin
