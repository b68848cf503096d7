#include "cli/passphrase_run.h"

#include <cmath>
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
#include "cli/problem_messages.h"
#include "cli/reader_aware_buffer.h"
#include "cli/rules_messages.h"
#include "cli/run_texts.h"
#include "cli/shown.h"
#include "generator/passphrase/passphrase_engine.h"
#include "generator/rules/password_rules.h"
#include "generator/rules/rules_request.h"
#include "generator/words/builtin_lists.h"
#include "generator/words/list_reader.h"

namespace tarvolin::cli {

namespace {

// A user's list larger than this is refused rather than read in part.
constexpr std::size_t kMaxListBytes = std::size_t{16} << 20;

// The options that a passphrase's words decide, which may not come with one.
std::optional<std::string_view> ConflictWithWords(const Options& options)
{
    if (options.length) {
        return "-l";
    }
    if (options.caseMode) {
        return "-c";
    }
    if (options.symbolMode) {
        return "-s";
    }
    if (options.settingsFile) {
        return "--settings";
    }
    return std::nullopt;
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
                     options.separators.value_or("-"), options.wordCase.value_or(WordCase::Lower));
    if (const auto* problem = std::get_if<ListProblem>(&read)) {
        err << Diagnostic(Message(*problem, name));
        return kExitUsage;
    }
    return std::make_shared<const WordList>(std::move(std::get<WordList>(read)));
}

// Passphrases one a line, in blocks; a failure says how many whole ones got out.
int Stream(PassphraseSampler& sampler, std::uint64_t count, std::ostream& out, std::ostream& err)
{
    constexpr std::size_t kBlock = 1 << 16;
    std::string block;
    std::string phrase;
    std::uint64_t done = 0;
    // The ends of the block's lines, to count those that got out of a write
    // cut short.
    std::vector<std::size_t> ends;
    const auto write = [&]() {
        const std::uint64_t before = BytesWritten(out);
        if (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            done += ends.size();
            block.clear();
            ends.clear();
            return true;
        }
        const std::uint64_t got = BytesWritten(out) - before;
        std::uint64_t whole = done;
        for (const std::size_t end : ends) {
            whole += end <= got ? 1 : 0;
        }
        OutputFailedAfter(out, err, whole);
        return false;
    };
    for (std::uint64_t made = 0; made < count; ++made) {
        if (!sampler.Generate(phrase)) {
            if (!block.empty() && !write()) {
                return kExitFailure;
            }
            err << Diagnostic(RandomSourceFailedAfter(done));
            return kExitFailure;
        }
        block += phrase;
        block += '\n';
        ends.push_back(block.size());
        if (block.size() >= kBlock && !write()) {
            return kExitFailure;
        }
    }
    if ((!block.empty() && !write())) {
        return kExitFailure;
    }
    if (!out.flush()) {
        return OutputFailedAfter(out, err, done);
    }
    return kExitOk;
}

}  // namespace

bool AsksForPassphrase(const Options& options)
{
    return options.words || options.wordList || options.separators || options.wordCase ||
           options.listWords;
}

int RunPassphrase(const Options& options, std::ostream& out, std::ostream& err,
                  const RandomSourceFactory& makeSystemSource)
{
    if (const auto option = ConflictWithWords(options)) {
        err << UsageError(Format(Translate("%1$s cannot be given with a passphrase: the words "
                                           "decide the length and the kinds of characters."),
                                 {*option}));
        return kExitUsage;
    }
    if (options.words && options.minEntropy) {
        err << UsageError(Translate("--words and --min-entropy cannot be given together."));
        return kExitUsage;
    }
    auto loaded = LoadList(options, err);
    if (const int* status = std::get_if<int>(&loaded)) {
        return *status;
    }
    std::shared_ptr<const WordList>& list = std::get<0>(loaded);
    if (options.listWords) {
        for (const std::string& word : *list) {
            out << word << '\n';
        }
        return out.flush() ? kExitOk : OutputFailedAfter(out, err, 0);
    }

    const std::size_t listSize = list->size();
    PassphraseRequest request;
    request.words = std::move(list);
    request.separators = options.separators.value_or("-");
    request.wordCase = options.wordCase.value_or(WordCase::Lower);
    request.wordCount = options.words;
    request.targetBits = options.minEntropy.value_or(kDefaultPassphraseBits);
    request.excluded = CharSet(options.excluded);
    request.required = options.required;
    if (options.rules) {
        auto parsed = ParsePasswordRules(*options.rules);
        if (const auto* error = std::get_if<RulesError>(&parsed)) {
            err << UsageError(Message(*error));
            return kExitUsage;
        }
        request.rules = std::move(std::get<PasswordRules>(parsed));
        if (const std::string note = IgnoredNote(*request.rules); !note.empty()) {
            err << Diagnostic(note);
        }
    }
    if (const std::string note = ShortListNote(listSize); !note.empty()) {
        err << Diagnostic(note);
    }
    const auto prepared = PreparePassphrase(request);
    if (const auto* problem = std::get_if<PassphraseProblem>(&prepared)) {
        err << Diagnostic(Message(*problem));
        return kExitUsage;
    }
    const PreparedPassphrase& ready = std::get<PreparedPassphrase>(prepared);
    if (!options.excluded.empty() || ready.wordsLeft < listSize) {
        err << Diagnostic(WordsLeftNote(ready.wordsLeft, listSize));
    }
    if (options.printEntropy) {
        err << FormatStrength({ready.bits, ready.bits});
        if (options.seed) {
            err << SeedEntropyNote();
        }
    }
    std::unique_ptr<RandomSource> random;
    if (options.seed) {
        err << SeedWarning();
        random = std::make_unique<LcgRandomSource>(*options.seed);
    } else {
        random = makeSystemSource();
    }
    PassphraseSampler sampler(ready, *random);
    return Stream(sampler, options.count, out, err);
}

}  // namespace tarvolin::cli
