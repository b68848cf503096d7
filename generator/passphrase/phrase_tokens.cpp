#include "generator/passphrase/phrase_tokens.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <utility>

#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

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

std::vector<WordCase> Forms(WordCase mode)
{
    if (mode == WordCase::Mixed) {
        return {WordCase::Lower, WordCase::Title};
    }
    return {mode};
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

}  // namespace

bool TokenFilter::Keeps(std::string_view token) const
{
    for (const char c : token) {
        if (excluded.Has(c) || (allowed && !allowed->Has(c))) {
            return false;
        }
    }
    return maxConsecutive == 0 || LongestRun(token) <= maxConsecutive;
}

std::size_t FormWords(const WordList& words, WordCase mode, const TokenFilter& filter,
                      TokenStrings& tokens)
{
    const std::vector<WordCase> forms = Forms(mode);
    std::size_t bytes = 0;
    for (const std::string& word : words) {
        bytes += word.size();
    }
    tokens.reserve(words.size() * forms.size(), bytes * forms.size());
    DistinctStrings seen(tokens, words.size() * forms.size());
    std::size_t wordsLeft = 0;
    for (const std::string& word : words) {
        bool left = false;
        for (const WordCase form : forms) {
            const std::string cased = CasedWord(word, form);
            if (!filter.Keeps(cased)) {
                continue;
            }
            left = true;
            if (seen.Record(cased, static_cast<std::uint32_t>(tokens.size()))) {
                tokens.push_back(cased);
            }
        }
        wordsLeft += left ? 1 : 0;
    }
    return wordsLeft;
}

void FormSeparators(std::string_view separators, const TokenFilter& filter, TokenStrings& tokens)
{
    if (separators.empty()) {
        tokens.push_back("");
        return;
    }
    std::set<std::string_view> distinct;
    for (std::string_view rest = separators; !rest.empty();) {
        const std::size_t size = DecodeUtf8(rest)->size;
        const std::string_view s = rest.substr(0, size);
        rest.remove_prefix(size);
        if (filter.Keeps(s) && distinct.insert(s).second) {
            tokens.push_back(s);
        }
    }
}

