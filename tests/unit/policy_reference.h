#pragma once

// The policy's distribution written out from its definition, independently
// of the code under test: every position draws one of the 92 alphabet bytes
// uniformly, shapes its case, and redraws in place while the result is not
// allowed; the password is conditioned on every required class occurring.
// Weights are integers (the number of alphabet bytes that give a character),
// so whole passwords have exact integer weights too.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "generator/policy/password_policy.h"
#include "tests/unit/test_support.h"

namespace tarvolin::test {

struct ReferencePolicy {
    std::uint32_t length;
    int caseMode;
    int symbolMode;           // 0 none, 1 required, 2 only
    std::string excluded;     // characters that never appear
    std::string requiredSet;  // letters of "ULDS": upper, lower, digit, symbol; repeated for counts
};

inline char ClassLetter(unsigned char c)
{
    return IsAsciiUpper(c) ? 'U' : IsAsciiLower(c) ? 'L' : IsAsciiDigit(c) ? 'D' : 'S';
}

// Each character a position can hold, with its weight out of the 92 draws.
inline std::vector<std::pair<char, std::uint64_t>> PositionWeights(const ReferencePolicy& p,
                                                                   bool first)
{
    std::map<char, std::uint64_t> weight;
    for (int b = 0; b < 256; ++b) {
        const auto raw = static_cast<unsigned char>(b);
        if (!InAlphabetTable(raw)) {
            continue;
        }
        const unsigned char c = p.symbolMode == 2 ? raw : Shape(raw, p.caseMode);
        const bool symbol = IsNonAlnum(c);
        bool allowed = p.excluded.find(static_cast<char>(c)) == std::string::npos;
        allowed = allowed && (p.symbolMode != 0 || !symbol) && (p.symbolMode != 2 || symbol);
        allowed = allowed && (!first || p.symbolMode == 2 || IsAsciiLetter(c));
        if (allowed) {
            ++weight[static_cast<char>(c)];
        }
    }
    return {weight.begin(), weight.end()};
}

// Every password the policy can give, with its integer weight (the product
// of its characters' weights); the probability is weight / total.
struct ReferenceLaw {
    std::map<std::string, std::uint64_t> weight;
    std::uint64_t total = 0;
};

inline ReferenceLaw Enumerate(const ReferencePolicy& p)
{
    // A letter repeated in requiredSet asks for that many of its class.
    std::map<char, std::size_t> needed;
    for (const char r : p.requiredSet) {
        ++needed[r];
    }
    if (p.symbolMode == 1 && needed['S'] == 0) {
        needed['S'] = 1;
    }
    const auto firstLaw = PositionWeights(p, true);
    const auto laterLaw = PositionWeights(p, false);
    ReferenceLaw law;
    std::string password;
    const auto visit = [&](auto&& self, std::uint64_t w) -> void {
        if (password.size() == p.length) {
            for (const auto& [r, n] : needed) {
                std::size_t found = 0;
                for (const char c : password) {
                    found += ClassLetter(static_cast<unsigned char>(c)) == r ? 1 : 0;
                }
                if (found < n) {
                    return;
                }
            }
            law.weight[password] = w;
            law.total += w;
            return;
        }
        for (const auto& [c, cw] : password.empty() ? firstLaw : laterLaw) {
            password.push_back(c);
            self(self, w * cw);
            password.pop_back();
        }
    };
    visit(visit, 1);
    return law;
}

// Every alphabet character except those in `keep`: an exclusion list for the
// small policies that enumeration can cover.
inline std::string AllBut(const std::string& keep)
{
    std::string excluded;
    for (int b = 33; b < 127; ++b) {
        if (keep.find(static_cast<char>(b)) == std::string::npos) {
            excluded.push_back(static_cast<char>(b));
        }
    }
    return excluded;
}

// The classes named by letters of "ULDS", as the core's counts: each letter
// asks for one more of its class.
inline ClassRequirements ClassesOf(const std::string& letters)
{
    ClassRequirements counts{};
    for (const char l : letters) {
        ++counts[static_cast<std::size_t>(l == 'U'   ? CharClass::Upper
                                          : l == 'L' ? CharClass::Lower
                                          : l == 'D' ? CharClass::Digit
                                                     : CharClass::Symbol)];
    }
    return counts;
}

// The same policy as the core's type, for the code under test.
inline PasswordPolicy MakePolicy(const ReferencePolicy& r)
{
    PasswordPolicy policy{{r.length, r.caseMode, r.symbolMode}, {}, ClassesOf(r.requiredSet)};
    policy.Exclude(r.excluded);
    return policy;
}

}  // namespace tarvolin::test
