// The end-to-end driver's toolbox: checks in the style of Wine's conformance
// tests (check.cpp), the program under test in its own folder (process.cpp),
// and the Win32 calls that find and read (window_find.cpp) and press
// (window_input.cpp) another process's windows, read its message boxes
// (message_box.cpp), take screenshots (pixels.cpp) and drive ORVA's main
// dialog (main_dialog.cpp). Tests register themselves with E2E_TEST, or with
// E2E_APP_TEST when they run on one copy of the program, started.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// ---------------------------------------- checks (check.cpp)

// Counts one check; a failing one prints file:line, the context and the message.
void Check(const char* file, int line, bool condition, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Notes checks that could not run on this platform and why; counted and
// printed, as in Wine's tests, but not a failure.
void Skip(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define ok(condition, ...) ::e2e::Check(__FILE__, __LINE__, (condition), __VA_ARGS__)
#define skip(...) ::e2e::Skip(__FILE__, __LINE__, __VA_ARGS__)

int ChecksRun();
int ChecksFailed();
int ChecksSkipped();

// A prefix for every message while it lives, such as "row 3: " in a table.
class Context {
public:
    explicit Context(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

// UTF-8 for printing wide texts with %s.
std::string U8(std::wstring_view text);
// Printable form of a text that may hold control characters, quoted.
std::string Quote(std::wstring_view text);
// "00 08 02 00", or "(empty)".
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

// ---------------------------------------- run settings (process.cpp)

struct Config {
    std::wstring orvaExe;          // the program under test
    std::wstring workDir;          // scenario folders are made below it
    std::wstring shotsDir;         // screenshots go here as .bmp
    std::wstring frameworkAppExe;  // a program on the framework alone
};
Config& TheConfig();

// A Unix path from the command line as Wine's Z: drive sees it.
std::wstring ToWindowsPath(std::wstring path);

// ---------------------------------------- waiting

inline constexpr DWORD kPollStepMs = 20;
// Generous, so that a machine with both cores busy still passes: a wait ends
// as soon as its condition holds, so only a failing check pays for them.
inline constexpr DWORD kWindowTimeoutMs = 20000;
inline constexpr DWORD kExitTimeoutMs = 20000;
// How long we watch for something that must not appear.
inline constexpr DWORD kQuietMs = 1000;
// How long a shown box may take to paint its icon.
inline constexpr DWORD kPaintTimeoutMs = 2000;
// How long cleaning up after a failed check waits for a window.
inline constexpr DWORD kCleanupTimeoutMs = 2000;

// Polls `done` every 20 ms until it holds or the time is up.
template <class Predicate>
bool WaitFor(Predicate done, DWORD timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) {
            return true;
        }
        if (GetTickCount64() >= end) {
            return false;
        }
        Sleep(kPollStepMs);
    }
}

// ---------------------------------------- files (process.cpp)

bool FileExists(const std::wstring& path);
// The file's bytes; `exists` tells a missing file from an empty one.
std::vector<std::uint8_t> ReadBytes(const std::wstring& path, bool* exists = nullptr);
bool WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes);
bool WriteText(const std::wstring& path, std::string_view text);
bool SetReadOnly(const std::wstring& path, bool readOnly);
// Empties a folder (read-only files included) and makes sure it exists.
bool ResetFolder(const std::wstring& path);
std::vector<std::wstring> FolderEntries(const std::wstring& path);
std::vector<std::uint8_t> Bytes(std::string_view text);

// ---------------------------------------- the program under test (process.cpp)

// One scenario's copy of the program, in a fresh folder of its own, so no
// scenario sees another's settings file.
class App {
public:
    // Copies the program (ORVA.EXE, or `source`) into workDir\<scenario>\<exeName>.
    App(const std::wstring& scenario, const std::wstring& exeName = L"ORVA.EXE",
        const std::wstring& source = L"");
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool Prepared() const { return prepared_; }
    const std::wstring& Dir() const { return dir_; }  // ends in a backslash
    const std::wstring& ExePath() const { return exePath_; }
    std::wstring SettingsPath() const { return dir_ + L"Tarvolin.CFG"; }

    // Starts the program (in `cwd`, or its own folder) and waits for its main
    // dialog; the result is that dialog or nullptr, with a failed check.
    HWND Start(const std::wstring& cwd = L"");
    // Starts the program with `arguments` without waiting for any window;
    // `suspended` holds its first thread until Resume(), so that a snapshot
    // taken in between sees none of its windows.
    bool Launch(const std::wstring& arguments, const std::wstring& cwd = L"",
                bool suspended = false);
    void Resume();
    HWND Main() const { return main_; }
    DWORD Pid() const { return pi_.dwProcessId; }
    DWORD Tid() const { return pi_.dwThreadId; }
    bool Running() const;

    // Waits for the process to end by itself; true with its exit code.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    // Ends the run with Esc; a process that does not end is killed and fails.
    void Quit();
    // Kills whatever is left without a check (cleanup after a failure).
    void Kill();

private:
    void CloseHandles();

    std::wstring dir_;
    std::wstring exePath_;
    bool prepared_ = false;
    PROCESS_INFORMATION pi_{};
    HWND main_ = nullptr;
};

// ---------------------------------------- windows (window_find.cpp)

// The class of every dialog: the main dialog, message boxes, Save As.
inline constexpr wchar_t kDialogClass[] = L"#32770";
inline constexpr wchar_t kButtonClass[] = L"Button";
inline constexpr wchar_t kEditClass[] = L"Edit";
inline constexpr wchar_t kStaticClass[] = L"Static";
// A message box's text is the static control with this ID.
inline constexpr int kMessageBoxTextId = 0xFFFF;

std::wstring ClassName(HWND hwnd);
std::wstring Text(HWND hwnd);  // WM_GETTEXT, works across processes
std::wstring ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::wstring& text);
bool IsChecked(HWND dialog, int id);
bool IsItemEnabled(HWND dialog, int id);
HWND Owner(HWND hwnd);
// All visible children of a window of one class, in z order.
std::vector<HWND> Children(HWND parent, const wchar_t* className);

