#include <windows.h>

#include "framework/win_app.h"

// The program's entry: run the one application object.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    CWinApp* app = CWinApp::Current();
    return app ? app->Run(instance) : 1;
}
