// The tests, each registered beside its definition by E2E_TEST.
#include <algorithm>
#include <cstring>

#include "tests/e2e/e2e.h"

namespace e2e {
namespace {

// Built on first use: registrations run during static initialisation, in an
// order between files that the linker chooses.
std::vector<RegisteredTest>& Registry()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

}  // namespace

TestRegistration::TestRegistration(const char* name, TestFunction run, const char* file)
{
    Registry().push_back({name, run, file});
}

std::vector<RegisteredTest> RegisteredTests()
{
    std::vector<RegisteredTest> tests = Registry();
    // Within a file registrations come in the order of definition; the files
    // are put in an order of their own, so every build runs the same order.
    std::stable_sort(tests.begin(), tests.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.file, b.file) < 0; });
    return tests;
}

}  // namespace e2e
