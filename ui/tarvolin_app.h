#pragma once

#include "framework/win_app.h"

// The application: shows the main dialog as the only window and ends when it
// closes.
class CTarvolinApp : public CWinApp {
public:
    BOOL InitInstance() override;
};
