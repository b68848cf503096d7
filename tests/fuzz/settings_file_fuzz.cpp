// The settings-file reader on any file and any starting settings. Input: a
// flag byte (bit 0: the read fails), the starting length, case and symbol
// mode (4 bytes each, little-endian, any value), then the file's bytes.
// Oracles: one read of at most 4 bytes; a failed read changes nothing; each
// field takes its byte only when present and in range and keeps its value
// otherwise; decoding the whole file agrees; what is stored reads back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "persistence/settings_format.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void Check(bool holds, const char* what)
{
    tarvolin::fuzz::Check(holds, "settings_file", what);
}

std::uint32_t Word(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// The file format's rule, spelled out: the field's byte when the file holds it
// and it is in range, the old value otherwise.
template <typename T>
T Expected(std::span<const std::uint8_t> file, std::size_t at, unsigned min, unsigned max, T old)
{
    const bool taken = file.size() > at && file[at] >= min && file[at] <= max;
    return taken ? static_cast<T>(file[at]) : old;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvolin;
    constexpr std::size_t kHeader = 13;
    if (size < kHeader) {
        return 0;
    }
    const bool readFails = (data[0] & 1) != 0;
    const PasswordSettings start{Word(data + 1), static_cast<std::int32_t>(Word(data + 5)),
                                 static_cast<std::int32_t>(Word(data + 9))};
    const std::span<const std::uint8_t> file(data + kHeader, size - kHeader);

    int reads = 0;
    const ReadFileStart readStart =
        [&](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
        ++reads;
        Check(buffer.size() <= kSettingsFileSize, "asks for at most 4 bytes");
        if (readFails) {
            return std::nullopt;
        }
        const std::size_t n = std::min(buffer.size(), file.size());
        std::memcpy(buffer.data(), file.data(), n);
        return n;
    };
    PasswordSettings read = start;
    const bool ok = ReadSettings(readStart, read);
    Check(reads == 1, "reads the file once");
    Check(ok == !readFails, "reports the read's outcome");
    if (readFails) {
        Check(read == start, "a failed read changes nothing");
        return 0;
    }
    const PasswordSettings expected{Expected(file, 1, 1, kMaxStoredLength, start.length),
                                    Expected(file, 2, 0, 2, start.caseMode),
                                    Expected(file, 3, 0, 2, start.symbolMode)};
    Check(read == expected, "each field takes its byte only when present and in range");

    // The whole file decoded at once: bytes past the fourth change nothing.
    const DecodedSettings decoded = DecodeSettings(file, start);
    Check(decoded.settings == expected, "decoding the whole file agrees with the read");
    Check(decoded.lengthFound == (file.size() > 1 && file[1] != 0) &&
              decoded.caseModeFound == (file.size() > 2 && file[2] <= 2) &&
              decoded.symbolModeFound == (file.size() > 3 && file[3] <= 2),
          "a field is found exactly when its byte is in range");

    const bool storable = read.length >= 1 && read.length <= kMaxStoredLength &&
                          IsMode(read.caseMode) && IsMode(read.symbolMode);
    const std::optional<SettingsBytes> stored = EncodeSettings(read);
    Check(stored.has_value() == storable, "only settings that fit their bytes are stored");
    if (stored) {
        const DecodedSettings back = DecodeSettings(*stored, PasswordSettings{0, -1, -1});
        Check(back.settings == read && back.lengthFound && back.caseModeFound &&
                  back.symbolModeFound && (*stored)[0] == 0,
              "what is stored reads back");
    }
    return 0;
}
