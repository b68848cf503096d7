#pragma once

#include <string>
#include <vector>

namespace tarvolin {

// The words a passphrase is drawn from, distinct and non-empty, in their
// file's order, as UTF-8.
using WordList = std::vector<std::string>;

}  // namespace tarvolin
