// The texts a user sees, exactly as the program must show them.
#pragma once

#include <string>

#include "orva_version.h"

namespace e2e::texts {

inline constexpr wchar_t kMainCaption[] = L"Tarvolin";
inline constexpr wchar_t kProgramTitle[] = L"ORVA";  // message-box caption for ORVA.EXE
inline constexpr wchar_t kAboutMenuItem[] = L"ﾊﾞｰｼﾞｮﾝ情報(ORVA) (&A)...";

inline constexpr wchar_t kLengthOutOfRange[] = L"文字数は1から65535までの整数を入力してください。";
inline constexpr wchar_t kSymbolNeedsTwo[] = L"記号を必ず入れるには、文字数を2以上にしてください。";
inline constexpr wchar_t kPositiveInteger[] = L"正の整数を入力してください。";
inline constexpr wchar_t kSaveLengthRange[] = L"保存できる文字数は1から255までです。";
inline constexpr wchar_t kAccessDeniedAfterPath[] = L" へのｱｸｾｽは拒否されました。";
inline constexpr wchar_t kSharingViolationAfterPath[] = L" へのｱｸｾｽ中に共有違反が発生しました。";
inline constexpr wchar_t kDialogNotCreated[] = L"ダイアログを作成できませんでした。";

inline constexpr wchar_t kSaveAsCaption[] = L"名前を付けて保存";
inline constexpr wchar_t kDefaultFileName[] = L"password.txt";
inline constexpr wchar_t kFilterEntry[] = L"PASSWORD ﾌｧｲﾙ (*.txt) ";
inline constexpr wchar_t kCannotCreate[] = L"ﾌｧｲﾙは作成できません.";
inline constexpr wchar_t kSavedAfterPath[] = L"に保存しました.";

inline constexpr wchar_t kAboutCaption[] = L"Tarvolinの説明とﾊﾞｰｼﾞｮﾝ情報";
// The form is fixed; the numbers are the project's (major.minor).
inline const std::wstring kVersionLine = L"ORVA Version " + std::to_wstring(orva::kVersionMajor) +
                                         L"." + std::to_wstring(orva::kVersionMinor);
inline constexpr wchar_t kDescription[] =
    L"パスワードを自動作成します.\n"
    L"記号を含むなど各種設定が可能で、設定は保存できます.\n"
    L"作成されたパスワードは、ﾃｷｽﾄﾌｧｲﾙとして保存できます.";

}  // namespace e2e::texts
