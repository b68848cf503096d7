// Finding, reading and pressing another process's windows. Everything here
// goes through messages or the window tree, which Wine shares between
// processes; pointers only travel in messages Wine knows how to marshal.
#include <algorithm>
#include <optional>

#include "resources/resource.h"
#include "tests/e2e/e2e.h"

namespace e2e {

// ---------------------------------------------------------------- reading

std::wstring ClassName(HWND hwnd)
{
    wchar_t name[256] = L"";
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring Text(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!hwnd || !SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kWindowTimeoutMs,
                                      &length)) {
        return {};
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_NORMAL, kWindowTimeoutMs, &copied)) {
        return {};
    }
    text.resize(std::min<size_t>(copied, length));
    return text;
}

std::wstring ItemText(HWND dialog, int id)
{
    return Text(GetDlgItem(dialog, id));
}

void SetItemText(HWND dialog, int id, const std::wstring& text)
{
    HWND item = GetDlgItem(dialog, id);
    DWORD_PTR result = 0;
    const bool sent =
        item && SendMessageTimeoutW(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                    SMTO_NORMAL, kWindowTimeoutMs, &result);
    ok(sent, "cannot set the text of control %d to %s\n", id, Quote(text).c_str());
}

bool IsChecked(HWND dialog, int id)
{
    DWORD_PTR state = 0;
    HWND item = GetDlgItem(dialog, id);
    return item &&
           SendMessageTimeoutW(item, BM_GETCHECK, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &state) &&
           state == BST_CHECKED;
}

bool IsItemEnabled(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item && IsWindowEnabled(item);
}

HWND Owner(HWND hwnd)
{
    return GetWindow(hwnd, GW_OWNER);
}

std::vector<HWND> Children(HWND parent, const wchar_t* className)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && (!className || ClassName(child) == className)) {
            found.push_back(child);
        }
    }
    return found;
}

// ---------------------------------------------------------------- finding

std::vector<HWND> TopLevelWindows(DWORD pid, bool hiddenToo)
{
    struct Search {
        DWORD pid;
        bool hiddenToo;
        std::vector<HWND> found;
    } search{pid, hiddenToo, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if ((s->pid == 0 || owner == s->pid) && (s->hiddenToo || IsWindowVisible(hwnd))) {
                s->found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMainDialog(DWORD pid)
{
    for (HWND hwnd : TopLevelWindows(pid)) {
        if (ClassName(hwnd) == L"#32770" && !Owner(hwnd)) {
            return hwnd;
        }
    }
    return nullptr;
}

bool Snapshot::Holds(HWND hwnd) const
{
    return std::find(windows_.begin(), windows_.end(), hwnd) != windows_.end();
}

HWND Snapshot::FirstNewWindow(bool hiddenToo) const
{
    for (HWND hwnd : TopLevelWindows(pid_, hiddenToo)) {
        if (!Holds(hwnd) && (IsWindowVisible(hwnd) || ClassName(hwnd) == L"#32770")) {
            return hwnd;
        }
    }
    return nullptr;
}

// Waits for a top-level window of the process that `matches` and is not in
// `before`; it is synchronised before it is returned, since a window becomes
// visible before its thread is idle again.
template <typename Matches>
HWND WaitForNewWindow(const Snapshot& before, DWORD timeoutMs, Matches matches)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = before.FirstNew(matches)) != nullptr; }, timeoutMs);
    if (found) {
        Sync(found);
    }
    return found;
}

HWND WaitForWindow(const Snapshot& before, const wchar_t* className, DWORD timeoutMs)
{
    return WaitForNewWindow(before, timeoutMs,
                            [&](HWND hwnd) { return ClassName(hwnd) == className; });
}

HWND WaitForDialog(const Snapshot& before, DWORD timeoutMs)
{
    return WaitForWindow(before, L"#32770", timeoutMs);
}

