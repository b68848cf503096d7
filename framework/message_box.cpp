/*
 * Shows message boxes and reads the program's string resources, using the module and title held by
 * AfxGetAppContext. FormatResourceString loads a text and replaces its numbered inserts.
 */
#include "framework/message_box.h"

#include "framework/app_context.h"
#include "framework/wnd.h"

int AfxMessageBox(const std::wstring& text, UINT type)
{
    return MessageBoxW(OwnerOrMainWindow(GetActiveWindow()), text.c_str(),
                       AfxGetAppContext().m_strTitle.c_str(), type);
}

std::wstring LoadResourceString(UINT id)
{
    const wchar_t* text = nullptr;
    // A zero buffer length returns a read-only pointer into the resource.
    const int length =
        LoadStringW(AfxGetAppContext().m_hInstance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring FormatResourceString(UINT id, const std::wstring& insert)
{
    return FormatResourceString(id, {std::wstring_view(insert)});
}

std::wstring FormatResourceString(UINT id, std::initializer_list<std::wstring_view> inserts)
{
    const std::wstring text = LoadResourceString(id);
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%2" gives n = 1, the second insert. A character below '1' wraps to a huge n, and a
        // final '%' gets inserts.size(), so both are copied unchanged.
        const std::size_t n =
            i + 1 < text.size() ? text[i + 1] - std::size_t{L'1'} : inserts.size();
        if (text[i] == L'%' && n < inserts.size()) {
            out += *(inserts.begin() + n);
            // Skips the digit that was just replaced.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
