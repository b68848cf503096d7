/*
 * Runs the main window. At start it loads the saved settings into its fields and shows them
 * through data exchange. On 作成 it reads the controls as typed, draws a password from the system
 * random source and shows it. Button and system-menu messages reach their handlers through a
 * static message map, dispatched from OnMapMessage. The fields m_nLength, m_nCaseMode and
 * m_nSymbolMode are the shared state: ReadControls fills them before each create or save, and
 * OnInitDialog must set them before its first UpdateData(false).
 */
#include "ui/tarvolin_dlg.h"

#include <commctrl.h>

#include <array>
#include <string>

#include "framework/data_exchange.h"
#include "framework/file.h"
#include "framework/message_box.h"
#include "framework/unicode.h"
#include "framework/win_app.h"
#include "generator/policy/settings_check.h"
#include "generator/policy/policy_sampler.h"
#include "persistence/settings_format.h"
#include "resources/resource.h"
#include "ui/about_dlg.h"
#include "ui/settings_file.h"

using tarvolin::PasswordSettings;
using tarvolin::Problem;

namespace {

// Loads the main icon at the size that the given metric pair names; with LR_SHARED the system owns
// the handle, so the dialog never destroys it.
HICON LoadAppIcon(int sizeMetricX, int sizeMetricY)
{
    CWinApp* app = CWinApp::Current();
    return static_cast<HICON>(LoadImageW(app->m_hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME),
                                         IMAGE_ICON, GetSystemMetrics(sizeMetricX),
                                         GetSystemMetrics(sizeMetricY), LR_SHARED));
}

// Built from the limits that the settings file enforces.
std::wstring LengthNotStorableMessage()
{
    // The upper bound here is kMaxStoredLength, the file's limit, not the kMaxLength that the
    // out-of-range message uses.
    return FormatResourceString(
        IDS_LENGTH_NOT_STORABLE,
        {std::to_wstring(tarvolin::kMinLength), std::to_wstring(tarvolin::kMaxStoredLength)});
}

// The text for a request the dialog's own settings can lead to; the limits
// are the ones CheckSettings applies.
std::wstring ProblemMessage(Problem problem)
{
    // Each known problem gets its own string with its limits filled in; any other value falls to
    // the generic invalid-settings text.
    switch (problem) {
    case Problem::LengthOutOfRange:
        return FormatResourceString(
            IDS_LENGTH_OUT_OF_RANGE,
            {std::to_wstring(tarvolin::kMinLength), std::to_wstring(tarvolin::kMaxLength)});
    case Problem::SymbolNeedsTwoCharacters:
        return FormatResourceString(IDS_SYMBOL_NEEDS_TWO_CHARACTERS,
                                    {std::to_wstring(tarvolin::kMinLengthWithSymbol)});
    case Problem::RandomSourceFailed: return LoadResourceString(IDS_RANDOM_SOURCE_FAILED);
    default: return LoadResourceString(IDS_INVALID_SETTINGS);
    }
}

}  // namespace

std::span<const MessageMapEntry<CTarvolinDlg>> CTarvolinDlg::MessageMap()
{
    using D = CTarvolinDlg;
    // The 7 must grow with each handler added, or the initializer list no longer fits the array.
    static constexpr std::array<MessageMapEntry<D>, 7> kMap{
        OnSysCommandMessage<D>(&D::OnSysCommand),
        OnMessage<D>(WM_PAINT, &D::OnPaint),
        OnQueryDragIconMessage<D>(&D::OnQueryDragIcon),
        OnCommand<D>(IDC_DESCRIPTION, BN_CLICKED, &D::OnDescription),
        OnCommand<D>(IDC_SAVE_SETTINGS, BN_CLICKED, &D::OnSaveSettings),
        OnCommand<D>(IDC_CREATE, BN_CLICKED, &D::OnCreatePassword),
        OnCommand<D>(IDC_SAVE_PASSWORD, BN_CLICKED, &D::OnSavePassword),
    };
    return kMap;
}

// Both icons are loaded before the window exists, so OnInitDialog can set them and OnPaint can
// draw the large one.
CTarvolinDlg::CTarvolinDlg()
    : CDialog(IDD_TARVOLIN_DIALOG),
      m_hIcon(LoadAppIcon(SM_CXICON, SM_CYICON)),
      m_hSmallIcon(LoadAppIcon(SM_CXSMICON, SM_CYSMICON))
{
}

bool CTarvolinDlg::OnMapMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    return DispatchMessageMap(*this, MessageMap(), message, wParam, lParam, result);
}

void CTarvolinDlg::DoDataExchange(CDataExchange& dx)
{
    dx.DDX_Control(IDC_LENGTH_SPIN, m_spinLength);
    dx.DDX_Radio(IDC_UPPER_ONLY, m_nCaseMode);
    dx.DDX_Radio(IDC_NO_SYMBOLS, m_nSymbolMode);
    // Shown, never read: 保存 writes the created password, whatever the box
    // shows.
    if (!dx.IsReading()) {
        dx.DDX_Text(IDC_PASSWORD, m_strPassword);
    }
    dx.DDX_Text(IDC_LENGTH, m_nLength);
}

