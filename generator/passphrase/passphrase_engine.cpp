#include "generator/passphrase/passphrase_engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "generator/passphrase/phrase_totals.h"
#include "generator/passphrase/token_code.h"
#include "generator/rules/rules_request.h"
#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

PassphraseProblem Problem(PassphraseProblem::Kind kind, std::uint32_t words = 0)
{
    PassphraseProblem p;
    p.kind = kind;
    p.words = words;
    return p;
}

// Pairs of reading positions the decodability search may visit.
constexpr std::size_t kMaxPairs = std::size_t{1} << 22;
// States of the required counts the counts may track.
constexpr std::uint64_t kMaxNeedStates = 1u << 12;
// Requirements the counts may track: each at least doubles the states.
constexpr std::size_t kMaxNeeds = 12;
// Limb operations of one table; about 10 ms at a few per nanosecond.
constexpr double kMaxOperations = 3e7;

// The longest run of one byte in `text`.
std::uint32_t LongestRun(std::string_view text)
{
    std::uint32_t longest = 0;
    std::uint32_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        run = i > 0 && text[i] == text[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// What filters the tokens: the rules' allowed characters, the exclusions and
// the run limit inside a token.
struct Filter {
    std::optional<CharSet> allowed;
    CharSet excluded;
    std::uint32_t maxRun = 0;

    bool Keeps(std::string_view token) const
    {
        for (const char c : token) {
            if (excluded.Has(c) || (allowed && !allowed->Has(c))) {
                return false;
            }
        }
        return maxRun == 0 || LongestRun(token) <= maxRun;
    }
};

std::vector<WordCase> Forms(WordCase mode)
{
    if (mode == WordCase::Mixed) {
        return {WordCase::Lower, WordCase::Title};
    }
    return {mode};
}

// The run state's characters: those that can end one token and begin the
// next, so that a run may cross between them.
struct RunChars {
    std::array<int, 256> index{};
    std::uint32_t count = 0;
    std::uint32_t limit = 0;

    std::uint32_t States() const { return 1 + count * limit; }
    int Of(char c) const { return index[static_cast<unsigned char>(c)]; }
    std::int32_t State(int at, std::uint32_t run) const
    {
        return static_cast<std::int32_t>(1 + static_cast<std::uint32_t>(at) * limit + run - 1);
    }
};

RunChars FindRunChars(const TokenHalf& words, const TokenHalf& separators, bool joined,
                      std::uint32_t limit)
{
    RunChars runs;
    runs.index.fill(-1);
    runs.limit = limit;
    if (limit == 0) {
        return runs;
    }
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    std::bitset<256> firsts;
    std::bitset<256> lasts;
    for (const std::string_view w : words.tokens) {
        firsts.set(byte(w.front()));
        lasts.set(byte(w.back()));
    }
    std::bitset<256> single;
    for (const std::string_view s : separators.tokens) {
        if (s.size() == 1) {
            single.set(byte(s.front()));
        }
    }
    const std::bitset<256> crossing =
        joined ? lasts & firsts : (lasts & single) | (single & firsts);
    for (std::size_t c = 0; c < crossing.size(); ++c) {
        runs.index[c] = crossing.test(c) ? static_cast<int>(runs.count++) : -1;
    }
    return runs;
}

// The shortest and longest of a half's tokens, in characters.
void Measure(TokenHalf& half, const std::vector<TokenTally>& tallies)
{
    half.minLength = tallies.empty() ? 0 : UINT32_MAX;
    half.maxLength = 0;
    for (const TokenTally& t : tallies) {
        half.minLength = std::min(half.minLength, t.length);
        half.maxLength = std::max(half.maxLength, t.length);
    }
}

// The distinct strings of a list, by their indices in it: open addressing,
// with no allocation per string.
class DistinctStrings {
public:
    DistinctStrings(const TokenStrings& strings, std::size_t most)
        : strings_(strings), slots_(std::bit_ceil(2 * most + 1), kEmpty)
    {
    }

    // Whether `s` is none of the strings recorded; if so, records it as
    // strings[index], where the caller puts it.
    bool Record(std::string_view s, std::uint32_t index)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::hash<std::string_view>{}(s)&mask;; at = (at + 1) & mask) {
            if (slots_[at] == kEmpty) {
                slots_[at] = index;
                return true;
            }
            if (strings_[slots_[at]] == s) {
                return false;
            }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    const TokenStrings& strings_;
    std::vector<std::uint32_t> slots_;
};

// Each token's length and the requirements it holds a character of.
std::vector<TokenTally> Tallies(const TokenStrings& tokens, const std::vector<Requirement>& needs)
{
    std::array<std::uint32_t, 256> meetsOfByte{};
    for (std::size_t r = 0; r < needs.size(); ++r) {
        for (int b = 0; b < 256; ++b) {
            meetsOfByte[static_cast<std::size_t>(b)] |=
                needs[r].chars.Has(static_cast<char>(b)) ? std::uint32_t{1} << r : 0;
        }
    }
    std::vector<TokenTally> tallies;
    tallies.reserve(tokens.size());
    for (const std::string_view t : tokens) {
        TokenTally tally;
        for (const char c : t) {
            const auto b = static_cast<unsigned char>(c);
            tally.length += (b & 0xC0) != 0x80 ? 1 : 0;
            tally.meets |= meetsOfByte[b];
        }
        tallies.push_back(tally);
    }
    return tallies;
}

std::vector<std::uint32_t> MeetsOf(const std::vector<TokenTally>& tallies)
{
    std::vector<std::uint32_t> meets;
    meets.reserve(tallies.size());
    for (const TokenTally& t : tallies) {
        meets.push_back(t.meets);
    }
    return meets;
}

// Groups a half's tokens into classes by all that the counts can see of
// the requirements `kept`, by their indices among the tallies' bits.
void Classify(TokenHalf& half, const std::vector<TokenTally>& tallies,
              const std::vector<Requirement>& needs, const std::vector<std::uint32_t>& kept,
              const std::vector<std::uint32_t>& strides, std::uint32_t needStates,
              const RunChars& runs)
{
    // Length, each requirement's count, then the run's fields.
    using Key = std::array<std::int64_t, 1 + kMaxNeeds + 5>;
    // Found by hash, as a list has many tokens and few classes; then in the
    // order of their keys, so that a rank means the same on every platform.
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            std::uint64_t h = 0;
            for (const std::int64_t field : key) {
                h = (h ^ static_cast<std::uint64_t>(field)) * 0x100000001B3u;
            }
            return static_cast<std::size_t>(h ^ h >> 29);
        }
    };
    std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash> found;
    for (std::uint32_t i = 0; i < half.tokens.size(); ++i) {
        const std::string_view t = half.tokens[i];
        Key key{};
        key[0] = tallies[i].length;
        for (std::size_t j = 0; j < kept.size(); ++j) {
            const Requirement& need = needs[kept[j]];
            key[1 + j] =
                need.count == 1
                    ? tallies[i].meets >> kept[j] & 1
                    : std::min(static_cast<std::uint32_t>(std::count_if(
                                   t.begin(), t.end(), [&](char c) { return need.chars.Has(c); })),
                               need.count);
        }
        if (runs.limit > 0 && !t.empty()) {
            const std::uint32_t lead = static_cast<std::uint32_t>(
                std::find_if(t.begin(), t.end(), [&t](char c) { return c != t.front(); }) -
                t.begin());
            const std::uint32_t trail = static_cast<std::uint32_t>(
                std::find_if(t.rbegin(), t.rend(), [&t](char c) { return c != t.back(); }) -
                t.rbegin());
            // Only a run of a character that can cross a gap tells tokens apart.
            const int first = runs.Of(t.front());
            const int last = runs.Of(t.back());
            const std::size_t at = 1 + kMaxNeeds;
            key[at] = first;
            key[at + 1] = first >= 0 ? lead : 0;
            key[at + 2] = last;
            key[at + 3] = last >= 0 ? trail : 0;
            key[at + 4] = first >= 0 && lead == t.size() ? 1 : 0;
        }
        found[key].push_back(i);
    }
    half.classes.clear();
    std::vector<std::pair<Key, std::vector<std::uint32_t>>> groups(
        std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    std::sort(groups.begin(), groups.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, members] : groups) {
        TokenClass c;
        c.length = static_cast<std::uint32_t>(key[0]);
        c.members = std::move(members);
        c.needNext.resize(needStates);
        for (std::uint32_t state = 0; state < needStates; ++state) {
            std::uint32_t next = 0;
            for (std::size_t j = 0; j < kept.size(); ++j) {
                const std::uint32_t count = needs[kept[j]].count;
                const std::uint32_t have = state / strides[j] % (count + 1);
                const auto add = static_cast<std::uint32_t>(key[1 + j]);
                next += std::min(have + add, count) * strides[j];
            }
            c.needNext[state] = next;
        }
        c.runNext.resize(runs.States());
        for (std::uint32_t state = 0; state < runs.States(); ++state) {
            if (runs.limit == 0 || c.length == 0) {
                c.runNext[state] = static_cast<std::int32_t>(state);
                continue;
            }
            const std::size_t at = 1 + kMaxNeeds;
            const auto first = static_cast<int>(key[at]);
            const auto lead = static_cast<std::uint32_t>(key[at + 1]);
            const auto last = static_cast<int>(key[at + 2]);
            const auto trail = static_cast<std::uint32_t>(key[at + 3]);
            const bool uniform = key[at + 4] != 0;
            const int running = state == 0 ? -1 : static_cast<int>((state - 1) / runs.limit);
            const std::uint32_t run = state == 0 ? 0 : (state - 1) % runs.limit + 1;
            const bool continues = first >= 0 && first == running;
            if (continues && run + lead > runs.limit) {
                c.runNext[state] = -1;
            } else if (continues && uniform) {
                c.runNext[state] = runs.State(first, run + lead);
            } else {
                c.runNext[state] = last >= 0 ? runs.State(last, trail) : 0;
            }
        }
        half.classes.push_back(std::move(c));
    }
}

