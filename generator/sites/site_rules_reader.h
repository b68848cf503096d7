#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvolin {

// One site of the sites' rules file: its host and its rules, in the
// password-rules language.
struct SiteRules {
    std::string host;   // as IsNormalHost spells it: "ana.co.jp"
    std::string rules;  // "minlength: 8; required: digit;"
    friend bool operator==(const SiteRules&, const SiteRules&) = default;
};

// Why the file was refused, and where: `offset` is the index, in bytes from
// 0, of what is wrong.
enum class SiteRulesFault : std::uint8_t {
    NotUtf8,           // a byte that is not valid UTF-8
    Syntax,            // not the file's shape: an object of objects of strings
    ControlCharacter,  // a raw control character inside a string
    BadEscape,         // an unknown escape, a bad \u, or a lone surrogate
    BadHost,           // a site's name that is not a normalised host
    HostTwice,         // a site named twice
    UnknownKey,        // a key other than "password-rules" in a site
    KeyTwice,          // "password-rules" twice in one site
    NoRules,           // a site without "password-rules"
};

struct SiteRulesError {
    SiteRulesFault fault = SiteRulesFault::Syntax;
    std::size_t offset = 0;
    friend bool operator==(const SiteRulesError&, const SiteRulesError&) = default;
};

// Reads the sites' rules file: a JSON object whose keys are hosts and whose
// values are objects holding one "password-rules" string. Strictly: any
// other shape, key or text is refused, so a newer file that changed its
// shape is noticed instead of half read. The sites come in the file's order.
std::variant<std::vector<SiteRules>, SiteRulesError> ReadSiteRules(std::string_view json);

}  // namespace tarvolin
