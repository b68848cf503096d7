// Failures of the framework that ORVA.EXE cannot show, on a program built on
// the framework alone: a main dialog that cannot be created says so and ends
// the process with a failure status, and a message loop ends with the code
// given to PostQuitMessage. ORVA's normal end with status 0 is checked by
// every scenario that closes it.
#include "tests/e2e/e2e.h"
#include "tests/e2e/texts.h"

namespace e2e {
namespace {

constexpr wchar_t kExeName[] = L"FRAMEWORK.EXE";
constexpr wchar_t kTitle[] = L"FRAMEWORK";  // every message box's caption

// Without it the scenario would copy ORVA.EXE instead.
bool HaveProgram()
{
    const bool given = !TheConfig().frameworkAppExe.empty();
    ok(given, "expected the program on the framework alone (--framework-app EXE)\n");
    return given;
}

}  // namespace

E2E_TEST(test_dialog_not_created)
{
    if (!HaveProgram()) {
        return;
    }
    App app(L"dialog-not-created", kExeName, TheConfig().frameworkAppExe);
    // Held before its first instruction, so the box cannot be in the snapshot.
    if (!app.Launch(L"", L"", true)) {
        return;
    }
    const Snapshot before(app.Pid());
    app.Resume();
    ExpectMessageBox(before, nullptr, kTitle, texts::kDialogNotCreated, Icon::Stop,
                     L"message-dialog-not-created");
    ExpectExit(app, before, "the box", 1);
}

E2E_TEST(test_message_loop_exit_code)
{
    if (!HaveProgram()) {
        return;
    }
    App app(L"message-loop", kExeName, TheConfig().frameworkAppExe);
    // Suspended, so that a window it showed instead would be new to the snapshot.
    if (!app.Launch(L"--quit 7", L"", true)) {
        return;
    }
    const Snapshot before(app.Pid());
    app.Resume();
    ExpectExit(app, before, "PostQuitMessage(7)", 7);
}

}  // namespace e2e
