#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "generator/words/word_list.h"

namespace tarvolin {

// The list a passphrase uses when none is named.
inline constexpr std::string_view kDefaultWordList = "eff-long";

// The names of the lists built into the programs, the default first:
// eff-long, eff-short, ja.
std::span<const std::string_view> BuiltinWordListNames();

// The built-in list of that name, or null when no list has that name.
std::shared_ptr<const WordList> BuiltinWordList(std::string_view name);

}  // namespace tarvolin
