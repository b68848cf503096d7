#include "generator/words/romaji.h"

#include <utility>

#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

struct Syllable {
    std::u32string_view kana;
    std::string_view romaji;
};

// One kana each. ゐ and ゑ are written as modern Hepburn writes them, i and e.
constexpr Syllable kSingles[] = {
    {U"あ", "a"},  {U"い", "i"},  {U"う", "u"},   {U"え", "e"},   {U"お", "o"},   {U"か", "ka"},
    {U"き", "ki"}, {U"く", "ku"}, {U"け", "ke"},  {U"こ", "ko"},  {U"が", "ga"},  {U"ぎ", "gi"},
    {U"ぐ", "gu"}, {U"げ", "ge"}, {U"ご", "go"},  {U"さ", "sa"},  {U"し", "shi"}, {U"す", "su"},
    {U"せ", "se"}, {U"そ", "so"}, {U"ざ", "za"},  {U"じ", "ji"},  {U"ず", "zu"},  {U"ぜ", "ze"},
    {U"ぞ", "zo"}, {U"た", "ta"}, {U"ち", "chi"}, {U"つ", "tsu"}, {U"て", "te"},  {U"と", "to"},
    {U"だ", "da"}, {U"ぢ", "ji"}, {U"づ", "zu"},  {U"で", "de"},  {U"ど", "do"},  {U"な", "na"},
    {U"に", "ni"}, {U"ぬ", "nu"}, {U"ね", "ne"},  {U"の", "no"},  {U"は", "ha"},  {U"ひ", "hi"},
    {U"ふ", "fu"}, {U"へ", "he"}, {U"ほ", "ho"},  {U"ば", "ba"},  {U"び", "bi"},  {U"ぶ", "bu"},
    {U"べ", "be"}, {U"ぼ", "bo"}, {U"ぱ", "pa"},  {U"ぴ", "pi"},  {U"ぷ", "pu"},  {U"ぺ", "pe"},
    {U"ぽ", "po"}, {U"ま", "ma"}, {U"み", "mi"},  {U"む", "mu"},  {U"め", "me"},  {U"も", "mo"},
    {U"や", "ya"}, {U"ゆ", "yu"}, {U"よ", "yo"},  {U"ら", "ra"},  {U"り", "ri"},  {U"る", "ru"},
    {U"れ", "re"}, {U"ろ", "ro"}, {U"わ", "wa"},  {U"ゐ", "i"},   {U"ゑ", "e"},   {U"を", "o"},
    {U"ゔ", "vu"}, {U"ぁ", "a"},  {U"ぃ", "i"},   {U"ぅ", "u"},   {U"ぇ", "e"},   {U"ぉ", "o"},
    {U"ゃ", "ya"}, {U"ゅ", "yu"}, {U"ょ", "yo"},  {U"ゎ", "wa"},  {U"ゕ", "ka"},  {U"ゖ", "ke"},
};

// Two kana that make one sound, beyond the i-row kana with a small ゃゅょ
// (きゃ kya, しゃ sha), which Syllables derives: the sounds of loanwords.
constexpr Syllable kPairs[] = {
    {U"いぇ", "ye"},  {U"うぃ", "wi"},  {U"うぇ", "we"},  {U"うぉ", "wo"},  {U"ゔぁ", "va"},
    {U"ゔぃ", "vi"},  {U"ゔぇ", "ve"},  {U"ゔぉ", "vo"},  {U"しぇ", "she"}, {U"じぇ", "je"},
    {U"ちぇ", "che"}, {U"てぃ", "ti"},  {U"でぃ", "di"},  {U"とぅ", "tu"},  {U"どぅ", "du"},
    {U"つぁ", "tsa"}, {U"つぃ", "tsi"}, {U"つぇ", "tse"}, {U"つぉ", "tso"}, {U"ふぁ", "fa"},
    {U"ふぃ", "fi"},  {U"ふぇ", "fe"},  {U"ふぉ", "fo"},  {U"ふゅ", "fyu"},
};

// The kana a voicing mark composes with, and what it makes (NFC's pairs).
constexpr std::u32string_view kUnvoiced = U"かきくけこさしすせそたちつてとはひふへほう";
constexpr std::u32string_view kVoiced = U"がぎぐげござじずぜぞだぢづでどばびぶべぼゔ";
constexpr std::u32string_view kUnhalfVoiced = U"はひふへほ";
constexpr std::u32string_view kHalfVoiced = U"ぱぴぷぺぽ";

