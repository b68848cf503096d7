#include "generator/passphrase/unique_reading.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace tarvolin {

namespace {

// The forms' trie, and where a reader can be: inside a word at a trie node,
// or part-way through a separator of several bytes.
class Reader {
public:
    Reader(const TokenStrings& forms, const TokenStrings& separators)
        : separators_(separators), joined_(separators.size() == 1 && separators[0].empty())
    {
        nodes_.push_back({});
        for (const std::string_view form : forms) {
            std::uint32_t at = 0;
            for (const char ch : form) {
                const auto c = static_cast<unsigned char>(ch);
                std::uint32_t next = Child(at, c);
                if (next == kNone) {
                    next = static_cast<std::uint32_t>(nodes_.size());
                    nodes_[at].kids.emplace_back(c, next);
                    nodes_.push_back({{}, false, at, c});
                }
                at = next;
            }
            nodes_[at].complete = true;
        }
    }

    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::uint32_t Child(std::uint32_t node, unsigned char c) const
    {
        for (const auto& [byte, kid] : nodes_[node].kids) {
            if (byte == c) {
                return kid;
            }
        }
        return kNone;
    }

    bool InWord(std::uint32_t cursor) const { return cursor < nodes_.size(); }
    bool Complete(std::uint32_t cursor) const { return InWord(cursor) && nodes_[cursor].complete; }

    // A reader's move on a byte: where it goes, and whether the byte begins
    // a gap, which ends the word before it.
    struct Move {
        std::uint32_t cursor;
        bool endsWord;
    };

    // Where `cursor` goes on byte c: on in the word, or, at a word's end,
    // into a separator (or straight into the next word when joined).
    void Next(std::uint32_t cursor, unsigned char c, std::vector<Move>& out) const
    {
        out.clear();
        if (!InWord(cursor)) {
            const std::uint32_t code = cursor - Nodes();
            const std::string_view s = separators_[code / 4];
            const std::uint32_t j = code % 4;
            if (static_cast<unsigned char>(s[j]) == c) {
                out.push_back({j + 1 == s.size() ? 0 : cursor + 1, false});
            }
            return;
        }
        if (const std::uint32_t kid = Child(cursor, c); kid != kNone) {
            out.push_back({kid, false});
        }
        if (!nodes_[cursor].complete) {
            return;
        }
        if (joined_) {
            if (const std::uint32_t kid = Child(0, c); kid != kNone) {
                out.push_back({kid, true});
            }
            return;
        }
        for (std::size_t i = 0; i < separators_.size(); ++i) {
            const std::string_view s = separators_[i];
            if (static_cast<unsigned char>(s[0]) == c) {
                out.push_back(
                    {s.size() == 1 ? 0 : Nodes() + static_cast<std::uint32_t>(i * 4 + 1), true});
            }
        }
    }

    // The bytes on which `cursor` can move.
    std::bitset<256> Moves(std::uint32_t cursor) const
    {
        std::bitset<256> moves;
        if (!InWord(cursor)) {
            const std::uint32_t code = cursor - Nodes();
            moves.set(static_cast<unsigned char>(separators_[code / 4][code % 4]));
            return moves;
        }
        for (const auto& kid : nodes_[cursor].kids) {
            moves.set(kid.first);
        }
        if (nodes_[cursor].complete) {
            if (joined_) {
                for (const auto& kid : nodes_[0].kids) {
                    moves.set(kid.first);
                }
            } else {
                for (const std::string_view s : separators_) {
                    moves.set(static_cast<unsigned char>(s[0]));
                }
            }
        }
        return moves;
    }

    std::vector<unsigned char> KidBytes(std::uint32_t node) const
    {
        std::vector<unsigned char> bytes;
        for (const auto& kid : nodes_[node].kids) {
            bytes.push_back(kid.first);
        }
        return bytes;
    }

    // The bytes from the root to a node.
    std::string Spelled(std::uint32_t node) const
    {
        std::string text;
        for (; node != 0; node = nodes_[node].parent) {
            text.push_back(static_cast<char>(nodes_[node].byte));
        }
        std::reverse(text.begin(), text.end());
        return text;
    }

