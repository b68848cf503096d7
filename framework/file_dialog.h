#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

class CWnd;

// The system's Open or Save As dialog.
class CFileDialog {
public:
    // `filter` is "text|pattern|text|pattern|": each "|" ends a part.
    CFileDialog(bool openFileDialog, std::wstring defaultExtension, std::wstring fileName,
                DWORD flags, std::wstring filter, CWnd* parent = nullptr);

    // IDOK when the user chose a file, IDCANCEL otherwise.
    INT_PTR DoModal();
    std::wstring GetPathName() const { return m_strPath; }

private:
    bool m_bOpen;
    std::wstring m_strDefExt;
    std::wstring m_strFilter;
    std::wstring m_strPath;
    DWORD m_dwFlags;
    CWnd* m_pParent;
};
