/*
 * Wraps the system Open and Save As dialogs. The constructor stores the settings and converts the
 * filter into the null-separated form the API reads. DoModal fills an OPENFILENAMEW, runs the
 * chosen dialog and, on success, keeps the picked path for GetPathName.
 */
#include "framework/file_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "framework/wnd.h"

namespace {

// The path buffer's size, in characters.
constexpr std::size_t kPathChars = 260;

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, std::wstring defaultExtension, std::wstring fileName,
                         DWORD flags, std::wstring filter, CWnd* parent)
    : m_bOpen(openFileDialog),
      m_strDefExt(std::move(defaultExtension)),
      m_strFilter(std::move(filter)),
      m_strPath(std::move(fileName)),
      m_dwFlags(flags),
      m_pParent(parent)
{
    // With '|' made '\0', "Text|*.txt|" becomes "Text\0*.txt\0", and the null that c_str adds
    // supplies the double null that ends the list.
    std::replace(m_strFilter.begin(), m_strFilter.end(), L'|', L'\0');
}

INT_PTR CFileDialog::DoModal()
{
    std::wstring buffer = m_strPath;
    // The dialog starts from the stored name and writes its choice back into this same buffer.
    buffer.resize(kPathChars, L'\0');

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = OwnerOrMainWindow(m_pParent ? m_pParent->m_hWnd : nullptr);
    ofn.lpstrFilter = m_strFilter.c_str();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
    ofn.Flags = m_dwFlags | OFN_EXPLORER | OFN_NOCHANGEDIR;

    const BOOL chosen = m_bOpen ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
    if (!chosen) {
        return IDCANCEL;
    }
    m_strPath = buffer.c_str();
    return IDOK;
}
