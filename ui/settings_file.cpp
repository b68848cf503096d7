#include "ui/settings_file.h"

#include "framework/file.h"
#include "framework/module_path.h"
#include "persistence/settings_format.h"

using tarvolin::PasswordSettings;

std::wstring GetSettingsPath()
{
    return PathDirectory(GetModulePath()) + L"Tarvolin.CFG";
}

void LoadSettings(PasswordSettings& settings)
{
    CBufferedFile file;
    if (!file.Open(GetSettingsPath(), CBufferedFile::modeRead)) {
        return;
    }
    // Read throws CFileException itself, so this read never reports failure.
    tarvolin::ReadSettings(
        [&file](std::span<std::uint8_t> buffer) { return std::optional(file.Read(buffer)); },
        settings);
}

bool SaveSettings(const PasswordSettings& settings)
{
    const auto bytes = tarvolin::EncodeSettings(settings);
    if (!bytes) {
        return false;
    }
    CReplacingFile writer(GetSettingsPath());
    CFileException error;
    if (!writer.Open(&error)) {
        throw error;
    }
    writer.File().Write(*bytes);
    if (!writer.Replace(&error)) {
        throw error;
    }
    return true;
}
