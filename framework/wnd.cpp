#include "framework/wnd.h"

#include "framework/win_app.h"

std::wstring GetWindowTextString(HWND hWnd)
{
    const int length = GetWindowTextLengthW(hWnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hWnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

HWND OwnerOrMainWindow(HWND preferred)
{
    if (preferred) {
        return preferred;
    }
    CWinApp* app = CWinApp::Current();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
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