// The length rule of `words` words: tracked only where the rules' range
// cuts into the lengths that the tokens can make.
LengthRule LengthFor(const PassphraseRequest& request, const PhraseModel& model,
                     std::uint32_t words)
{
    LengthRule rule;
    if (!request.rules) {
        return rule;
    }
    const std::uint64_t shortest = std::uint64_t{words} * model.words.minLength +
                                   std::uint64_t{words - 1} * model.separators.minLength;
    const std::uint64_t longest = std::uint64_t{words} * model.words.maxLength +
                                  std::uint64_t{words - 1} * model.separators.maxLength;
    const auto& max = request.rules->maxLength;
    const std::uint32_t min = request.rules->minLength.value_or(0);
    rule.hasMax = max && longest > *max;
    const bool needsMin = min > shortest;
    if (!rule.hasMax && !needsMin) {
        return rule;
    }
    rule.tracked = true;
    rule.min = needsMin ? min : 0;
    rule.cap = rule.hasMax ? *max : rule.min;
    return rule;
}

// Why no passphrase of `words` words meets the request.
PassphraseProblem Unmet(const PassphraseRequest& request, const PhraseModel& model,
                        std::uint32_t words)
{
    PassphraseProblem p = Problem(PassphraseProblem::NoPassphrase, words);
    if (request.rules) {
        const std::uint64_t shortest = std::uint64_t{words} * model.words.minLength +
                                       std::uint64_t{words - 1} * model.separators.minLength;
        const std::uint64_t longest = std::uint64_t{words} * model.words.maxLength +
                                      std::uint64_t{words - 1} * model.separators.maxLength;
        if (request.rules->maxLength && shortest > *request.rules->maxLength) {
            p.kind = PassphraseProblem::TooLong;
            p.length = static_cast<std::uint32_t>(shortest);
            p.limit = *request.rules->maxLength;
        } else if (request.rules->minLength && longest < *request.rules->minLength) {
            p.kind = PassphraseProblem::TooShort;
            p.length = static_cast<std::uint32_t>(longest);
            p.limit = *request.rules->minLength;
        }
    }
    return p;
}

}  // namespace

