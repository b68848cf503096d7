/*
 * Reads a GNU .mo catalog in place. Read checks the header, the bounds and trailing NUL of every
 * string, the sorted order of the ids, and the header entry's plural rule, so that later lookups
 * slice the bytes without checks of their own. Words are read little-endian and byte-swapped when
 * the magic appears reversed. Find and FindPlural binary-search the ids through IndexOf and slice
 * the matching translation. FindPlural also skips NUL-separated forms by the index that the plural
 * rule gives for `n`.
 */
#include "cli/mo_catalog.h"

#include <algorithm>
#include <array>
#include <string>

namespace tarvolin::cli {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// kMagic with its four bytes reversed, the way Word would first read a catalog written in the
// other byte order.
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeaderSize = 28;  // magic, revision, count, two tables, hash

std::uint32_t Swapped(std::uint32_t w)
{
    // Reverses the byte order of the word: 0x11223344 becomes 0x44332211.
    return (w >> 24) | ((w >> 8) & 0xff00) | ((w << 8) & 0xff0000) | (w << 24);
}

struct KnownRule {
    std::string_view formula;  // spaces removed
    MoCatalog::PluralRule rule;
};

// The rules of the common languages; a catalog with another is refused, so
// that a language added later cannot pick wrong forms unnoticed.
constexpr std::array kKnownRules{
    KnownRule{"nplurals=1;plural=0;", MoCatalog::PluralRule::One},
    KnownRule{"nplurals=2;plural=(n!=1);", MoCatalog::PluralRule::NotOne},
    KnownRule{"nplurals=2;plural=n!=1;", MoCatalog::PluralRule::NotOne},
    KnownRule{"nplurals=2;plural=(n>1);", MoCatalog::PluralRule::AboveOne},
    KnownRule{"nplurals=2;plural=n>1;", MoCatalog::PluralRule::AboveOne},
};

// The header entry's Plural-Forms line; a catalog without one has a single
// form, as for gettext.
std::optional<MoCatalog::PluralRule> RuleOf(std::string_view header)
{
    constexpr std::string_view kField = "Plural-Forms:";
    const auto at = header.find(kField);
    if (at == std::string_view::npos) {
        return MoCatalog::PluralRule::One;
    }
    std::string_view line = header.substr(at + kField.size());
    // The formula runs to the end of its line, or to the end of the header when no newline
    // follows.
    line = line.substr(0, line.find('\n'));
    std::string formula;
    std::copy_if(line.begin(), line.end(), std::back_inserter(formula),
                 [](char c) { return c != ' ' && c != '\t'; });
    // A formula written without its final ';' still matches the table. For example, "nplurals=1;
    // plural=0" becomes "nplurals=1;plural=0;".
    if (!formula.ends_with(';')) {
        formula += ';';
    }
    for (const KnownRule& known : kKnownRules) {
        if (known.formula == formula) {
            return known.rule;
        }
    }
    // A formula outside the table yields nothing, and Read then refuses the whole catalog.
    return std::nullopt;
}

std::size_t FormIndex(MoCatalog::PluralRule rule, std::uint64_t n)
{
    switch (rule) {
    case MoCatalog::PluralRule::One: return 0;
    case MoCatalog::PluralRule::NotOne: return n != 1 ? 1 : 0;
    case MoCatalog::PluralRule::AboveOne: return n > 1 ? 1 : 0;
    }
    // Reached only for a value outside the three enumerators, which then takes form 0.
    return 0;
}

// The singular of a plural entry: the text before its first NUL.
std::string_view Singular(std::string_view entry)
{
    return entry.substr(0, entry.find('\0'));
}

}  // namespace

