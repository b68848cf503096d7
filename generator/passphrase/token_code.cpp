#include "generator/passphrase/token_code.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <deque>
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

    // Where `cursor` goes on byte c: on in the word, or, at a word's end,
    // into a separator (or straight into the next word when joined).
    void Next(std::uint32_t cursor, unsigned char c, std::vector<std::uint32_t>& out) const
    {
        out.clear();
        if (!InWord(cursor)) {
            const std::uint32_t code = cursor - Nodes();
            const std::string_view s = separators_[code / 4];
            const std::uint32_t j = code % 4;
            if (static_cast<unsigned char>(s[j]) == c) {
                out.push_back(j + 1 == s.size() ? 0 : cursor + 1);
            }
            return;
        }
        if (const std::uint32_t kid = Child(cursor, c); kid != kNone) {
            out.push_back(kid);
        }
        if (!nodes_[cursor].complete) {
            return;
        }
        if (joined_) {
            if (const std::uint32_t kid = Child(0, c); kid != kNone) {
                out.push_back(kid);
            }
            return;
        }
        for (std::size_t i = 0; i < separators_.size(); ++i) {
            const std::string_view s = separators_[i];
            if (static_cast<unsigned char>(s[0]) == c) {
                out.push_back(s.size() == 1 ? 0 : Nodes() + static_cast<std::uint32_t>(i * 4 + 1));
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

    // Bytes that take `cursor` to the end of some word.
    std::string Completion(std::uint32_t cursor) const
    {
        std::string text;
        if (!InWord(cursor)) {
            const std::uint32_t code = cursor - Nodes();
            text = separators_[code / 4].substr(code % 4);
            cursor = 0;
        }
        while (!nodes_[cursor].complete) {
            text.push_back(static_cast<char>(nodes_[cursor].kids.front().first));
            cursor = nodes_[cursor].kids.front().second;
        }
        return text;
    }

    std::uint32_t Nodes() const { return static_cast<std::uint32_t>(nodes_.size()); }

    // Up to two readings of `text`, each [word, separator, ..., word]; the
    // search gives up after `budget` steps, which a short witness never needs.
    std::vector<std::vector<std::string>> Readings(const std::string& text) const
    {
        std::vector<std::vector<std::string>> found;
        std::vector<std::string> parts;
        std::size_t budget = 1u << 20;
        ReadFrom(text, 0, parts, found, budget);
        return found;
    }

private:
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> kids;
        bool complete = false;
        std::uint32_t parent = 0;
        unsigned char byte = 0;
    };

    void ReadFrom(const std::string& text, std::size_t from, std::vector<std::string>& parts,
                  std::vector<std::vector<std::string>>& found, std::size_t& budget) const
    {
        std::uint32_t node = 0;
        for (std::size_t p = from; p < text.size() && found.size() < 2 && budget > 0; --budget) {
            node = Child(node, static_cast<unsigned char>(text[p]));
            if (node == kNone) {
                return;
            }
            ++p;
            if (!nodes_[node].complete) {
                continue;
            }
            parts.push_back(text.substr(from, p - from));
            if (p == text.size()) {
                found.push_back(parts);
            } else {
                for (const std::string_view s : separators_) {
                    if (text.compare(p, s.size(), s) == 0) {
                        parts.emplace_back(s);
                        ReadFrom(text, p + s.size(), parts, found, budget);
                        parts.pop_back();
                    }
                }
            }
            parts.pop_back();
        }
    }

    std::vector<Node> nodes_;
    const TokenStrings& separators_;
    bool joined_;
};

// A pair of readers that have read the same bytes along different readings.
struct Parted {
    std::uint32_t a;
    std::uint32_t b;
    std::int64_t parent;  // the pair before, or -1 for where they parted
    std::uint32_t from;   // where they parted: the word just ended
    unsigned char byte;   // the byte read into this pair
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

}  // namespace

std::optional<TwoReadings> FindTwoReadings(const TokenStrings& forms,
                                           const TokenStrings& separators, std::size_t maxPairs,
                                           bool& tooComplex)
{
    tooComplex = false;
    const bool joined = separators.size() == 1 && separators[0].empty();
    TokenStrings differing;
    if (!joined) {
        differing = FormsThatCanDiffer(forms, separators);
        if (differing.empty()) {
            return std::nullopt;
        }
    }
    const Reader reader(joined ? forms : differing, separators);
    std::vector<Parted> pairs;
    std::unordered_set<std::uint64_t> seen;
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::int64_t parent, std::uint32_t from,
                         unsigned char c) {
        if (a > b) {
            std::swap(a, b);
        }
        if (seen.insert(std::uint64_t{a} << 32 | b).second) {
            pairs.push_back({a, b, parent, from, c});
        }
    };
    // Readings part only where one ends a word and the other goes on in it.
    std::vector<std::uint32_t> next;
    for (std::uint32_t node = 1; node < reader.Nodes(); ++node) {
        if (!reader.Complete(node)) {
            continue;
        }
        for (const unsigned char c : reader.KidBytes(node)) {
            reader.Next(node, c, next);
            for (std::size_t i = 0; i < next.size(); ++i) {
                for (std::size_t j = i + 1; j < next.size(); ++j) {
                    add(next[i], next[j], -1, node, c);
                }
            }
        }
    }
    const auto spelled = [&](std::size_t at) {
        std::string tail;
        std::int64_t i = static_cast<std::int64_t>(at);
        for (; pairs[static_cast<std::size_t>(i)].parent >= 0;
             i = pairs[static_cast<std::size_t>(i)].parent) {
            tail.push_back(static_cast<char>(pairs[static_cast<std::size_t>(i)].byte));
        }
        const Parted& first = pairs[static_cast<std::size_t>(i)];
        tail.push_back(static_cast<char>(first.byte));
        std::reverse(tail.begin(), tail.end());
        return reader.Spelled(first.from) + tail;
    };
    const auto witness = [&](std::string text) -> std::optional<TwoReadings> {
        auto readings = reader.Readings(text);
        if (readings.size() < 2) {
            tooComplex = true;
            return std::nullopt;
        }
        return TwoReadings{std::move(text), {std::move(readings[0]), std::move(readings[1])}};
    };
    std::vector<std::uint32_t> nextB;
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        if (pairs.size() > maxPairs) {
            tooComplex = true;
            return std::nullopt;
        }
        const Parted p = pairs[at];
        if (reader.Complete(p.a) && reader.Complete(p.b)) {
            return witness(spelled(at));
        }
        const std::bitset<256> moves = reader.Moves(p.a) & reader.Moves(p.b);
        for (int c = 0; c < 256; ++c) {
            if (!moves.test(static_cast<std::size_t>(c))) {
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            reader.Next(p.a, byte, next);
            reader.Next(p.b, byte, nextB);
            for (const std::uint32_t x : next) {
                for (const std::uint32_t y : nextB) {
                    if (x == y) {
                        return witness(spelled(at) + static_cast<char>(byte) +
                                       reader.Completion(x));
                    }
                    add(x, y, static_cast<std::int64_t>(at), 0, byte);
                }
            }
        }
    }
    return std::nullopt;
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
