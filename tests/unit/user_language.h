#pragma once

// The user's language set as the environment sets it, for the command line
// run in-process, and the English texts again afterwards.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/language.h"

namespace tarvolin::test {

class UserLanguage {
public:
    // The variables given are set and the others of LANGUAGE, LC_ALL,
    // LC_MESSAGES and LANG unset; then the language is chosen as main does.
    explicit UserLanguage(const std::vector<std::pair<std::string, std::string>>& set)
    {
        Apply(set);
    }
    UserLanguage(const UserLanguage&) = delete;
    UserLanguage& operator=(const UserLanguage&) = delete;
    // Back to the English texts: LC_ALL=C alone.
    ~UserLanguage() { Apply({{"LC_ALL", "C"}}); }

private:
    static void Apply(const std::vector<std::pair<std::string, std::string>>& set)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            std::string value;
            for (const auto& [setName, setValue] : set) {
                value = setName == name ? setValue : value;
            }
            SetVariable(name, value);
        }
        cli::UseUserLanguage();
    }

    // An empty value unsets the variable.
    static void SetVariable(const std::string& name, const std::string& value)
    {
#ifdef _WIN32
        // The program reads the wide environment.
        const std::wstring wideName(name.begin(), name.end());
        const std::wstring wideValue(value.begin(), value.end());
        _wputenv_s(wideName.c_str(), wideValue.c_str());
#else
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
#endif
    }
};

}  // namespace tarvolin::test
