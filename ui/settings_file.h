#pragma once

#include <string>

#include "generator/password_settings.h"

// The settings file "Tarvolin.CFG" beside the executable, read and written
// through the framework's files so that failures get their reports.

std::wstring GetSettingsPath();

// Replaces the fields that the file holds valid bytes for; a missing file
// changes nothing and reports nothing. A read error throws CFileException.
void LoadSettings(tarvolin::PasswordSettings& settings);

// False, writing nothing, when the settings do not fit the file (a length
// outside 1 to 255). Throws CFileException when the file cannot be written;
// the previous file is then left as it was.
bool SaveSettings(const tarvolin::PasswordSettings& settings);
