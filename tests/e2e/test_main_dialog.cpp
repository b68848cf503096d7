// The main dialog: what it shows at start, creating passwords in every mode
// and at every length, the refusals of impossible lengths, the length spin,
// quitting with and without validation, F1, and the program title.
#include "tests/e2e/e2e.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/win_app.h"
#include "resources/resource.h"
#include "tests/e2e/texts.h"

namespace e2e {
namespace {

bool IsLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
bool IsSymbol(wchar_t c)
{
    return !IsLetter(c) && !IsDigit(c);
}
// The 92 characters a password may hold: printable ASCII without space, \ and ].
bool IsCandidate(wchar_t c)
{
    return c > L' ' && c < 127 && c != L'\\' && c != L']';
}

// The first broken rule of the case and symbol modes, or "" when none is.
std::string Violation(const std::wstring& password, int caseButton, int symbolButton)
{
    char what[128] = "";
    bool upper = false;
    bool lower = false;
    int symbols = 0;
    for (size_t i = 0; i < password.size(); ++i) {
        const wchar_t c = password[i];
        if (!IsCandidate(c)) {
            std::snprintf(what, sizeof what, "character %u (U+%04X) is outside the alphabet",
                          unsigned(i), unsigned(c));
            return what;
        }
        upper = upper || (c >= L'A' && c <= L'Z');
        lower = lower || (c >= L'a' && c <= L'z');
        symbols += IsSymbol(c);
        if (symbolButton == IDC_ALL_SYMBOLS && !IsSymbol(c)) {
            std::snprintf(what, sizeof what, "character %u '%c' is not a symbol", unsigned(i),
                          char(c));
            return what;
        }
    }
    if (password.empty()) {
        return "the password is empty";
    }
    if (symbolButton != IDC_ALL_SYMBOLS) {
        if (!IsLetter(password[0])) {
            return "the first character is not a letter";
        }
        if (caseButton == IDC_UPPER_ONLY && lower) {
            return "a lower-case letter under upper case only";
        }
        if (caseButton == IDC_LOWER_ONLY && upper) {
            return "an upper-case letter under lower case only";
        }
    }
    if (symbolButton == IDC_NO_SYMBOLS && symbols > 0) {
        return "a symbol under no symbols";
    }
    if (symbolButton == IDC_NEED_SYMBOL && symbols == 0) {
        return "no symbol although one is required";
    }
    return "";
}

const char* ButtonName(int id)
{
    switch (id) {
    case IDC_UPPER_ONLY: return "upper only";
    case IDC_LOWER_ONLY: return "lower only";
    case IDC_BOTH_CASES: return "both cases";
    case IDC_NO_SYMBOLS: return "no symbols";
    case IDC_NEED_SYMBOL: return "a symbol required";
    case IDC_ALL_SYMBOLS: return "all symbols";
    default: return "?";
    }
}

// Replaces the length box's text the way a user types it.
void TypeLength(HWND main, const std::wstring& text)
{
    HWND edit = GetDlgItem(main, IDC_LENGTH);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(edit, EM_SETSEL, 0, -1, SMTO_NORMAL, kWindowTimeoutMs, &result);
    PostMessageW(edit, WM_CHAR, VK_BACK, 1);
    TypeChars(edit, text);
    ok(SyncPosted(main, IDC_PASSWORD), "the dialog does not take the typed keys\n");
    ok(ItemText(main, IDC_LENGTH) == text, "typing %s gave %s\n", Quote(text).c_str(),
       Quote(ItemText(main, IDC_LENGTH)).c_str());
}

// After a refusal the user is back in the length box with its text selected.
// Called once the box is dismissed, which waits for the handler to finish.
// A pressed button takes the focus, so it cannot still be in the box from
// before (after Enter in the box this only shows that it came back).
void CheckBackInLengthBox(HWND main, const std::wstring& length)
{
    HWND edit = GetDlgItem(main, IDC_LENGTH);
    HWND focus = FocusInActiveDialog(main);
    ok(focus == edit, "expected the focus in the length box %p, got %p (%s)\n",
       static_cast<void*>(edit), static_cast<void*>(focus), U8(ClassName(focus)).c_str());
    DWORD_PTR selection = 0;
    SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &selection);
    ok(LOWORD(selection) == 0 && HIWORD(selection) == length.size(),
       "expected the whole text selected (0-%u), got %u-%u\n", unsigned(length.size()),
       LOWORD(selection), HIWORD(selection));
}

// Presses 作成 and returns the password it shows. Armed: the box is emptied
// first and every password is longer, and a box from this press is new to the
// snapshot. Any box it opened, shown or not yet, is a failure.
std::wstring CreateExpectingNoBox(App& app, HWND main)
{
    SetItemText(main, IDC_PASSWORD, L"");
    const Snapshot before(app.Pid());
    PostClick(main, IDC_CREATE);
    std::wstring password;
    WaitFor(
        [&] {
            password = ItemText(main, IDC_PASSWORD);
            return !password.empty() || before.FirstNewWindow() || !app.Running();
        },
        kWindowTimeoutMs * 3);
    ExpectNoWindowOnceHandled(before, main, "作成");
    return password;
}

}  // namespace

