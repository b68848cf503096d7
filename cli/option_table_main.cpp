// Writes the option table for the completions' generator
// (packaging/make_completions.py), one option a line, tab-separated: the long
// name, the short name, the value's kind, its name in --help, its words
// separated by spaces, and the English description on one line. Built for
// the build only; nothing installs it.

#include <iostream>
#include <string>

#include "cli/options.h"

namespace {

const char* KindName(tarvolin::cli::ValueKind kind)
{
    using tarvolin::cli::ValueKind;
    switch (kind) {
    case ValueKind::None: return "none";
    case ValueKind::Text: return "text";
    case ValueKind::Word: return "word";
    case ValueKind::WordList: return "word-list";
    case ValueKind::File: return "file";
    case ValueKind::FileOrWord: return "file-or-word";
    case ValueKind::Profile: return "profile";
    }
    return "text";
}

}  // namespace

int main()
{
    // No language is chosen, so the descriptions are the English ids.
    for (const tarvolin::cli::OptionDef& option : tarvolin::cli::OptionTable()) {
        std::string words;
        if (option.words != nullptr) {
            for (const tarvolin::cli::Choice& choice : option.words()) {
                words.append(words.empty() ? "" : " ").append(choice.name);
            }
        }
        std::string description = option.describe();
        for (char& c : description) {
            c = c == '\n' ? ' ' : c;
        }
        std::cout << option.longName << '\t' << option.shortName << '\t' << KindName(option.kind)
                  << '\t' << option.valueName << '\t' << words << '\t' << description << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