bool WaitGone(HWND hwnd, DWORD timeoutMs)
{
    return WaitFor([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, timeoutMs);
}

bool Sync(HWND hwnd, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

namespace {

// The password box's text limit is the marker: the program never reads or
// sets it, and it does not apply to the text the program puts there.
std::optional<DWORD_PTR> TextLimit(HWND edit)
{
    DWORD_PTR limit = 0;
    if (!SendMessageTimeoutW(edit, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &limit)) {
        return std::nullopt;
    }
    return limit;
}

}  // namespace

bool SyncPosted(HWND main, DWORD timeoutMs)
{
    // Posted messages are taken in the order they were posted, so once a
    // marker posted now has taken effect, everything posted before it has
    // been handled.
    static WPARAM serial = 0;
    HWND edit = GetDlgItem(main, IDC_PASSWORD);
    const auto original = edit ? TextLimit(edit) : std::nullopt;
    if (!original) {
        return false;
    }
    const WPARAM marker = 0x40000000 + ++serial;  // far above any limit in use
    PostMessageW(edit, EM_SETLIMITTEXT, marker, 0);
    const bool handled = WaitFor([&] { return TextLimit(edit) == marker; }, timeoutMs);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(edit, EM_SETLIMITTEXT, *original, 0, SMTO_NORMAL, kWindowTimeoutMs,
                        &result);
    return handled;
}

// ---------------------------------------------------------------- pressing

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
    HWND dialog = GetAncestor(control, GA_ROOT);
    const auto click = [&] {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2), SMTO_NORMAL,
                            kWindowTimeoutMs, &result);
        SendMessageTimeoutW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2), SMTO_NORMAL,
                            kWindowTimeoutMs, &result);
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

// ---------------------------------------------------------------- message boxes

const char* IconName(Icon icon)
{
    switch (icon) {
    case Icon::None: return "no icon";
    case Icon::Stop: return "the stop icon";
    case Icon::Exclamation: return "the exclamation icon";
    case Icon::Information: return "the information icon";
    case Icon::Question: return "the question icon";
    case Icon::Unknown: return "an unknown icon";
    }
    return "?";
}