E2E_APP_TEST(test_first_start, L"first-start")
{
    ok(Text(main) == texts::kMainCaption, "expected the caption \"Tarvolin\", got %s\n",
       Quote(Text(main)).c_str());
    const MainState state = ReadMain(main);
    ok(state.length == L"8", "expected the length 8, got %s\n", Quote(state.length).c_str());
    ok(state.caseButton == IDC_BOTH_CASES, "expected 両方可 (%d) checked alone, got %d\n",
       IDC_BOTH_CASES, state.caseButton);
    ok(state.symbolButton == IDC_NO_SYMBOLS, "expected 記号は入れない (%d) checked alone, got %d\n",
       IDC_NO_SYMBOLS, state.symbolButton);
    ok(state.password.empty(), "expected an empty password box, got %s\n",
       Quote(state.password).c_str());
    ok(state.createEnabled, "expected 作成 enabled\n");
    HWND focus = FocusOf(main);
    ok(focus == GetDlgItem(main, IDC_CREATE), "expected the focus on 作成, got %p (%s %s)\n",
       static_cast<void*>(focus), U8(ClassName(focus)).c_str(), Quote(Text(focus)).c_str());
    const LONG exStyle = GetWindowLongW(main, GWL_EXSTYLE);
    ok(exStyle & WS_EX_APPWINDOW, "expected a taskbar button (WS_EX_APPWINDOW), ex-style %08lx\n",
       exStyle);
    ok(GetWindowLongW(main, GWL_STYLE) & WS_MINIMIZEBOX, "expected a minimize box\n");

    static const struct {
        int id;
        const wchar_t* text;
    } labels[] = {
        {IDC_CREATE, L"作成"},
        {IDC_SAVE_PASSWORD, L"保存"},
        {IDC_UPPER_ONLY, L"大文字のみ"},
        {IDC_LOWER_ONLY, L"小文字のみ"},
        {IDC_BOTH_CASES, L"両方可"},
        {IDC_NO_SYMBOLS, L"記号は入れない"},
        {IDC_NEED_SYMBOL, L"必ず記号を入れる（最初は数字記号ではない）"},
        {IDC_ALL_SYMBOLS, L"すべて記号"},
        {IDC_SAVE_SETTINGS, L"この設定を保存"},
        {IDC_DESCRIPTION, L"説明"},
        {IDOK, L"終了"},
    };
    for (const auto& label : labels) {
        const std::wstring got = ItemText(main, label.id);
        ok(got == label.text, "control %d: expected %s, got %s\n", label.id,
           Quote(label.text).c_str(), Quote(got).c_str());
    }
    ok(!FileExists(app.SettingsPath()), "starting must not write the settings file\n");
    Screenshot(main, L"main-dialog");
    app.Quit();
}

