// The configuration file's reader on any bytes. Oracles: a reading has its
// sections and entries in line order, each section once and each key once in
// its section, keys and names trimmed, and written back as plain text it
// reads the same; a refusal names a line the file has (none for a file over
// the limit), the lines before it read without one, and the file cut after
// that line is refused alike.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "persistence/config_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace tarvolin;

void Check(bool holds, const char* what)
{
    fuzz::Check(holds, "config_file", what);
}

bool Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return s.empty() || (!blank(s.front()) && !blank(s.back()));
}

// The reading as a file of one line per section and entry, every value
// quoted.
std::string Written(const ConfigFile& file)
{
    static constexpr const char* kWords[] = {"default", "profile", "site"};
    std::string out;
    for (const ConfigSection& s : file.sections) {
        out += std::string("[") + kWords[static_cast<int>(s.kind)] +
               (s.name.empty() ? "" : " " + s.name) + "]\n";
        for (const ConfigEntry& e : s.entries) {
            out += e.key + " = \"" + e.value + "\"\n";
        }
    }
    return out;
}

// The same sections and entries, whatever their lines.
bool SameContent(const ConfigFile& a, const ConfigFile& b)
{
    return std::equal(a.sections.begin(), a.sections.end(), b.sections.begin(), b.sections.end(),
                      [](const ConfigSection& x, const ConfigSection& y) {
                          return x.kind == y.kind && x.name == y.name &&
                                 std::equal(x.entries.begin(), x.entries.end(), y.entries.begin(),
                                            y.entries.end(),
                                            [](const ConfigEntry& p, const ConfigEntry& q) {
                                                return p.key == q.key && p.value == q.value;
                                            });
                      });
}

void CheckReading(const ConfigFile& file, std::size_t lines)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < file.sections.size(); ++i) {
        const ConfigSection& s = file.sections[i];
        Check(s.line > last && s.line <= lines, "sections come in line order, on the file's lines");
        last = s.line;
        Check(Trimmed(s.name) && s.name.find_first_of("[]\n") == std::string::npos,
              "a section's name is trimmed, without brackets");
        Check((s.kind == ConfigSectionKind::Default) == s.name.empty(),
              "only [default] has no name");
        for (std::size_t j = 0; j < i; ++j) {
            Check(file.sections[j].kind != s.kind || file.sections[j].name != s.name,
                  "each section once");
        }
        for (std::size_t k = 0; k < s.entries.size(); ++k) {
            const ConfigEntry& e = s.entries[k];
            Check(e.line > last && e.line <= lines, "entries come in line order, in their section");
            last = e.line;
            Check(!e.key.empty() && Trimmed(e.key) && e.key.find('=') == std::string::npos,
                  "a key is trimmed, without '='");
            Check(e.value.find_first_of("\r\n") == std::string::npos, "a value is one line");
            for (std::size_t j = 0; j < k; ++j) {
                Check(s.entries[j].key != e.key, "each key once in its section");
            }
        }
    }
    const auto again = ReadConfig(Written(file));
    Check(
        std::holds_alternative<ConfigFile>(again) && SameContent(std::get<ConfigFile>(again), file),
        "the reading written back reads the same");
}

// The byte where line `line` (from 1) starts, or the size past the end.
std::size_t LineStart(std::string_view text, std::size_t line)
{
    std::size_t at = 0;
    for (std::size_t n = 1; n < line && at < text.size(); ++n) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return at;
}

void CheckRefusal(const ConfigError& error, std::string_view text, std::size_t lines)
{
    if (error.fault == ConfigFault::TooLarge) {
        Check(text.size() > kMaxConfigFileSize && error.line == 0,
              "only a large file is too large");
        return;
    }
    Check(error.line >= 1 && error.line <= lines, "a refusal names a line the file has");
    const bool twice =
        error.fault == ConfigFault::KeyTwice || error.fault == ConfigFault::DefaultTwice ||
        error.fault == ConfigFault::ProfileTwice || error.fault == ConfigFault::SiteTwice;
    Check(twice ? error.firstLine >= 1 && error.firstLine < error.line : error.firstLine == 0,
          "a repetition names the earlier line");
    Check(
        std::holds_alternative<ConfigFile>(ReadConfig(text.substr(0, LineStart(text, error.line)))),
        "the lines before a refusal read");
    const auto cut = ReadConfig(text.substr(0, LineStart(text, error.line + 1)));
    Check(std::holds_alternative<ConfigError>(cut) && std::get<ConfigError>(cut) == error,
          "the file cut after the refused line is refused alike");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                              (text.empty() || text.back() == '\n' ? 0 : 1);
    const auto read = ReadConfig(text);
    if (const auto* file = std::get_if<ConfigFile>(&read)) {
        CheckReading(*file, lines);
    } else {
        CheckRefusal(std::get<ConfigError>(read), text, lines);
    }
    return 0;
}
