#pragma once

#include <string>

// Paths of the running executable, through the W API so that a folder name
// in any script works.

// The full path of the running executable.
std::wstring GetModulePath();

// "C:\\a\\ORVA.EXE" -> "C:\\a\\": ends in a separator, so a name can be
// appended; "ORVA.EXE" -> ".\\" and "C:ORVA.EXE" -> "C:.\\" (current folders).
std::wstring PathDirectory(const std::wstring& path);

// "C:\\a\\ORVA.EXE" -> "ORVA".
std::wstring PathBaseName(const std::wstring& path);

// "C:\\a\\ORVA.EXE" -> "C:\\a\\ORVA".
std::wstring PathWithoutExtension(const std::wstring& path);
