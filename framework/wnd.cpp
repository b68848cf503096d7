/*
 * Helpers over raw window handles: window text, dialog focus, choosing an owner from the app
 * context, and CWnd's item operations on m_hWnd.
 */
#include "framework/wnd.h"

#include "framework/app_context.h"

std::wstring GetWindowTextString(HWND hWnd)
{
    const int length = GetWindowTextLengthW(hWnd);
    // One extra character holds the null that GetWindowTextW writes; the string is then cut to the
    // count copied, or to 0 on failure.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hWnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void GotoDlgItem(HWND dialog, int id)
{
    HWND control = ::GetDlgItem(dialog, id);
    // With lParam TRUE, wParam is the control's handle; EM_SETSEL 0, -1 then selects all of its
    // text.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

HWND OwnerOrMainWindow(HWND preferred)
{
    if (preferred) {
        return preferred;
    }
    const CWnd* main = AfxGetAppContext().m_pMainWnd;
    return main ? main->m_hWnd : nullptr;
}

std::wstring CWnd::GetDlgItemText(int id) const
{
    return GetWindowTextString(GetDlgItem(id));
}

void CWnd::SetDlgItemText(int id, const std::wstring& text) const
{
    ::SetDlgItemTextW(m_hWnd, id, text.c_str());
}

void CWnd::EnableDlgItem(int id, bool enable) const
{
    ::EnableWindow(GetDlgItem(id), enable);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}
