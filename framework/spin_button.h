#pragma once

#include <windows.h>

// Wraps an up-down control ("msctls_updown32") of a dialog.
class CSpinButtonCtrl {
public:
    void SetRange(short lower, short upper) const;

    HWND m_hWnd = nullptr;
};