// Top-level windows of a process (of all processes for 0), in z order: the
// visible ones, or with `hiddenToo` also those not shown yet.
std::vector<HWND> TopLevelWindows(DWORD pid, bool hiddenToo = false);
// The process's visible main dialog: a top-level dialog without owner.
HWND FindMainDialog(DWORD pid);
// Waits for it; null when none came in time.
HWND WaitForMainDialog(DWORD pid, DWORD timeoutMs = kWindowTimeoutMs);

// The process's windows just before an action, shown or not yet shown. A
// wait for the window the action opens looks only at windows not in it, so
// a box from an earlier step can never satisfy it: take it, act, then wait.
class Snapshot {
public:
    explicit Snapshot(DWORD pid) : pid_(pid), windows_(TopLevelWindows(pid, true)) {}
    DWORD Pid() const { return pid_; }
    bool Holds(HWND hwnd) const;
    // The first visible top-level window of the process not in the snapshot;
    // with `hiddenToo` also a dialog created but not shown yet (a modal box
    // is shown only once its loop finds the queue empty).
    HWND FirstNewWindow(bool hiddenToo = false) const;
    // The first visible top-level window not in the snapshot that `matches`.
    template <typename Matches>
    HWND FirstNew(Matches matches) const
    {
        for (HWND hwnd : TopLevelWindows(pid_)) {
            if (!Holds(hwnd) && matches(hwnd)) {
                return hwnd;
            }
        }
        return nullptr;
    }

private:
    DWORD pid_;
    std::vector<HWND> windows_;
};

// Waits until the window's thread has handled the messages *sent* to it
// before. Posted clicks and keys may still be waiting in its queue.
bool Sync(HWND hwnd, DWORD timeoutMs = kWindowTimeoutMs);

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
// Waits for a visible top-level window of the class that is not in `before`.
HWND WaitForWindow(const Snapshot& before, const wchar_t* className,
                   DWORD timeoutMs = kWindowTimeoutMs);
// The same for a dialog.
HWND WaitForDialog(const Snapshot& before, DWORD timeoutMs = kWindowTimeoutMs);
// Waits for a window to be destroyed or hidden.
bool WaitGone(HWND hwnd, DWORD timeoutMs = kWindowTimeoutMs);

// The edit control whose text limit SyncPosted uses as its marker: the
// control `markerId` of the dialog, or with 0 the dialog's first edit control.
HWND SyncMarker(HWND dialog, int markerId = 0);
// Waits until the dialog's thread has handled every message *posted* to it
// before (clicks, commands, characters and key-downs, but not the WM_CHAR that
// handling a posted key-down queues), or has reached the modal loop of a
// window that one of them opened. False, at once, for a dialog without the
// marker's edit control.
bool SyncPosted(HWND dialog, int markerId = 0, DWORD timeoutMs = kWindowTimeoutMs);

// ---------------------------------------- pressing (window_input.cpp)

// Presses a button and waits until the program has handled it. Fails a check
// and returns false when the handler does not return in time (a modal window
// it opened, or a hang).
bool Click(HWND dialog, int id);
// Presses a button that may open a modal window; returns at once.
void PostClick(HWND dialog, int id);
void PostSysCommand(HWND hwnd, WPARAM command, LPARAM lParam = 0);
// A key press (down and up), posted to `window` as the keyboard would.
void PostKey(HWND window, UINT virtualKey);
// The same, to the window that has the focus in the dialog's thread.
void PostKeyToFocus(HWND dialog, UINT virtualKey);
// A key press typed on the keyboard (SendInput) into `window`, brought to the
// foreground first: the one path on which the system itself turns keys into
// commands, as F1 into WM_HELP. False when the window cannot take the input.
bool PressKeyAsUser(HWND window, UINT virtualKey);
// A key press sent to `window`: handled, with all it does, when this returns.
bool SendKey(HWND window, UINT virtualKey);
// Types characters into a control one WM_CHAR at a time.
void TypeChars(HWND control, std::wstring_view text);
// Gives a control the focus the way a mouse click does; false if it did not take it.
bool FocusByClick(HWND control);
// The window that has the keyboard focus in the thread of `hwnd`.
HWND FocusOf(HWND hwnd);
// The focus in the dialog's thread once the dialog is the active window.
// Without a window manager Wine may give the activation to the desktop when
// a box's X window goes away, under load; the dialog keeps the control it
// had focused and gives it back when activated, as a click on it would, so
// it is activated again then. Waits for the focus, up to the window timeout.
HWND FocusInActiveDialog(HWND dialog);

