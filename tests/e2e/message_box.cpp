// Message boxes of another process: finding and reading them (their icon is
// told by its pixels), pressing their buttons, and the checks that a box, no
// window or the program's end came after an action.
#include "tests/e2e/e2e.h"
#include "tests/e2e/pixels.h"

namespace e2e {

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

// Another process's icon handle cannot be inspected here, so the icon is told
// by its pixels: the box's icon control is compared with each system icon
// drawn the same way on the same background.
Icon DetectIcon(HWND box)
{
    HWND iconControl = nullptr;
    for (HWND child : Children(box, kStaticClass)) {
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
    constexpr std::uint32_t kColourBits = 0x00FFFFFF;  // BGR, without the unused fourth byte
    Icon best = Icon::Unknown;
    size_t bestDifferent = shown.data.size();
    for (const auto& candidate : candidates) {
        const Pixels drawn =
            DrawSystemIcon(candidate.resource, shown.width, shown.height, shown.data[0]);
        size_t different = 0;
        for (size_t i = 0; i < shown.data.size(); ++i) {
            different += (shown.data[i] & kColourBits) != (drawn.data[i] & kColourBits);
        }
        if (different < bestDifferent) {
            bestDifferent = different;
            best = candidate.icon;
        }
    }
    // A match is near exact; the slack (one pixel in 20) only covers
    // anti-aliased edges.
    constexpr size_t kPixelsPerDifference = 20;
    return bestDifferent * kPixelsPerDifference <= shown.data.size() ? best : Icon::Unknown;
}

}  // namespace

bool IsMessageBox(HWND hwnd)
{
    return ClassName(hwnd) == kDialogClass && GetDlgItem(hwnd, kMessageBoxTextId) != nullptr;
}

MessageBoxInfo ReadMessageBox(HWND hwnd)
{
    MessageBoxInfo box;
    box.hwnd = hwnd;
    box.owner = Owner(hwnd);
    box.caption = Text(hwnd);
    box.text = ItemText(hwnd, kMessageBoxTextId);
    for (HWND button : Children(hwnd, kButtonClass)) {
        box.buttons.push_back(GetDlgCtrlID(button));
    }
    // The icon is only on the screen once the box has painted.
    WaitFor(
        [&] {
            box.icon = DetectIcon(hwnd);
            return box.icon != Icon::Unknown;
        },
        kPaintTimeoutMs);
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
    Sync(hwnd, kCleanupTimeoutMs);
    const std::wstring text = IsMessageBox(hwnd) ? ItemText(hwnd, kMessageBoxTextId) : Text(hwnd);
    return U8(ClassName(hwnd)) + " " + Quote(text);
}

// The check that no window came, closing one that did.
void ExpectNoWindow(HWND extra, const char* after)
{
    ok(extra == nullptr, "expected no window after %s, got %s\n", after,
       extra ? DescribeWindow(extra).c_str() : "");
    if (extra) {
        PostMessageW(extra, WM_COMMAND, IDCANCEL, 0);
        WaitGone(extra, kCleanupTimeoutMs);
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

}  // namespace e2e