constexpr char32_t kSmallTsu = U'っ';
constexpr char32_t kN = U'ん';
constexpr char32_t kLongMark = U'ー';

bool IsVowel(char c)
{
    return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

// The text as hiragana with its voiced sounds composed; nothing for text
// that is not UTF-8 or a mark with no kana to compose with.
std::optional<std::u32string> ComposedHiragana(std::string_view text)
{
    std::u32string kana;
    while (!text.empty()) {
        const auto c = DecodeUtf8(text);
        if (!c) {
            return std::nullopt;
        }
        text.remove_prefix(c->size);
        char32_t point = c->point;
        // Katakana ァ..ヶ lie 0x60 above their hiragana.
        if (point >= U'ァ' && point <= U'ヶ') {
            point -= 0x60;
        }
        const bool voicing = point == U'\u3099' || point == U'\u309b';
        const bool halfVoicing = point == U'\u309a' || point == U'\u309c';
        if (voicing || halfVoicing) {
            const std::u32string_view from = voicing ? kUnvoiced : kUnhalfVoiced;
            const std::size_t at = kana.empty() ? from.npos : from.find(kana.back());
            if (at == from.npos) {
                return std::nullopt;
            }
            kana.back() = (voicing ? kVoiced : kHalfVoiced)[at];
            continue;
        }
        kana.push_back(point);
    }
    return kana;
}

// The syllable at the start of `kana` (one kana or two) and its romaji.
std::optional<std::pair<std::size_t, std::string>> NextSyllable(std::u32string_view kana)
{
    for (const Syllable& pair : kPairs) {
        if (kana.starts_with(pair.kana)) {
            return std::pair{pair.kana.size(), std::string(pair.romaji)};
        }
    }
    const Syllable* single = nullptr;
    for (const Syllable& s : kSingles) {
        if (s.kana[0] == kana[0]) {
            single = &s;
        }
    }
    if (single == nullptr) {
        return std::nullopt;
    }
    const std::string_view romaji = single->romaji;
    // An i-row kana and a small ゃゅょ: き+ゃ kya, し+ゃ sha, じ+ゃ ja.
    static constexpr std::u32string_view kSmallY = U"ゃゅょ";
    const std::size_t small = kana.size() > 1 ? kSmallY.find(kana[1]) : kSmallY.npos;
    if (small != kSmallY.npos && romaji.size() >= 2 && romaji.back() == 'i') {
        std::string stem(romaji.substr(0, romaji.size() - 1));
        if (stem != "sh" && stem != "ch" && stem != "j") {
            stem += 'y';
        }
        return std::pair{std::size_t{2}, stem + "auo"[small]};
    }
    return std::pair{std::size_t{1}, std::string(romaji)};
}

}  // namespace

std::optional<std::string> KanaToRomaji(std::string_view text)
{
    const auto composed = ComposedHiragana(text);
    if (!composed || composed->empty()) {
        return std::nullopt;
    }
    std::u32string_view kana = *composed;
    std::string romaji;
    bool doubling = false;  // after a small っ
    while (!kana.empty()) {
        const char32_t first = kana[0];
        if (first == kSmallTsu || first == kN || first == kLongMark) {
            // Each needs a consonant after it (っ) or a vowel before it (ー).
            if (doubling) {
                return std::nullopt;
            }
            if (first == kSmallTsu) {
                doubling = true;
            } else if (first == kN) {
                romaji += 'n';
            } else if (romaji.empty() || !IsVowel(romaji.back())) {
                return std::nullopt;
            } else {
                romaji += romaji.back();
            }
            kana.remove_prefix(1);
            continue;
        }
        auto syllable = NextSyllable(kana);
        if (!syllable) {
            return std::nullopt;
        }
        std::string& sound = syllable->second;
        if (doubling) {
            if (IsVowel(sound[0])) {
                return std::nullopt;
            }
            romaji += sound.starts_with("ch") ? 't' : sound[0];
            doubling = false;
        }
        romaji += sound;
        kana.remove_prefix(syllable->first);
    }
    if (doubling) {
        return std::nullopt;
    }
    return romaji;
}

}  // namespace tarvolin
