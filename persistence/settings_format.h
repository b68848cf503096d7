#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "generator/policy/password_settings.h"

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

// Fills the front of `buffer` from the start of a file: how many bytes it
// placed, fewer than the buffer holds only at the end of the file, or nothing
// when the file cannot be read.
using ReadFileStart = std::function<std::optional<std::size_t>(std::span<std::uint8_t> buffer)>;

// Reads a settings file as both programs do: only its first kSettingsFileSize
// bytes are asked for, so later bytes are never read, and a field the file
// lacks or holds out of range keeps its value in `settings`. False, changing
// nothing, when the read fails.
bool ReadSettings(const ReadFileStart& readStart, PasswordSettings& settings);

// Nothing when the length does not fit its byte (outside 1 to 255) or a mode
// is outside 0 to 2: storing it would silently change the value.
std::optional<SettingsBytes> EncodeSettings(const PasswordSettings& settings);

}  // namespace tarvolin