    std::uint32_t Nodes() const { return static_cast<std::uint32_t>(nodes_.size()); }

private:
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> kids;
        bool complete = false;
        std::uint32_t parent = 0;
        unsigned char byte = 0;
    };

    std::vector<Node> nodes_;
    const TokenStrings& separators_;
    bool joined_;
};

// The forms that two readings can differ in. Between separators, a word
// boundary lies next to a separator, so the pieces of text between separator
// characters (segments) are never split: where two readings differ, each
// segment belongs to a form that holds a separator character in one of them.
// Only those forms, and the forms equal to one of their segments, are needed
// to find every string with two readings; when none holds a separator
// character, each string splits one way only.
TokenStrings FormsThatCanDiffer(const TokenStrings& forms, const TokenStrings& separators)
{
    TokenStrings compound;
    std::unordered_set<std::string_view> segments;
    std::bitset<256> leads;
    for (const std::string_view s : separators) {
        leads.set(static_cast<unsigned char>(s[0]));
    }
    for (const std::string_view form : forms) {
        std::size_t from = 0;
        bool split = false;
        for (std::size_t at = 0; at < form.size();) {
            if (!leads.test(static_cast<unsigned char>(form[at]))) {
                ++at;
                continue;
            }
            const auto sep = std::find_if(
                separators.begin(), separators.end(),
                [&](std::string_view s) { return form.compare(at, s.size(), s) == 0; });
            if (sep == separators.end()) {
                ++at;
                continue;
            }
            segments.insert(form.substr(from, at - from));
            at += (*sep).size();
            from = at;
            split = true;
        }
        if (split) {
            segments.insert(form.substr(from));
            compound.push_back(form);
        }
    }
    if (compound.empty()) {
        return {};
    }
    for (const std::string_view form : forms) {
        if (segments.count(form) > 0) {
            compound.push_back(form);
        }
    }
    return compound;
}

// Whether any string reads two ways, whatever its number of words: the
// pairs of readers that have read the same bytes along different readings,
// from where they part, until a pair comes back together or both end a word
// at once. Sets `tooComplex`, and says no, past `maxPairs` pairs.
bool AnyTwoReadings(const Reader& reader, std::size_t maxPairs, bool& tooComplex)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::unordered_set<std::uint64_t> seen;
    const auto add = [&](std::uint32_t a, std::uint32_t b) {
        if (a > b) {
            std::swap(a, b);
        }
        if (seen.insert(std::uint64_t{a} << 32 | b).second) {
            pairs.emplace_back(a, b);
        }
    };
    std::vector<Reader::Move> next;
    std::vector<Reader::Move> nextB;
    for (std::uint32_t node = 1; node < reader.Nodes(); ++node) {
        if (!reader.Complete(node)) {
            continue;
        }
        for (const unsigned char c : reader.KidBytes(node)) {
            reader.Next(node, c, next);
            for (std::size_t i = 0; i < next.size(); ++i) {
                for (std::size_t j = i + 1; j < next.size(); ++j) {
                    add(next[i].cursor, next[j].cursor);
                }
            }
        }
    }
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        if (pairs.size() > maxPairs) {
            tooComplex = true;
            return false;
        }
        const auto [a, b] = pairs[at];
        if (reader.Complete(a) && reader.Complete(b)) {
            return true;
        }
        const std::bitset<256> moves = reader.Moves(a) & reader.Moves(b);
        for (int c = 0; c < 256; ++c) {
            if (!moves.test(static_cast<std::size_t>(c))) {
                continue;
            }
            reader.Next(a, static_cast<unsigned char>(c), next);
            reader.Next(b, static_cast<unsigned char>(c), nextB);
            for (const Reader::Move& x : next) {
                for (const Reader::Move& y : nextB) {
                    if (x.cursor == y.cursor) {
                        return true;
                    }
                    add(x.cursor, y.cursor);
                }
            }
        }
    }
    return false;
}

