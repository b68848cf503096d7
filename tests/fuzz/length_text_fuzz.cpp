// The length box's text parsers on any text. Input: UTF-16 code units, a byte
// below 0x80 standing for itself and any other byte followed by the unit in
// the next two bytes (little-endian), so ASCII text stays easy to reach.
// Oracles: each parser agrees with a plain reading through the C library
// (strtoll and strtoull on the same text, non-ASCII read as a letter), and a
// whole field's number is also what atoi's reading finds.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "framework/text_parse.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void Check(bool holds, const char* what)
{
    tarvolin::fuzz::Check(holds, "length_text", what);
}

// The saturation ParseLeadingInteger documents: beyond any 32-bit field.
constexpr long long kSaturation = 1LL << 40;

// ASCII as it is; anything else a character that is neither a blank, a sign
// nor a digit, as it is to the parsers.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text) {
        narrow += c >= 0 && c < 0x80 ? static_cast<char>(c) : 'x';
    }
    return narrow;
}

// atoi's reading is strtoll's up to the first other character; both stop at
// a NUL, which the parser also takes for an other character.
long long ReferenceLeading(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value > kSaturation ? kSaturation : value < -kSaturation ? -kSaturation : value;
}

std::optional<std::uint32_t> ReferenceField(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return std::nullopt;
    }
    const std::string field = text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
    if (field.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(field.c_str(), nullptr, 10);
    if (errno == ERANGE || value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80) {
            text += static_cast<wchar_t>(data[i]);
        } else if (i + 2 < size) {
            text += static_cast<wchar_t>(data[i + 1] | data[i + 2] << 8);
            i += 2;
        }
    }
    const std::string narrow = Narrow(text);
    const std::int64_t leading = framework::ParseLeadingInteger(text);
    Check(leading == ReferenceLeading(narrow), "ParseLeadingInteger reads as strtoll");
    const std::optional<std::uint32_t> field = framework::ParseUnsignedField(text);
    Check(field == ReferenceField(narrow), "ParseUnsignedField reads a whole field as strtoull");
    if (field) {
        Check(leading == *field, "a whole field's number is also atoi's reading");
    }
    return 0;
}
