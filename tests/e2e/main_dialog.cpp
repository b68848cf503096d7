// ORVA's main dialog as a user sees it, and the steps scenarios take on it.
#include <cstdio>

#include "resources/resource.h"
#include "tests/e2e/e2e.h"

namespace e2e {

namespace {

// Gives the id of the one checked button in the group, 0 when none is checked and -1 when more
// than one is: with two checked, the first sets its id, the second turns it to -1, and any later
// checked button keeps -1.
int CheckedOf(HWND main, std::initializer_list<int> group)
{
    int checked = 0;
    for (int id : group) {
        if (IsChecked(main, id)) {
            checked = checked ? -1 : id;
        }
    }
    return checked;
}

}  // namespace

MainState ReadMain(HWND main)
{
    MainState state;
    state.length = ItemText(main, IDC_LENGTH);
    state.password = ItemText(main, IDC_PASSWORD);
    state.caseButton = CheckedOf(main, {IDC_UPPER_ONLY, IDC_LOWER_ONLY, IDC_BOTH_CASES});
    state.symbolButton = CheckedOf(main, {IDC_NO_SYMBOLS, IDC_NEED_SYMBOL, IDC_ALL_SYMBOLS});
    state.createEnabled = IsItemEnabled(main, IDC_CREATE);
    return state;
}

std::string Describe(const MainState& state)
{
    char text[512];
    std::snprintf(text, sizeof text, "{length %s, case %d, symbols %d, create %s, password ",
                  Quote(state.length).c_str(), state.caseButton, state.symbolButton,
                  state.createEnabled ? "enabled" : "disabled");
    return text + Quote(state.password) + "}";
}

// A zero caseButton or symbolButton leaves that group as it is; the length is always set first.
void SetSettings(HWND main, const std::wstring& length, int caseButton, int symbolButton)
{
    SetItemText(main, IDC_LENGTH, length);
    if (caseButton) {
        Click(main, caseButton);
    }
    if (symbolButton) {
        Click(main, symbolButton);
    }
}

// Returns the password field's text as read right after the click on IDC_CREATE.
std::wstring Create(HWND main)
{
    Click(main, IDC_CREATE);
    return ItemText(main, IDC_PASSWORD);
}

}  // namespace e2e
