/*
 * Turns refusal and failure codes into the Japanese (UTF-8) text that the front ends show.
 * Message(Problem) gives one fixed text per code; the two texts that quote length limits are built
 * once from the limit constants and kept in function-local statics, so the returned views stay
 * valid. MessageAfter swaps in a count for a random-source failure, and Message(PolicyProblem)
 * names the conflicting classes through ClassNames, falling back to the plain text for the other
 * codes.
 */
#include "generator/messages.h"

#include <initializer_list>
#include <string>

namespace tarvolin {

namespace {

// ClassName and ClassNames index this array by the integer value of CharClass, so its order has to
// follow the enum's.
constexpr std::string_view kClassNames[kCharClassCount] = {"大文字", "小文字", "数字", "記号"};

// Joins the names of the classes in `classes` in the order of kAllClasses; an empty set gives an
// empty string.
std::string ClassNames(ClassSet classes)
{
    std::string names;
    for (const CharClass c : kAllClasses) {
        if (classes.Has(c)) {
            // The ideographic comma goes only before the second and later names.
            names += names.empty() ? "" : "、";
            names += kClassNames[static_cast<int>(c)];
        }
    }
    return names;
}

// Appended piece by piece: in these static texts, "literal" + std::to_string()
// sets off a false -Wrestrict from GCC 12 in the i686 build.
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

// The limits come from the constants that CheckSettings applies.
const std::string& LengthOutOfRangeText()
{
    // Built on the first call and kept for the program's life, so the string_view that Message
    // returns into it never dangles.
    static const std::string text =
        Joined({"文字数は", std::to_string(kMinLength), "から", std::to_string(kMaxLength),
                "までの整数を入力してください。"});
    return text;
}

const std::string& SymbolNeedsTwoCharactersText()
{
    static const std::string text =
        Joined({"記号を必ず入れるには、文字数を", std::to_string(kMinLengthWithSymbol),
                "以上にしてください。"});
    return text;
}

}  // namespace

std::string_view ClassName(CharClass c)
{
    return kClassNames[static_cast<int>(c)];
}

std::string_view Message(Problem problem)
{
    switch (problem) {
    // An empty view: there is nothing to show.
    case Problem::None: return {};
    case Problem::LengthOutOfRange: return LengthOutOfRangeText();
    case Problem::SymbolNeedsTwoCharacters: return SymbolNeedsTwoCharactersText();
    case Problem::InvalidMode: return "設定が正しくありません。";
    case Problem::RandomSourceFailed:
        return "乱数を取得できませんでした。パスワードは作成されていません。";
    case Problem::RequiredClassRuledOutByCase:
        return "必ず入れる文字種が、大文字・小文字の設定と両立しません。";
    case Problem::RequiredClassRuledOutBySymbols:
        return "必ず入れる文字種が、記号の設定と両立しません。";
    case Problem::RequiredClassExcluded: return "必ず入れる文字種が、すべて除外されています。";
    case Problem::NoFirstLetterLeft:
        return "先頭に置ける英字がすべて除外されています。除外する文字を減らしてください。";
    case Problem::NoSymbolLeft:
        return "使える記号がすべて除外されています。除外する文字を減らしてください。";
    case Problem::TooFewPositions: return "必ず入れる文字種に対して、文字数が足りません。";
    case Problem::TooManyRequired:
        return "必ず入れる文字の指定が多すぎます。指定する文字種か個数を減らしてください。";
    }
    // Reached only for a value outside the listed cases, which falls back to the generic settings
    // text.
    return "設定が正しくありません。";
}

std::string MessageAfter(Problem problem, std::uint64_t written)
{
    // Other problems, and a failure before any password went out, keep the fixed text, which says
    // none were made.
    if (problem != Problem::RandomSourceFailed || written == 0) {
        return std::string(Message(problem));
    }
    return "乱数を取得できませんでした。パスワードを" + std::to_string(written) +
           "個書き出したところで止めました。";
}

std::string Message(const PolicyProblem& p)
{
    const std::string names = ClassNames(p.classes);
    switch (p.problem) {
    case Problem::RequiredClassRuledOutByCase: {
        // Lower among the required classes means the conflicting setting is the upper-case-only
        // one; otherwise it is the lower-case-only one.
        const bool upperOnly = p.classes.Has(CharClass::Lower);
        return names + "を必ず入れる指定は、「" + (upperOnly ? "大文字のみ" : "小文字のみ") +
               "」の設定と両立しません。";
    }
    case Problem::RequiredClassRuledOutBySymbols: {
        // Without Symbol among the required classes, the conflict is with the all-symbols setting;
        // with it, with the no-symbols setting.
        const bool onlySymbols = !p.classes.Has(CharClass::Symbol);
        return names + "を必ず入れる指定は、「" + (onlySymbols ? "すべて記号" : "記号は入れない") +
               "」の設定と両立しません。";
    }
    case Problem::RequiredClassExcluded:
        return names + "を必ず入れる指定がありますが、" + names + "はすべて除外されています。";
    case Problem::TooFewPositions:
        return names + "を必ず入れるには、文字数を" + std::to_string(p.minLength) +
               "以上にしてください。";
    // The other problems carry no classes worth naming.
    default: return std::string(Message(p.problem));
    }
}

}  // namespace tarvolin
