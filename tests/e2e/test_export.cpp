// Saving the created password to a text file through the Save As dialog:
// nothing before a password exists, the file's exact bytes, the edited box,
// the overwrite prompt, the default extension, Cancel, and targets that
// cannot be written.
#include <algorithm>

#include "resources/resource.h"
#include "tests/e2e/e2e.h"
#include "tests/e2e/texts.h"

namespace e2e {
namespace {

// Controls of the system's Explorer-style Save As dialog.
constexpr int kFileNameBox = 0x47C;  // cmb13
// Opened by GetDlgItem on the Save As dialog, whose window procedure is the system's, so these
// identifiers must match the controls that dialog creates.
constexpr int kFilterBox = 0x470;    // cmb1
// The dialog may lack this control altogether, so the check on it passes when it is missing as
// well as when it is hidden.
constexpr int kReadOnlyBox = 0x410;  // chx1

// Keeps only the low byte of each character, with no encoding step and nothing added: for an
// all-ASCII password this is exactly what the file must hold, e.g. L"Ab1" gives 41 62 31, so a
// BOM, a line ending or a wider encoding in the file makes the comparison fail.
std::vector<std::uint8_t> Ascii(const std::wstring& text)
{
    std::vector<std::uint8_t> bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
}

// Presses 保存 and waits for the Save As dialog.
HWND OpenSaveAs(const App& app, HWND main)
{
    // Taken before the click so that the dialog the click opens is the one new window; a snapshot
    // taken after could already contain it.
    const Snapshot before(app.Pid());
    PostClick(main, IDC_SAVE_PASSWORD);
    // Null when nothing came within the wait; callers then skip their checks on the dialog instead
    // of sending to a null window.
    HWND saveAs = WaitForDialog(before);
    ok(saveAs != nullptr, "expected the Save As dialog after 保存, got none\n");
    if (saveAs) {
        ok(Text(saveAs) == texts::kSaveAsCaption, "expected the caption %s, got %s\n",
           Quote(texts::kSaveAsCaption).c_str(), Quote(Text(saveAs)).c_str());
        ok(Owner(saveAs) == main, "expected the Save As dialog owned by the main dialog\n");
    }
    return saveAs;
}

// Types a full path into the file-name box and presses Save; returns the
// windows that were there before, for the wait on what Save opens.
Snapshot SaveAs(const App& app, HWND saveAs, const std::wstring& path)
{
    // The text goes in before the snapshot and the click after it, so whatever Save opens (the
    // overwrite prompt or the report) is new to the returned snapshot.
    SetItemText(saveAs, kFileNameBox, path);
    Snapshot before(app.Pid());
    PostClick(saveAs, IDOK);
    return before;
}

// Answers the system's overwrite prompt if one came after `before`; returns
// whether it came.
bool AnswerOverwritePrompt(const Snapshot& before, HWND saveAs, int answer,
                           const wchar_t* shot = nullptr)
{
    // A null hwnd means no box appeared after `before`, which for a new target is the expected
    // case, so only a false return is reported here.
    const MessageBoxInfo prompt = WaitForMessageBox(before);
    if (!prompt.hwnd) {
        return false;
    }
    ok(prompt.owner == saveAs, "expected the prompt %s over the Save As dialog\n",
       Quote(prompt.text).c_str());
    // Both buttons must be present; their order and any other buttons are not checked.
    const bool yesNo =
        std::find(prompt.buttons.begin(), prompt.buttons.end(), IDYES) != prompt.buttons.end() &&
        std::find(prompt.buttons.begin(), prompt.buttons.end(), IDNO) != prompt.buttons.end();
    ok(yesNo, "expected Yes and No in the prompt %s\n", Quote(prompt.text).c_str());
    if (shot) {
        Screenshot(prompt.hwnd, shot);
    }
    // Dismiss waits for the dialog to take a later message, so whatever the answer leads to has
    // started by the time this returns.
    Dismiss(prompt.hwnd, answer);
    return true;
}

// Creates the first password of the running program, of `length` characters.
std::wstring CreateFirst(HWND main, const wchar_t* length = L"8")
{
    // The text is set as typed; wcstoul reads the same text for the expected size, e.g. L"4" gives
    // 4, so the check and the request cannot disagree.
    SetItemText(main, IDC_LENGTH, length);
    const std::wstring password = Create(main);
    ok(password.size() == std::wcstoul(length, nullptr, 10),
       "expected a password of %s characters, got %s\n", U8(length).c_str(),
       Quote(password).c_str());
    return password;
}

}  // namespace

// Runs in a program where 作成 was never pressed, which is what makes any save here a fault.
E2E_APP_TEST(test_export_before_create, L"export-before-create")
{
    // Only a created password counts, not text typed into the box.
    static const wchar_t* const boxTexts[] = {L"", L"typed-by-hand"};
    for (const wchar_t* boxText : boxTexts) {
        Context row("box %s", Quote(boxText).c_str());
        // The empty row and the typed row together show that neither an empty nor a filled box
        // decides whether 保存 acts.
        SetItemText(main, IDC_PASSWORD, boxText);
        const Snapshot before(app.Pid());
        PostClick(main, IDC_SAVE_PASSWORD);
        ExpectNoNewWindow(before, main, "保存 before any password");
        // A single entry is the program itself, so any file that 保存 wrote would raise the count.
        const auto entries = FolderEntries(app.Dir());
        ok(entries.size() == 1, "expected only the program in its folder, got %u entries\n",
           unsigned(entries.size()));
    }
    app.Quit();
}

E2E_APP_TEST(test_export_new_file, L"export-new-file")
{
    const std::wstring password = CreateFirst(main, L"4");
    HWND saveAs = OpenSaveAs(app, main);
    if (!saveAs) {
        app.Quit();
        return;
    }
    ok(ItemText(saveAs, kFileNameBox) == texts::kDefaultFileName,
       "expected the file name %s, got %s\n", Quote(texts::kDefaultFileName).c_str(),
       Quote(ItemText(saveAs, kFileNameBox)).c_str());
    HWND filter = GetDlgItem(saveAs, kFilterBox);
    DWORD_PTR count = 0;
    // Count and first entry are read without checking the calls; the zeroed buffer leaves the
    // entry empty if CB_GETLBTEXT fails, so the check fails instead of reading stale text.
    SendMessageTimeoutW(filter, CB_GETCOUNT, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &count);
    wchar_t entry[256] = L"";
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(filter, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry), SMTO_NORMAL,
                        kWindowTimeoutMs, &copied);
    ok(count == 1 && std::wstring(entry) == texts::kFilterEntry,
       "expected the one filter %s, got %u: %s\n", Quote(texts::kFilterEntry).c_str(),
       unsigned(count), Quote(entry).c_str());
    HWND readOnly = GetDlgItem(saveAs, kReadOnlyBox);
    ok(!readOnly || !IsWindowVisible(readOnly), "expected the read-only check box hidden\n");
    Screenshot(saveAs, L"save-as-dialog");

