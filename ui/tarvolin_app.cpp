/*
 * The single application object; InitInstance hands control to the main dialog.
 */
#include "ui/tarvolin_app.h"

#include "ui/tarvolin_dlg.h"

CTarvolinApp theApp;

BOOL CTarvolinApp::InitInstance()
{
    CTarvolinDlg dialog;
    return RunMainDialog(dialog);
}