// ---------------------------------------- message boxes (message_box.cpp)

enum class Icon { None, Stop, Exclamation, Information, Question, Unknown };
const char* IconName(Icon icon);

// A message box: a dialog whose text is the static kMessageBoxTextId.
struct MessageBoxInfo {
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    Icon icon = Icon::None;
    std::vector<int> buttons;  // IDs of its visible push buttons, in z order
};
bool IsMessageBox(HWND hwnd);
MessageBoxInfo ReadMessageBox(HWND hwnd);
// Waits for a message box of the process that is not in `before`; hwnd is
// null when none came.
MessageBoxInfo WaitForMessageBox(const Snapshot& before, DWORD timeoutMs = kWindowTimeoutMs);
// Presses one of its buttons (posted, as it ends a modal loop), waits for it
// to go and for the code that opened it to have run on.
bool Dismiss(HWND box, int buttonId);

// Waits for a message box of the process that is not in `before`, checks its
// owner, caption, text and icon, saves a screenshot when `shot` is given, and
// presses `button`. Returns false when no box came.
bool ExpectMessageBox(const Snapshot& before, HWND owner, std::wstring_view caption,
                      std::wstring_view text, Icon icon, const std::wstring& shot = L"",
                      int button = IDOK);
// Checks that an action taken after `before` opened no window: once the
// program has handled it, and for a while after; closes any that came.
void ExpectNoNewWindow(const Snapshot& before, HWND main, const char* after);
// The same without the quiet time: only what the handled action opened.
void ExpectNoWindowOnceHandled(const Snapshot& before, HWND main, const char* after);
// Checks that the program ends by itself after an action taken after
// `before`, with `expectedCode` (0, a normal end, unless said); a box that
// kept it running is named.
void ExpectExit(App& app, const Snapshot& before, const char* after, DWORD expectedCode = 0);

// ---------------------------------------- screenshots (pixels.cpp)

// Saves the window as it shows on the screen to shotsDir\<name>.bmp; with
// `settle`, once the picture has stopped changing.
bool Screenshot(HWND hwnd, const std::wstring& name, bool settle = true);

// ---------------------------------------- the main dialog (main_dialog.cpp)

// Everything a user sees in the main dialog, for before-and-after checks.
struct MainState {
    std::wstring length;
    std::wstring password;
    int caseButton = 0;    // checked ID of the case group, 0 if none, -1 if several
    int symbolButton = 0;  // likewise for the symbol group
    bool createEnabled = false;
    bool operator==(const MainState&) const = default;
};
MainState ReadMain(HWND main);
std::string Describe(const MainState& state);
// Sets the length box and checks the radio buttons as a user would.
void SetSettings(HWND main, const std::wstring& length, int caseButton, int symbolButton);
// Presses 作成 and returns the password box's text afterwards.
std::wstring Create(HWND main);

// ---------------------------------------- tests (registry.cpp)

using TestFunction = void (*)();
struct RegisteredTest {
    const char* name;
    TestFunction run;
    const char* file;
};
// Adds a test to the registry; E2E_TEST makes one beside each definition.
struct TestRegistration {
    TestRegistration(const char* name, TestFunction run, const char* file);
};
// Every test, file by file (by name) and in each file in the order defined.
std::vector<RegisteredTest> RegisteredTests();

// Defines a test and registers it under its name: `E2E_TEST(test_x) { ... }`.
#define E2E_TEST(name)                                                               \
    static void name();                                                              \
    static const ::e2e::TestRegistration name##_registration(#name, name, __FILE__); \
    static void name()

// Defines a test on one scenario's copy of the program, started, with App's
// arguments after the name: `E2E_APP_TEST(test_x, L"x") { ... }`. The body
// has the copy as `app` and its main dialog as `main`, and runs only once
// that dialog is up; a start that failed has failed a check.
#define E2E_APP_TEST(name, ...)                             \
    static void name##_started(::e2e::App& app, HWND main); \
    E2E_TEST(name)                                          \
    {                                                       \
        ::e2e::App app(__VA_ARGS__);                        \
        if (HWND main = app.Start()) {                      \
            name##_started(app, main);                      \
        }                                                   \
    }                                                       \
    static void name##_started([[maybe_unused]] ::e2e::App& app, [[maybe_unused]] HWND main)

}  // namespace e2e
