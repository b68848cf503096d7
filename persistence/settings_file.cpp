/*
 * Loads and saves the password settings in a file named Tarvolin.CFG beside the executable, using
 * the settings format to encode and decode the bytes. A file that cannot be opened leaves the
 * settings as they were.
 */
#include "persistence/settings_file.h"

#include "framework/file.h"
#include "persistence/program_directory.h"
#include "persistence/settings_format.h"

using tarvolin::PasswordSettings;

std::wstring GetSettingsPath()
{
    return GetProgramDirectory() + L"Tarvolin.CFG";
}

void LoadSettings(PasswordSettings& settings)
{
    CStdioFile file;
    if (!file.Open(GetSettingsPath(), CStdioFile::modeRead)) {
        return;
    }
    tarvolin::SettingsBytes bytes{};
    const std::size_t read = file.Read(bytes);
    // A short file decodes only the bytes read, so fields past its end keep their current values.
    settings = tarvolin::DecodeSettings(std::span(bytes).first(read), settings).settings;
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
        // Opening or replacing failures are thrown as the file exception rather than returned.
        throw error;
    }
    writer.File().Write(*bytes);
    if (!writer.Replace(&error)) {
        throw error;
    }
    return true;
}
