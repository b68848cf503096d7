#include "cli/combined_rules.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvolin::cli {

std::variant<PasswordRules, RulesTextError> CombinedRules(std::span<const std::string> texts)
{
    // Each text's canonical spelling, one after the other, is one text whose
    // reading is the language's own combination; the characters each text
    // ignored are kept apart, as no spelling holds them.
    std::string joined;
    std::vector<std::string> ignored;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto read = ParsePasswordRules(texts[i]);
        if (auto* error = std::get_if<RulesError>(&read)) {
            return RulesTextError{i, std::move(*error)};
        }
        PasswordRules& rules = std::get<PasswordRules>(read);
        joined += joined.empty() ? "" : " ";
        joined += CanonicalRules(rules);
        for (std::string& c : rules.ignored) {
            if (std::find(ignored.begin(), ignored.end(), c) == ignored.end()) {
                ignored.push_back(std::move(c));
            }
        }
    }
    auto combined = ParsePasswordRules(joined);
    // A canonical spelling always reads back.
    PasswordRules rules = std::get<PasswordRules>(std::move(combined));
    rules.ignored = std::move(ignored);
    return rules;
}

}  // namespace tarvolin::cli
