#pragma once

#include <string>

// The folder of the running executable, ending in a backslash.
std::wstring GetProgramDirectory();
