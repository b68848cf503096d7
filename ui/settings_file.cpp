/*
 * Finds, loads and saves Tarvolin.CFG beside the executable. Loading gives ReadSettings a reader
 * that returns nullopt, with `error` filled, when a read fails. Saving encodes the settings first,
 * then writes them through a replacing file that only Replace commits.
 */
#include "ui/settings_file.h"

#include "framework/module_path.h"
#include "persistence/settings_format.h"

using tarvolin::PasswordSettings;

std::wstring GetSettingsPath()
{
    return PathDirectory(GetModulePath()) + L"Tarvolin.CFG";
}

bool LoadSettings(PasswordSettings& settings, CFileException& error)
{
    CBufferedFile file;
    CFileException notOpened;
    // Failing to open is no failure here: notOpened is dropped and `settings` keeps the values it
    // came with.
    if (!file.Open(GetSettingsPath(), CBufferedFile::modeRead, notOpened)) {
        return true;
    }
    return tarvolin::ReadSettings(
        [&](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
            std::size_t read = 0;
            if (!file.Read(buffer, read, error)) {
                return std::nullopt;
            }
            return read;
        },
        settings);
}

SettingsSave SaveSettings(const PasswordSettings& settings, CFileException& error)
{
    const auto bytes = tarvolin::EncodeSettings(settings);
    // Unstorable settings are refused before any file is touched.
    if (!bytes) {
        return SettingsSave::notStorable;
    }
    CReplacingFile writer(GetSettingsPath());
    if (!writer.Open(error)) {
        return SettingsSave::fileFailed;
    }
    writer.File().Write(*bytes);
    return writer.Replace(error) ? SettingsSave::saved : SettingsSave::fileFailed;
}
