#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "generator/engine/string_request.h"

namespace tarvolin::cli {

// Whose lengths --min-entropy chooses among, for its message.
enum class LengthsOf { Settings, Rules };

// The shortest length from `shortest` to `longest` at which `shape` reaches
// `bits` of min-entropy, or the message that says the most any of them
// reaches. When no length gives a password at all, `longest`: the request's
// own refusal there says why.
std::variant<std::uint32_t, std::string> LengthForEntropy(const StringRequest& shape,
                                                          std::uint32_t shortest,
                                                          std::uint32_t longest, double bits,
                                                          LengthsOf lengths);

}  // namespace tarvolin::cli
