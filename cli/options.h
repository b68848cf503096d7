#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/min_entropy.h"
#include "generator/policy/password_policy.h"
#include "generator/policy/password_settings.h"
#include "generator/words/word_case.h"

namespace tarvolin::cli {

enum class Action { Generate, Help, Version };

// The kinds of secret a run makes, from the plainest: a password of the
// classic settings, one of a site's rules, a passphrase.
enum class Mode : std::uint8_t { Classic, Rules, Passphrase };

// A set of modes.
class Modes {
public:
    constexpr Modes(std::initializer_list<Mode> modes)
    {
        for (const Mode mode : modes) {
            bits_ = static_cast<std::uint8_t>(bits_ | Bit(mode));
        }
    }
    constexpr bool Has(Mode mode) const { return (bits_ & Bit(mode)) != 0; }

private:
    static constexpr unsigned Bit(Mode mode) { return 1u << static_cast<unsigned>(mode); }
    std::uint8_t bits_ = 0;
};

inline constexpr Modes kEveryMode{Mode::Classic, Mode::Rules, Mode::Passphrase};

// Settings given on the command line; unset ones come from --settings or the
// defaults.
struct Options {
    Action action = Action::Generate;
    std::optional<std::uint32_t> length;
    std::optional<EntropyTarget>
        minEntropy;  // --min-entropy: the length is the shortest that reaches it
    std::optional<std::int32_t> caseMode;
    std::optional<std::int32_t> symbolMode;
    std::uint64_t count = 1;
    std::optional<std::string> settingsFile;  // UTF-8
    std::optional<std::uint32_t> seed;
    bool printEntropy = false;
    std::string excluded;             // --exclude and --no-ambiguous added up; ASCII only
    ClassRequirements required{};     // --require
    std::vector<std::string> rules;   // each --rules, a site's password rules, to combine
    std::optional<std::string> site;  // --site, normalised: the host whose rules apply
    bool strictSite = false;          // a host without rules is an error
    bool listSites = false;
    // A passphrase: -w, --wordlist, --separator, --word-case, --list-words.
    std::optional<std::uint32_t> words;
    std::optional<std::string> wordList;    // a built-in name, else a path (UTF-8)
    std::optional<std::string> separators;  // UTF-8; empty joins the words
    std::optional<WordCase> wordCase;
    bool listWords = false;
    // The configuration file: --config, --no-config, --profile, --list-profiles.
    std::optional<std::string> configFile;  // UTF-8
    bool noConfig = false;
    std::optional<std::string> profile;
    bool listProfiles = false;
    // The long names of the options given, each once, in the order first met.
    std::vector<std::string_view> given;
};

struct OptionDef;

// One option as given, with its value (empty for a flag) and, from a
// configuration file, its line.
struct GivenOption {
    const OptionDef* option = nullptr;
    std::string value;
    std::size_t line = 0;  // 0 on the command line
};

struct ParseResult {
    Options options;
    std::vector<GivenOption> given;  // in the order typed, repeats kept
    std::string error;  // empty on success; the message otherwise, in the user's language
};

// A word an option's value may be, and what it stands for.
struct Choice {
    std::string_view name;
    std::int32_t value;
};

// What an option's value is, as the completions offer it.
enum class ValueKind {
    None,        // a flag: no value
    Text,        // free text or a number: nothing to offer
    Word,        // one of `words`
    WordList,    // `words` separated by commas, each at most once, each may add "=N"
    File,        // the path of a file
    FileOrWord,  // the path of a file or one of `words`
    Profile,     // the name of a profile of the configuration file
};

// Whether a configuration file may hold the option as a key.
enum class InFile : std::uint8_t {
    Taken,
    CommandLineOnly,   // it asks for something else than a secret, or names the file
    MakesPredictable,  // --seed: a file would fix every password to come
};

// One command-line option, a row of the table that the parser, --help, the
// completions and the modes' conflicts are all made from. `apply` records it
// in the options (an option without a value is given an empty one) and
// returns the message for a value it refuses, or nothing.
struct OptionDef {
    std::string_view longName{};   // "--length"
    std::string_view shortName{};  // "-l"; empty when there is none
    ValueKind kind = ValueKind::None;
    std::string_view valueName{};  // "N" in --help; empty for a flag
    // For Word, WordList and FileOrWord; a function, so that a list read at
    // run time (the built-in sites) is read only when it is asked for.
    std::span<const Choice> (*words)() = nullptr;
    // The modes it may be given in, and the one it asks for, if any: of the
    // modes the options given ask for, the last in Mode's order is the run's.
    Modes modes = kEveryMode;
    std::optional<Mode> asks{};
    // It chooses how long the secret is, as only one option may.
    bool choosesSize = false;
    InFile inFile = InFile::Taken;
    // The description --help gives, in the user's language: lines after the
    // first continue it, under its first column.
    std::string (*describe)() = nullptr;
    std::optional<std::string> (*apply)(Options& options, std::string_view value) = nullptr;

    bool TakesValue() const { return kind != ValueKind::None; }
};

// Every option, in the order the help lists them.
std::span<const OptionDef> OptionTable();

// Reads the arguments as getopt_long does: bundled short options (-Bl12), a
// short option's value attached or as the next word, --name=value or --name
// value, a unique abbreviation of a long name, "--" to end the options. A word
// that is not an option is an extra operand, since tarvolin takes none; on
// Windows "/?" is --help.
ParseResult ParseArguments(const std::vector<std::string_view>& args);

// The row of a long name, or null.
const OptionDef* FindOption(std::string_view longName);

// The long name nearest to `longName` within two edits, for a slip of the
// keyboard, or null.
const OptionDef* NearestOption(std::string_view longName);

// "Invalid value 'V' for NAME: why", the refusal of an option's value.
std::string InvalidValueMessage(std::string_view value, std::string_view name,
                                std::string_view why);

// Records the option in `options` as the parser does; the message for a
// value it refuses, in the form "Invalid value 'V' for NAME: why", with
// `written` as NAME.
std::optional<std::string> ApplyOption(Options& options, const OptionDef& option,
                                       std::string_view value, std::string_view written);

// The options that `given` records, applied in its order.
Options OptionsOf(std::span<const GivenOption> given);

// The mode the options given ask for.
Mode ModeOf(const Options& options);

// Two options given that cannot go together: `option` is not of the run's
// `mode`, or (`other` set) both choose the size of the secret.
struct Conflict {
    const OptionDef* option;
    const OptionDef* other;
    Mode mode;
};

// The first conflict among the options given, in the table's order.
std::optional<Conflict> FindConflict(const Options& options);

}  // namespace tarvolin::cli
