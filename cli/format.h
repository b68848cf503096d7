// The messages' placeholders, numbered so that a translation may reorder them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvolin::cli {

// `text` with each "%N$s" (N from 1 to 9) replaced by args[N-1] and "%%" by
// "%". The placeholders are numbered so that a translation can put them in
// its own order; msgfmt --check holds a translation to the same ones. Any
// other "%" sequence is kept as written.
std::string Format(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace tarvolin::cli