    const std::wstring path = app.Dir() + L"new.txt";
    const Snapshot beforeSave = SaveAs(app, saveAs, path);
    // The report is expected owned by the main dialog, not by Save As, and its text starts with
    // the full path that was typed.
    ExpectMessageBox(beforeSave, main, texts::kProgramTitle, path + texts::kSavedAfterPath,
                     Icon::Exclamation, L"message-saved");
    // The dialog may have been destroyed or only hidden by the time the report is answered; either
    // counts as closed.
    ok(!IsWindow(saveAs) || !IsWindowVisible(saveAs), "expected the Save As dialog closed\n");
    const auto bytes = ReadBytes(path);
    ok(bytes == Ascii(password), "expected the file to hold %s exactly, got %s\n",
       HexBytes(Ascii(password)).c_str(), HexBytes(bytes).c_str());
    // Saving only reads the password; the box must keep exactly the created text.
    ok(ItemText(main, IDC_PASSWORD) == password, "expected the password box unchanged\n");
    app.Quit();
}

E2E_TEST(test_export_edited_box)
{
    // The file gets the created password, never the box's text: also after a
    // "終了" whose read-back failed on the length, which must change no field.
    static const struct {
        const char* what;
        bool failedQuit;
    } rows[] = {
        {"the box edited", false},
        {"the box edited, then 終了 refused", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Context row("row %u (%s)", unsigned(i), rows[i].what);
        // Each row starts its own program under its own name, so the refused 終了 of the second row
        // cannot leave state behind for the first.
        App app(L"export-edited-box-" + std::to_wstring(i));
        HWND main = app.Start();
        if (!main) {
            continue;
        }
        const std::wstring password = CreateFirst(main);
        SetItemText(main, IDC_PASSWORD, L"edited-by-user");
        if (rows[i].failedQuit) {
            // Text that is not a number makes 終了 refuse with the positive-integer box, which is
            // the failed read-back this row needs before saving.
            SetItemText(main, IDC_LENGTH, L"abc");
            const Snapshot before(app.Pid());
            PostClick(main, IDOK);
            ExpectMessageBox(before, main, texts::kProgramTitle, texts::kPositiveInteger,
                             Icon::Exclamation);
            ok(app.Running() && IsWindowVisible(main), "a refused 終了 closed the dialog\n");
        }
        HWND saveAs = OpenSaveAs(app, main);
        if (saveAs) {
            const std::wstring path = app.Dir() + L"edited.txt";
            const Snapshot before = SaveAs(app, saveAs, path);
            ExpectMessageBox(before, main, texts::kProgramTitle, path + texts::kSavedAfterPath,
                             Icon::Exclamation);
            const auto bytes = ReadBytes(path);
            // The box held "edited-by-user" at the time of saving, so equality with the created
            // password shows the file was written from the stored password, not from the box.
            ok(bytes == Ascii(password), "expected the created password %s in the file, got %s\n",
               Quote(password).c_str(), HexBytes(bytes).c_str());
        }
        // The next 作成 replaces whatever the user typed.
        SetItemText(main, IDC_LENGTH, L"8");
        const std::wstring next = Create(main);
        ok(next.size() == 8 && next != L"edited-by-user",
           "expected a new password in the box, got %s\n", Quote(next).c_str());
        app.Quit();
    }
}

E2E_APP_TEST(test_export_overwrite, L"export-overwrite")
{
    const std::wstring path = app.Dir() + L"existing.txt";
    // Longer than any password here, so a save that wrote without truncating would leave old bytes
    // after the password and fail the exact comparison in the Yes step.
    const std::string old = "old content that is longer than the password\r\n";
    // Without the existing file there is no overwrite prompt to test, so the scenario stops.
    if (!WriteText(path, old)) {
        ok(false, "cannot prepare %s\n", U8(path).c_str());
        return;
    }
    const std::wstring password = CreateFirst(main);
    {
        Context step("answer No");
        HWND saveAs = OpenSaveAs(app, main);
        if (saveAs) {
            const Snapshot beforeSave = SaveAs(app, saveAs, path);
            ok(AnswerOverwritePrompt(beforeSave, saveAs, IDNO, L"save-as-overwrite-prompt"),
               "expected an overwrite prompt\n");
            // Dismiss waited for the dialog to take a later message, so a No
            // that closed it anyway would show here.
            ok(IsWindow(saveAs) && IsWindowVisible(saveAs),
               "expected the Save As dialog still open after No\n");
            // After No, pressing Cancel must open nothing at all, neither a report nor a second
            // prompt.
            const Snapshot beforeCancel(app.Pid());
            PostClick(saveAs, IDCANCEL);
            ok(WaitGone(saveAs), "the Save As dialog does not close on Cancel\n");
            ExpectNoNewWindow(beforeCancel, main, "No and Cancel");
            // Compared byte for byte with the raw old text, including its CR LF.
            ok(ReadBytes(path) == Bytes(old),
               "the file changed although overwriting was refused: %s\n",
               HexBytes(ReadBytes(path)).c_str());
        }
    }
    {
        Context step("answer Yes");
        HWND saveAs = OpenSaveAs(app, main);
        if (saveAs) {
            const Snapshot beforeSave = SaveAs(app, saveAs, path);
            // The prompt is answered Yes here, so the save must go on and replace the file.
            ok(AnswerOverwritePrompt(beforeSave, saveAs, IDYES), "expected an overwrite prompt\n");
            // The prompt is gone, so the one new box now is the report.
            ExpectMessageBox(beforeSave, main, texts::kProgramTitle, path + texts::kSavedAfterPath,
                             Icon::Exclamation);
            ok(ReadBytes(path) == Ascii(password),
               "expected only the password %s in the file, got %s\n", Quote(password).c_str(),
               HexBytes(ReadBytes(path)).c_str());
        }
    }
    app.Quit();
}

E2E_APP_TEST(test_export_default_extension, L"export-default-extension")
{
    const std::wstring password = CreateFirst(main);
    HWND saveAs = OpenSaveAs(app, main);
    if (saveAs) {
        // A name without an extension; the dialog's default extension should turn it into
        // noext.txt.
        const std::wstring typed = app.Dir() + L"noext";
        const Snapshot before = SaveAs(app, saveAs, typed);
        ExpectMessageBox(before, main, texts::kProgramTitle,
                         typed + L".txt" + texts::kSavedAfterPath, Icon::Exclamation);
        ok(ReadBytes(typed + L".txt") == Ascii(password),
           "expected the password in noext.txt, got %s\n",
           HexBytes(ReadBytes(typed + L".txt")).c_str());
        // The name as typed must not have been created alongside the one with the extension.
        ok(!FileExists(typed), "expected no file without the extension\n");
    }
    app.Quit();
}

E2E_APP_TEST(test_export_cancel, L"export-cancel")
{
    CreateFirst(main);
    HWND saveAs = OpenSaveAs(app, main);
    if (saveAs) {
        // A name is typed so that Cancel is tested with a target ready; nothing may be written to
        // it.
        SetItemText(saveAs, kFileNameBox, app.Dir() + L"cancelled.txt");
        const Snapshot before(app.Pid());
        PostClick(saveAs, IDCANCEL);
        ok(WaitGone(saveAs), "the Save As dialog does not close on Cancel\n");
        ExpectNoNewWindow(before, main, "Cancel");
        const auto entries = FolderEntries(app.Dir());
        ok(entries.size() == 1, "expected only the program in its folder, got %u entries\n",
           unsigned(entries.size()));
    }
    app.Quit();
}

E2E_TEST(test_export_read_only)
{
    // Targets the program cannot replace: the old content must survive.
    static const struct {
        const char* what;
        bool readOnly;  // otherwise held open without sharing
    } rows[] = {
        {"a read-only file", true},
        {"a file locked by another process", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Context row("row %u (%s)", unsigned(i), rows[i].what);
        App app(L"export-read-only-" + std::to_wstring(i));
        // The path is built before the Prepared check only because it depends on app.Dir();
        // nothing is written when preparation failed.
        const std::wstring path = app.Dir() + L"locked.txt";
        const std::string old = "old";
        if (!app.Prepared()) {
            continue;
        }
        // The read-only attribute is set only in its row, thanks to the short-circuit; a failure
        // of either step skips the row.
        if (!WriteText(path, old) || (rows[i].readOnly && !SetReadOnly(path, true))) {
            ok(false, "cannot prepare %s\n", U8(path).c_str());
            continue;
        }
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (!rows[i].readOnly) {
            // A share mode of 0 makes every other open of the file fail while this handle exists,
            // which is what denies the program its write.
            lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ok(lock != INVALID_HANDLE_VALUE, "cannot lock %s\n", U8(path).c_str());
        }
        // The file is prepared before the program starts; if the start fails, control still falls
        // through so the lock is closed and the content checked.
        HWND main = app.Start();
        if (main) {
            CreateFirst(main);
        }
        HWND saveAs = main ? OpenSaveAs(app, main) : nullptr;
        if (saveAs) {
            const Snapshot beforeSave = SaveAs(app, saveAs, path);
            // The file exists, so Save first brings the overwrite prompt; Yes leads the program to
            // its failed write and the cannot-create box.
            ok(AnswerOverwritePrompt(beforeSave, saveAs, IDYES), "expected an overwrite prompt\n");
            ExpectMessageBox(
                beforeSave, main, texts::kProgramTitle, texts::kCannotCreate, Icon::Exclamation,
                rows[i].readOnly ? L"message-cannot-create" : L"message-cannot-create-locked");
        }
        // Closed before the read-back, since with share mode 0 ReadBytes could not open the file
        // either.
        if (lock != INVALID_HANDLE_VALUE) {
            CloseHandle(lock);
        }
        ok(ReadBytes(path) == Bytes(old), "expected the old content intact, got %s\n",
           HexBytes(ReadBytes(path)).c_str());
        auto entries = FolderEntries(app.Dir());
        // Two entries, the program and the target, show that the failed save left no other file in
        // the folder.
        ok(entries.size() == 2, "expected only the program and the target, got %u entries\n",
           unsigned(entries.size()));
        app.Quit();
    }
}

}  // namespace e2e