bool StartsCharacter(unsigned char byte)
{
    return (byte & 0xC0) != 0x80;
}

std::uint64_t CharactersOf(std::string_view text)
{
    return static_cast<std::uint64_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return StartsCharacter(static_cast<unsigned char>(c));
    }));
}

// The words that pad a witness to the request's word count: `count` of them,
// each with a separator after it, taking `characters` in all, from the
// lengths that a word and a separator can take together.
class Padding {
public:
    Padding(const TokenStrings& forms, const TokenStrings& separators, std::uint32_t most)
        : forms_(forms), separators_(separators)
    {
        for (std::uint32_t w = 0; w < forms.size(); ++w) {
            for (std::uint32_t s = 0; s < separators.size(); ++s) {
                const std::uint64_t length = CharactersOf(forms[w]) + CharactersOf(separators[s]);
                if (std::none_of(units_.begin(), units_.end(),
                                 [&](const Unit& u) { return u.length == length; })) {
                    units_.push_back({length, w, s});
                }
            }
        }
        longestUnit_ = 0;
        for (const Unit& u : units_) {
            longestUnit_ = std::max(longestUnit_, u.length);
        }
        // last_[n][t]: the unit that ends a padding of n units and t
        // characters, or kNone where there is none.
        last_.assign(most + 1, std::vector<std::uint32_t>(
                                   static_cast<std::size_t>(most * longestUnit_ + 1), kNone));
        last_[0][0] = 0;
        for (std::uint32_t n = 1; n <= most; ++n) {
            for (std::uint64_t t = 0; t < last_[n - 1].size(); ++t) {
                if (last_[n - 1][static_cast<std::size_t>(t)] == kNone) {
                    continue;
                }
                for (std::uint32_t u = 0; u < units_.size(); ++u) {
                    last_[n][static_cast<std::size_t>(t + units_[u].length)] = u;
                }
            }
        }
    }

    std::uint64_t LongestUnit() const { return longestUnit_; }

    // The characters of a padding of `count` units that, added to `core`,
    // lie within the bounds; nothing when none does.
    std::optional<std::uint64_t> Fitting(std::uint32_t count, std::uint64_t core,
                                         const ReadingBounds& bounds) const
    {
        const std::vector<std::uint32_t>& row = last_[count];
        for (std::uint64_t t = 0; t < row.size(); ++t) {
            const std::uint64_t length = core + t;
            if (row[static_cast<std::size_t>(t)] != kNone && length >= bounds.minLength &&
                (!bounds.maxLength || length <= *bounds.maxLength)) {
                return t;
            }
        }
        return std::nullopt;
    }

    // The padding's words and separators, [word, separator, ...].
    std::vector<std::string> Parts(std::uint32_t count, std::uint64_t characters) const
    {
        std::vector<std::string> parts;
        for (std::uint32_t n = count; n > 0; --n) {
            const Unit& u = units_[last_[n][static_cast<std::size_t>(characters)]];
            parts.emplace_back(forms_[u.word]);
            parts.emplace_back(separators_[u.separator]);
            characters -= u.length;
        }
        return parts;
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Unit {
        std::uint64_t length;
        std::uint32_t word;
        std::uint32_t separator;
    };
    const TokenStrings& forms_;
    const TokenStrings& separators_;
    std::vector<Unit> units_;
    std::uint64_t longestUnit_ = 0;
    std::vector<std::vector<std::uint32_t>> last_;
};

// The pairs again, each with what its two readings have counted: the words
// that reading a has ended, those it has ended beyond reading b, and the
// characters read. A pair is kept only while both readings can still end
// within the bounds' word count and length; it is a witness where both end
// a word at once with as many words, and padding fits the rest.
class CountedSearch {
public:
    CountedSearch(const Reader& reader, const TokenStrings& forms, const TokenStrings& separators,
                  const ReadingBounds& bounds)
        : reader_(reader),
          separators_(separators),
          bounds_(bounds),
          padding_(forms, separators, bounds.words - 1)
    {
        std::uint64_t most = padding_.LongestUnit() * bounds.words;
        if (bounds.maxLength) {
            most = std::min(most, *bounds.maxLength);
        }
        mostCharacters_ = most;
    }

