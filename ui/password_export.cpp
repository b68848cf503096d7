// "保存": writes the last created password into a text file the user names.

#include "framework/file.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/unicode.h"
#include "resources/resource.h"
#include "ui/tarvolin_dlg.h"

void CTarvolinDlg::OnSavePassword()
{
    if (m_strPassword.empty()) {
        return;
    }
    CFileDialog dialog(false, L"txt", L"password.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadResourceString(IDS_PASSWORD_FILE_FILTER), this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const std::wstring path = dialog.GetPathName();

    // The created password, never the box's text; no line break after it.
    CReplacingFile file(path);
    CFileException error;
    if (!file.Open(error)) {
        // Cannot create: nothing was made and their old file is untouched.
        AfxMessageBox(LoadResourceString(IDS_CANNOT_CREATE_FILE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    file.File().WriteString(framework::WideToUtf8(m_strPassword));
    if (!file.File().Close(error)) {
        // The framework's report: the bytes did not reach the disk, and it names the cause.
        error.ReportError();
        return;
    }
    if (!file.Replace(error)) {
        // Cannot create, as for the open: their old file is untouched.
        AfxMessageBox(LoadResourceString(IDS_CANNOT_CREATE_FILE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AfxMessageBox(FormatResourceString(IDS_PASSWORD_SAVED, path), MB_OK | MB_ICONEXCLAMATION);
}
