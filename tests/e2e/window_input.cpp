// Pressing another process's controls and typing into them: clicks sent or
// posted, keys posted, sent or typed through SendInput, and the focus.
#include "tests/e2e/e2e.h"

namespace e2e {

bool Click(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        ok(false, "expected control %d in the dialog, got none\n", id);
        return false;
    }
    DWORD_PTR result = 0;
    const bool handled =
        SendMessageTimeoutW(item, BM_CLICK, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &result);
    ok(handled, "pressing control %d did not return within %lu ms (a modal window or a hang)\n", id,
       kWindowTimeoutMs);
    return handled;
}

void PostClick(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    ok(item != nullptr, "expected control %d in the dialog, got none\n", id);
    if (item) {
        PostMessageW(item, BM_CLICK, 0, 0);
    }
}

void PostSysCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    PostMessageW(hwnd, WM_SYSCOMMAND, command, lParam);
}

HWND FocusOf(HWND hwnd)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

namespace {

// Activates the dialog again when Wine has given the activation to the
// desktop (see FocusInActiveDialog); true when it had. Only then: a box of
// the program on top is a finding, not something to click away.
bool ReactivateIfLostToDesktop(HWND dialog)
{
    if (GetForegroundWindow() != GetDesktopWindow()) {
        return false;
    }
    Trace("the dialog lost the activation to the desktop; activating it again");
    SetForegroundWindow(dialog);
    return true;
}

}  // namespace

HWND FocusInActiveDialog(HWND dialog)
{
    HWND focus = nullptr;
    WaitFor(
        [&] {
            ReactivateIfLostToDesktop(dialog);
            focus = FocusOf(dialog);
            return focus && GetAncestor(focus, GA_ROOT) == dialog;
        },
        kWindowTimeoutMs);
    return focus;
}

bool FocusByClick(HWND control)
{
    // Inside any control's client area: the top-left corner, off its border.
    constexpr LPARAM kClickPoint = MAKELPARAM(2, 2);
    HWND dialog = GetAncestor(control, GA_ROOT);
    const auto click = [&] {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(control, WM_LBUTTONDOWN, MK_LBUTTON, kClickPoint, SMTO_NORMAL,
                            kWindowTimeoutMs, &result);
        SendMessageTimeoutW(control, WM_LBUTTONUP, 0, kClickPoint, SMTO_NORMAL, kWindowTimeoutMs,
                            &result);
    };
    click();
    return WaitFor(
        [&] {
            if (FocusOf(control) == control) {
                return true;
            }
            // A user would click again.
            if (ReactivateIfLostToDesktop(dialog)) {
                click();
            }
            return false;
        },
        kWindowTimeoutMs);
}

namespace {

// The lParam of a key message as the keyboard driver builds it: one repeat,
// the scan code, and for a release the previous-state and transition bits.
LPARAM KeyLParam(UINT virtualKey, bool release)
{
    const LPARAM scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    return 1 | (scan << 16) | (release ? LPARAM{3} << 30 : 0);
}

}  // namespace

void PostKey(HWND window, UINT virtualKey)
{
    PostMessageW(window, WM_KEYDOWN, virtualKey, KeyLParam(virtualKey, false));
    PostMessageW(window, WM_KEYUP, virtualKey, KeyLParam(virtualKey, true));
}

void PostKeyToFocus(HWND dialog, UINT virtualKey)
{
    HWND target = FocusOf(dialog);
    PostKey(target ? target : dialog, virtualKey);
}

bool PressKeyAsUser(HWND window, UINT virtualKey)
{
    if (!SetForegroundWindow(window) || GetForegroundWindow() != window) {
        return false;
    }
    INPUT keys[2] = {};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = static_cast<WORD>(virtualKey);
    keys[1] = keys[0];
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, keys, sizeof(INPUT)) == 2;
}

bool SendKey(HWND window, UINT virtualKey)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_KEYDOWN, virtualKey, KeyLParam(virtualKey, false),
                               SMTO_NORMAL, kWindowTimeoutMs, &result) &&
           SendMessageTimeoutW(window, WM_KEYUP, virtualKey, KeyLParam(virtualKey, true),
                               SMTO_NORMAL, kWindowTimeoutMs, &result);
}

void TypeChars(HWND control, std::wstring_view text)
{
    for (wchar_t c : text) {
        PostMessageW(control, WM_CHAR, c, 1);
    }
}

}  // namespace e2e