std::variant<PreparedPassphrase, PassphraseProblem> PreparePassphrase(
    const PassphraseRequest& request)
{
    using P = PassphraseProblem;
    // A control character, a newline above all, would break a passphrase
    // over lines or hide part of it.
    if (!IsPrintableUtf8(request.separators)) {
        return Problem(P::BadSeparators);
    }
    if (request.rules && request.rules->minLength && request.rules->maxLength &&
        *request.rules->minLength > *request.rules->maxLength) {
        P p = Problem(P::MinAboveMax);
        p.length = *request.rules->minLength;
        p.limit = *request.rules->maxLength;
        return p;
    }
    Filter filter;
    filter.excluded = request.excluded;
    if (request.rules) {
        filter.allowed = RulesAllowedChars(*request.rules);
        filter.maxRun = request.rules->maxConsecutive.value_or(0);
    }

    auto model = std::make_shared<PhraseModel>();
    const std::vector<WordCase> forms = Forms(request.wordCase);
    TokenStrings& tokens = model->words.tokens;
    std::size_t bytes = 0;
    for (const std::string& word : *request.words) {
        bytes += word.size();
    }
    tokens.reserve(request.words->size() * forms.size(), bytes * forms.size());
    DistinctStrings seen(tokens, request.words->size() * forms.size());
    std::size_t wordsLeft = 0;
    for (const std::string& word : *request.words) {
        bool left = false;
        for (const WordCase form : forms) {
            std::string cased = CasedWord(word, form);
            if (!filter.Keeps(cased)) {
                continue;
            }
            left = true;
            // One string is one token: a form that two words share is drawn
            // as often as any other string.
            if (seen.Record(cased, static_cast<std::uint32_t>(tokens.size()))) {
                tokens.push_back(cased);
            }
        }
        wordsLeft += left ? 1 : 0;
    }
    if (model->words.tokens.empty()) {
        return Problem(P::NoWordLeft);
    }
    const bool joined = request.separators.empty();
    if (joined) {
        model->separators.tokens = {""};
    } else {
        std::set<std::string> distinct;
        for (std::string_view rest = request.separators; !rest.empty();) {
            const std::size_t size = DecodeUtf8(rest)->size;
            const std::string_view s = rest.substr(0, size);
            rest.remove_prefix(size);
            if (filter.Keeps(s) && distinct.insert(std::string(s)).second) {
                model->separators.tokens.push_back(s);
            }
        }
        if (model->separators.tokens.empty() && request.wordCount != 1u) {
            return Problem(P::NoSeparatorLeft);
        }
    }

    // What must be met: each required clause of the rules, then each count
    // of --require.
    std::vector<Requirement> needs;
    std::vector<P> unmet;
    if (request.rules) {
        // A space that a custom class brings in meets every class that holds it.
        const CharSet alphabet = RulesAlphabet(*request.rules);
        for (std::size_t i = 0; i < request.rules->required.size(); ++i) {
            needs.push_back(
                {ClassChars(request.rules->required[i], alphabet) - request.excluded, 1});
            P p = Problem(P::ClauseUnmet);
            p.clause = i + 1;
            unmet.push_back(p);
        }
    }
    for (const CharClass c : kAllClasses) {
        if (const std::uint32_t count = request.required[static_cast<std::size_t>(c)]; count > 0) {
            CharSet chars = RulesClassChars(c) - request.excluded;
            if (filter.allowed) {
                chars &= *filter.allowed;
            }
            needs.push_back({chars, count});
            P p = Problem(P::ClassUnmet);
            p.charClass = c;
            unmet.push_back(p);
        }
    }
    if (needs.size() > kMaxNeeds) {
        return Problem(P::TooComplex);
    }
    const std::vector<TokenTally> wordTallies = Tallies(model->words.tokens, needs);
    const std::vector<TokenTally> separatorTallies = Tallies(model->separators.tokens, needs);
    std::uint32_t anyMeets = 0;
    for (const auto* tallies : {&wordTallies, &separatorTallies}) {
        for (const TokenTally& t : *tallies) {
            anyMeets |= t.meets;
        }
    }
    for (std::size_t i = 0; i < needs.size(); ++i) {
        if ((anyMeets >> i & 1) == 0) {
            return unmet[i];
        }
    }

    bool tooComplex = false;
    if (const auto two =
            FindTwoReadings(model->words.tokens, model->separators.tokens, kMaxPairs, tooComplex)) {
        P p = Problem(P::Ambiguous);
        p.text = two->text;
        p.readings = {JoinReading(two->readings[0]), JoinReading(two->readings[1])};
        return p;
    }
    if (tooComplex) {
        return Problem(P::TooComplex);
    }

    std::uint64_t allStates = 1;
    for (const Requirement& r : needs) {
        allStates *= std::uint64_t{r.count} + 1;
        if (allStates > kMaxNeedStates) {
            return Problem(P::TooComplex);
        }
    }
    Measure(model->words, wordTallies);
    Measure(model->separators, separatorTallies);
    const RunChars runs = FindRunChars(model->words, model->separators, joined, filter.maxRun);
    const std::uint32_t allNeeds = (std::uint32_t{1} << needs.size()) - 1;
    const auto ofOne = [](const Requirement& r) { return r.count == 1; };
    // Without runs that cross a gap, one-character requirements are counted
    // without tables, and the tables leave out those that nearly every draw
    // meets anyway.
    const bool totalled = std::all_of(needs.begin(), needs.end(), ofOne) && runs.States() == 1;
    LengthWindow window;
    if (request.rules) {
        window.min = request.rules->minLength.value_or(0);
        if (request.rules->maxLength) {
            window.max = *request.rules->maxLength;
        }
    }

    // The classes, for the requirements that the tables track; with them
    // all, the most a word and a separator add to each count: fewer words
    // than these need have no passphrase, and no table is built to find
    // that out.
    PhraseShape shape{&model->words, &model->separators, {}, 1, runs.States(), 0, false};
    std::optional<std::uint32_t> classifiedFor;
    std::vector<std::uint32_t> mostByWord(needs.size(), 0);
    std::vector<std::uint32_t> mostBySeparator(needs.size(), 0);
    const auto classify = [&](std::uint32_t tracked) {
        if (classifiedFor == tracked) {
            return;
        }
        std::vector<std::uint32_t> kept;
        std::vector<std::uint32_t> strides;
        std::uint32_t states = 1;
        for (std::uint32_t r = 0; r < needs.size(); ++r) {
            if ((tracked >> r & 1) != 0) {
                kept.push_back(r);
                strides.push_back(states);
                states *= needs[r].count + 1;
            }
        }
        Classify(model->words, wordTallies, needs, kept, strides, states, runs);
        Classify(model->separators, separatorTallies, needs, kept, strides, states, runs);
        shape.needStates = states;
        shape.needsAreSets = !kept.empty() && std::all_of(kept.begin(), kept.end(),
                                                          [&](auto r) { return ofOne(needs[r]); });
        classifiedFor = tracked;
        if (tracked != allNeeds) {
            return;
        }
        for (std::size_t r = 0; r < needs.size(); ++r) {
            const auto most = [&](const TokenHalf& half) {
                std::uint32_t m = 0;
                for (const TokenClass& c : half.classes) {
                    m = std::max(m, c.needNext[0] / strides[r] % (needs[r].count + 1));
                }
                return m;
            };
            mostByWord[r] = most(model->words);
            mostBySeparator[r] = most(model->separators);
        }
    };
    const auto countsReachable = [&](std::uint32_t words) {
        for (std::size_t r = 0; r < needs.size(); ++r) {
            if (std::uint64_t{mostByWord[r]} * words +
                    std::uint64_t{mostBySeparator[r]} * (words - 1) <
                needs[r].count) {
                return false;
            }
        }
        return true;
    };
    const auto affordableAt = [&](std::uint32_t words) {
        shape.length = LengthFor(request, *model, words);
        shape.wordCount = words;
        return PhraseCounts::Estimate(shape) <= kMaxOperations;
    };

    // What `words` words give: the number of passphrases that meet
    // everything, with the totals that choose what the tables track, or
    // else the tables themselves, tracking everything.
    struct Option {
        BigCount total = BigCount(1, 0);
        std::vector<BigCount> avoiding;
        std::optional<PhraseCounts> counts;
        bool affordable = true;
    };
    const auto optionAt = [&](std::uint32_t words) {
        Option o;
        if (totalled) {
            o.avoiding = AvoidingTotals(wordTallies, separatorTallies, words, needs.size(), window,
                                        kMaxOperations);
            if (!o.avoiding.empty()) {
                o.total = Meeting(o.avoiding, allNeeds);
                return o;
            }
        }
        classify(allNeeds);
        if (!countsReachable(words)) {
            return o;
        }
        if (!affordableAt(words)) {
            o.affordable = false;
            return o;
        }
        o.counts.emplace(shape);
        o.total.assign(o.counts->Total().begin(), o.counts->Total().end());
        return o;
    };
    // Takes `words` words: their tables, built now if only totals were.
    const auto take = [&](std::uint32_t words,
                          Option o) -> std::variant<PreparedPassphrase, PassphraseProblem> {
        if (!o.counts) {
            const std::uint32_t tracked = ChooseTracked(o.avoiding);
            classify(tracked);
            if (!affordableAt(words)) {
                return Problem(P::TooComplex);
            }
            o.counts.emplace(shape);
            model->checkedAfter = allNeeds & ~tracked;
            if (model->checkedAfter != 0) {
                model->wordMeets = MeetsOf(wordTallies);
                model->separatorMeets = MeetsOf(separatorTallies);
            }
        }
        model->counts.emplace(std::move(*o.counts));
        return PreparedPassphrase{model, words, Log2(o.total), wordsLeft};
    };

    if (request.wordCount) {
        Option o = optionAt(*request.wordCount);
        if (!o.affordable) {
            return Problem(P::TooComplex);
        }
        if (IsZero(o.total)) {
            return Unmet(request, *model, *request.wordCount);
        }
        return take(*request.wordCount, std::move(o));
    }

    // The fewest words that reach the target: none below the count that the
    // tokens reach with no rule at all.
    const double free = std::log2(static_cast<double>(model->words.tokens.size()));
    const double gap = std::log2(static_cast<double>(model->separators.tokens.size()));
    std::uint32_t from = 1;
    while (from < kMaxPassphraseWords && from * free + (from - 1) * gap < request.targetBits) {
        ++from;
    }
    double best = -HUGE_VAL;
    std::uint32_t bestWords = 0;
    bool refusedAny = false;
    const auto tryWords = [&](std::uint32_t words) {
        Option o = optionAt(words);
        refusedAny = refusedAny || !o.affordable;
        if (const double bits = Log2(o.total); bits > best) {
            best = bits;
            bestWords = words;
        }
        return o;
    };
    for (std::uint32_t words = from; words <= kMaxPassphraseWords; ++words) {
        if (Option o = tryWords(words); Log2(o.total) >= request.targetBits) {
            return take(words, std::move(o));
        }
    }
    for (std::uint32_t words = 1; words < from; ++words) {
        tryWords(words);
    }
    if (bestWords == 0) {
        if (refusedAny) {
            return Problem(P::TooComplex);
        }
        return Unmet(request, *model,
                     request.rules && request.rules->maxLength ? 1 : kMaxPassphraseWords);
    }
    P p = Problem(P::BitsUnreachable, bestWords);
    p.bits = best;
    return p;
}

PassphraseEngine::PassphraseEngine(const PreparedPassphrase& prepared) : model_(prepared.model)
{
    const PhraseCounts& counts = *model_->counts;
    maxRank_.assign(counts.Total().begin(), counts.Total().end());
    const std::uint32_t one[] = {1};
    Subtract(maxRank_, one);
    rank_.assign(maxRank_.size(), 0);
    scratch_.assign(counts.ScratchLimbs(), 0);
}

bool PassphraseEngine::MeetsTheChecked() const
{
    if (model_->checkedAfter == 0) {
        return true;
    }
    std::uint32_t met = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        met |= (i % 2 == 0 ? model_->wordMeets : model_->separatorMeets)[tokens_[i]];
    }
    return (met & model_->checkedAfter) == model_->checkedAfter;
}

void PassphraseEngine::Spell(std::string& phrase) const
{
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const TokenHalf& half = i % 2 == 0 ? model_->words : model_->separators;
        phrase += half.tokens[tokens_[i]];
    }
}

}  // namespace tarvolin
