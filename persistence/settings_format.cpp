/*
 * Converts password settings to and from the four-byte file layout. Decoding starts from the given
 * defaults, takes each field only when its byte is present and valid, and records which were
 * found. ReadSettings feeds it whatever bytes a file-start reader supplied.
 */
#include "persistence/settings_format.h"

#include <algorithm>

namespace tarvolin {

DecodedSettings DecodeSettings(std::span<const std::uint8_t> bytes,
                               const PasswordSettings& defaults)
{
    DecodedSettings result{defaults};
    // A zero length byte counts as absent, so the bytes {0, 0, 2, 1} keep the default length but
    // take both modes.
    if (bytes.size() > 1 && bytes[1] != 0) {
        result.settings.length = bytes[1];
        result.lengthFound = true;
    }
    if (bytes.size() > 2 && IsMode(bytes[2])) {
        result.settings.caseMode = bytes[2];
        result.caseModeFound = true;
    }
    if (bytes.size() > 3 && IsMode(bytes[3])) {
        result.settings.symbolMode = bytes[3];
        result.symbolModeFound = true;
    }
    return result;
}

bool ReadSettings(const ReadFileStart& readStart, PasswordSettings& settings)
{
    SettingsBytes bytes{};
    const std::optional<std::size_t> read = readStart(bytes);
    if (!read) {
        return false;
    }
    // Clamps the reported count to the buffer, so a reader claiming more than four bytes cannot
    // overrun the span.
    const std::size_t size = std::min(*read, bytes.size());
    settings = DecodeSettings(std::span(bytes).first(size), settings).settings;
    return true;
}

std::optional<SettingsBytes> EncodeSettings(const PasswordSettings& settings)
{
    if (settings.length < kMinLength || settings.length > kMaxStoredLength ||
        !IsMode(settings.caseMode) || !IsMode(settings.symbolMode)) {
        return std::nullopt;
    }
    // Validation above has already confirmed that every value fits in one byte, so these casts
    // lose nothing.
    return SettingsBytes{0, static_cast<std::uint8_t>(settings.length),
                         static_cast<std::uint8_t>(settings.caseMode),
                         static_cast<std::uint8_t>(settings.symbolMode)};
}

}  // namespace tarvolin