E2E_APP_TEST(test_system_menu, L"system-menu")
{
    // Wine keeps menus in the owning process, so the menu can only be read
    // from here where that works; the keyboard test below runs everywhere.
    HMENU menu = GetSystemMenu(main, FALSE);
    const int count = menu ? GetMenuItemCount(menu) : -1;
    if (count <= 0) {
        skip("another process's system menu is not readable here (%d items)\n", count);
    } else {
        wchar_t item[128] = L"";
        GetMenuStringW(menu, IDM_ABOUTBOX, item, 128, MF_BYCOMMAND);
        ok(std::wstring(item) == texts::kAboutMenuItem, "expected the item %s, got %s\n",
           Quote(texts::kAboutMenuItem).c_str(), Quote(item).c_str());
        ok(GetMenuItemID(menu, count - 1) == IDM_ABOUTBOX, "expected the item last, got id %u\n",
           GetMenuItemID(menu, count - 1));
        ok(count >= 2 && (GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR),
           "expected a separator before the item\n");
    }

    // Alt+Space opens the system menu with its first item selected; Up wraps
    // to the last item, ours, and Enter chooses it. (Its mnemonic A cannot be
    // used here: Wine adds an "About Wine" item with the same mnemonic.)
    const Snapshot beforeMenu(app.Pid());
    PostSysCommand(main, SC_KEYMENU, L' ');
    HWND popup = WaitForWindow(beforeMenu, L"#32768");
    ok(popup != nullptr, "expected the system menu to open on Alt+Space\n");
    if (!popup) {
        app.Quit();
        return;
    }
    const Snapshot beforeAbout(app.Pid());
    PostKey(main, VK_UP);
    PostKey(main, VK_RETURN);
    HWND about = WaitForDialog(beforeAbout);
    ok(about != nullptr,
       "expected the last item of the system menu to open the description dialog\n");
    if (about) {
        ok(Text(about) == texts::kAboutCaption, "expected the caption %s, got %s\n",
           Quote(texts::kAboutCaption).c_str(), Quote(Text(about)).c_str());
        PostMessageW(about, WM_COMMAND, IDCANCEL, 0);
        ok(WaitGone(about), "the description dialog does not close\n");
    } else if (IsWindowVisible(popup)) {
        PostKey(main, VK_ESCAPE);
        PostKey(main, VK_ESCAPE);
        WaitGone(popup, 2000);
    }
    app.Quit();
}

E2E_APP_TEST(test_create_modes, L"create-modes")
{
    // 64 characters make a violated rule all but certain to show; under both
    // cases a password without one of the cases has a chance below 1e-8.
    static const struct {
        int caseButton;
        int symbolButton;
    } modes[] = {
        {IDC_UPPER_ONLY, IDC_NO_SYMBOLS},  {IDC_LOWER_ONLY, IDC_NO_SYMBOLS},
        {IDC_BOTH_CASES, IDC_NO_SYMBOLS},  {IDC_UPPER_ONLY, IDC_NEED_SYMBOL},
        {IDC_LOWER_ONLY, IDC_NEED_SYMBOL}, {IDC_BOTH_CASES, IDC_NEED_SYMBOL},
        {IDC_UPPER_ONLY, IDC_ALL_SYMBOLS}, {IDC_LOWER_ONLY, IDC_ALL_SYMBOLS},
        {IDC_BOTH_CASES, IDC_ALL_SYMBOLS},
    };
    for (size_t i = 0; i < std::size(modes); ++i) {
        Context row("mode %u (%s, %s)", unsigned(i), ButtonName(modes[i].caseButton),
                    ButtonName(modes[i].symbolButton));
        SetSettings(main, L"64", modes[i].caseButton, modes[i].symbolButton);
        const std::wstring first = Create(main);
        ok(first.size() == 64, "expected 64 characters, got %u: %s\n", unsigned(first.size()),
           Quote(first).c_str());
        const std::string broken = Violation(first, modes[i].caseButton, modes[i].symbolButton);
        ok(broken.empty(), "%s: %s\n", broken.c_str(), Quote(first).c_str());
        if (modes[i].caseButton == IDC_BOTH_CASES && modes[i].symbolButton != IDC_ALL_SYMBOLS) {
            const bool upper =
                first.find_first_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::wstring::npos;
            const bool lower =
                first.find_first_of(L"abcdefghijklmnopqrstuvwxyz") != std::wstring::npos;
            ok(upper && lower, "expected both cases, got %s\n", Quote(first).c_str());
        }
        // Two presses within a second: the passwords come from the system
        // generator, never from a clock seed.
        const std::wstring second = Create(main);
        ok(second != first, "two quick presses gave the same password %s\n", Quote(first).c_str());
        const std::string brokenAgain =
            Violation(second, modes[i].caseButton, modes[i].symbolButton);
        ok(second.size() == 64 && brokenAgain.empty(), "second press: %s: %s\n",
           brokenAgain.c_str(), Quote(second).c_str());
        ok(IsItemEnabled(main, IDC_CREATE), "expected 作成 enabled again\n");
        ok(ItemText(main, IDC_LENGTH) == L"64", "creating changed the length box to %s\n",
           Quote(ItemText(main, IDC_LENGTH)).c_str());
    }
    Screenshot(main, L"main-dialog-created");
    ok(!FileExists(app.SettingsPath()), "creating must not write the settings file\n");
    app.Quit();
}

