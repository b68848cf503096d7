#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDialog;
class CSpinButtonCtrl;

enum class DataDirection { Show, ReadBack };

// One run of dialog data exchange. When reading back, values are collected
// and written to the fields only by Commit(), and only if every control
// validated, so a failed read-back leaves every field as it was.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, DataDirection direction)
        : m_dialog(dialog), m_direction(direction)
    {
    }

    bool IsReadBack() const { return m_direction == DataDirection::ReadBack; }
    bool Failed() const { return m_bFailed; }

    // Binds a control wrapper to its control (once).
    void DDX_Control(int id, CSpinButtonCtrl& control);
    // A radio group from its first button: the index of the checked button,
    // -1 when none is.
    void DDX_Radio(int firstId, std::int32_t& value);
    void DDX_Text(int id, std::wstring& value);
    // An unsigned decimal number; reading back rejects anything else.
    void DDX_Text(int id, std::uint32_t& value);

    // Writes the collected values; false if a control failed to validate.
    bool Commit();

private:
    void Fail(int id, const std::wstring& message);

    CDialog& m_dialog;
    DataDirection m_direction;
    bool m_bFailed = false;
    std::vector<std::function<void()>> m_commits;
};