std::optional<MoCatalog> MoCatalog::Read(std::span<const unsigned char> bytes)
{
    if (bytes.size() < kHeaderSize) {
        return std::nullopt;
    }
    // A probe with no tables, used only to read header words. `swapped_` starts false, so the
    // magic is read as little-endian and then compared against both byte orders.
    MoCatalog probe(bytes, false, 0, 0, 0);
    const std::uint32_t magic = probe.Word(0);
    if (magic != kMagic && magic != kMagicSwapped) {
        return std::nullopt;
    }
    probe.swapped_ = magic == kMagicSwapped;
    // Major revisions 0 and 1 share this layout.
    if ((probe.Word(4) >> 16) > 1) {
        return std::nullopt;
    }
    // Word 8 is the entry count, word 12 the offset of the ids table and word 16 the offset of the
    // translations table. All three lie inside the 28 bytes already checked.
    MoCatalog catalog(bytes, probe.swapped_, probe.Word(8), probe.Word(12), probe.Word(16));
    // Each table holds count pairs of (length, offset), and each string a
    // NUL after its length; the ids are sorted, so Find can halve.
    for (const std::uint32_t table : {catalog.ids_, catalog.translations_}) {
        // Divides rather than multiplies so that count * 8 cannot overflow. For example, a table
        // with 100 bytes after it holds 12 pairs, so a count of 13 is refused.
        if (table > bytes.size() || (bytes.size() - table) / 8 < catalog.count_) {
            return std::nullopt;
        }
        for (std::uint32_t i = 0; i < catalog.count_; ++i) {
            // Widened to 64 bits so that offset + length cannot wrap before it is compared with
            // the size.
            const std::uint64_t length = catalog.Word(table + 8 * std::size_t{i});
            const std::uint64_t offset = catalog.Word(table + 8 * std::size_t{i} + 4);
            // Below the size once checked, the end fits a size_t on every build.
            if (offset + length >= bytes.size() ||
                bytes[static_cast<std::size_t>(offset + length)] != 0) {
                return std::nullopt;
            }
        }
    }
    // Strict order also refuses duplicate ids. IndexOf's halving depends on this order to find the
    // one match.
    for (std::uint32_t i = 1; i < catalog.count_; ++i) {
        if (!(Singular(catalog.Entry(catalog.ids_, i - 1)) <
              Singular(catalog.Entry(catalog.ids_, i)))) {
            return std::nullopt;
        }
    }
    // The header is the entry whose id is empty. A catalog without one keeps the default rule,
    // One.
    if (const auto header = catalog.Find("")) {
        const auto rule = RuleOf(*header);
        if (!rule) {
            return std::nullopt;
        }
        catalog.plural_ = *rule;
    }
    return catalog;
}

std::uint32_t MoCatalog::Word(std::size_t offset) const
{
    // Little-endian assembly of four bytes. Every offset passed here lies inside the bytes, either
    // by the header size check or by Read's table bounds check.
    const std::uint32_t w = std::uint32_t{bytes_[offset]} | std::uint32_t{bytes_[offset + 1]} << 8 |
                            std::uint32_t{bytes_[offset + 2]} << 16 |
                            std::uint32_t{bytes_[offset + 3]} << 24;
    return swapped_ ? Swapped(w) : w;
}

std::string_view MoCatalog::Entry(std::uint32_t table, std::uint32_t index) const
{
    const std::size_t at = table + 8 * std::size_t{index};
    const char* data = reinterpret_cast<const char*>(bytes_.data());
    // No bounds check is needed here: Read has proved that offset + length, and the NUL after it,
    // lie within the bytes.
    return std::string_view(data + Word(at + 4), Word(at));
}

std::string_view MoCatalog::Id(std::uint32_t index) const
{
    return Singular(Entry(ids_, index));
}

std::optional<std::uint32_t> MoCatalog::IndexOf(std::string_view id) const
{
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        // Written this way so that low + high can never overflow 32 bits.
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view here = Id(middle);
        if (here == id) {
            return middle;
        }
        // Uses string_view ordering, the same ordering Read checked between neighbouring ids.
        if (here < id) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> MoCatalog::Find(std::string_view id) const
{
    const auto index = IndexOf(id);
    if (!index) {
        return std::nullopt;
    }
    // For a plural entry, Find gives the first form, the text before its first NUL.
    return Singular(Entry(translations_, *index));
}

std::optional<std::string_view> MoCatalog::FindPlural(std::string_view id, std::uint64_t n) const
{
    const auto index = IndexOf(id);
    if (!index) {
        return std::nullopt;
    }
    std::string_view forms = Entry(translations_, *index);
    // Skips one NUL-ended form per step. Under NotOne with n = 5 the index is 1, so the view moves
    // past the first form and the second is returned.
    for (std::size_t form = FormIndex(plural_, n); form > 0; --form) {
        const auto end = forms.find('\0');
        if (end == std::string_view::npos) {
            // The rule asks for a form the entry does not hold, which reads as a missing
            // translation.
            return std::nullopt;
        }
        forms.remove_prefix(end + 1);
    }
    return Singular(forms);
}

}  // namespace tarvolin::cli
