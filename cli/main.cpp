#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.h"
#include "cli/language.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "cli/crt_output_buffer.h"
#endif

namespace {

std::unique_ptr<tarvolin::RandomSource> MakeSystemSource()
{
    return std::make_unique<tarvolin::SystemRandomSource>();
}

int RunWithUtf8Args(const std::vector<std::string>& utf8Args, std::ostream& out)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(utf8Args.begin(), utf8Args.end());
    return tarvolin::cli::Run(args, out, std::cerr, MakeSystemSource);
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
int wmain(int argc, wchar_t** argv)
{
    // The console's code page outlives us, so the one we found is restored.
    struct ConsoleUtf8 {
        UINT previous = GetConsoleOutputCP();
        ConsoleUtf8() { SetConsoleOutputCP(CP_UTF8); }
        ~ConsoleUtf8() { SetConsoleOutputCP(previous); }
    } consoleUtf8;
    tarvolin::cli::UseUserLanguage();
    std::vector<std::string> args;
    try {
        for (int i = 1; i < argc; ++i) {
            args.push_back(WideToUtf8(argv[i]));
        }
    } catch (const std::exception&) {
        std::cerr << tarvolin::cli::Translate("An argument is not valid UTF-16.\n");
        return tarvolin::cli::kExitUsage;
    }
    // Not std::cout: its failed writes do not say that the reader has gone.
    tarvolin::cli::CrtOutputBuffer stdoutBuffer(_fileno(stdout));
    std::ostream out(&stdoutBuffer);
    return RunWithUtf8Args(args, out);
}
#else
int main(int argc, char** argv)
{
    tarvolin::cli::UseUserLanguage();
    return RunWithUtf8Args(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
#endif
