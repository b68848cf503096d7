#pragma once

#include <cstdint>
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
    std::string excluded;              // --exclude and --no-ambiguous added up; ASCII only
    ClassCounts required{};            // --require
    std::optional<std::string> rules;  // --rules, a site's password rules
    // A passphrase: -w, --wordlist, --separator, --word-case, --list-words.
    std::optional<std::uint32_t> words;
    std::optional<std::string> wordList;    // a built-in name, else a path (UTF-8)
    std::optional<std::string> separators;  // UTF-8; empty joins the words
    std::optional<WordCase> wordCase;
    bool listWords = false;
};

struct ParseResult {
    Options options;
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
};

// One command-line option, a row of the table that the parser, --help and the
// completions are all made from. `apply` records it in the options (an option
// without a value is given an empty one) and returns the message for a value
// it refuses, or nothing.
struct OptionDef {
    std::string_view longName;   // "--length"
    std::string_view shortName;  // "-l"; empty when there is none
    ValueKind kind;
    std::string_view valueName;     // "N" in --help; empty for a flag
    std::span<const Choice> words;  // for Word, WordList and FileOrWord
    // The description --help gives, in the user's language: lines after the
    // first continue it, under its first column.
    std::string (*describe)();
    std::optional<std::string> (*apply)(Options& options, std::string_view value);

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

}  // namespace tarvolin::cli
