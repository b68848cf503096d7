#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolin {

// A word in kana (UTF-8 hiragana or katakana, its voiced sounds composed or
// written with the combining or spacing marks U+3099..U+309C) in modified
// Hepburn, lower-case ASCII letters: し shi, ち chi, つ tsu, ふ fu, じ and ぢ ji,
// づ zu, を o, きゃ kya, しゃ sha, ちゃ cha; a small っ doubles the consonant
// after it (っち tch); long vowels are written as the kana spell them (おう ou,
// ええ ee) and ー writes the vowel before it again (らーめん raamen); ん is
// always n. Nothing when the word holds anything else, or a mark with nothing
// to act on (a voicing mark on a kana that takes none, a っ with no consonant
// after it, a ー with no vowel before it).
std::optional<std::string> KanaToRomaji(std::string_view kana);

}  // namespace tarvolin
