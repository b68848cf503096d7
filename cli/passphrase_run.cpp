/*
 * Finds and checks the passphrase word list, turns the options into a PassphraseRequest and has
 * the engine prepare it. The result is either an exit status, after a diagnostic on err, or a plan
 * whose line maker draws passphrases. A list name is tried first as a built-in list, then as
 * standard input for "-", and then as a file path. ListWords shares LoadList and RequestOf, but it
 * prints the prepared word forms instead of drawing. Notes about a short list or dropped words go
 * to err while planning, before any passphrase is made.
 */
#include "cli/passphrase_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/diagnostic.h"
#include "cli/format.h"
#include "cli/language.h"
#include "cli/passphrase_messages.h"
#include "cli/run_texts.h"
#include "cli/regular_file.h"
#include "cli/shown.h"
#include "generator/passphrase/passphrase_engine.h"
#include "generator/words/builtin_lists.h"
#include "generator/words/list_reader.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace tarvolin::cli {

namespace {

// A user's list larger than this is refused rather than read in part.
constexpr std::size_t kMaxListMiB = 16;
// Shifting by 20 turns MiB into bytes: 16 << 20 = 16777216.
constexpr std::size_t kMaxListBytes = kMaxListMiB << 20;

// The separators and the case of the words, the request's own defaults
// unless given.
std::string Separators(const Options& options)
{
    // A default-constructed request supplies the defaults, so they are kept in one place rather
    // than repeated here.
    return options.separators.value_or(PassphraseRequest{}.separators);
}

WordCase CaseOf(const Options& options)
{
    return options.wordCase.value_or(PassphraseRequest{}.wordCase);
}

// The name that reads the list from standard input.
constexpr std::string_view kStandardInput = "-";

std::string BuiltinNames()
{
    std::string names;
    for (const std::string_view name : BuiltinWordListNames()) {
        // Joins the names with ", "; with no built-in lists the result is empty.
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

// Standard input's bytes, at most `buffer`'s size; false when it failed.
bool ReadStandardInput(std::vector<std::uint8_t>& buffer, std::size_t& size)
{
#ifdef _WIN32
    // Text mode would end the list at a Ctrl-Z and hide the bytes the reader judges.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    size = 0;
    // Reads until the buffer is full or fread returns nothing. Zero means end of input or an
    // error, and ferror tells the two apart, so the bytes of a partial last read still count.
    while (size < buffer.size()) {
        const std::size_t got = std::fread(buffer.data() + size, 1, buffer.size() - size, stdin);
        size += got;
        if (got == 0) {
            return !std::ferror(stdin);
        }
    }
    return true;
}

// The bytes of a user's list, or the exit status of a failure, said on `err`.
std::variant<std::size_t, int> ReadListBytes(const std::string& name,
                                             std::vector<std::uint8_t>& bytes, std::ostream& err)
{
    // The name "-" always means standard input, ahead of any file by that name.
    if (name == kStandardInput) {
        std::size_t size = 0;
        if (!ReadStandardInput(bytes, size)) {
            err << Diagnostic(Format(Translate("Could not read the word list %1$s: %2$s."),
                                     {Shown(name), Reason(FileProblem::ReadFailed)}));
            return kExitFailure;
        }
        return size;
    }
    const FileStart start =
        ReadRegularFileStart(std::filesystem::path(std::u8string(name.begin(), name.end())), bytes);
    // A name that is no file may be a misspelled built-in list, so it is a usage error that lists
    // the built-ins; other file problems are failures.
    if (start.problem == FileProblem::NotFound) {
        err << Diagnostic(Format(Translate("The word list %1$s is neither a built-in list (%2$s) "
                                           "nor a file."),
                                 {Shown(name), BuiltinNames()}));
        return kExitUsage;
    }
    if (start.problem != FileProblem::None) {
        err << Diagnostic(Format(Translate("Could not read the word list %1$s: %2$s."),
                                 {Shown(name), Reason(start.problem)}));
        return kExitFailure;
    }
    return start.size;
}

// The list named, or the exit status of a failure, said on `err`.
std::variant<std::shared_ptr<const WordList>, int> LoadList(const Options& options,
                                                            std::ostream& err)
{
    // Built-in names are checked before any file, so a file named like a built-in list is never
    // read by that name.
    const std::string name = options.wordList.value_or(std::string(kDefaultWordList));
    if (auto builtin = BuiltinWordList(name)) {
        return builtin;
    }
    // The buffer is one byte over the limit: for a 16 MiB limit, reading 16777217 bytes proves the
    // list too large without reading the rest.
    std::vector<std::uint8_t> bytes(kMaxListBytes + 1);
    const auto size = ReadListBytes(name, bytes, err);
    if (const int* status = std::get_if<int>(&size)) {
        return *status;
    }
    if (std::get<std::size_t>(size) > kMaxListBytes) {
        err << Diagnostic(Format(Translate("The word list %1$s is larger than %2$s MiB."),
                                 {Shown(name), std::to_string(kMaxListMiB)}));
        return kExitUsage;
    }
    // The separators and the case go in with the bytes, since some list checks, such as the one
    // for separator characters, depend on them.
    auto read = ReadUserList(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), std::get<std::size_t>(size)),
        Separators(options), CaseOf(options));
    if (const auto* problem = std::get_if<UserListProblem>(&read)) {
        err << Diagnostic(Message(*problem, name));
        return kExitUsage;
    }
    return std::make_shared<const WordList>(std::move(std::get<WordList>(read)));
}

// The request the options make, drawing from `words`.
PassphraseRequest RequestOf(const Options& options, const std::optional<PasswordRules>& rules,
                            std::shared_ptr<const WordList> words)
{
    PassphraseRequest request;
    request.words = std::move(words);
    request.separators = Separators(options);
    request.wordCase = CaseOf(options);
    request.wordCount = options.words;
    request.targetBits = options.minEntropy ? options.minEntropy->bits : kDefaultPassphraseBits;
    request.excluded = CharSet(options.excluded);
    request.required = options.required;
    request.rules = rules;
    return request;
}

}  // namespace

