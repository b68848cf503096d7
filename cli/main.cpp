#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_app.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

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
// Arguments arrive as UTF-16 so that any path works; the messages are UTF-8.
int wmain(int argc, wchar_t** argv)
{
    // The console's code page outlives us, so the one we found is restored.
    struct ConsoleUtf8 {
        UINT previous = GetConsoleOutputCP();
        ConsoleUtf8() { SetConsoleOutputCP(CP_UTF8); }
        ~ConsoleUtf8() { SetConsoleOutputCP(previous); }
    } consoleUtf8;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    // Not std::cout: its failed writes do not say that the reader has gone.
    tarvolin::cli::CrtOutputBuffer stdoutBuffer(_fileno(stdout));
    std::ostream out(&stdoutBuffer);
    return RunWithUtf8Args(args, out);
}
#else
int main(int argc, char** argv)
{
    return RunWithUtf8Args(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
#endif
