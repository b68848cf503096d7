// The texts for a configuration file that cannot be used.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "generator/rules/password_rules.h"
#include "persistence/config_file.h"

namespace tarvolin::cli {

// "FILE:LINE: message", or "FILE: message" for line 0; the file as a
// message quotes it.
std::string At(std::string_view file, std::size_t line, std::string_view message);

// Why the reader refused the file.
std::string Message(const ConfigError& error);

// A key that is no option, or one that only the command line takes.
std::string UnknownKeyMessage(std::string_view key);
std::string CommandLineOnlyMessage(std::string_view key);
std::string SeedInFileMessage();

// What a flag's value may be, as the clause after the value quoted.
std::string FlagValueClause();

// A [site] section with another key than rules, or without rules.
std::string SiteKeyMessage(std::string_view key);
std::string SiteWithoutRulesMessage(std::string_view host);

// A rules value that cannot be read.
std::string RulesInFileMessage(const RulesError& error);

// --profile NAME that the file does not have; `file` empty when no file is
// read.
std::string UnknownProfileMessage(std::string_view name, std::string_view file,
                                  std::span<const std::string> profiles);

// A configuration file that could not be read.
std::string UnreadableConfigMessage(std::string_view file, std::string_view reason);

}  // namespace tarvolin::cli
