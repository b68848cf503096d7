// The password-rules parser on any bytes: it never crashes, a reading's
// canonical text parses back to the same reading (less the characters it
// left out) and is its own canonical text, and an error names an offset in
// the text (its length when the end came too soon). The request a reading
// gives holds the characters that the classes mean, read apart from the
// engine's tables: the alphabet and each required clause's characters.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "generator/rules/password_rules.h"
#include "generator/rules/rules_request.h"
#include "tests/unit/rules_reference.h"

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "password_rules oracle failed: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvolin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = ParsePasswordRules(text);
    if (const auto* error = std::get_if<RulesError>(&parsed)) {
        Check(error->offset <= size, "the error's offset lies within the text");
        return 0;
    }
    PasswordRules reading = std::get<PasswordRules>(std::move(parsed));
    const std::string canonical = CanonicalRules(reading);
    const auto again = ParsePasswordRules(canonical);
    Check(std::holds_alternative<PasswordRules>(again), "the canonical text parses");
    reading.ignored.clear();
    Check(std::get<PasswordRules>(again) == reading, "the canonical text reads the same");
    Check(CanonicalRules(std::get<PasswordRules>(again)) == canonical,
          "the canonical text is its own canonical text");

    const test::RulesByHand hand = test::ReadByHand(reading);
    const auto request = RulesRequest(reading, RulesOptions{});
    if (const auto* r = std::get_if<StringRequest>(&request)) {
        Check(r->first == hand.alphabet && r->later == hand.alphabet,
              "the request's table is the characters the rules allow");
        Check(r->requirements.size() == hand.clauses.size(), "one requirement for each clause");
        for (std::size_t j = 0; j < hand.clauses.size(); ++j) {
            Check(r->requirements[j].chars.Chars() == hand.clauses[j] &&
                      r->requirements[j].count == 1,
                  "each clause needs one of the characters its classes mean");
        }
    } else if (std::get<RulesProblem>(request).kind == RulesProblem::ClauseEmpty) {
        const std::size_t clause = std::get<RulesProblem>(request).clause;
        Check(clause >= 1 && clause <= hand.clauses.size() && hand.clauses[clause - 1].empty(),
              "only a clause of no character is empty");
    }
    return 0;
}
