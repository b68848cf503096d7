#include "generator/messages.h"

namespace tarvolin {

std::string_view Message(Problem problem)
{
    switch (problem) {
    case Problem::None: return {};
    case Problem::LengthOutOfRange: return "文字数は1から65535までの整数を入力してください。";
    case Problem::SymbolNeedsTwoCharacters:
        return "記号を必ず入れるには、文字数を2以上にしてください。";
    case Problem::InvalidMode: return "設定が正しくありません。";
    case Problem::RandomSourceFailed:
        return "乱数を取得できませんでした。パスワードは作成されていません。";
    }
    return "設定が正しくありません。";
}

std::string MessageAfter(Problem problem, std::uint64_t written)
{
    if (problem != Problem::RandomSourceFailed || written == 0) {
        return std::string(Message(problem));
    }
    return "乱数を取得できませんでした。パスワードを" + std::to_string(written) +
           "個書き出したところで止めました。";
}

}  // namespace tarvolin
