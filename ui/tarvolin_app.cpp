#include "ui/tarvolin_app.h"

#include "ui/tarvolin_dlg.h"

CTarvolinApp theApp;

BOOL CTarvolinApp::InitInstance()
{
    CTarvolinDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // FALSE: there is no message loop of our own to run once the dialog is gone.
    return FALSE;
}
