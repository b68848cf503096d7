#include "cli/passphrase_run.h"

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
#include "cli/shown.h"
#include "generator/passphrase/passphrase_engine.h"
#include "generator/words/builtin_lists.h"
#include "generator/words/list_reader.h"

namespace tarvolin::cli {

namespace {

// A user's list larger than this is refused rather than read in part.
constexpr std::size_t kMaxListBytes = std::size_t{16} << 20;

// The separators and the case of the words, the request's own defaults
// unless given.
std::string Separators(const Options& options)
{
    return options.separators.value_or(PassphraseRequest{}.separators);
}

WordCase CaseOf(const Options& options)
{
    return options.wordCase.value_or(PassphraseRequest{}.wordCase);
}

// The list named, or the exit status of a failure, said on `err`.
std::variant<std::shared_ptr<const WordList>, int> LoadList(const Options& options,
                                                            std::ostream& err)
{
    const std::string name = options.wordList.value_or(std::string(kDefaultWordList));
    if (auto builtin = BuiltinWordList(name)) {
        return builtin;
    }
    std::vector<std::uint8_t> bytes(kMaxListBytes + 1);
    const FileStart start =
        ReadRegularFileStart(std::filesystem::path(std::u8string(name.begin(), name.end())), bytes);
    if (start.problem != FileProblem::None) {
        err << Diagnostic(Format(Translate("Could not read the word list %1$s: %2$s."),
                                 {Shown(name), Reason(start.problem)}));
        return kExitFailure;
    }
    if (start.size > kMaxListBytes) {
        err << Diagnostic(Format(Translate("The word list %1$s is larger than %2$s MiB."),
                                 {Shown(name), std::to_string(kMaxListBytes >> 20)}));
        return kExitUsage;
    }
    auto read =
        ReadWordList(std::string_view(reinterpret_cast<const char*>(bytes.data()), start.size),
                     Separators(options), CaseOf(options));
    if (const auto* problem = std::get_if<ListProblem>(&read)) {
        err << Diagnostic(Message(*problem, name));
        return kExitUsage;
    }
    return std::make_shared<const WordList>(std::move(std::get<WordList>(read)));
}

}  // namespace

Planned PassphrasePlan(const Options& options, const std::optional<PasswordRules>& rules,
                       std::ostream& err)
{
    auto loaded = LoadList(options, err);
    if (const int* status = std::get_if<int>(&loaded)) {
        return *status;
    }
    const std::size_t listSize = std::get<0>(loaded)->size();
    PassphraseRequest request;
    request.words = std::get<0>(std::move(loaded));
    request.separators = Separators(options);
    request.wordCase = CaseOf(options);
    request.wordCount = options.words;
    request.targetBits = options.minEntropy ? options.minEntropy->bits : kDefaultPassphraseBits;
    request.excluded = CharSet(options.excluded);
    request.required = options.required;
    request.rules = rules;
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
    if (!options.excluded.empty() || ready->wordsLeft < listSize) {
        err << Diagnostic(WordsLeftNote(ready->wordsLeft, listSize));
    }
    return Plan{{ready->bits, ready->bits}, [ready](RandomSource& random) -> MakeLines {
                    auto sampler = std::make_shared<PassphraseSampler>(*ready, random);
                    return [ready, sampler, phrase = std::string()](LineWriter& writer,
                                                                    std::uint64_t n) mutable {
                        for (std::uint64_t k = 0; k < n; ++k) {
                            if (writer.Full()) {
                                return Made{k, Problem::None};
                            }
                            if (!sampler->Generate(phrase)) {
                                return Made{k, Problem::RandomSourceFailed};
                            }
                            writer.AddLine(phrase);
                        }
                        return Made{n, Problem::None};
                    };
                }};
}

int ListWords(const Options& options, std::ostream& out, std::ostream& err)
{
    auto loaded = LoadList(options, err);
    if (const int* status = std::get_if<int>(&loaded)) {
        return *status;
    }
    for (const std::string& word : *std::get<0>(loaded)) {
        out << word << '\n';
    }
    return out.flush() ? kExitOk : OutputFailedAfter(out, err, 0);
}

}  // namespace tarvolin::cli
