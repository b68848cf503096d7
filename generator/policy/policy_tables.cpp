/*
 * Builds the characters each position of a password may take and turns them into the sampler's
 * request. BuildTables walks every candidate byte below kAsciiLimit, shapes its case and drops the
 * image if it is excluded or the symbol mode bars it. A kept image goes into the later table and
 * also into the first table if it may start a password. PolicyRequest moves those tables into a
 * StringRequest and adds one requirement for each class whose required count is above zero.
 */
#include "generator/policy/policy_tables.h"

#include <utility>

namespace tarvolin {

namespace {

bool AllowedBySymbols(char c, std::int32_t symbolMode)
{
    switch (symbolMode) {
    // SYMBOLS_REQUIRED takes the default and bars nothing here; the need for a symbol shows up
    // only as a required class.
    case SYMBOLS_NONE: return !IsSymbol(c);
    case SYMBOLS_ONLY: return IsSymbol(c);
    default: return true;
    }
}

}  // namespace

PolicyTables BuildTables(const PasswordPolicy& policy)
{
    const PasswordSettings& s = policy.settings;
    const bool onlySymbols = s.symbolMode == SYMBOLS_ONLY;
    PolicyTables tables{{}, {}, RequiredClasses(policy)};
    for (int b = 0; b < kAsciiLimit; ++b) {
        if (!IsCandidate(static_cast<char>(b))) {
            continue;
        }
        // Symbols pass any shaping unchanged, so under SYMBOLS_ONLY, where
        // the case mode is not consulted, shaping changes nothing.
        const char c = ShapeCase(static_cast<char>(b), s.caseMode);
        // Exclusion is tested on the shaped image, so under CASE_LOWER_ONLY excluding 'a' also
        // drops the 'A' that folds onto it.
        if (policy.IsExcluded(c) || !AllowedBySymbols(c, s.symbolMode)) {
            continue;
        }
        tables.later.push_back(c);
        // Under SYMBOLS_ONLY any kept character may start the password; otherwise only letters
        // may.
        if (onlySymbols || IsLetter(c)) {
            tables.first.push_back(c);
        }
    }
    return tables;
}

StringRequest PolicyRequest(const PasswordPolicy& policy)
{
    PolicyTables tables = BuildTables(policy);
    StringRequest request{
        policy.settings.length, std::move(tables.first), std::move(tables.later), {}, 0};
    for (const CharClass c : kAllClasses) {
        if (const std::uint32_t count = RequiredCount(policy, c); count > 0) {
            CharSet members;
            // The requirement's set holds every byte of class c, unshaped and unexcluded, since
            // the tables already limit what can be drawn.
            for (int b = 0; b < kAsciiLimit; ++b) {
                if (ClassOf(static_cast<char>(b)) == c) {
                    members.Add(static_cast<char>(b));
                }
            }
            request.requirements.push_back({members, count});
        }
    }
    return request;
}

ClassSet ClassesIn(const std::string& table)
{
    ClassSet classes;
    for (const char c : table) {
        classes.Add(ClassOf(c));
    }
    return classes;
}

}  // namespace tarvolin
