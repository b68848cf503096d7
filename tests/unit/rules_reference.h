#pragma once

// A site's rules read from the language's own definitions, apart from the
// engine's tables: what each named class holds, where the space comes from,
// and every string of a short length tried one by one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/policy/password_policy.h"
#include "generator/rules/password_rules.h"
#include "tests/unit/test_support.h"

namespace tarvolin::test {

// The language's classes over printable ASCII and the space: `special` is
// every printable character that is not a letter or digit, the space too;
// `unicode` is read as `ascii-printable`.
inline bool InNamedClass(RuleClass named, unsigned char c)
{
    const bool printable = c >= ' ' && c <= '~';
    switch (named) {
    case RuleClass::Upper: return IsAsciiUpper(c);
    case RuleClass::Lower: return IsAsciiLower(c);
    case RuleClass::Digit: return IsAsciiDigit(c);
    case RuleClass::Special: return printable && IsNonAlnum(c);
    case RuleClass::AsciiPrintable:
    case RuleClass::Unicode: return printable;
    }
    return false;
}

inline bool InClassList(const ClassList& list, unsigned char c)
{
    if (list.custom.Has(static_cast<char>(c))) {
        return true;
    }
    for (const RuleClass named :
         {RuleClass::Upper, RuleClass::Lower, RuleClass::Digit, RuleClass::Special,
          RuleClass::AsciiPrintable, RuleClass::Unicode}) {
        if (list.Has(named) && InNamedClass(named, c)) {
            return true;
        }
    }
    return false;
}

// --require's classes within a site's rules: `symbol` is the 32 printable
// ASCII symbols, never the space.
inline bool InRequiredClass(std::size_t cls, unsigned char c)
{
    switch (cls) {
    case 0: return IsAsciiUpper(c);
    case 1: return IsAsciiLower(c);
    case 2: return IsAsciiDigit(c);
    default: return c >= '!' && c <= '~' && IsNonAlnum(c);
    }
}

// What a password of the rules may hold and must meet, with -x's characters
// and --require's counts.
struct RulesByHand {
    std::string alphabet;                // the characters a password may hold
    std::vector<std::string> clauses;    // each required clause's, within the alphabet
    std::array<std::string, 4> classes;  // --require's upper, lower, digit, symbol, within it
    ClassRequirements counts{};
    std::uint32_t maxConsecutive = 0;
};

inline RulesByHand ReadByHand(const PasswordRules& rules, std::string_view excluded = "",
                              const ClassRequirements& counts = {})
{
    // A custom class anywhere in the rules brings the space into every clause
    // that holds it; no named class brings it.
    bool space = rules.allowed && rules.allowed->custom.Has(' ');
    for (const ClassList& clause : rules.required) {
        space = space || clause.custom.Has(' ');
    }
    const auto usable = [&](unsigned char c) {
        return (c == ' ' ? space : c >= '!' && c <= '~') &&
               excluded.find(static_cast<char>(c)) == std::string_view::npos;
    };
    const bool namesNone = !rules.allowed && rules.required.empty();
    RulesByHand hand;
    hand.clauses.resize(rules.required.size());
    hand.counts = counts;
    hand.maxConsecutive = rules.maxConsecutive.value_or(0);
    for (unsigned c = ' '; c <= '~'; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        if (!usable(ch)) {
            continue;
        }
        bool allowed = namesNone || (rules.allowed && InClassList(*rules.allowed, ch));
        for (std::size_t j = 0; j < rules.required.size(); ++j) {
            if (InClassList(rules.required[j], ch)) {
                hand.clauses[j] += static_cast<char>(ch);
                allowed = true;
            }
        }
        if (!allowed) {
            continue;
        }
        hand.alphabet += static_cast<char>(ch);
        for (std::size_t k = 0; k < hand.classes.size(); ++k) {
            if (InRequiredClass(k, ch)) {
                hand.classes[k] += static_cast<char>(ch);
            }
        }
    }
    return hand;
}

// What one character is to the rules: whether a password may hold it, the
// required clauses it meets (bit j for clause j) and --require's classes it
// is in (bit k for class k).
struct CharByHand {
    bool allowed = false;
    std::uint64_t clauses = 0;
    unsigned classes = 0;
};

// The clauses a mask of facts holds; any further ones, more than a rules text
// here ever has, are looked for in the string itself.
inline constexpr std::size_t kMostClausesByHand = 64;

inline CharByHand OneByHand(const RulesByHand& hand, char c)
{
    CharByHand facts;
    facts.allowed = hand.alphabet.find(c) != std::string::npos;
    for (std::size_t j = 0; j < hand.clauses.size() && j < kMostClausesByHand; ++j) {
        facts.clauses |= std::uint64_t{hand.clauses[j].find(c) != std::string::npos} << j;
    }
    for (std::size_t k = 0; k < hand.classes.size(); ++k) {
        facts.classes |= unsigned{hand.classes[k].find(c) != std::string::npos} << k;
    }
    return facts;
}

// Why a string does not meet the rules, or nothing when it does; `facts`
// holds each of its characters' facts.
inline std::string_view ViolationByHand(const RulesByHand& hand, std::string_view s,
                                        const std::vector<CharByHand>& facts)
{
    std::uint32_t run = 0;
    std::uint64_t met = 0;
    std::array<std::uint32_t, 4> inClass{};
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!facts[i].allowed) {
            return "a character the rules do not allow";
        }
        run = i > 0 && s[i] == s[i - 1] ? run + 1 : 1;
        if (hand.maxConsecutive > 0 && run > hand.maxConsecutive) {
            return "a run longer than max-consecutive";
        }
        met |= facts[i].clauses;
        for (std::size_t k = 0; k < inClass.size(); ++k) {
            inClass[k] += facts[i].classes >> k & 1u;
        }
    }
    for (std::size_t j = 0; j < hand.clauses.size(); ++j) {
        if (j < kMostClausesByHand ? (met >> j & 1u) == 0
                                   : s.find_first_of(hand.clauses[j]) == std::string_view::npos) {
            return "a required clause unmet";
        }
    }
    for (std::size_t k = 0; k < inClass.size(); ++k) {
        if (inClass[k] < hand.counts[k]) {
            return "a --require class short of its count";
        }
    }
    return "";
}