// Not the base's: it would show the fields before the settings are loaded.
BOOL CTarvolinDlg::OnInitDialog()
{
    AppendAboutMenuItem();
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));

    // On a failed load the struct may hold fields that were already read, which is why it is reset
    // below rather than used.
    PasswordSettings settings;  // the defaults
    CFileException error;
    if (!LoadSettings(settings, error)) {
        // An unreadable file is reported, and the dialog still opens ready
        // to use, with the defaults.
        error.ReportError();
        settings = {};
    }
    // The fields are set before the first exchange, which writes them into the controls.
    m_nLength = settings.length;
    m_nCaseMode = settings.caseMode;
    m_nSymbolMode = settings.symbolMode;

    UpdateData(false);
    // The arrows step only through the lengths the settings file can hold;
    // the exchange above has attached the spin.
    m_spinLength.SetRange(static_cast<short>(tarvolin::kMinLength),
                          static_cast<short>(tarvolin::kMaxStoredLength));
    return TRUE;
}

void CTarvolinDlg::AppendAboutMenuItem()
{
    // An empty string resource skips the separator as well, so the menu never gets an orphan line.
    const std::wstring item = LoadResourceString(IDS_ABOUTBOX);
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    if (menu && !item.empty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, item.c_str());
    }
}

void CTarvolinDlg::ReadControls()
{
    UpdateData(DataDirection::ReadAsTyped);
}

void CTarvolinDlg::OnCreatePassword()
{
    const bool hadFocus = GetFocus() == GetDlgItem(IDC_CREATE);
    // The button stays disabled for the whole draw, including while an error box is open.
    EnableDlgItem(IDC_CREATE, false);
    ReadControls();

    tarvolin::SystemRandomSource random;
    std::string password;
    // Built from the fields just read, not from the file, so unsaved edits take effect.
    const PasswordSettings settings{m_nLength, m_nCaseMode, m_nSymbolMode};
    // `password` is used only on Problem::None; on a failure the box and m_strPassword keep the
    // previous password.
    const Problem problem = tarvolin::DrawPassword(settings, random, password);
    if (problem == Problem::None) {
        m_strPassword = framework::Utf8ToWide(password);
        // m_strPassword is what 保存 writes, so it is set together with the box and both match after
        // each successful draw.
        SetDlgItemText(IDC_PASSWORD, m_strPassword);
    } else {
        AfxMessageBox(ProblemMessage(problem), MB_OK | MB_ICONEXCLAMATION);
    }

    EnableDlgItem(IDC_CREATE, true);
    if (problem != Problem::None) {
        // On any failure, even RandomSourceFailed, the focus moves to the length box.
        GotoDlgCtrl(IDC_LENGTH);
    } else if (hadFocus) {
        // Disabling the focused button dropped the focus; give it back so the
        // keyboard keeps working.
        GotoDlgCtrl(IDC_CREATE);
    }
}

void CTarvolinDlg::OnSaveSettings()
{
    // Reading as typed lets an unstorable length reach SaveSettings, which refuses it with its own
    // message.
    ReadControls();
    CFileException error;
    // Saves what the controls show now, which may differ from the settings of the last created
    // password.
    switch (SaveSettings({m_nLength, m_nCaseMode, m_nSymbolMode}, error)) {
    case SettingsSave::saved: break;
    case SettingsSave::notStorable:
        AfxMessageBox(LengthNotStorableMessage(), MB_OK | MB_ICONEXCLAMATION);
        break;
    // The framework's report: it names Tarvolin.CFG and why (read-only, in use), to be fixed.
    case SettingsSave::fileFailed: error.ReportError(); break;
    }
}

void CTarvolinDlg::OnDescription()
{
    ShowAboutBox();
}

void CTarvolinDlg::ShowAboutBox()
{
    // DoModal returns only after the about box closes; the system menu and 説明 both come here.
    CAboutDlg about;
    about.DoModal();
}

void CTarvolinDlg::OnSysCommand(UINT nID, LPARAM)
{
    // The system uses the low four bits of a system command, so they are masked before comparing;
    // IDM_ABOUTBOX must keep them clear.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        ShowAboutBox();
    } else {
        // Other commands, such as move, minimize and close, go to the default handling.
        Default();
    }
}

void CTarvolinDlg::OnPaint()
{
    // Only the minimized window is drawn here; otherwise the default painting draws the dialog.
    if (!IsIconic(m_hWnd)) {
        Default();
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    // The background is erased through the icon-erase message before the icon is drawn over it.
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(m_hWnd, &client);
    // Centres the icon, and the +1 rounds the halving up: a width of 65 with a 32-pixel icon gives
    // x = 17.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
}

HICON CTarvolinDlg::OnQueryDragIcon()
{
    // Shown while the minimized window is dragged; the handle is returned as is, and the dialog
    // still owns it.
    return m_hIcon;
}
