#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "framework/dialog.h"
#include "framework/message_map.h"
#include "framework/spin_button.h"

// The main dialog: settings, the create button and the password box.
class CTarvolinDlg : public CDialog {
public:
    CTarvolinDlg();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnMapMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    static std::span<const MessageMapEntry<CTarvolinDlg>> MessageMap();

    // Called for "作成".
    void OnCreatePassword();
    // Called for "この設定を保存".
    void OnSaveSettings();
    // Called for "保存": writes the last created password to a file.
    void OnSavePassword();
    // Called for "説明".
    void OnDescription();
    // Called for system-menu commands, ours among them.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();

    // Copies the length box and the radio groups into the fields as typed:
    // for 作成 and この設定を保存, which take any length text.
    void ReadControls();
    void AppendAboutMenuItem();
    void ShowAboutBox();

    CSpinButtonCtrl m_spinLength;
    std::int32_t m_nCaseMode = -1;
    std::int32_t m_nSymbolMode = -1;
    std::wstring m_strPassword;
    std::uint32_t m_nLength = 0;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
};
