#pragma once

#include <string_view>

#include "generator/password_generator.h"

namespace tarvolin {

// The text every front end shows for a refused or failed request (UTF-8).
std::string_view Message(Problem problem);

}  // namespace tarvolin