namespace {

// Pixels of a screen rectangle, or of a drawing, as 32-bit BGRX.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

HBITMAP CreateDib(HDC dc, int width, int height, void** bits, int bitCount)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

Pixels CaptureScreen(const RECT& rect)
{
    Pixels pixels;
    pixels.width = rect.right - rect.left;
    pixels.height = rect.bottom - rect.top;
    if (pixels.width <= 0 || pixels.height <= 0) {
        return {};
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDib(screen, pixels.width, pixels.height, &bits, 32);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels.data.assign(p, p + static_cast<size_t>(pixels.width) * pixels.height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Draws a system icon over `background` in a rectangle of the given size.
Pixels DrawSystemIcon(const wchar_t* which, int width, int height, std::uint32_t background)
{
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDib(screen, width, height, &bits, 32);
    HGDIOBJ old = SelectObject(memory, bitmap);
    auto* p = static_cast<std::uint32_t*>(bits);
    std::fill(p, p + static_cast<size_t>(width) * height, background);
    DrawIcon(memory, 0, 0, LoadIconW(nullptr, which));
    GdiFlush();
    pixels.data.assign(p, p + static_cast<size_t>(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Another process's icon handle cannot be inspected here, so the icon is told
// by its pixels: the box's icon control is compared with each system icon
// drawn the same way on the same background.
Icon DetectIcon(HWND box)
{
    HWND iconControl = nullptr;
    for (HWND child : Children(box, L"Static")) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            iconControl = child;
            break;
        }
    }
    if (!iconControl) {
        return Icon::None;
    }
    RECT rect;
    GetWindowRect(iconControl, &rect);
    const Pixels shown = CaptureScreen(rect);
    if (shown.data.empty()) {
        return Icon::Unknown;
    }
    struct Candidate {
        Icon icon;
        const wchar_t* resource;
    };
    static const Candidate candidates[] = {
        {Icon::Stop, IDI_HAND},
        {Icon::Exclamation, IDI_EXCLAMATION},
        {Icon::Information, IDI_ASTERISK},
        {Icon::Question, IDI_QUESTION},
    };
    Icon best = Icon::Unknown;
    size_t bestDifferent = shown.data.size();
    for (const auto& candidate : candidates) {
        const Pixels drawn =
            DrawSystemIcon(candidate.resource, shown.width, shown.height, shown.data[0]);
        size_t different = 0;
        for (size_t i = 0; i < shown.data.size(); ++i) {
            different += (shown.data[i] & 0xFFFFFF) != (drawn.data[i] & 0xFFFFFF);
        }
        if (different < bestDifferent) {
            bestDifferent = different;
            best = candidate.icon;
        }
    }
    // A match is near exact; the slack only covers anti-aliased edges.
    return bestDifferent * 20 <= shown.data.size() ? best : Icon::Unknown;
}

}  // namespace

bool IsMessageBox(HWND hwnd)
{
    return ClassName(hwnd) == L"#32770" && GetDlgItem(hwnd, 0xFFFF) != nullptr;
}

MessageBoxInfo ReadMessageBox(HWND hwnd)
{
    MessageBoxInfo box;
    box.hwnd = hwnd;
    box.owner = Owner(hwnd);
    box.caption = Text(hwnd);
    box.text = ItemText(hwnd, 0xFFFF);
    for (HWND button : Children(hwnd, L"Button")) {
        box.buttons.push_back(GetDlgCtrlID(button));
    }
    // The icon is only on the screen once the box has painted.
    WaitFor(
        [&] {
            box.icon = DetectIcon(hwnd);
            return box.icon != Icon::Unknown;
        },
        2000);
    return box;
}

MessageBoxInfo WaitForMessageBox(const Snapshot& before, DWORD timeoutMs)
{
    HWND found = WaitForNewWindow(before, timeoutMs, IsMessageBox);
    return found ? ReadMessageBox(found) : MessageBoxInfo{};
}

bool Dismiss(HWND box, int buttonId)
{
    // The main dialog is the box's root owner; found now, while the box exists.
    HWND main = GetAncestor(box, GA_ROOTOWNER);
    HWND button = GetDlgItem(box, buttonId);
    if (button) {
        PostMessageW(button, BM_CLICK, 0, 0);
    } else {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
    }
    const bool gone = WaitGone(box);
    ok(gone, "expected the box to close after button %d, it stays\n", buttonId);
    // The box is gone before the code that opened it runs on; what that code
    // does is only certain once the thread has taken a later message.
    const bool settled = gone && (main == box || SyncPosted(main));
    ok(!gone || settled, "expected the program to go on after the box, it does not answer\n");
    return gone && settled;
}

bool ExpectMessageBox(const Snapshot& before, HWND owner, std::wstring_view caption,
                      std::wstring_view text, Icon icon, const std::wstring& shot, int button)
{
    const MessageBoxInfo box = WaitForMessageBox(before);
    ok(box.hwnd != nullptr, "expected a message box %s within %lu ms, got none\n",
       Quote(text).c_str(), kWindowTimeoutMs);
    if (!box.hwnd) {
        return false;
    }
    ok(box.caption == caption, "expected the caption %s, got %s\n", Quote(caption).c_str(),
       Quote(box.caption).c_str());
    ok(box.text == text, "expected the text %s, got %s\n", Quote(text).c_str(),
       Quote(box.text).c_str());
    ok(box.icon == icon, "expected %s, got %s\n", IconName(icon), IconName(box.icon));
    ok(box.owner == owner, "expected the box to be owned by %p, got %p\n",
       static_cast<void*>(owner), static_cast<void*>(box.owner));
    if (!shot.empty()) {
        Screenshot(box.hwnd, shot);
    }
    Dismiss(box.hwnd, button);
    return true;
}

namespace {

// What a window is, for a failure message: a box by its text, else its caption.
std::string DescribeWindow(HWND hwnd)
{
    Sync(hwnd, 2000);
    const std::wstring text = IsMessageBox(hwnd) ? ItemText(hwnd, 0xFFFF) : Text(hwnd);
    return U8(ClassName(hwnd)) + " " + Quote(text);
}

// The check that no window came, closing one that did.
void ExpectNoWindow(HWND extra, const char* after)
{
    ok(extra == nullptr, "expected no window after %s, got %s\n", after,
       extra ? DescribeWindow(extra).c_str() : "");
    if (extra) {
        PostMessageW(extra, WM_COMMAND, IDCANCEL, 0);
        WaitGone(extra, 2000);
    }
}

// Once the action is handled a window it opened exists, shown or not yet.
HWND NewWindowOnceHandled(const Snapshot& before, HWND main, const char* after)
{
    const bool handled = SyncPosted(main);
    ok(handled, "expected the program to handle %s, it does not answer\n", after);
    return before.FirstNewWindow(true);
}

}  // namespace

void ExpectNoWindowOnceHandled(const Snapshot& before, HWND main, const char* after)
{
    ExpectNoWindow(NewWindowOnceHandled(before, main, after), after);
}

void ExpectNoNewWindow(const Snapshot& before, HWND main, const char* after)
{
    HWND extra = NewWindowOnceHandled(before, main, after);
    if (!extra) {
        // The quiet time catches a window that comes later still.
        WaitFor([&] { return (extra = before.FirstNewWindow()) != nullptr; }, kQuietMs);
    }
    ExpectNoWindow(extra, after);
}

void ExpectExit(App& app, const Snapshot& before, const char* after, DWORD expectedCode)
{
    DWORD code = 0;
    const bool ended = app.WaitExit(kExitTimeoutMs, &code);
    if (ended) {
        ok(code == expectedCode, "expected exit status %lu after %s, got 0x%08lx\n", expectedCode,
           after, code);
        return;
    }
    HWND extra = before.FirstNewWindow();
    ok(false, "expected the program to end after %s within %lu ms, it runs on%s%s\n", after,
       kExitTimeoutMs, extra ? " showing " : "", extra ? DescribeWindow(extra).c_str() : "");
}

// ---------------------------------------------------------------- screenshots

bool Screenshot(HWND hwnd, const std::wstring& name, bool settle)
{
    if (!hwnd || TheConfig().shotsDir.empty()) {
        return false;
    }
    Sync(hwnd);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // A window may still be painting when it becomes visible: take the
    // picture once two captures a moment apart agree.
    Pixels pixels = CaptureScreen(rect);
    for (int attempt = 0; settle && attempt < 25; ++attempt) {
        Sleep(2 * kPollStepMs);
        Pixels again = CaptureScreen(rect);
        const bool same = again.data == pixels.data;
        pixels = std::move(again);
        if (same) {
            break;
        }
    }
    if (pixels.data.empty()) {
        return false;
    }
    // GDI leaves the fourth byte 0, which image tools read as transparent.
    for (auto& pixel : pixels.data) {
        pixel |= 0xFF000000u;
    }
    // 32-bit BMP, top-down rows: no padding, and ImageMagick reads it.
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = pixels.width;
    info.biHeight = -pixels.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD imageSize = static_cast<DWORD>(pixels.data.size() * 4);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + imageSize;
    std::vector<std::uint8_t> bytes(file.bfSize);
    memcpy(bytes.data(), &file, sizeof file);
    memcpy(bytes.data() + sizeof file, &info, sizeof info);
    memcpy(bytes.data() + file.bfOffBits, pixels.data.data(), imageSize);
    const std::wstring path = TheConfig().shotsDir + L"\\" + name + L".bmp";
    const bool saved = WriteBytes(path, bytes);
    ok(saved, "cannot write the screenshot %s\n", U8(path).c_str());
    return saved;
}

// ---------------------------------------------------------------- the main dialog

namespace {

int CheckedOf(HWND main, std::initializer_list<int> group)
{
    int checked = 0;
    for (int id : group) {
        if (IsChecked(main, id)) {
            checked = checked ? -1 : id;
        }
    }
    return checked;
}

}  // namespace

MainState ReadMain(HWND main)
{
    MainState state;
    state.length = ItemText(main, IDC_LENGTH);
    state.password = ItemText(main, IDC_PASSWORD);
    state.caseButton = CheckedOf(main, {IDC_UPPER_ONLY, IDC_LOWER_ONLY, IDC_BOTH_CASES});
    state.symbolButton = CheckedOf(main, {IDC_NO_SYMBOLS, IDC_NEED_SYMBOL, IDC_ALL_SYMBOLS});
    state.createEnabled = IsItemEnabled(main, IDC_CREATE);
    return state;
}

std::string Describe(const MainState& state)
{
    char text[512];
    std::snprintf(text, sizeof text, "{length %s, case %d, symbols %d, create %s, password ",
                  Quote(state.length).c_str(), state.caseButton, state.symbolButton,
                  state.createEnabled ? "enabled" : "disabled");
    return text + Quote(state.password) + "}";
}

void SetSettings(HWND main, const std::wstring& length, int caseButton, int symbolButton)
{
    SetItemText(main, IDC_LENGTH, length);
    if (caseButton) {
        Click(main, caseButton);
    }
    if (symbolButton) {
        Click(main, symbolButton);
    }
}

std::wstring Create(HWND main)
{
    Click(main, IDC_CREATE);
    return ItemText(main, IDC_PASSWORD);
}

}  // namespace e2e
