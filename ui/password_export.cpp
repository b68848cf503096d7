// "保存": writes the last created password into a text file the user names.

#include "framework/file.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/unicode.h"
#include "ui/tarvolin_dlg.h"

namespace {

constexpr const wchar_t* kCannotCreate = L"ﾌｧｲﾙは作成できません.";

}  // namespace

void CTarvolinDlg::OnSavePassword()
{
    if (m_strPassword.empty()) {
        return;
    }
    CFileDialog dialog(false, L"txt", L"password.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"PASSWORD ﾌｧｲﾙ (*.txt) | *.txt|", this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const std::wstring path = dialog.GetPathName();

    // The created password, never the box's text; no line break after it.
    CReplacingFile file(path);
    CFileException error;
    if (!file.Open(error)) {
        // 「ﾌｧｲﾙは作成できません.」: nothing was made and their old file is untouched.
        AfxMessageBox(kCannotCreate, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    file.File().WriteString(framework::WideToUtf8(m_strPassword));
    if (!file.File().Close(error)) {
        // The framework's report: the bytes did not reach the disk, and it names the cause.
        error.ReportError();
        return;
    }
    if (!file.Replace(error)) {
        // 「ﾌｧｲﾙは作成できません.」, as for the open: their old file is untouched.
        AfxMessageBox(kCannotCreate, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AfxMessageBox(path + L"に保存しました.", MB_OK | MB_ICONEXCLAMATION);
}