RunChars FindRunChars(const TokenHalf& words, const TokenHalf& separators, bool joined,
                      std::uint32_t maxConsecutive)
{
    RunChars runs;
    runs.index.fill(-1);
    runs.maxConsecutive = maxConsecutive;
    if (maxConsecutive == 0) {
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
    // Per byte, the longest run that a token begins and ends with, and
    // whether a token is that byte alone: such a token carries a run on
    // through it, so that no run of that byte is too short to matter.
    std::array<std::uint32_t, 256> lead{};
    std::array<std::uint32_t, 256> trail{};
    std::bitset<256> uniform;
    for (const TokenHalf* half : {&words, &separators}) {
        for (const std::string_view t : half->tokens) {
            if (t.empty()) {
                continue;
            }
            const auto runOf = [&t](auto from, auto to) {
                return static_cast<std::uint32_t>(
                    std::find_if(from, to, [&](char c) { return c != *from; }) - from);
            };
            const std::uint32_t l = runOf(t.begin(), t.end());
            lead[byte(t.front())] = std::max(lead[byte(t.front())], l);
            trail[byte(t.back())] = std::max(trail[byte(t.back())], runOf(t.rbegin(), t.rend()));
            if (l == t.size()) {
                uniform.set(byte(t.front()));
            }
        }
    }
    for (std::size_t c = 0; c < crossing.size(); ++c) {
        // A run of r ending a token breaks the limit only before a lead
        // above maxConsecutive - r; the longest lead bounds what can follow.
        const std::uint32_t shortest =
            uniform.test(c) ? 1
                            : std::max<std::uint32_t>(
                                  maxConsecutive + 1 - std::min(lead[c], maxConsecutive), 1);
        const std::uint32_t longest =
            uniform.test(c) ? maxConsecutive : std::min(trail[c], maxConsecutive);
        if (!crossing.test(c) || shortest > longest) {
            continue;
        }
        runs.index[c] = static_cast<int>(runs.shortest.size());
        runs.shortest.push_back(shortest);
        runs.first.push_back(runs.states);
        runs.states += longest - shortest + 1;
    }
    return runs;
}

std::vector<TokenTally> Tallies(const TokenStrings& tokens,
                                const std::vector<Requirement>& requirements)
{
    std::array<std::uint32_t, 256> meetsOfByte{};
    for (std::size_t r = 0; r < requirements.size(); ++r) {
        for (int b = 0; b < 256; ++b) {
            meetsOfByte[static_cast<std::size_t>(b)] |=
                requirements[r].chars.Has(static_cast<char>(b)) ? std::uint32_t{1} << r : 0;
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

void Measure(TokenHalf& half, const std::vector<TokenTally>& tallies)
{
    half.minLength = tallies.empty() ? 0 : UINT32_MAX;
    half.maxLength = 0;
    for (const TokenTally& t : tallies) {
        half.minLength = std::min(half.minLength, t.length);
        half.maxLength = std::max(half.maxLength, t.length);
    }
}

namespace {

// What a token shows the run limit at its two ends: the index of its first
// character among the run characters and the run it begins with, the same
// of its last, and whether it is one character throughout. An end whose
// character no run crosses with shows -1 and no run.
struct RunEdges {
    std::int64_t first = -1;
    std::int64_t lead = 0;
    std::int64_t last = -1;
    std::int64_t trail = 0;
    std::int64_t uniform = 0;
};
constexpr std::size_t kRunFields = 5;

RunEdges EdgesOf(std::string_view t, const RunChars& runs)
{
    const auto lead = static_cast<std::uint32_t>(
        std::find_if(t.begin(), t.end(), [&t](char c) { return c != t.front(); }) - t.begin());
    const auto trail = static_cast<std::uint32_t>(
        std::find_if(t.rbegin(), t.rend(), [&t](char c) { return c != t.back(); }) - t.rbegin());
    RunEdges e;
    // Only a run of a character that can cross a gap tells tokens apart.
    e.first = runs.Of(t.front());
    e.lead = e.first >= 0 ? lead : 0;
    // A trail too short to matter leaves no state, like no run at all.
    const int last = runs.Of(t.back());
    e.last = last >= 0 && runs.State(last, trail) > 0 ? last : -1;
    e.trail = e.last >= 0 ? trail : 0;
    e.uniform = e.first >= 0 && lead == t.size() ? 1 : 0;
    return e;
}

// The run state after a token of these edges from `state`, -1 where the
// token breaks the limit.
std::int32_t RunAfter(const RunEdges& e, std::uint32_t state, const RunChars& runs)
{
    const auto [running, run] =
        state == 0 ? std::pair<int, std::uint32_t>{-1, 0} : runs.Running(state);
    const bool continues = e.first >= 0 && e.first == running;
    const auto lead = static_cast<std::uint32_t>(e.lead);
    if (continues && run + lead > runs.maxConsecutive) {
        return -1;
    }
    if (continues && e.uniform != 0) {
        return runs.State(static_cast<int>(e.first), run + lead);
    }
    return e.last >= 0 ? runs.State(static_cast<int>(e.last), static_cast<std::uint32_t>(e.trail))
                       : 0;
}

// A class's key: its length, what it adds to each kept requirement's count,
// then its run edges; the fields past them stay zero. Small numbers all: a
// token's length and runs, a count up to its requirement's.
using ClassKey = std::array<std::int16_t, 1 + kMaxRequirements + kRunFields>;

std::int16_t Field(std::int64_t value)
{
    assert(value >= INT16_MIN && value <= INT16_MAX && "a key's field is a small number");
    return static_cast<std::int16_t>(value);
}

// The run edges held in a key from `at` on, the last end first: from most
// run states, that is where a token leads, so that classes which lead to
// one state lie next to each other and unranking takes them as one block.
void PutEdges(ClassKey& key, std::size_t at, const RunEdges& e)
{
    for (const std::int64_t field : {e.last, e.trail, e.first, e.lead, e.uniform}) {
        key[at++] = Field(field);
    }
}

RunEdges EdgesIn(const ClassKey& key, std::size_t at)
{
    return {key[at + 2], key[at + 3], key[at], key[at + 1], key[at + 4]};
}

// A token's key.
ClassKey KeyOf(std::string_view t, const TokenTally& tally,
               const std::vector<Requirement>& requirements, const std::vector<std::uint32_t>& kept,
               const RunChars& runs)
{
    ClassKey key{};
    key[0] = Field(tally.length);
    for (std::size_t j = 0; j < kept.size(); ++j) {
        const Requirement& need = requirements[kept[j]];
        key[1 + j] = Field(
            need.count == 1
                ? tally.meets >> kept[j] & 1
                : std::min(static_cast<std::uint32_t>(std::count_if(
                               t.begin(), t.end(), [&](char c) { return need.chars.Has(c); })),
                           need.count));
    }
    if (runs.maxConsecutive > 0 && !t.empty()) {
        PutEdges(key, 1 + kept.size(), EdgesOf(t, runs));
    }
    return key;
}

// The class of `key`: where it leads from each state of the counts and runs.
TokenClass ClassOfKey(const ClassKey& key, const std::vector<Requirement>& requirements,
                      const std::vector<std::uint32_t>& kept,
                      const std::vector<std::uint32_t>& strides, std::uint32_t needStates,
                      const RunChars& runs)
{
    TokenClass c;
    c.length = static_cast<std::uint32_t>(key[0]);
    c.needNext.resize(needStates);
    for (std::uint32_t state = 0; state < needStates; ++state) {
        std::uint32_t next = 0;
        for (std::size_t j = 0; j < kept.size(); ++j) {
            const std::uint32_t count = requirements[kept[j]].count;
            const std::uint32_t have = state / strides[j] % (count + 1);
            const auto add = static_cast<std::uint32_t>(key[1 + j]);
            next += std::min(have + add, count) * strides[j];
        }
        c.needNext[state] = next;
    }
    c.runNext.resize(runs.States());
    const RunEdges edges = EdgesIn(key, 1 + kept.size());
    const bool limited = runs.maxConsecutive > 0;
    for (std::uint32_t state = 0; state < runs.States(); ++state) {
        c.runNext[state] = !limited || c.length == 0 ? static_cast<std::int32_t>(state)
                                                     : RunAfter(edges, state, runs);
    }
    return c;
}

}  // namespace

void Classify(TokenHalf& half, const std::vector<TokenTally>& tallies,
              const std::vector<Requirement>& requirements, const std::vector<std::uint32_t>& kept,
              const std::vector<std::uint32_t>& strides, std::uint32_t needStates,
              const RunChars& runs)
{
    // The fields in use of each token's key, end to end: the rest are zero.
    const std::size_t used = 1 + kept.size() + (runs.maxConsecutive > 0 ? kRunFields : 0);
    const std::size_t tokens = half.tokens.size();
    std::vector<std::int16_t> keys(tokens * used);
    for (std::uint32_t i = 0; i < tokens; ++i) {
        const ClassKey key = KeyOf(half.tokens[i], tallies[i], requirements, kept, runs);
        std::copy_n(key.begin(), used, keys.begin() + static_cast<std::ptrdiff_t>(i * used));
    }
    const auto field = [&](std::uint32_t token, std::size_t f) { return keys[token * used + f]; };
    // Which of two tokens' keys comes first, 0 when they are one class.
    const auto compare = [&](std::uint32_t x, std::uint32_t y) {
        for (std::size_t f = 0; f < used; ++f) {
            if (field(x, f) != field(y, f)) {
                return field(x, f) < field(y, f) ? -1 : 1;
            }
        }
        return 0;
    };
    // The classes in the order of their keys, so that a rank means the same
    // on every platform, and each class's tokens in the list's order.
    std::vector<std::uint32_t> order(tokens);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        const int c = compare(x, y);
        return c != 0 ? c < 0 : x < y;
    });
    std::size_t classes = tokens == 0 ? 0 : 1;
    for (std::size_t i = 1; i < tokens; ++i) {
        classes += compare(order[i - 1], order[i]) != 0 ? 1 : 0;
    }
    half.classes.clear();
    half.classes.reserve(classes);
    for (std::size_t from = 0; from < tokens;) {
        std::size_t to = from + 1;
        while (to < tokens && compare(order[from], order[to]) == 0) {
            ++to;
        }
        ClassKey key{};
        std::copy_n(keys.begin() + static_cast<std::ptrdiff_t>(order[from] * used), used,
                    key.begin());
        TokenClass c = ClassOfKey(key, requirements, kept, strides, needStates, runs);
        c.members.assign(order.begin() + static_cast<std::ptrdiff_t>(from),
                         order.begin() + static_cast<std::ptrdiff_t>(to));
        half.classes.push_back(std::move(c));
        from = to;
    }
}

}  // namespace tarvolin
