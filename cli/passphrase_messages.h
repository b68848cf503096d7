#pragma once

#include <cstddef>
#include <string>

#include "generator/passphrase/passphrase_request.h"
#include "generator/words/list_reader.h"
#include "generator/words/separator_check.h"

namespace tarvolin::cli {

// The command line's texts for a word list or a passphrase request that
// cannot be used, and the notes about the list a passphrase draws from.

// `list` is the name the user gave, quoted as a message quotes outside text.
std::string Message(const UserListProblem& problem, const std::string& list);
// Why --separator is refused, as the end of the option's refusal.
std::string Reason(const SeparatorProblem& problem);
std::string Message(const PassphraseProblem& problem);

// A list of fewer than a thousand words gets a note with its bits a word.
std::string ShortListNote(std::size_t listSize);

// How many of the list's words are left once exclusions and rules apply.
std::string WordsLeftNote(std::size_t left, std::size_t listSize);

}  // namespace tarvolin::cli
