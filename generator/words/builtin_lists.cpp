#include "generator/words/builtin_lists.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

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
    words.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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

// Each list is read from its file once, on first use: a run reads only the
// list it draws from.
template <std::size_t kIndex>
std::shared_ptr<const WordList> ReadOnce()
{
    static const auto words =
        std::make_shared<const WordList>(WordsOf(EmbeddedWordFiles()[kIndex]));
    return words;
}

template <std::size_t... kIndex>
constexpr auto Readers(std::index_sequence<kIndex...>)
{
    return std::array{&ReadOnce<kIndex>...};
}

constexpr auto kReaders = Readers(std::make_index_sequence<kNames.size()>());

}  // namespace

std::span<const std::string_view> BuiltinWordListNames()
{
    return kNames;
}

std::shared_ptr<const WordList> BuiltinWordList(std::string_view name)
{
    const std::span<const EmbeddedWordFile> files = EmbeddedWordFiles();
    assert(files.size() == kReaders.size() && "every pinned list has a name");
    for (std::size_t i = 0; i < files.size() && i < kReaders.size(); ++i) {
        if (files[i].name == name) {
            return kReaders[i]();
        }
    }
    return nullptr;
}

}  // namespace tarvolin