Planned PassphrasePlan(const Options& options, const std::optional<PasswordRules>& rules,
                       std::ostream& err)
{
    auto loaded = LoadList(options, err);
    if (const int* status = std::get_if<int>(&loaded)) {
        return *status;
    }
    // The size is read before `loaded` is moved into the request on the next line.
    const std::size_t listSize = std::get<0>(loaded)->size();
    const PassphraseRequest request = RequestOf(options, rules, std::get<0>(std::move(loaded)));
    if (const std::string note = ShortListNote(listSize); !note.empty()) {
        err << Diagnostic(note);
    }
    auto prepared = PreparePassphrase(request);
    if (const auto* problem = std::get_if<PassphraseProblem>(&prepared)) {
        err << Diagnostic(Message(*problem));
        return kExitUsage;
    }
    auto ready = std::make_shared<const PreparedPassphrase>(
        std::get<PreparedPassphrase>(std::move(prepared)));
    // The words-left note appears whenever exclusions were given, even if none dropped a word, and
    // also whenever the rules or the case left fewer words.
    if (!options.excluded.empty() || ready->wordsLeft < listSize) {
        err << Diagnostic(WordsLeftNote(ready->wordsLeft, listSize));
    }
    // Both strength figures are the prepared bits. The sampler is made once per random source and
    // held by shared_ptr, so every copy of the line maker shares it, and `phrase` is reused across
    // lines.
    return Plan{{ready->bits, ready->bits}, [ready](RandomSource& random) -> MakeLines {
                    auto sampler = std::make_shared<PassphraseSampler>(*ready, random);
                    return [ready, sampler, phrase = std::string()](LineWriter& writer,
                                                                    std::uint64_t n) mutable {
                        for (std::uint64_t k = 0; k < n; ++k) {
                            // A full writer ends the batch early; the k lines made are returned
                            // with no problem.
                            if (writer.Full()) {
                                return Made{k, Problem::None};
                            }
                            // A failed draw is reported as the random source failing, together
                            // with the k lines made so far.
                            if (!sampler->Generate(phrase)) {
                                return Made{k, Problem::RandomSourceFailed};
                            }
                            writer.AddLine(phrase);
                        }
                        return Made{n, Problem::None};
                    };
                }};
}

int ListWords(const Options& options, const std::optional<PasswordRules>& rules, std::ostream& out,
              std::ostream& err)
{
    auto loaded = LoadList(options, err);
    if (const int* status = std::get_if<int>(&loaded)) {
        return *status;
    }
    // The forms the run itself would draw: what the exclusions, the rules and
    // the case mode leave, each distinct string once.
    const auto prepared = PreparePassphrase(RequestOf(options, rules, std::get<0>(loaded)));
    if (const auto* problem = std::get_if<PassphraseProblem>(&prepared)) {
        err << Diagnostic(Message(*problem));
        return kExitUsage;
    }
    // The tokens are the prepared distinct forms, printed one a line in the table's order.
    for (const std::string_view word :
         std::get<PreparedPassphrase>(prepared).tables->words.tokens) {
        out << word << '\n';
    }
    // A failed flush is handed to OutputFailedAfter with 0 as its count.
    return out.flush() ? kExitOk : OutputFailedAfter(out, err, 0);
}

}  // namespace tarvolin::cli
