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
#include "cli/problem_messages.h"
#include "cli/reader_aware_buffer.h"
#include "cli/rules_messages.h"
#include "cli/run_texts.h"
#include "cli/shown.h"
#include "generator/engine/portable_math.h"
#include "generator/passphrase/passphrase_engine.h"
#include "generator/rules/password_rules.h"
#include "generator/rules/rules_request.h"
#include "generator/words/builtin_lists.h"
#include "generator/words/list_reader.h"

namespace tarvolin::cli {

namespace {

// A user's list larger than this is refused rather than read in part.
constexpr std::size_t kMaxListBytes = std::size_t{16} << 20;
// A list shorter than this gets a note with its bits a word.
constexpr std::size_t kShortList = 1000;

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

std::string Message(const ListProblem& p, const std::string& list)
{
    const std::string line = std::to_string(p.line);
    switch (p.kind) {
    case ListProblem::NotUtf8:
        return Format(Translate("The word list %1$s, line %2$s: not valid UTF-8."),
                      {Shown(list), line});
    case ListProblem::EmptyWord:
        return Format(Translate("The word list %1$s, line %2$s: a word of blanks only."),
                      {Shown(list), line});
    case ListProblem::ControlCharacter:
        return Format(Translate("The word list %1$s, line %2$s: a control character."),
                      {Shown(list), line});
    case ListProblem::SeparatorCharacter:
        return Format(Translate("The word list %1$s, line %2$s: a character of the separators."),
                      {Shown(list), line});
    case ListProblem::Duplicate:
        return Format(Translate("The word list %1$s, line %2$s: the same word as line %3$s "
                                "in this case."),
                      {Shown(list), line, std::to_string(p.firstLine)});
    case ListProblem::TooFewWords: break;
    }
    return Format(Translate("The word list %1$s holds fewer than 2 words."), {Shown(list)});
}

std::string Message(const PassphraseProblem& p)
{
    using P = PassphraseProblem;
    const std::string words = std::to_string(p.words);
    switch (p.kind) {
    case P::Ambiguous:
        return Format(Translate("Two choices of words would make the same passphrase, so not "
                                "all would be equally likely: %1$s is both %2$s and %3$s. "
                                "Choose other separators or another list."),
                      {Shown(p.text), Shown(p.readings[0]), Shown(p.readings[1])});
    case P::NoWordLeft:
        return Translate(
            "No word of the list is left: each holds a character that is excluded "
            "or that the rules do not allow.");
    case P::NoSeparatorLeft:
        return Translate("No separator is left: each is excluded or not allowed by the rules.");
    case P::BadSeparators: return Translate("--separator takes printable UTF-8 characters.");
    case P::MinAboveMax:
        return tarvolin::cli::Message(
            RulesProblem{RulesProblem::MinAboveMax, 0, p.length, p.limit});
    case P::ClauseUnmet:
        return Format(Translate("Required clause %1$s of the rules cannot be met: no word or "
                                "separator holds one of its characters. A digit or a symbol can "
                                "come from the separators (--separator)."),
                      {std::to_string(p.clause)});
    case P::ClassUnmet:
        return Format(Translate("No word or separator holds %1$s. Digits and symbols can come "
                                "from the separators (--separator), upper case letters from "
                                "--word-case."),
                      {ClassName(p.charClass)});
    case P::TooLong:
        return Format(TranslatePlural("A passphrase of %1$s word takes at least %2$s characters, "
                                      "more than the rules' maxlength of %3$s.",
                                      "A passphrase of %1$s words takes at least %2$s "
                                      "characters, more than the rules' maxlength of %3$s.",
                                      p.words),
                      {words, std::to_string(p.length), std::to_string(p.limit)});
    case P::TooShort:
        return Format(TranslatePlural("A passphrase of %1$s word takes at most %2$s characters, "
                                      "fewer than the rules' minlength of %3$s.",
                                      "A passphrase of %1$s words takes at most %2$s "
                                      "characters, fewer than the rules' minlength of %3$s.",
                                      p.words),
                      {words, std::to_string(p.length), std::to_string(p.limit)});
    case P::NoPassphrase:
        return Format(TranslatePlural("No passphrase of %1$s word meets the request.",
                                      "No passphrase of %1$s words meets the request.", p.words),
                      {words});
    case P::TooComplex:
        return Translate(
            "The request is beyond what the passphrase counts track in bounded "
            "time. Ask for fewer words or fewer required characters.");
    case P::BitsUnreachable: break;
    }
    return Format(TranslatePlural("No number of words reaches the entropy asked for: the most is "
                                  "%1$s bits, with %2$s word.",
                                  "No number of words reaches the entropy asked for: the most is "
                                  "%1$s bits, with %2$s words.",
                                  p.words),
                  {BitsDown(p.bits), words});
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
    request.targetBits = options.minEntropy ? options.minEntropy->bits : kDefaultPassphraseBits;
    request.excluded = CharSet(options.excluded);
    request.required = options.required;
    if (options.rules) {
        auto parsed = ParsePasswordRules(*options.rules);
        if (const auto* error = std::get_if<RulesError>(&parsed)) {
            err << UsageError(tarvolin::cli::Message(*error));
            return kExitUsage;
        }
        request.rules = std::move(std::get<PasswordRules>(parsed));
        if (const std::string note = IgnoredNote(*request.rules); !note.empty()) {
            err << Diagnostic(note);
        }
    }
    if (listSize < kShortList) {
        err << Diagnostic(
            Format(TranslatePlural("Note: the list has %1$s word, %2$s bits a word.",
                                   "Note: the list has %1$s words, %2$s bits a word.", listSize),
                   {std::to_string(listSize), BitsDown(Log2(static_cast<double>(listSize)))}));
    }
    const auto prepared = PreparePassphrase(request);
    if (const auto* problem = std::get_if<PassphraseProblem>(&prepared)) {
        err << Diagnostic(Message(*problem));
        return kExitUsage;
    }
    const PreparedPassphrase& ready = std::get<PreparedPassphrase>(prepared);
    if (!options.excluded.empty() || ready.wordsLeft < listSize) {
        err << Diagnostic(Format(
            TranslatePlural("Note: %1$s word of the %2$s is left to draw from.",
                            "Note: %1$s words of the %2$s are left to draw from.", ready.wordsLeft),
            {std::to_string(ready.wordsLeft), std::to_string(listSize)}));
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
