// Runs a fuzz target's LLVMFuzzerTestOneInput on every file of the folders
// (or the files) it is given, for builds without libFuzzer. An oracle that
// fails aborts or traps; the input it failed on is named before the process
// dies, whether a signal or a sanitizer ends it.

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The input being run, for the handlers below; a plain buffer, since a
// signal handler may only read it.
char currentInput[4096];

void SayWhichInput()
{
    constexpr char kPrefix[] = "fuzz replay: failed on ";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    n = write(STDERR_FILENO, currentInput, std::strlen(currentInput));
    n = write(STDERR_FILENO, "\n", 1);
}

extern "C" void OnFatalSignal(int signal)
{
    SayWhichInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnSanitizerDeath()
{
    SayWhichInput();
}

// The regular files a folder holds, in name order so a run is repeatable;
// a file given directly stands for itself.
bool CollectInputs(const std::filesystem::path& where, std::vector<std::filesystem::path>& inputs)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(where, error)) {
        inputs.push_back(where);
        return true;
    }
    std::filesystem::directory_iterator it(where, error);
    if (error) {
        std::fprintf(stderr, "fuzz replay: cannot read %s: %s\n", where.c_str(),
                     error.message().c_str());
        return false;
    }
    std::vector<std::filesystem::path> found;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            found.push_back(it->path());
        }
    }
    if (found.empty()) {
        // An empty corpus would make a replay that cannot fail.
        std::fprintf(stderr, "fuzz replay: no inputs in %s\n", where.c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

bool Replay(const std::filesystem::path& input)
{
    std::snprintf(currentInput, sizeof currentInput, "%s", input.c_str());
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "fuzz replay: cannot open %s\n", input.c_str());
        return false;
    }
    // A buffer of exactly the input's size, so reading past it is caught;
    // never a null pointer, as libFuzzer never passes one.
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    static const std::uint8_t kNothing = 0;
    LLVMFuzzerTestOneInput(data.empty() ? &kNothing : data.data(), data.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    for (const int signal : {SIGABRT, SIGILL, SIGTRAP}) {
        std::signal(signal, OnFatalSignal);
    }
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(OnSanitizerDeath);
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!CollectInputs(argv[i], inputs)) {
            return 1;
        }
    }
    for (const std::filesystem::path& input : inputs) {
        if (!Replay(input)) {
            return 1;
        }
    }
    std::printf("fuzz replay: %zu inputs passed\n", inputs.size());
    return 0;
}
