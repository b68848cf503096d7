#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSpinButtonCtrl;
class CWnd;

// Show: fields to controls. ReadBack: controls to fields, validated.
// ReadAsTyped: controls to fields as a user's command takes them, without
// validation: a number box is read as atoi reads it, and a radio group with
// no button checked leaves its field as it was.
enum class DataDirection { Show, ReadBack, ReadAsTyped };

// One run of dialog data exchange on the controls of `dialog`'s window. When
// reading, values are collected and written to the fields only by Commit(),
// and only if every control validated, so a failed read-back leaves every
// field as it was.
class CDataExchange {
public:
    CDataExchange(const CWnd& dialog, DataDirection direction)
        : m_dialog(dialog), m_direction(direction)
    {
    }

    bool IsReading() const { return m_direction != DataDirection::Show; }
    bool Failed() const { return m_bFailed; }

    // Binds a control wrapper to its control (once).
    void DDX_Control(int id, CSpinButtonCtrl& control);
    // A radio group from its first button: the index of the checked button;
    // -1 when none is (read as typed: the field is left).
    void DDX_Radio(int firstId, std::int32_t& value);
    void DDX_Text(int id, std::wstring& value);
    // An unsigned decimal number; reading back rejects anything else. Read as
    // typed, atoi's reading, and a value outside the field (a negative one
    // too) becomes its largest value, never one inside it.
    void DDX_Text(int id, std::uint32_t& value);

    // Writes the collected values; false if a control failed to validate.
    bool Commit();

private:
    void Fail(int id, const std::wstring& message);

    const CWnd& m_dialog;
    DataDirection m_direction;
    bool m_bFailed = false;
    std::vector<std::function<void()>> m_commits;
};