    std::optional<TwoReadings> Run(std::size_t maxPairs, bool& tooComplex)
    {
        AddPartings();
        std::vector<Reader::Move> next;
        std::vector<Reader::Move> nextB;
        for (std::size_t at = 0; at < steps_.size(); ++at) {
            if (steps_.size() > maxPairs) {
                tooComplex = true;
                return std::nullopt;
            }
            const Step p = steps_[at];
            if (p.key.ahead == 0 && reader_.Complete(p.key.a) && reader_.Complete(p.key.b)) {
                const std::uint32_t pad = bounds_.words - (p.key.ended + 1);
                if (const auto t = padding_.Fitting(pad, p.key.characters, bounds_)) {
                    return Witness(at, pad, *t);
                }
            }
            const std::bitset<256> moves = reader_.Moves(p.key.a) & reader_.Moves(p.key.b);
            for (int c = 0; c < 256; ++c) {
                if (!moves.test(static_cast<std::size_t>(c))) {
                    continue;
                }
                const auto byte = static_cast<unsigned char>(c);
                reader_.Next(p.key.a, byte, next);
                reader_.Next(p.key.b, byte, nextB);
                for (const Reader::Move& x : next) {
                    for (const Reader::Move& y : nextB) {
                        Add({x.cursor, y.cursor, p.key.ahead + x.endsWord - y.endsWord,
                             p.key.ended + x.endsWord,
                             p.key.characters + (StartsCharacter(byte) ? 1 : 0)},
                            static_cast<std::int64_t>(at), byte, x.endsWord, y.endsWord);
                    }
                }
            }
        }
        return std::nullopt;
    }

private:
    struct Key {
        std::uint32_t a;
        std::uint32_t b;
        std::int32_t ahead;   // words reading a has ended beyond reading b
        std::uint32_t ended;  // words reading a has ended
        std::uint64_t characters;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            std::uint64_t h = 0;
            for (const std::uint64_t v :
                 {std::uint64_t{k.a}, std::uint64_t{k.b}, static_cast<std::uint64_t>(k.ahead),
                  std::uint64_t{k.ended}, k.characters}) {
                h = (h ^ v) * 0x100000001B3u;
            }
            return static_cast<std::size_t>(h ^ h >> 29);
        }
    };
    struct Step {
        Key key;
        std::int64_t parent;  // the step before, or -1 where the readings part
        unsigned char byte;   // the byte read into this step
        bool aEnds;           // whether the byte ends a word of reading a
        bool bEnds;
        std::uint32_t from;  // where the readings part: the word just ended
    };

    void Add(const Key& key, std::int64_t parent, unsigned char byte, bool aEnds, bool bEnds,
             std::uint32_t from = 0)
    {
        const std::uint32_t endedB = key.ended - static_cast<std::uint32_t>(key.ahead);
        if (key.ended >= bounds_.words || endedB >= bounds_.words ||
            key.characters > mostCharacters_) {
            return;
        }
        if (seen_.insert(key).second) {
            steps_.push_back({key, parent, byte, aEnds, bEnds, from});
        }
    }

    // Readings part only where one ends a word and the other goes on in it:
    // reading a goes on, reading b has ended a word.
    void AddPartings()
    {
        std::vector<Reader::Move> next;
        for (std::uint32_t node = 1; node < reader_.Nodes(); ++node) {
            if (!reader_.Complete(node)) {
                continue;
            }
            const std::uint64_t characters = CharactersOf(reader_.Spelled(node));
            for (const unsigned char c : reader_.KidBytes(node)) {
                reader_.Next(node, c, next);
                for (const Reader::Move& x : next) {
                    for (const Reader::Move& y : next) {
                        if (!x.endsWord && y.endsWord) {
                            Add({x.cursor, y.cursor, -1, 0,
                                 characters + (StartsCharacter(c) ? 1 : 0)},
                                -1, c, false, true, node);
                        }
                    }
                }
            }
        }
    }

