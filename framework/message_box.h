#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

// A message box owned by the active window of the program, captioned with
// the program title.
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK | MB_ICONEXCLAMATION);

// A string resource of the program; empty when there is none.
std::wstring LoadResourceString(UINT id);
// The same with its "%1" replaced by `insert`.
std::wstring FormatResourceString(UINT id, const std::wstring& insert);
// The same with each of "%1" to "%9" replaced by the insert of that number,
// in whatever order the text places them.
std::wstring FormatResourceString(UINT id, std::initializer_list<std::wstring_view> inserts);
