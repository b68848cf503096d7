#include "framework/data_exchange.h"

#include <limits>
#include <string_view>

#include "framework/framework_res.h"
#include "framework/message_box.h"
#include "framework/spin_button.h"
#include "framework/text_parse.h"
#include "framework/wnd.h"

namespace {

// A number field is read back from its first 31 characters only: the
// classic MFC exchange reads it into a 32-character buffer, terminator
// included, and a text it accepts or refuses is accepted or refused here
// ("12" followed by 40 blanks and a letter still reads as 12).
constexpr std::size_t kNumberFieldChars = 31;

std::uint32_t LeadingNumber(const std::wstring& text)
{
    const std::int64_t value = framework::ParseLeadingInteger(text);
    constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
    return value < 0 || value > kMax ? static_cast<std::uint32_t>(kMax)
                                     : static_cast<std::uint32_t>(value);
}

bool IsRadioButton(HWND control)
{
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Calls `visit(button, index)` for each radio button of the group that starts
// at `first` and runs to the next control that starts a group.
template <typename Visit>
void ForEachRadio(HWND first, Visit visit)
{
    int index = 0;
    for (HWND control = first; control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (control != first && (GetWindowLongPtrW(control, GWL_STYLE) & WS_GROUP)) {
            break;
        }
        if (IsRadioButton(control)) {
            visit(control, index++);
        }
    }
}

}  // namespace

void CDataExchange::DDX_Control(int id, CSpinButtonCtrl& control)
{
    if (!control.m_hWnd) {
        control.m_hWnd = m_dialog.GetDlgItem(id);
    }
}

void CDataExchange::DDX_Radio(int firstId, std::int32_t& value)
{
    HWND first = m_dialog.GetDlgItem(firstId);
    if (!IsReading()) {
        ForEachRadio(first, [&](HWND button, int index) {
            SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        });
        return;
    }
    std::int32_t checked = -1;
    ForEachRadio(first, [&](HWND button, int index) {
        if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            checked = index;
        }
    });
    // Read as typed, a group with no button checked leaves its field.
    if (checked >= 0 || m_direction == DataDirection::ReadBack) {
        m_commits.push_back([&value, checked] { value = checked; });
    }
}

void CDataExchange::DDX_Text(int id, std::wstring& value)
{
    if (!IsReading()) {
        m_dialog.SetDlgItemText(id, value);
        return;
    }
    m_commits.push_back([&value, text = m_dialog.GetDlgItemText(id)] { value = text; });
}

void CDataExchange::DDX_Text(int id, std::uint32_t& value)
{
    if (!IsReading()) {
        m_dialog.SetDlgItemText(id, std::to_wstring(value));
        return;
    }
    if (m_direction == DataDirection::ReadAsTyped) {
        m_commits.push_back(
            [&value, n = LeadingNumber(m_dialog.GetDlgItemText(id))] { value = n; });
        return;
    }
    if (m_bFailed) {
        return;
    }
    const std::wstring text = m_dialog.GetDlgItemText(id);
    const auto number =
        framework::ParseUnsignedField(std::wstring_view(text).substr(0, kNumberFieldChars));
    if (!number) {
        Fail(id, LoadResourceString(IDS_FW_POSITIVE_INTEGER));
        return;
    }
    m_commits.push_back([&value, n = *number] { value = n; });
}

bool CDataExchange::Commit()
{
    if (m_bFailed) {
        return false;
    }
    for (const auto& commit : m_commits) {
        commit();
    }
    return true;
}

void CDataExchange::Fail(int id, const std::wstring& message)
{
    m_bFailed = true;
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    GotoDlgItem(m_dialog.m_hWnd, id);
}
