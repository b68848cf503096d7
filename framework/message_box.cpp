#include "framework/message_box.h"

#include "framework/win_app.h"
#include "framework/wnd.h"

int AfxMessageBox(const std::wstring& text, UINT type)
{
    CWinApp* app = CWinApp::Current();
    const wchar_t* caption = app ? app->m_strTitle.c_str() : L"";
    return MessageBoxW(OwnerOrMainWindow(GetActiveWindow()), text.c_str(), caption, type);
}

std::wstring LoadResourceString(UINT id)
{
    CWinApp* app = CWinApp::Current();
    const wchar_t* text = nullptr;
    // A zero buffer length returns a read-only pointer into the resource.
    const int length =
        LoadStringW(app ? app->m_hInstance : nullptr, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring FormatResourceString(UINT id, const std::wstring& insert)
{
    std::wstring text = LoadResourceString(id);
    if (const std::size_t at = text.find(L"%1"); at != std::wstring::npos) {
        text.replace(at, 2, insert);
    }
    return text;
}
