#include "generator/policy/policy_check.h"

#include <algorithm>
#include <cstdint>

#include "generator/policy/policy_tables.h"
#include "generator/engine/string_model.h"

namespace tarvolin {

namespace {

// The mode that rules a class out altogether, if one does.
Problem RuledOut(CharClass c, const PasswordSettings& s)
{
    if (s.symbolMode == SYMBOLS_ONLY ? c != CharClass::Symbol
                                     : s.symbolMode == SYMBOLS_NONE && c == CharClass::Symbol) {
        return Problem::RequiredClassRuledOutBySymbols;
    }
    if ((s.caseMode == CASE_UPPER_ONLY && c == CharClass::Lower) ||
        (s.caseMode == CASE_LOWER_ONLY && c == CharClass::Upper)) {
        return Problem::RequiredClassRuledOutByCase;
    }
    return Problem::None;
}

}  // namespace

PolicyProblem CheckPolicy(const PasswordPolicy& policy)
{
    const PasswordSettings& s = policy.settings;
    // A symbol required of one character is the general position count below.
    if (const Problem p = CheckSettings(s);
        p != Problem::None && p != Problem::SymbolNeedsTwoCharacters) {
        return {p, {}, 0};
    }
    const PolicyTables tables = BuildTables(policy);
    const ClassSet available = ClassesIn(tables.later);
    for (const CharClass c : kAllClasses) {
        if (!tables.required.Has(c)) {
            continue;
        }
        ClassSet one;
        one.Add(c);
        if (const Problem p = RuledOut(c, s); p != Problem::None) {
            return {p, one, 0};
        }
        if (!available.Has(c)) {
            return {Problem::RequiredClassExcluded, one, 0};
        }
    }
    if (tables.first.empty()) {
        return {s.symbolMode == SYMBOLS_ONLY ? Problem::NoSymbolLeft : Problem::NoFirstLetterLeft,
                {},
                0};
    }

    // Each required character needs a position of its own, the classes
    // being disjoint; every later position can hold any of them, the first
    // only one that it may start with.
    std::uint64_t needed = 0;
    for (const CharClass c : kAllClasses) {
        needed += RequiredCount(policy, c);
    }
    const bool firstHoldsOne = (tables.required.Bits() & ClassesIn(tables.first).Bits()) != 0;
    const std::uint64_t minLength = firstHoldsOne ? needed : needed + 1;
    if (s.length < minLength) {
        return {Problem::TooFewPositions, tables.required,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(minLength, UINT32_MAX))};
    }
    if (!StringModel::Fits(PolicyRequest(policy))) {
        return {Problem::TooManyRequired, tables.required, 0};
    }
    return {};
}

}  // namespace tarvolin
