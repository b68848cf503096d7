// The settings file beside the program: its bytes after a save, what a
// restart restores, refused saves, short and odd files, a read-only file,
// and the program's own folder whatever the current directory is.
#include <algorithm>

#include "resources/resource.h"
#include "tests/e2e/e2e.h"
#include "tests/e2e/texts.h"

namespace e2e {
namespace {

struct Shown {
    const wchar_t* length;
    int caseButton;
    int symbolButton;
};

void CheckShown(HWND main, const Shown& expected)
{
    const MainState state = ReadMain(main);
    ok(state.length == expected.length, "expected the length %s, got %s\n",
       Quote(expected.length).c_str(), Quote(state.length).c_str());
    ok(state.caseButton == expected.caseButton, "expected case button %d checked alone, got %d\n",
       expected.caseButton, state.caseButton);
    ok(state.symbolButton == expected.symbolButton,
       "expected symbol button %d checked alone, got %d\n", expected.symbolButton,
       state.symbolButton);
}

void CheckBytes(const std::wstring& path, const std::vector<std::uint8_t>& expected)
{
    bool exists = false;
    const auto bytes = ReadBytes(path, &exists);
    ok(exists, "expected %s to exist\n", U8(path).c_str());
    ok(bytes == expected, "expected the bytes %s, got %s\n", HexBytes(expected).c_str(),
       HexBytes(bytes).c_str());
}

// Saving reports nothing on success, so the click must return at once; a box
// left open would keep it from returning.
bool SaveSettings(const App& app, HWND main)
{
    const Snapshot before(app.Pid());
    if (Click(main, IDC_SAVE_SETTINGS)) {
        return true;
    }
    const MessageBoxInfo box = WaitForMessageBox(before, 0);
    ok(box.hwnd == nullptr, "expected no message, got %s\n", Quote(box.text).c_str());
    if (box.hwnd) {
        Dismiss(box.hwnd, IDOK);
    }
    return false;
}

// Only the program and the named files: no temporary file left behind.
void CheckFolderHolds(const std::wstring& dir, std::vector<std::wstring> expected)
{
    auto entries = FolderEntries(dir);
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    std::wstring listed;
    for (const auto& name : entries) {
        listed += (listed.empty() ? L"" : L", ") + name;
    }
    ok(entries == expected, "unexpected folder contents: %s\n", U8(listed).c_str());
}

}  // namespace

E2E_APP_TEST(test_settings_round_trip, L"settings-round-trip")
{
    static const struct {
        const wchar_t* length;
        int caseButton;
        int symbolButton;
        std::vector<std::uint8_t> bytes;
    } rows[] = {
        {L"8", IDC_BOTH_CASES, IDC_NO_SYMBOLS, {0x00, 0x08, 0x02, 0x00}},
        {L"12", IDC_UPPER_ONLY, IDC_ALL_SYMBOLS, {0x00, 0x0C, 0x00, 0x02}},
        {L"255", IDC_LOWER_ONLY, IDC_NEED_SYMBOL, {0x00, 0xFF, 0x01, 0x01}},
        {L"1", IDC_BOTH_CASES, IDC_NEED_SYMBOL, {0x00, 0x01, 0x02, 0x01}},
    };
    for (size_t i = 0; main && i < std::size(rows); ++i) {
        Context row("row %u (%s)", unsigned(i), Quote(rows[i].length).c_str());
        // Row 0 saves what the dialog shows at first start, untouched.
        if (i > 0) {
            SetSettings(main, rows[i].length, rows[i].caseButton, rows[i].symbolButton);
        }
        if (!SaveSettings(app, main)) {
            continue;
        }
        CheckBytes(app.SettingsPath(), rows[i].bytes);
        CheckFolderHolds(app.Dir(), {L"ORVA.EXE", L"Tarvolin.CFG"});
        app.Quit();
        main = app.Start();
        if (main) {
            CheckShown(main, {rows[i].length, rows[i].caseButton, rows[i].symbolButton});
        }
    }
    app.Quit();
}

E2E_APP_TEST(test_settings_save_refused, L"settings-save-refused")
{
    // A length that does not fit the file's byte is refused, not wrapped.
    static const wchar_t* const lengths[] = {L"300", L"256", L"0", L"abc", L"-1", L"65535"};
    {
        Context row("no file yet");
        SetItemText(main, IDC_LENGTH, L"300");
        const Snapshot before(app.Pid());
        PostClick(main, IDC_SAVE_SETTINGS);
        ExpectMessageBox(before, main, texts::kProgramTitle, texts::kSaveLengthRange,
                         Icon::Exclamation, L"message-save-length-range");
        ok(!FileExists(app.SettingsPath()), "a refused save wrote the settings file\n");
        CheckFolderHolds(app.Dir(), {L"ORVA.EXE"});
    }
    SetItemText(main, IDC_LENGTH, L"8");
    SaveSettings(app, main);
    const std::vector<std::uint8_t> saved = {0x00, 0x08, 0x02, 0x00};
    CheckBytes(app.SettingsPath(), saved);
    for (const wchar_t* length : lengths) {
        Context row("length %s", Quote(length).c_str());
        SetItemText(main, IDC_LENGTH, length);
        const Snapshot before(app.Pid());
        PostClick(main, IDC_SAVE_SETTINGS);
        // Dismiss waits for the handler to finish, so a write after the box
        // would show in the bytes read below.
        if (!ExpectMessageBox(before, main, texts::kProgramTitle, texts::kSaveLengthRange,
                              Icon::Exclamation)) {
            continue;
        }
        CheckBytes(app.SettingsPath(), saved);
        CheckFolderHolds(app.Dir(), {L"ORVA.EXE", L"Tarvolin.CFG"});
        ok(ItemText(main, IDC_LENGTH) == length, "expected the length box unchanged, got %s\n",
           Quote(ItemText(main, IDC_LENGTH)).c_str());
    }
    app.Quit();
}

E2E_TEST(test_settings_odd_files)
{
    // Missing fields and bytes the generator cannot use keep their defaults.
    static const struct {
        std::vector<std::uint8_t> bytes;
        Shown shown;
    } rows[] = {
        {{}, {L"8", IDC_BOTH_CASES, IDC_NO_SYMBOLS}},
        {{0x00}, {L"8", IDC_BOTH_CASES, IDC_NO_SYMBOLS}},
        {{0x00, 0x0C}, {L"12", IDC_BOTH_CASES, IDC_NO_SYMBOLS}},
        {{0x00, 0x0C, 0x01}, {L"12", IDC_LOWER_ONLY, IDC_NO_SYMBOLS}},
        {{0xFF, 0x10, 0x00, 0x01}, {L"16", IDC_UPPER_ONLY, IDC_NEED_SYMBOL}},
        {{0x00, 0x0A, 0x07, 0x01}, {L"10", IDC_BOTH_CASES, IDC_NEED_SYMBOL}},
        {{0x00, 0x0A, 0x01, 0x07}, {L"10", IDC_LOWER_ONLY, IDC_NO_SYMBOLS}},
        {{0x00, 0x0A, 0x03, 0xFF}, {L"10", IDC_BOTH_CASES, IDC_NO_SYMBOLS}},
        {{0x00, 0x00, 0x00, 0x02}, {L"8", IDC_UPPER_ONLY, IDC_ALL_SYMBOLS}},
        {{0x00, 0xFF, 0x02, 0x00}, {L"255", IDC_BOTH_CASES, IDC_NO_SYMBOLS}},
        {{0x00, 0x14, 0x01, 0x01, 0x55, 0x66}, {L"20", IDC_LOWER_ONLY, IDC_NEED_SYMBOL}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Context row("row %u (%s)", unsigned(i), HexBytes(rows[i].bytes).c_str());
        App app(L"settings-odd-" + std::to_wstring(i));
        if (!app.Prepared() || !WriteBytes(app.SettingsPath(), rows[i].bytes)) {
            ok(false, "cannot write the settings file\n");
            continue;
        }
        HWND main = app.Start();
        if (!main) {
            continue;
        }
        CheckShown(main, rows[i].shown);
        CheckBytes(app.SettingsPath(), rows[i].bytes);
        // Whatever was loaded, 作成 works with it.
        const std::wstring password = Create(main);
        ok(password.size() == std::wcstoul(rows[i].shown.length, nullptr, 10),
           "expected a password of %s characters, got %s\n", U8(rows[i].shown.length).c_str(),
           Quote(password).c_str());
        app.Quit();
    }
}

E2E_TEST(test_settings_read_only)
{
    // A settings file that cannot be replaced: a stop-icon report naming the
    // file, and the old bytes intact.
    static const struct {
        const char* what;
        bool readOnly;  // otherwise held open without sharing by this process
    } rows[] = {
        {"a read-only file", true},
        {"a file locked by another process", false},
    };
    const std::vector<std::uint8_t> old = {0x00, 0x0A, 0x01, 0x01};
    for (size_t i = 0; i < std::size(rows); ++i) {
        Context row("row %u (%s)", unsigned(i), rows[i].what);
        App app(L"settings-unwritable-" + std::to_wstring(i));
        if (!app.Prepared()) {
            continue;
        }
        if (!WriteBytes(app.SettingsPath(), old) ||
            (rows[i].readOnly && !SetReadOnly(app.SettingsPath(), true))) {
            ok(false, "cannot prepare the settings file\n");
            continue;
        }
        HWND main = app.Start();
        if (!main) {
            continue;
        }
        CheckShown(main, {L"10", IDC_LOWER_ONLY, IDC_NEED_SYMBOL});
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (!rows[i].readOnly) {
            lock = CreateFileW(app.SettingsPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ok(lock != INVALID_HANDLE_VALUE, "cannot lock the settings file\n");
        }
        SetSettings(main, L"20", IDC_UPPER_ONLY, 0);
        const Snapshot before(app.Pid());
        PostClick(main, IDC_SAVE_SETTINGS);
        const MessageBoxInfo box = WaitForMessageBox(before);
        ok(box.hwnd != nullptr, "expected a message box, got none\n");
        if (box.hwnd) {
            // A lock may be reported as a sharing violation or as denied access,
            // whichever the system says; a read-only file is denied access.
            const std::wstring denied = app.SettingsPath() + texts::kAccessDeniedAfterPath;
            const std::wstring shared = app.SettingsPath() + texts::kSharingViolationAfterPath;
            ok(box.text == denied || (!rows[i].readOnly && box.text == shared),
               "expected %s, got %s\n", Quote(denied).c_str(), Quote(box.text).c_str());
            ok(box.caption == texts::kProgramTitle, "expected the caption ORVA, got %s\n",
               Quote(box.caption).c_str());
            ok(box.icon == Icon::Stop, "expected the stop icon, got %s\n", IconName(box.icon));
            ok(box.owner == main, "expected the box owned by the main dialog\n");
            Screenshot(box.hwnd, rows[i].readOnly ? L"message-settings-access-denied"
                                                  : L"message-settings-locked");
            Dismiss(box.hwnd, IDOK);
        }
        if (lock != INVALID_HANDLE_VALUE) {
            CloseHandle(lock);
        }
        CheckBytes(app.SettingsPath(), old);
        CheckFolderHolds(app.Dir(), {L"ORVA.EXE", L"Tarvolin.CFG"});
        ok(app.Running() && IsWindowVisible(main), "expected the dialog to stay open\n");
        CheckShown(main, {L"20", IDC_UPPER_ONLY, IDC_NEED_SYMBOL});
        app.Quit();
    }
}

E2E_TEST(test_settings_beside_exe)
{
    // The file is the one beside the program, found through its own path:
    // neither the current directory nor the folder's name matters.
    static const struct {
        const wchar_t* folder;
        bool otherCwd;
    } rows[] = {
        {L"settings-beside-exe", true},
        {L"settings-Äö-テスト ★", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Context row("row %u (%s)", unsigned(i), U8(rows[i].folder).c_str());
        App app(rows[i].folder);
        if (!app.Prepared()) {
            continue;
        }
        const std::wstring cwd = app.Dir() + L"elsewhere\\";
        const std::wstring decoy = cwd + L"Tarvolin.CFG";
        const std::vector<std::uint8_t> decoyBytes = {0x00, 0x21, 0x00, 0x02};
        if (rows[i].otherCwd &&
            !(CreateDirectoryW(cwd.c_str(), nullptr) && WriteBytes(decoy, decoyBytes))) {
            ok(false, "cannot prepare %s\n", U8(decoy).c_str());
            continue;
        }
        HWND main = app.Start(rows[i].otherCwd ? cwd : L"");
        if (!main) {
            continue;
        }
        CheckShown(main, {L"8", IDC_BOTH_CASES, IDC_NO_SYMBOLS});
        SetSettings(main, L"15", IDC_LOWER_ONLY, IDC_NEED_SYMBOL);
        if (SaveSettings(app, main)) {
            CheckBytes(app.SettingsPath(), {0x00, 0x0F, 0x01, 0x01});
        }
        if (rows[i].otherCwd) {
            CheckBytes(decoy, decoyBytes);
        }
        app.Quit();
        main = app.Start(rows[i].otherCwd ? cwd : L"");
        if (main) {
            CheckShown(main, {L"15", IDC_LOWER_ONLY, IDC_NEED_SYMBOL});
        }
        app.Quit();
    }
}

}  // namespace e2e
