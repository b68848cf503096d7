#pragma once

#include <string>

#include "framework/file.h"
#include "generator/policy/password_settings.h"

// The settings file "Tarvolin.CFG" beside the executable, read and written
// through the framework's files, whose failures come back as values.

std::wstring GetSettingsPath();

// Replaces the fields that the file holds valid bytes for; a file that cannot
// be opened (a missing one) changes nothing and is no failure. False, with
// `error` naming the file, when it opened but could not be read.
[[nodiscard]] bool LoadSettings(tarvolin::PasswordSettings& settings, CFileException& error);

enum class SettingsSave {
    saved,
    notStorable,  // a length outside 1 to 255: nothing was written
    fileFailed,   // `error` says why; the previous file is left as it was
};
[[nodiscard]] SettingsSave SaveSettings(const tarvolin::PasswordSettings& settings,
                                        CFileException& error);
