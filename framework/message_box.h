#pragma once

#include <windows.h>

#include <string>

// A message box owned by the active window of the program, captioned with
// the program title.
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK | MB_ICONEXCLAMATION);

// A string resource of the program; empty when there is none.
std::wstring LoadResourceString(UINT id);
// The same with its "%1" replaced by `insert`.
std::wstring FormatResourceString(UINT id, const std::wstring& insert);