E2E_APP_TEST(test_create_lengths, L"create-lengths")
{
    // Lengths beyond the spin's 1 to 255 are used as typed; the text is read
    // with atoi's rules.
    static const struct {
        const wchar_t* text;
        int symbolButton;
        size_t length;
        bool typed;  // typed key by key instead of set at once
    } rows[] = {
        {L"1", IDC_NO_SYMBOLS, 1, false},      {L"1", IDC_ALL_SYMBOLS, 1, false},
        {L"2", IDC_NEED_SYMBOL, 2, false},     {L"300", IDC_NO_SYMBOLS, 300, true},
        {L"300", IDC_NEED_SYMBOL, 300, false}, {L"65535", IDC_NO_SYMBOLS, 65535, false},
        {L" 12", IDC_NO_SYMBOLS, 12, false},   {L"12abc", IDC_NO_SYMBOLS, 12, false},
        {L"+7", IDC_NO_SYMBOLS, 7, false},     {L"0020", IDC_NO_SYMBOLS, 20, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Context row("row %u (%s, %s)", unsigned(i), Quote(rows[i].text).c_str(),
                    ButtonName(rows[i].symbolButton));
        if (rows[i].typed) {
            TypeLength(main, rows[i].text);
            Click(main, rows[i].symbolButton);
        } else {
            SetSettings(main, rows[i].text, 0, rows[i].symbolButton);
        }
        const std::wstring password = CreateExpectingNoBox(app, main);
        ok(password.size() == rows[i].length, "expected %u characters, got %u: %s\n",
           unsigned(rows[i].length), unsigned(password.size()), Quote(password).c_str());
        const std::string broken = Violation(password, IDC_BOTH_CASES, rows[i].symbolButton);
        ok(broken.empty(), "%s: %s\n", broken.c_str(), Quote(password).c_str());
        if (rows[i].length == 2 && rows[i].symbolButton == IDC_NEED_SYMBOL &&
            password.size() == 2) {
            ok(IsSymbol(password[1]), "expected a letter and a symbol, got %s\n",
               Quote(password).c_str());
        }
    }
    app.Quit();
}

E2E_APP_TEST(test_unchecked_groups, L"unchecked-groups")
{
    // Groups left with no button checked (another program can do that, a
    // user cannot) keep the modes that 作成 last read from them, for 作成 and
    // この設定を保存 alike, and stay unchecked.
    SetSettings(main, L"64", IDC_LOWER_ONLY, IDC_NEED_SYMBOL);
    const std::wstring first = Create(main);
    ok(first.size() == 64 && Violation(first, IDC_LOWER_ONLY, IDC_NEED_SYMBOL).empty(),
       "expected a first password of 64 lower-case letters and symbols, got %s\n",
       Quote(first).c_str());
    for (const int id : {IDC_UPPER_ONLY, IDC_LOWER_ONLY, IDC_BOTH_CASES, IDC_NO_SYMBOLS,
                         IDC_NEED_SYMBOL, IDC_ALL_SYMBOLS}) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(GetDlgItem(main, id), BM_SETCHECK, BST_UNCHECKED, 0, SMTO_NORMAL,
                            kWindowTimeoutMs, &result);
    }
    const MainState cleared = ReadMain(main);
    ok(cleared.caseButton == 0 && cleared.symbolButton == 0,
       "expected both groups unchecked, got %s\n", Describe(cleared).c_str());

    const std::wstring password = CreateExpectingNoBox(app, main);
    const std::string broken = Violation(password, IDC_LOWER_ONLY, IDC_NEED_SYMBOL);
    ok(password.size() == 64 && broken.empty(), "expected the modes read before, got %s: %s\n",
       broken.c_str(), Quote(password).c_str());

    const Snapshot beforeSave(app.Pid());
    if (!Click(main, IDC_SAVE_SETTINGS)) {
        const MessageBoxInfo box = WaitForMessageBox(beforeSave, 0);
        ok(false, "expected この設定を保存 to say nothing, got %s\n", Quote(box.text).c_str());
        if (box.hwnd) {
            Dismiss(box.hwnd, IDOK);
        }
    }
    const auto bytes = ReadBytes(app.SettingsPath());
    const std::vector<std::uint8_t> expected = {0x00, 0x40, 0x01, 0x01};
    ok(bytes == expected, "expected the bytes %s, got %s\n", HexBytes(expected).c_str(),
       HexBytes(bytes).c_str());
    const MainState after = ReadMain(main);
    ok(after.caseButton == 0 && after.symbolButton == 0,
       "expected the groups still unchecked, got %s\n", Describe(after).c_str());
    app.Quit();
}

