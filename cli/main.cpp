// The process around the run: arguments as UTF-8, standard output's buffer, the language.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.h"
#include "cli/config_place.h"
#include "cli/diagnostic.h"
#include "cli/language.h"

#include <cstdio>
#include <new>

#ifdef _WIN32
#include <windows.h>

#include <exception>
#include <filesystem>

#include "cli/crt_output_buffer.h"
#else
#include <unistd.h>

#include <csignal>

#include "cli/fd_output_buffer.h"
#endif

namespace {

// Outside the run, which reports its own; the message needs no memory.
int OutOfMemory()
{
    std::fputs("tarvolin: ", stderr);
    std::fputs(tarvolin::cli::Translate("Out of memory."), stderr);
    std::fputs("\n", stderr);
    return tarvolin::cli::kExitFailure;
}

std::unique_ptr<tarvolin::RandomSource> MakeSystemSource()
{
    return std::make_unique<tarvolin::SystemRandomSource>();
}

int RunWithUtf8Args(const std::vector<std::string>& utf8Args, std::ostream& out)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(utf8Args.begin(), utf8Args.end());
    return tarvolin::cli::Run(args, out, std::cerr, MakeSystemSource,
                              {.userConfig = tarvolin::cli::UserConfigPlace()});
}

}  // namespace

#ifdef _WIN32
namespace {

// The standard library's conversion, the one that turns the UTF-8 back into a
// path when a file is opened. It throws on an unpaired surrogate.
std::string WideToUtf8(const wchar_t* wide)
{
    const std::u8string utf8 = std::filesystem::path(wide).u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace

// Arguments arrive as UTF-16 so that any path works; the messages are UTF-8.
namespace {

int Main(int argc, wchar_t** argv)
{
    tarvolin::cli::UseUserLanguage();
    std::vector<std::string> args;
    try {
        for (int i = 1; i < argc; ++i) {
            args.push_back(WideToUtf8(argv[i]));
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        std::cerr << tarvolin::cli::Diagnostic(
            tarvolin::cli::Translate("An argument is not valid UTF-16."));
        return tarvolin::cli::kExitUsage;
    }
    // Not std::cout: its failed writes do not say that the reader has gone.
    tarvolin::cli::CrtOutputBuffer stdoutBuffer(_fileno(stdout));
    std::ostream out(&stdoutBuffer);
    return RunWithUtf8Args(args, out);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // The console's code page outlives us, so the one we found is restored.
    struct ConsoleUtf8 {
        UINT previous = GetConsoleOutputCP();
        ConsoleUtf8() { SetConsoleOutputCP(CP_UTF8); }
        ~ConsoleUtf8() { SetConsoleOutputCP(previous); }
    } consoleUtf8;
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}
#else
int main(int argc, char** argv)
{
    // Past a file size limit (ulimit -f) SIGXFSZ would end us without a word;
    // ignored, the write fails with EFBIG, and the message says so and how
    // many whole passwords the file holds.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        tarvolin::cli::UseUserLanguage();
        const std::vector<std::string> args(argv + 1, argv + argc);
        // Not std::cout: its failed writes do not say that the reader has gone.
        tarvolin::cli::FdOutputBuffer stdoutBuffer(STDOUT_FILENO);
        std::ostream out(&stdoutBuffer);
        return RunWithUtf8Args(args, out);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}
#endif
