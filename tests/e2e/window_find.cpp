// Finding and reading another process's windows, and waiting for them.
// Everything here goes through messages or the window tree, which Wine shares
// between processes; pointers only travel in messages Wine knows how to
// marshal.
#include <algorithm>
#include <optional>

#include "tests/e2e/e2e.h"

namespace e2e {

// ---------------------------------------------------------------- reading

std::wstring ClassName(HWND hwnd)
{
    constexpr int kLongestClassName = 256;  // the system's own limit
    wchar_t name[kLongestClassName] = L"";
    GetClassNameW(hwnd, name, kLongestClassName);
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
        if (ClassName(hwnd) == kDialogClass && !Owner(hwnd)) {
            return hwnd;
        }
    }
    return nullptr;
}

HWND WaitForMainDialog(DWORD pid, DWORD timeoutMs)
{
    HWND main = nullptr;
    WaitFor([&] { return (main = FindMainDialog(pid)) != nullptr; }, timeoutMs);
    return main;
}

bool Snapshot::Holds(HWND hwnd) const
{
    return std::find(windows_.begin(), windows_.end(), hwnd) != windows_.end();
}

HWND Snapshot::FirstNewWindow(bool hiddenToo) const
{
    for (HWND hwnd : TopLevelWindows(pid_, hiddenToo)) {
        if (!Holds(hwnd) && (IsWindowVisible(hwnd) || ClassName(hwnd) == kDialogClass)) {
            return hwnd;
        }
    }
    return nullptr;
}

HWND WaitForWindow(const Snapshot& before, const wchar_t* className, DWORD timeoutMs)
{
    return WaitForNewWindow(before, timeoutMs,
                            [&](HWND hwnd) { return ClassName(hwnd) == className; });
}

HWND WaitForDialog(const Snapshot& before, DWORD timeoutMs)
{
    return WaitForWindow(before, kDialogClass, timeoutMs);
}

bool WaitGone(HWND hwnd, DWORD timeoutMs)
{
    return WaitFor([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, timeoutMs);
}

// ---------------------------------------------------------------- synchronising

bool Sync(HWND hwnd, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

namespace {

// The marker is an edit control's text limit: the programs never read or set
// it, and it does not apply to the text a program puts there itself.
std::optional<DWORD_PTR> TextLimit(HWND edit)
{
    DWORD_PTR limit = 0;
    if (!SendMessageTimeoutW(edit, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, kWindowTimeoutMs, &limit)) {
        return std::nullopt;
    }
    return limit;
}

// Far above any limit a program sets, so a marker is never an old value.
constexpr WPARAM kMarkerLimitBase = 0x40000000;

}  // namespace

HWND SyncMarker(HWND dialog, int markerId)
{
    if (markerId != 0) {
        return GetDlgItem(dialog, markerId);
    }
    return FindWindowExW(dialog, nullptr, kEditClass, nullptr);
}

bool SyncPosted(HWND dialog, int markerId, DWORD timeoutMs)
{
    // Posted messages are taken in the order they were posted, so once a
    // marker posted now has taken effect, everything posted before it has
    // been handled.
    static WPARAM serial = 0;
    HWND edit = SyncMarker(dialog, markerId);
    const auto original = edit ? TextLimit(edit) : std::nullopt;
    if (!original) {
        return false;
    }
    const WPARAM marker = kMarkerLimitBase + ++serial;
    PostMessageW(edit, EM_SETLIMITTEXT, marker, 0);
    const bool handled = WaitFor([&] { return TextLimit(edit) == marker; }, timeoutMs);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(edit, EM_SETLIMITTEXT, *original, 0, SMTO_NORMAL, kWindowTimeoutMs,
                        &result);
    return handled;
}

}  // namespace e2e