E2E_APP_TEST(test_bad_lengths, L"bad-lengths")
{
    const std::wstring created = Create(main);
    ok(created.size() == 8, "expected a first password of 8 characters, got %s\n",
       Quote(created).c_str());

    static const struct {
        const wchar_t* text;
        int symbolButton;
        const wchar_t* message;
        const wchar_t* shot;
    } rows[] = {
        {L"0", IDC_NO_SYMBOLS, texts::kLengthOutOfRange, L"message-length-range"},
        {L"-3", IDC_NO_SYMBOLS, texts::kLengthOutOfRange, nullptr},
        {L"abc", IDC_NO_SYMBOLS, texts::kLengthOutOfRange, nullptr},
        {L"", IDC_NO_SYMBOLS, texts::kLengthOutOfRange, nullptr},
        {L"65536", IDC_NO_SYMBOLS, texts::kLengthOutOfRange, nullptr},
        {L"99999999999", IDC_NO_SYMBOLS, texts::kLengthOutOfRange, nullptr},
        // 2^32 + 8: a reader that wraps into 32 bits would make 8 characters.
        {L"4294967304", IDC_NO_SYMBOLS, texts::kLengthOutOfRange, nullptr},
        {L"-3", IDC_ALL_SYMBOLS, texts::kLengthOutOfRange, nullptr},
        {L"1", IDC_NEED_SYMBOL, texts::kSymbolNeedsTwo, L"message-symbol-needs-two"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Context row("row %u (%s, %s)", unsigned(i), Quote(rows[i].text).c_str(),
                    ButtonName(rows[i].symbolButton));
        SetSettings(main, rows[i].text, 0, rows[i].symbolButton);
        const Snapshot before(app.Pid());
        PostClick(main, IDC_CREATE);
        if (!ExpectMessageBox(before, main, texts::kProgramTitle, rows[i].message,
                              Icon::Exclamation, rows[i].shot ? rows[i].shot : L"")) {
            continue;
        }
        CheckBackInLengthBox(main, rows[i].text);
        const MainState after = ReadMain(main);
        ok(after.createEnabled, "expected 作成 enabled again\n");
        ok(after.password == created, "expected the password box unchanged %s, got %s\n",
           Quote(created).c_str(), Quote(after.password).c_str());
        ok(after.length == rows[i].text, "expected the length box unchanged, got %s\n",
           Quote(after.length).c_str());
    }
    app.Quit();
}

E2E_APP_TEST(test_length_spin, L"length-spin")
{
    HWND spin = GetDlgItem(main, IDC_LENGTH_SPIN);
    HWND edit = GetDlgItem(main, IDC_LENGTH);
    ok(spin && ClassName(spin) == UPDOWN_CLASSW, "expected an up-down control %d, got %s\n",
       IDC_LENGTH_SPIN, spin ? U8(ClassName(spin)).c_str() : "none");
    if (!spin) {
        app.Quit();
        return;
    }
    DWORD_PTR range = 0;
    SendMessageTimeoutW(spin, UDM_GETRANGE, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &range);
    ok(HIWORD(range) == 1 && LOWORD(range) == 255, "expected the range 1 to 255, got %u to %u\n",
       HIWORD(range), LOWORD(range));
    DWORD_PTR buddy = 0;
    SendMessageTimeoutW(spin, UDM_GETBUDDY, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &buddy);
    ok(reinterpret_cast<HWND>(buddy) == edit, "expected the length box as buddy, got %p\n",
       reinterpret_cast<void*>(buddy));

    // The arrow keys in the length box step it and stop at the ends. They are
    // sent, as in Wine's own up-down tests, so each is handled on return:
    // a key that changes nothing is then checked as surely as one that does.
    static const struct {
        const wchar_t* before;
        UINT key;
        const wchar_t* after;
    } steps[] = {
        {L"8", VK_UP, L"9"},     {L"8", VK_DOWN, L"7"}, {L"254", VK_UP, L"255"},
        {L"255", VK_UP, L"255"}, {L"2", VK_DOWN, L"1"}, {L"1", VK_DOWN, L"1"},
    };
    for (const auto& step : steps) {
        Context row("%s %s", Quote(step.before).c_str(), step.key == VK_UP ? "up" : "down");
        SetItemText(main, IDC_LENGTH, step.before);
        ok(SendKey(edit, step.key), "the key was not handled within %lu ms\n", kWindowTimeoutMs);
        ok(ItemText(main, IDC_LENGTH) == step.after, "expected %s, got %s\n",
           Quote(step.after).c_str(), Quote(ItemText(main, IDC_LENGTH)).c_str());
    }
    // The spin's position is what 作成 uses.
    SetItemText(main, IDC_LENGTH, L"254");
    SendKey(edit, VK_UP);
    const std::wstring password = Create(main);
    ok(password.size() == 255, "expected 255 characters after stepping up, got %u\n",
       unsigned(password.size()));
    app.Quit();
}

E2E_TEST(test_quit_validation)
{
    // 終了 reads the length back strictly: an unsigned decimal number with
    // blanks around it, nothing else.
    static const struct {
        const wchar_t* text;
        bool accepted;
        bool byEnter;  // Enter instead of the button: 終了 is the default button
    } rows[] = {
        {L"", false, false},      {L"abc", false, false}, {L"-5", false, false},
        {L"12abc", false, false}, {L"abc", false, true},  {L" 12 ", true, false},
        {L"\t7\t", true, false},  {L"0", true, false},    {L"12", true, true},
    };
    // Presses 終了, by the button or by Enter in the length box.
    const auto pressQuit = [](HWND dialog, bool byEnter) {
        if (byEnter) {
            // With the focus on 作成, Enter would press 作成 instead.
            HWND edit = GetDlgItem(dialog, IDC_LENGTH);
            ok(FocusByClick(edit), "cannot put the focus into the length box\n");
            PostKey(edit, VK_RETURN);
        } else {
            PostClick(dialog, IDOK);
        }
    };

    App stays(L"quit-refused");
    HWND main = stays.Start();
    bool shot = false;
    for (size_t i = 0; main && i < std::size(rows); ++i) {
        if (rows[i].accepted) {
            continue;
        }
        Context row("row %u (%s%s)", unsigned(i), Quote(rows[i].text).c_str(),
                    rows[i].byEnter ? ", Enter" : "");
        SetItemText(main, IDC_LENGTH, rows[i].text);
        const Snapshot before(stays.Pid());
        pressQuit(main, rows[i].byEnter);
        if (!ExpectMessageBox(before, main, texts::kProgramTitle, texts::kPositiveInteger,
                              Icon::Exclamation, shot ? L"" : L"message-positive-integer")) {
            break;
        }
        shot = true;
        ok(stays.Running() && IsWindowVisible(main), "expected the dialog to stay open\n");
        CheckBackInLengthBox(main, rows[i].text);
    }
    stays.Quit();

    for (size_t i = 0; i < std::size(rows); ++i) {
        if (!rows[i].accepted) {
            continue;
        }
        Context row("row %u (%s%s)", unsigned(i), Quote(rows[i].text).c_str(),
                    rows[i].byEnter ? ", Enter" : "");
        App app(L"quit-accepted-" + std::to_wstring(i));
        HWND dialog = app.Start();
        if (!dialog) {
            continue;
        }
        SetItemText(dialog, IDC_LENGTH, rows[i].text);
        const Snapshot before(app.Pid());
        pressQuit(dialog, rows[i].byEnter);
        ExpectExit(app, before, "終了");
        ok(!FileExists(app.SettingsPath()), "quitting must not write the settings file\n");
        app.Kill();
    }
}

E2E_TEST(test_cancel_closes)
{
    // Esc, the close box and the system menu's Close end the program without
    // looking at the length box.
    static const struct {
        const char* how;
        int kind;  // 0 Esc key, 1 close box, 2 IDCANCEL command
    } ways[] = {
        {"Esc", 0},
        {"the close box", 1},
        {"IDCANCEL", 2},
    };
    for (size_t i = 0; i < std::size(ways); ++i) {
        Context row("way %u (%s)", unsigned(i), ways[i].how);
        App app(L"cancel-" + std::to_wstring(i));
        HWND main = app.Start();
        if (!main) {
            continue;
        }
        SetItemText(main, IDC_LENGTH, L"abc");
        const Snapshot before(app.Pid());
        switch (ways[i].kind) {
        case 0: PostKeyToFocus(main, VK_ESCAPE); break;
        case 1: PostSysCommand(main, SC_CLOSE); break;
        default: PostMessageW(main, WM_COMMAND, IDCANCEL, 0); break;
        }
        ExpectExit(app, before, ways[i].how);
        app.Kill();
    }
}

E2E_APP_TEST(test_help_key, L"help-key")
{
    // No help file ships: F1, and the help command it stands for, name the
    // missing file and leave the dialog working. F1 goes through the keyboard
    // queue: only there does the system turn it into WM_HELP, so a posted
    // key would prove nothing.
    const std::wstring noHelpFile =
        L"ヘルプ ファイル " + app.Dir() + L"ORVA.HLP が見つかりません。";
    static const struct {
        const char* what;
        bool key;
        const wchar_t* shot;
    } presses[] = {
        {"F1", true, L"message-no-help-file"},
        {"the help command", false, nullptr},
    };
    for (const auto& press : presses) {
        Context row("%s", press.what);
        const Snapshot before(app.Pid());
        if (press.key) {
            ok(PressKeyAsUser(main, VK_F1), "cannot press F1 in the dialog\n");
        } else {
            PostMessageW(main, WM_COMMAND, ID_HELP, 0);
        }
        ExpectMessageBox(before, main, texts::kProgramTitle, noHelpFile, Icon::Information,
                         press.shot ? press.shot : L"");
        ok(app.Running() && IsWindowVisible(main), "expected the dialog to stay open\n");
    }
    const std::wstring password = Create(main);
    ok(password.size() == 8, "expected 作成 to work afterwards, got %s\n", Quote(password).c_str());
    app.Quit();
}

E2E_APP_TEST(test_renamed_exe, L"renamed", L"FOO.EXE")
{
    ok(Text(main) == texts::kMainCaption, "expected the dialog caption \"Tarvolin\", got %s\n",
       Quote(Text(main)).c_str());
    SetItemText(main, IDC_LENGTH, L"0");
    const Snapshot beforeCreate(app.Pid());
    PostClick(main, IDC_CREATE);
    ExpectMessageBox(beforeCreate, main, L"FOO", texts::kLengthOutOfRange, Icon::Exclamation,
                     L"message-renamed-exe");
    SetItemText(main, IDC_LENGTH, L"x");
    const Snapshot beforeQuit(app.Pid());
    PostClick(main, IDOK);
    ExpectMessageBox(beforeQuit, main, L"FOO", texts::kPositiveInteger, Icon::Exclamation);
    app.Quit();
}

}  // namespace e2e