inline std::string_view ViolationByHand(const RulesByHand& hand, std::string_view s)
{
    std::vector<CharByHand> facts;
    for (const char c : s) {
        facts.push_back(OneByHand(hand, c));
    }
    return ViolationByHand(hand, s, facts);
}

// Calls `visit` on every string of `length` characters that meets the rules,
// trying each string of the alphabet in turn. Only for short lengths.
template <typename Visit>
void ForEachByHand(const RulesByHand& hand, std::uint32_t length, Visit visit)
{
    if (hand.alphabet.empty() || length == 0) {
        return;
    }
    std::vector<CharByHand> each;
    for (const char c : hand.alphabet) {
        each.push_back(OneByHand(hand, c));
    }
    std::vector<std::size_t> at(length, 0);
    std::string s(length, hand.alphabet[0]);
    std::vector<CharByHand> facts(length, each[0]);
    for (;;) {
        if (ViolationByHand(hand, s, facts).empty()) {
            visit(std::string_view(s));
        }
        std::size_t i = 0;
        while (i < length && ++at[i] == hand.alphabet.size()) {
            at[i] = 0;
            s[i] = hand.alphabet[0];
            facts[i] = each[0];
            ++i;
        }
        if (i == length) {
            return;
        }
        s[i] = hand.alphabet[at[i]];
        facts[i] = each[at[i]];
    }
}

inline std::uint64_t CountByHand(const RulesByHand& hand, std::uint32_t length)
{
    std::uint64_t n = 0;
    ForEachByHand(hand, length, [&](std::string_view) { ++n; });
    return n;
}

}  // namespace tarvolin::test
