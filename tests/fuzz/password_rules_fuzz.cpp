// The password-rules parser on any bytes: it never crashes, a reading's
// canonical text parses back to the same reading (less the characters it
// left out) and is its own canonical text, and an error names an offset in
// the text (its length when the end came too soon).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "generator/rules/password_rules.h"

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
    return 0;
}
