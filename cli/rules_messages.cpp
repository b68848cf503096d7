#include "cli/rules_messages.h"

#include <cstdio>

#include "generator/messages.h"

namespace tarvolin::cli {

namespace {

std::string Quoted(const std::string& name)
{
    return "「" + name + "」";
}

std::string Expected(const RulesError& e)
{
    switch (e.expected) {
    case RulesExpected::PropertyName:
        return "プロパティ名 (required、allowed、max-consecutive、minlength、maxlength) "
               "が必要です。";
    case RulesExpected::KnownProperty:
        return Quoted(e.name) +
               "は規則のプロパティではありません。required、allowed、max-consecutive、"
               "minlength、maxlength のいずれかを指定してください。";
    case RulesExpected::Colon: return e.name + " の後に「:」が必要です。";
    case RulesExpected::ClassName:
        return (e.name.empty() ? std::string() : Quoted(e.name) + "は文字クラスではありません。") +
               "upper、lower、digit、special、ascii-printable、unicode か [...] が必要です。";
    case RulesExpected::ClassEnd: return "文字クラスを閉じる「]」が必要です。";
    case RulesExpected::DashFirst: return "文字クラスの「-」は先頭にしか置けません。";
    case RulesExpected::ClassAfterComma: return "「,」の後に文字クラスが必要です。";
    case RulesExpected::Number: return e.name + " の値には10進数の整数が必要です。";
    case RulesExpected::Separator: return "値の後には「;」か規則の終わりが必要です。";
    }
    return "規則を読み取れません。";
}

}  // namespace

std::string Message(const RulesError& error)
{
    return "--rules の" + std::to_string(error.offset + 1) + "文字目: " + Expected(error);
}

std::string Message(const RulesProblem& p)
{
    const std::string min = std::to_string(p.min);
    const std::string max = std::to_string(p.max);
    switch (p.kind) {
    case RulesProblem::MinAboveMax:
        return "規則の minlength (" + min + ") が maxlength (" + max + ") を超えています。";
    case RulesProblem::MinAboveLongest:
        return "規則の minlength (" + min + ") が、作成できる最長の文字数 " + max +
               " を超えています。";
    case RulesProblem::LengthOutOfRange:
        return "この規則では、文字数は" + min + "から" + max + "までの整数を指定してください。";
    case RulesProblem::ClauseEmpty:
        return "規則の " + std::to_string(p.clause) +
               " 番目の required に使える文字が残っていません (除外した文字、空白、ASCII "
               "以外の文字は使えません)。";
    case RulesProblem::ClassNotAllowed:
        return "--require の" + std::string(ClassName(p.charClass)) +
               "は、この規則では使えない文字種です。";
    case RulesProblem::ClassExcluded:
        return "--require の" + std::string(ClassName(p.charClass)) +
               "は、規則で使える文字がすべて除外されています。";
    case RulesProblem::NothingAllowed: return "規則で使える文字がすべて除外されています。";
    case RulesProblem::NoPassword:
        return std::to_string(p.length) + "文字では、規則を満たすパスワードを作れません。";
    }
    return "規則を満たすパスワードを作れません。";
}

std::string IgnoredNote(const PasswordRules& rules)
{
    if (rules.ignored.empty()) {
        return {};
    }
    // A lone byte is a control character or not UTF-8: shown as its code,
    // so that the note cannot drive the terminal.
    std::string chars;
    for (const std::string& c : rules.ignored) {
        std::string shown = c;
        if (c.size() == 1) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c[0]));
            shown = code;
        }
        chars += (chars.empty() ? "" : " ") + shown;
    }
    return "注意: 規則の文字クラスにある ASCII 以外の文字 " + chars + " は無視しました。\n";
}

}  // namespace tarvolin::cli
