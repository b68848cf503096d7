// CDataExchange on a real dialog, built from a template in memory as Wine's
// dialog tests build theirs: each direction, the radio groups, the number
// field's first 31 characters and the all-or-nothing commit of a read-back.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "framework/data_exchange.h"
#include "framework/dialog.h"

namespace {

constexpr int IDC_NAME = 100;
constexpr int IDC_NUMBER = 101;
constexpr int IDC_SECOND_NUMBER = 102;
constexpr int IDC_CASE_FIRST = 200;  // three radio buttons, a static among them
constexpr int IDC_CASE_LABEL = 203;
constexpr int IDC_MODE_FIRST = 300;  // two radio buttons
constexpr int IDC_END_GROUP = 400;

// The system's atoms for the predefined control classes in a template.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// A dialog template with its items, each DWORD-aligned as the system reads them.
class CDialogTemplate {
public:
    CDialogTemplate()
    {
        DLGTEMPLATE head{};
        head.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
        head.cx = 200;
        head.cy = 120;
        Append(&head, sizeof head);
        Word(0);  // no menu
        Word(0);  // the standard dialog class
        Word(0);  // no title
    }

    void Item(int id, WORD classAtom, DWORD style)
    {
        Align();
        ++reinterpret_cast<DLGTEMPLATE*>(m_bytes.data())->cdit;
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.y = static_cast<short>(10 * (id % 100) + id / 10);
        item.cx = 80;
        item.cy = 10;
        item.id = static_cast<WORD>(id);
        Append(&item, sizeof item);
        Word(0xFFFF);
        Word(classAtom);
        Word(0);  // no text
        Word(0);  // no creation data
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data()); }

private:
    void Append(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    void Word(WORD value) { Append(&value, sizeof value); }
    void Align()
    {
        while (m_bytes.size() % 4) {
            m_bytes.push_back(0);
        }
    }

    std::vector<std::uint8_t> m_bytes;
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// The fields and bindings of a small dialog, on the template above.
class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(0)
    {
        CDialogTemplate t;
        t.Item(IDC_NAME, kEditAtom, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP);
        t.Item(IDC_NUMBER, kEditAtom, ES_AUTOHSCROLL | WS_TABSTOP);
        t.Item(IDC_SECOND_NUMBER, kEditAtom, ES_AUTOHSCROLL | WS_TABSTOP);
        t.Item(IDC_CASE_FIRST, kButtonAtom, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
        t.Item(IDC_CASE_FIRST + 1, kButtonAtom, BS_AUTORADIOBUTTON);
        t.Item(IDC_CASE_LABEL, kStaticAtom, SS_LEFT);  // no radio: not counted
        t.Item(IDC_CASE_FIRST + 2, kButtonAtom, BS_RADIOBUTTON);
        t.Item(IDC_MODE_FIRST, kButtonAtom, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
        t.Item(IDC_MODE_FIRST + 1, kButtonAtom, BS_AUTORADIOBUTTON);
        t.Item(IDC_END_GROUP, kButtonAtom, BS_AUTORADIOBUTTON | WS_GROUP);
        m_hWnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr,
                                            PlainDialogProc, 0);
        if (m_hWnd) {
            ShowWindow(m_hWnd, SW_SHOW);
        }
    }
    ~CTestDialog() override
    {
        if (m_hWnd) {
            DestroyWindow(m_hWnd);
        }
    }

    void SetText(int id, const std::wstring& text) const { SetDlgItemText(id, text); }
    std::wstring Text(int id) const { return GetDlgItemText(id); }
    bool Checked(int id) const { return SendDlgItemMessage(id, BM_GETCHECK) == BST_CHECKED; }
    void Check(int id, bool on) const
    {
        SendDlgItemMessage(id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
    }

    std::wstring m_strName = L"name";
    std::uint32_t m_nNumber = 8;
    std::uint32_t m_nSecondNumber = 2;
    std::int32_t m_nCase = 1;
    std::int32_t m_nMode = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override
    {
        dx.DDX_Text(IDC_NAME, m_strName);
        dx.DDX_Text(IDC_NUMBER, m_nNumber);
        dx.DDX_Text(IDC_SECOND_NUMBER, m_nSecondNumber);
        dx.DDX_Radio(IDC_CASE_FIRST, m_nCase);
        dx.DDX_Radio(IDC_MODE_FIRST, m_nMode);
    }
};

// Answers the message boxes this thread opens while it lives, from a thread
// of its own: each box's text is kept and the box closed with OK.
class CBoxAnswerer {
public:
    CBoxAnswerer() : m_thread(GetCurrentThreadId()), m_worker([this] { Run(); }) {}
    ~CBoxAnswerer() { Stop(); }
    CBoxAnswerer(const CBoxAnswerer&) = delete;
    CBoxAnswerer& operator=(const CBoxAnswerer&) = delete;

    // Once the action that opened them has returned, all of them.
    std::vector<std::wstring> Texts()
    {
        Stop();
        return m_texts;
    }

private:
    void Stop()
    {
        m_stop = true;
        if (m_worker.joinable()) {
            m_worker.join();
        }
    }

    // A message box's text is the static with this ID.
    static constexpr int kMessageBoxTextId = 0xFFFF;
    static constexpr DWORD kPollMs = 20;
    static constexpr int kCloseAttempts = 500;  // ten seconds

    void Run()
    {
        while (!m_stop) {
            EnumThreadWindows(m_thread, AnswerCallback, reinterpret_cast<LPARAM>(this));
            Sleep(kPollMs);
        }
    }

    static BOOL CALLBACK AnswerCallback(HWND hwnd, LPARAM self)
    {
        reinterpret_cast<CBoxAnswerer*>(self)->Answer(hwnd);
        return TRUE;
    }

    void Answer(HWND hwnd)
    {
        HWND text = GetDlgItem(hwnd, kMessageBoxTextId);
        if (!text || !IsWindowVisible(hwnd)) {
            return;
        }
        wchar_t buffer[512] = L"";
        GetWindowTextW(text, buffer, 512);
        m_texts.push_back(buffer);
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
        // Gone before the next look, so that one box is never counted twice.
        for (int i = 0; i < kCloseAttempts && IsWindow(hwnd); ++i) {
            Sleep(kPollMs);
        }
    }

    DWORD m_thread;
    std::atomic<bool> m_stop = false;
    std::vector<std::wstring> m_texts;
    std::thread m_worker;
};

const std::wstring kPositiveInteger = L"正の整数を入力してください。";

TEST(DataExchange, ShowPutsEveryFieldInItsControl)
{
    CTestDialog dialog;
    ASSERT_NE(dialog.m_hWnd, nullptr) << "error " << GetLastError();
    dialog.m_strName = L"\x8868\x793A";
    dialog.m_nNumber = 4294967295u;
    dialog.m_nCase = 2;  // the third radio button, past the static
    dialog.m_nMode = 1;
    dialog.Check(IDC_CASE_FIRST, true);
    EXPECT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(dialog.Text(IDC_NAME), L"\x8868\x793A");
    EXPECT_EQ(dialog.Text(IDC_NUMBER), L"4294967295");
    EXPECT_EQ(dialog.Text(IDC_SECOND_NUMBER), L"2");
    EXPECT_FALSE(dialog.Checked(IDC_CASE_FIRST));
    EXPECT_FALSE(dialog.Checked(IDC_CASE_FIRST + 1));
    EXPECT_TRUE(dialog.Checked(IDC_CASE_FIRST + 2));
    EXPECT_FALSE(dialog.Checked(IDC_MODE_FIRST));
    EXPECT_TRUE(dialog.Checked(IDC_MODE_FIRST + 1));
    EXPECT_FALSE(dialog.Checked(IDC_END_GROUP)) << "the next group was taken as this one";

    // An index no button has unchecks the whole group.
    dialog.m_nMode = -1;
    EXPECT_TRUE(dialog.UpdateData(false));
    EXPECT_FALSE(dialog.Checked(IDC_MODE_FIRST));
    EXPECT_FALSE(dialog.Checked(IDC_MODE_FIRST + 1));
}

TEST(DataExchange, ReadBackTakesEveryControl)
{
    CTestDialog dialog;
    ASSERT_NE(dialog.m_hWnd, nullptr);
    dialog.SetText(IDC_NAME, L" typed ");
    dialog.SetText(IDC_NUMBER, L"\t42 ");
    dialog.SetText(IDC_SECOND_NUMBER, L"0");
    dialog.Check(IDC_CASE_FIRST + 2, true);
    dialog.Check(IDC_MODE_FIRST, false);
    dialog.Check(IDC_MODE_FIRST + 1, false);
    CBoxAnswerer boxes;
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(dialog.m_strName, L" typed ");
    EXPECT_EQ(dialog.m_nNumber, 42u);
    EXPECT_EQ(dialog.m_nSecondNumber, 0u);
    EXPECT_EQ(dialog.m_nCase, 2);
    EXPECT_EQ(dialog.m_nMode, -1) << "a group with no button checked reads back as -1";
}

TEST(DataExchange, ReadAsTypedTakesWhatAtoiWouldAndKeepsAnUncheckedGroup)
{
    struct Case {
        const wchar_t* text;
        std::uint32_t number;
    };
    const Case cases[] = {
        {L"12abc", 12u},
        {L"", 0u},
        {L"  +7", 7u},
        {L"-5", 4294967295u},          // negative: the largest, never a small value
        {L"4294967296", 4294967295u},  // beyond the field
        {L"99999999999999999999", 4294967295u},
        {nullptr, 0},
    };
    for (int i = 0; cases[i].text; ++i) {
        CTestDialog dialog;
        ASSERT_NE(dialog.m_hWnd, nullptr);
        dialog.SetText(IDC_NUMBER, cases[i].text);
        dialog.SetText(IDC_SECOND_NUMBER, L"x");
        dialog.Check(IDC_CASE_FIRST, true);
        CBoxAnswerer boxes;
        EXPECT_TRUE(dialog.UpdateData(DataDirection::ReadAsTyped)) << "row " << i;
        EXPECT_TRUE(boxes.Texts().empty()) << "row " << i << ": read as typed validates nothing";
        EXPECT_EQ(dialog.m_nNumber, cases[i].number) << "row " << i << ": " << cases[i].text;
        EXPECT_EQ(dialog.m_nSecondNumber, 0u) << "row " << i;
        EXPECT_EQ(dialog.m_nCase, 0) << "row " << i;
        EXPECT_EQ(dialog.m_nMode, 0) << "row " << i << ": an unchecked group changed its field";
    }
}

// Only the first 31 characters of a number box are read back: what lies
// beyond them is neither read nor refused.
TEST(DataExchange, ReadBackReadsANumberFromItsFirst31Characters)
{
    struct Case {
        std::wstring text;
        bool accepted;
        std::uint32_t number;
    };
    const Case cases[] = {
        {L"12" + std::wstring(29, L' '), true, 12u},         // 31 characters
        {L"12" + std::wstring(29, L' ') + L"x", true, 12u},  // the 32nd is not read
        {L"12" + std::wstring(40, L' ') + L"x", true, 12u},
        {L"12" + std::wstring(28, L' ') + L"x", false, 0u},  // the 31st is
        {std::wstring(30, L' ') + L"7", true, 7u},
        {std::wstring(31, L' ') + L"7", false, 0u},  // only blanks are read
        {std::wstring(31, L'0') + L"5", true, 0u},
        {L"4294967295" + std::wstring(30, L'9'), false, 0u},  // 31 digits overflow
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        CTestDialog dialog;
        ASSERT_NE(dialog.m_hWnd, nullptr);
        dialog.SetText(IDC_NUMBER, c.text);
        dialog.SetText(IDC_SECOND_NUMBER, L"3");
        dialog.Check(IDC_CASE_FIRST, true);
        dialog.Check(IDC_MODE_FIRST, true);
        CBoxAnswerer boxes;
        EXPECT_EQ(dialog.UpdateData(true), c.accepted) << "row " << i;
        const auto texts = boxes.Texts();
        if (c.accepted) {
            EXPECT_TRUE(texts.empty()) << "row " << i;
            EXPECT_EQ(dialog.m_nNumber, c.number) << "row " << i;
        } else {
            EXPECT_EQ(texts, std::vector<std::wstring>{kPositiveInteger}) << "row " << i;
            EXPECT_EQ(dialog.m_nNumber, 8u) << "row " << i << ": a refused read changed the field";
        }
    }
}

// One refused control: no field changes, one report, and the focus goes to
// the control that failed.
TEST(DataExchange, AFailedReadBackCommitsNothing)
{
    struct Case {
        const wchar_t* number;
        const wchar_t* secondNumber;
        int focused;
    };
    const Case cases[] = {
        {L"12", L"-1", IDC_SECOND_NUMBER},
        {L"abc", L"5", IDC_NUMBER},
        {L"", L"", IDC_NUMBER},  // two refusals, one report: the first
        {nullptr, nullptr, 0},
    };
    for (int i = 0; cases[i].number; ++i) {
        CTestDialog dialog;
        ASSERT_NE(dialog.m_hWnd, nullptr);
        dialog.SetText(IDC_NAME, L"changed");
        dialog.SetText(IDC_NUMBER, cases[i].number);
        dialog.SetText(IDC_SECOND_NUMBER, cases[i].secondNumber);
        dialog.Check(IDC_CASE_FIRST, true);
        dialog.Check(IDC_MODE_FIRST + 1, true);
        CBoxAnswerer boxes;
        EXPECT_FALSE(dialog.UpdateData(true)) << "row " << i;
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{kPositiveInteger}) << "row " << i;
        EXPECT_EQ(dialog.m_strName, L"name") << "row " << i;
        EXPECT_EQ(dialog.m_nNumber, 8u) << "row " << i;
        EXPECT_EQ(dialog.m_nSecondNumber, 2u) << "row " << i;
        EXPECT_EQ(dialog.m_nCase, 1) << "row " << i;
        EXPECT_EQ(dialog.m_nMode, 0) << "row " << i;
        EXPECT_EQ(GetFocus(), dialog.GetDlgItem(cases[i].focused)) << "row " << i;
    }
}

}  // namespace
