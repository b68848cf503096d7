#pragma once

#include "framework/dialog.h"

// The description and version dialog; "OK", Esc and the close box end it.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
