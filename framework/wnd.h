#pragma once

#include <windows.h>

#include <string>

// A thin, non-owning view of a window handle.
class CWnd {
public:
    CWnd() = default;
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}
    virtual ~CWnd() = default;

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    std::wstring GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::wstring& text) const;
    void EnableDlgItem(int id, bool enable) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND m_hWnd = nullptr;
};

// The text of any window of this process.
std::wstring GetWindowTextString(HWND hWnd);

// Moves the focus in a dialog to its control `id` as the Tab key would, with
// all of the control's text selected.
void GotoDlgItem(HWND dialog, int id);

// The owner of a new dialog or message box: `preferred` when there is one,
// else the application's main window, else none.
HWND OwnerOrMainWindow(HWND preferred = nullptr);
