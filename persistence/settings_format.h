#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "generator/password_settings.h"

namespace tarvolin {

// The settings file: four bytes, no header. Byte 0 is written as 0 and never
// read; bytes 1 to 3 hold length, caseMode and symbolMode.
inline constexpr std::size_t kSettingsFileSize = 4;
inline constexpr std::uint32_t kMaxStoredLength = 255;

using SettingsBytes = std::array<std::uint8_t, kSettingsFileSize>;

// What a read found. A field is taken only when its byte is present and valid
// (length 1 to 255, modes 0 to 2); otherwise it keeps the value it came with.
struct DecodedSettings {
    PasswordSettings settings;
    bool lengthFound = false;
    bool caseModeFound = false;
    bool symbolModeFound = false;
};

DecodedSettings DecodeSettings(std::span<const std::uint8_t> bytes,
                               const PasswordSettings& defaults = {});

// Nothing when the length does not fit its byte (outside 1 to 255) or a mode
// is outside 0 to 2: storing it would silently change the value.
std::optional<SettingsBytes> EncodeSettings(const PasswordSettings& settings);

}  // namespace tarvolin
