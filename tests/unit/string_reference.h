#pragma once

// A request's law written out from its definition, independently of the
// engine: every sequence of table entries, kept when its characters meet
// each requirement's count and hold no run longer than the limit.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "generator/engine/string_request.h"

namespace tarvolin::test {

inline bool MeetsByHand(const StringRequest& r, const std::string& s)
{
    for (const Requirement& q : r.requirements) {
        std::uint32_t n = 0;
        for (const char c : s) {
            n += q.chars.Has(c) ? 1 : 0;
        }
        if (n < q.count) {
            return false;
        }
    }
    std::uint32_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        run = i > 0 && s[i] == s[i - 1] ? run + 1 : 1;
        if (r.maxConsecutive > 0 && run > r.maxConsecutive) {
            return false;
        }
    }
    return true;
}

// Every conforming password with its weight: the number of entry sequences
// that spell it.
struct StringLaw {
    std::map<std::string, std::uint64_t> weight;
    std::uint64_t total = 0;      // conforming entry sequences
    std::uint64_t sequences = 0;  // all entry sequences

    double Log2Conforming() const
    {
        return std::log2(static_cast<double>(total) / static_cast<double>(sequences));
    }
    double Shannon() const
    {
        double h = 0;
        for (const auto& [s, w] : weight) {
            const double p = static_cast<double>(w) / static_cast<double>(total);
            h -= p * std::log2(p);
        }
        return h;
    }
    double MinEntropy() const
    {
        std::uint64_t most = 0;
        for (const auto& [s, w] : weight) {
            most = w > most ? w : most;
        }
        return -std::log2(static_cast<double>(most) / static_cast<double>(total));
    }
};

inline StringLaw EnumerateRequest(const StringRequest& r)
{
    StringLaw law;
    std::string s;
    const auto visit = [&](auto&& self) -> void {
        if (s.size() == r.length) {
            ++law.sequences;
            if (MeetsByHand(r, s)) {
                ++law.weight[s];
                ++law.total;
            }
            return;
        }
        for (const char c : s.empty() ? r.first : r.later) {
            s.push_back(c);
            self(self);
            s.pop_back();
        }
    };
    visit(visit);
    return law;
}

}  // namespace tarvolin::test
