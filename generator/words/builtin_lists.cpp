#include "generator/words/builtin_lists.h"

#include <array>
#include <map>

#include "generator/words/embedded_word_files.h"
#include "generator/words/romaji.h"

namespace tarvolin {

namespace {

constexpr std::array<std::string_view, 3> kNames{kDefaultWordList, "eff-short", "ja"};

// The Japanese list is in kana; the built-in list is its romaji.
constexpr std::string_view kKanaList = "ja";

// A list's words from its file: one a line, each line ended by a newline.
WordList WordsOf(const EmbeddedWordFile& file)
{
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()),
                                file.bytes.size());
    WordList words;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        if (file.name == kKanaList) {
            // The pinned file's every word has a romaji (the unit tests check
            // all of them), so none is ever dropped here.
            if (auto romaji = KanaToRomaji(line)) {
                words.push_back(std::move(*romaji));
            }
        } else {
            words.emplace_back(line);
        }
        start = end == text.npos ? text.size() : end + 1;
    }
    return words;
}

// Each list is read from its file once, on first use.
const std::map<std::string_view, WordList>& Lists()
{
    static const std::map<std::string_view, WordList> lists = [] {
        std::map<std::string_view, WordList> read;
        for (const EmbeddedWordFile& file : EmbeddedWordFiles()) {
            read.emplace(file.name, WordsOf(file));
        }
        return read;
    }();
    return lists;
}

}  // namespace

std::span<const std::string_view> BuiltinWordListNames()
{
    return kNames;
}

std::optional<WordList> BuiltinWordList(std::string_view name)
{
    const auto& lists = Lists();
    const auto found = lists.find(name);
    if (found == lists.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace tarvolin
