// The rules of every --rules given, read as one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <variant>

#include "generator/rules/password_rules.h"

namespace tarvolin::cli {

// A rules text that cannot be read: the error, in the `text`-th --rules
// (from 0).
struct RulesTextError {
    std::size_t text = 0;
    RulesError error;
};

// The rules of several --rules, each read on its own and then put together
// as the language puts together the properties of one text.
std::variant<PasswordRules, RulesTextError> CombinedRules(std::span<const std::string> texts);

}  // namespace tarvolin::cli
