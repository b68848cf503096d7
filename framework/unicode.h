/*
 * Declares conversions between UTF-8 strings and wide strings.
 */
#pragma once

#include <string>
#include <string_view>

namespace framework {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace framework
