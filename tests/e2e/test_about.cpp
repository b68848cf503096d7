// The description and version dialog: opened by 説明 and by the system
// menu's command, its texts and pictures, modal over the main dialog, and
// closing by OK, Esc or the close box with the main dialog left as it was.
#include "resources/resource.h"
#include "tests/e2e/e2e.h"
#include "tests/e2e/texts.h"

namespace e2e {
namespace {

// The texts of its static controls, in z order.
std::vector<std::wstring> StaticTexts(HWND dialog)
{
    std::vector<std::wstring> found;
    for (HWND child : Children(dialog, L"Static")) {
        const LONG type = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
        if (type != SS_ICON && type != SS_BITMAP) {
            found.push_back(Text(child));
        }
    }
    return found;
}

bool Contains(const std::vector<std::wstring>& texts, const wchar_t* text)
{
    for (const auto& t : texts) {
        if (t == text) {
            return true;
        }
    }
    return false;
}

// Checks what the dialog shows; returns its static texts for comparison.
std::vector<std::wstring> CheckAboutDialog(HWND about, HWND main)
{
    ok(Text(about) == texts::kAboutCaption, "expected the caption %s, got %s\n",
       Quote(texts::kAboutCaption).c_str(), Quote(Text(about)).c_str());
    ok(Owner(about) == main, "expected the dialog owned by the main dialog\n");
    ok(!IsWindowEnabled(main), "expected the main dialog disabled while the dialog is open\n");
    const auto statics = StaticTexts(about);
    ok(Contains(statics, texts::kVersionLine.c_str()), "expected the line %s\n",
       Quote(texts::kVersionLine).c_str());
    ok(Contains(statics, texts::kDescription), "expected the description %s\n",
       Quote(texts::kDescription).c_str());
    ok(ItemText(about, IDOK) == L"OK", "expected an OK button, got %s\n",
       Quote(ItemText(about, IDOK)).c_str());
    for (const auto& text : statics) {
        if (text != texts::kVersionLine && text != texts::kDescription) {
            ok(!text.empty(), "expected every maker's line to have a text\n");
        }
    }
    // The icon and the banner are pictures that must have loaded.
    bool icon = false;
    bool banner = false;
    for (HWND child : Children(about, L"Static")) {
        const LONG type = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
        DWORD_PTR image = 0;
        if (type == SS_ICON) {
            SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &image);
            icon = icon || image != 0;
        } else if (type == SS_BITMAP) {
            SendMessageTimeoutW(child, STM_GETIMAGE, IMAGE_BITMAP, 0, SMTO_NORMAL, kWindowTimeoutMs,
                                &image);
            banner = banner || image != 0;
        }
    }
    ok(icon, "expected the program icon in the dialog\n");
    ok(banner, "expected the banner bitmap in the dialog\n");
    return statics;
}

// A main dialog with a created password and settings other than the defaults.
MainState Prepare(HWND main)
{
    SetSettings(main, L"17", IDC_LOWER_ONLY, IDC_NEED_SYMBOL);
    Create(main);
    const MainState state = ReadMain(main);
    ok(state.password.size() == 17, "expected a password of 17 characters, got %s\n",
       Quote(state.password).c_str());
    return state;
}

// Called once the dialog is gone: what the code that opened it does next has
// happened when the thread takes a message posted now.
void CheckMainUnchanged(const App& app, HWND main, const MainState& before)
{
    ok(SyncPosted(main, IDC_PASSWORD), "the main dialog does not answer after the dialog closed\n");
    ok(app.Running(), "the program ended\n");
    ok(IsWindowEnabled(main), "expected the main dialog enabled again\n");
    const MainState after = ReadMain(main);
    ok(after == before, "expected the main dialog unchanged %s, got %s\n", Describe(before).c_str(),
       Describe(after).c_str());
}

}  // namespace

E2E_APP_TEST(test_about_by_button, L"about-by-button")
{
    const MainState initial = Prepare(main);
    static const struct {
        const char* how;
        int kind;  // 0 OK button, 1 Esc, 2 close box
    } ways[] = {
        {"OK", 0},
        {"Esc", 1},
        {"the close box", 2},
    };
    for (size_t i = 0; i < std::size(ways); ++i) {
        Context row("closed by %s", ways[i].how);
        const Snapshot before(app.Pid());
        PostClick(main, IDC_DESCRIPTION);
        HWND about = WaitForDialog(before);
        ok(about != nullptr, "expected the description dialog after 説明, got none\n");
        if (!about) {
            break;
        }
        CheckAboutDialog(about, main);
        if (i == 0) {
            Screenshot(about, L"description-dialog");
        }
        switch (ways[i].kind) {
        case 0: PostClick(about, IDOK); break;
        case 1: PostKeyToFocus(about, VK_ESCAPE); break;
        default: PostSysCommand(about, SC_CLOSE); break;
        }
        ok(WaitGone(about), "the description dialog does not close\n");
        CheckMainUnchanged(app, main, initial);
    }
    app.Quit();
}

E2E_APP_TEST(test_about_by_system_menu, L"about-by-system-menu")
{
    const MainState initial = Prepare(main);

    const Snapshot beforeButton(app.Pid());
    PostClick(main, IDC_DESCRIPTION);
    HWND byButton = WaitForDialog(beforeButton);
    ok(byButton != nullptr, "expected the description dialog after 説明, got none\n");
    std::vector<std::wstring> buttonTexts;
    if (byButton) {
        buttonTexts = StaticTexts(byButton);
        PostClick(byButton, IDOK);
        ok(WaitGone(byButton), "the description dialog opened by 説明 does not close\n");
        ok(SyncPosted(main, IDC_PASSWORD),
           "the main dialog does not answer after the dialog closed\n");
    }

    // A dialog left over from 説明 is in the snapshot, so only the menu's counts.
    const Snapshot beforeMenu(app.Pid());
    PostSysCommand(main, IDM_ABOUTBOX);
    HWND about = WaitForDialog(beforeMenu);
    ok(about != nullptr, "expected the description dialog after system command 0x%x, got none\n",
       IDM_ABOUTBOX);
    if (about) {
        const auto menuTexts = CheckAboutDialog(about, main);
        ok(menuTexts == buttonTexts,
           "expected the same texts as opened by 説明 (%u and %u texts)\n",
           unsigned(menuTexts.size()), unsigned(buttonTexts.size()));
        PostClick(about, IDOK);
        ok(WaitGone(about), "the description dialog does not close\n");
    }
    CheckMainUnchanged(app, main, initial);
    // Other system commands still work: Close ends the program.
    const Snapshot beforeClose(app.Pid());
    PostSysCommand(main, SC_CLOSE);
    ExpectExit(app, beforeClose, "the system menu's Close");
    app.Kill();
}

}  // namespace e2e
