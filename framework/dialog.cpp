/*
 * Runs a modal dialog. DoModal hands this object to the system, and DialogProc recovers it from
 * the window's user data and routes each message through HandleMessage. HandleMessage tries the
 * derived message map first, then OK, Cancel and help. UpdateData builds one CDataExchange, lets
 * DoDataExchange fill it and then commits it.
 */
#include "framework/dialog.h"

#include <exception>

#include "framework/app_context.h"
#include "framework/data_exchange.h"
#include "framework/framework_res.h"
#include "framework/message_box.h"

INT_PTR CDialog::DoModal()
{
    // The main dialog itself has no window yet, so it is owned by none.
    const HWND owner = OwnerOrMainWindow(m_pParent ? m_pParent->m_hWnd : nullptr);
    // `this` travels as the init parameter and reaches DialogProc with WM_INITDIALOG.
    const INT_PTR result =
        DialogBoxParamW(AfxGetAppContext().m_hInstance, MAKEINTRESOURCEW(m_nIDTemplate), owner,
                        DialogProc, reinterpret_cast<LPARAM>(this));
    // The window is gone once the box returns; clearing the handle keeps later calls from using
    // it.
    m_hWnd = nullptr;
    if (result == -1) {
        // A missing template or control class: nothing would appear at all.
        AfxMessageBox(LoadResourceString(IDS_FW_DIALOG_NOT_CREATED), MB_OK | MB_ICONSTOP);
    }
    return result;
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    return UpdateData(saveAndValidate ? DataDirection::ReadBack : DataDirection::Show);
}

bool CDialog::UpdateData(DataDirection direction)
{
    CDataExchange dx(*this, direction);
    DoDataExchange(dx);
    return dx.Commit();
}

void CDialog::GotoDlgCtrl(int id) const
{
    GotoDlgItem(m_hWnd, id);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange&) {}

bool CDialog::OnMapMessage(UINT, WPARAM, LPARAM, INT_PTR&)
{
    return false;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        return OnInitDialog();
    }
    // Reset for each message, so a Default() from an earlier handler cannot carry into this one.
    m_bDefaultRequested = false;
    INT_PTR result = TRUE;
    if (OnMapMessage(message, wParam, lParam, result)) {
        // FALSE tells the dialog manager to run its own default processing as well.
        return m_bDefaultRequested ? FALSE : result;
    }
    // A high word of 0 or 1 is a command from a menu, button or accelerator; control notifications
    // with other codes fall through.
    if (message == WM_COMMAND && HIWORD(wParam) <= 1) {
        switch (LOWORD(wParam)) {
        case IDOK: OnOK(); return TRUE;
        case IDCANCEL: OnCancel(); return TRUE;
        }
    }
    const bool helpCommand = message == WM_COMMAND && LOWORD(wParam) == ID_HELP;
    // Help counts as handled even when no help is installed, so the message goes no further.
    if (message == WM_HELP || helpCommand) {
        if (const auto& onHelp = AfxGetAppContext().m_onHelp) {
            onHelp();
        }
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        reinterpret_cast<CDialog*>(lParam)->m_hWnd = hWnd;
    }
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hWnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no pointer stored and get FALSE.
    if (!dialog) {
        return FALSE;
    }
    // No exception may cross into the system's code. The framework's own
    // failures come back as values; what is left (no memory) gets a general
    // report.
    try {
        return dialog->HandleMessage(message, wParam, lParam);
    } catch (const std::exception&) {
        AfxMessageBox(LoadResourceString(IDS_FW_UNEXPECTED_ERROR), MB_OK | MB_ICONSTOP);
    }
    // Reached only after a caught exception; the message counts as handled.
    return TRUE;
}