    // The witness of the pair at `at`, after `pad` words of `padCharacters`.
    TwoReadings Witness(std::size_t at, std::uint32_t pad, std::uint64_t padCharacters) const
    {
        std::string tail;
        std::vector<std::size_t> path;
        std::int64_t i = static_cast<std::int64_t>(at);
        for (; i >= 0; i = steps_[static_cast<std::size_t>(i)].parent) {
            path.push_back(static_cast<std::size_t>(i));
        }
        std::reverse(path.begin(), path.end());
        std::string core = reader_.Spelled(steps_[path.front()].from);
        std::array<std::vector<std::size_t>, 2> ends;
        for (const std::size_t s : path) {
            const Step& step = steps_[s];
            if (step.aEnds) {
                ends[0].push_back(core.size());
            }
            if (step.bEnds) {
                ends[1].push_back(core.size());
            }
            core.push_back(static_cast<char>(step.byte));
        }
        const std::vector<std::string> padding = padding_.Parts(pad, padCharacters);
        TwoReadings two;
        for (const std::string& part : padding) {
            two.text += part;
        }
        two.text += core;
        // First the reading that ends a word where the two part.
        for (std::size_t r = 0; r < 2; ++r) {
            two.readings[r] = padding;
            const std::vector<std::string> parts = Split(core, ends[1 - r]);
            two.readings[r].insert(two.readings[r].end(), parts.begin(), parts.end());
        }
        return two;
    }

    // `text` as words and separators, each word ending at one of `ends`.
    std::vector<std::string> Split(const std::string& text,
                                   const std::vector<std::size_t>& ends) const
    {
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (const std::size_t end : ends) {
            parts.push_back(text.substr(from, end - from));
            const auto sep = std::find_if(
                separators_.begin(), separators_.end(),
                [&](std::string_view s) { return text.compare(end, s.size(), s) == 0; });
            parts.emplace_back(*sep);
            from = end + (*sep).size();
        }
        parts.push_back(text.substr(from));
        return parts;
    }

    const Reader& reader_;
    const TokenStrings& separators_;
    ReadingBounds bounds_;
    Padding padding_;
    std::uint64_t mostCharacters_ = 0;
    std::vector<Step> steps_;
    std::unordered_set<Key, KeyHash> seen_;
};

// Whether no form is the beginning of another. Joined, the readings of a
// string can part only where one of them ends a word that the other goes on
// in, so then every string reads one way: the trie's search would find no
// pair to start from. A form that begins another is followed by one that it
// begins, in sorted order.
bool PrefixFree(const TokenStrings& forms)
{
    std::vector<std::string_view> sorted(forms.begin(), forms.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        if (sorted[i + 1].starts_with(sorted[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<TwoReadings> FindTwoReadings(const TokenStrings& forms,
                                           const TokenStrings& separators,
                                           const ReadingBounds& bounds, std::size_t maxPairs,
                                           bool& tooComplex)
{
    tooComplex = false;
    // The forms are distinct: a single word reads one way.
    if (bounds.words < 2) {
        return std::nullopt;
    }
    const bool joined = separators.size() == 1 && separators[0].empty();
    if (joined && PrefixFree(forms)) {
        return std::nullopt;
    }
    TokenStrings differing;
    if (!joined) {
        differing = FormsThatCanDiffer(forms, separators);
        if (differing.empty()) {
            return std::nullopt;
        }
    }
    const Reader reader(joined ? forms : differing, separators);
    if (!AnyTwoReadings(reader, maxPairs, tooComplex)) {
        return std::nullopt;
    }
    return CountedSearch(reader, forms, separators, bounds).Run(maxPairs, tooComplex);
}

std::string JoinReading(const std::vector<std::string>& reading)
{
    std::string text;
    for (const std::string& part : reading) {
        if (!part.empty()) {
            text += text.empty() ? "" : "+";
            text += part;
        }
    }
    return text;
}

}  // namespace tarvolin
