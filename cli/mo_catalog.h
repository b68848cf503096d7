#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarvolin::cli {

// A compiled message catalog (GNU .mo) read in place from its bytes, which
// must outlive it: the Windows build's catalogs, built into the program from
// the same .po files that msgfmt compiles for gettext.
class MoCatalog {
public:
    // Nothing unless the bytes are a whole, consistent catalog whose plural
    // rule is one the catalog can apply.
    static std::optional<MoCatalog> Read(std::span<const unsigned char> bytes);

    // The translation of `id`, or nothing when the catalog lacks it.
    std::optional<std::string_view> Find(std::string_view id) const;
    // The form of a plural entry (its singular `id`) that `n` takes.
    std::optional<std::string_view> FindPlural(std::string_view id, std::uint64_t n) const;

    std::uint32_t Count() const { return count_; }
    // The `index`th entry's id (for a plural one, its singular), in the
    // catalog's sorted order.
    std::string_view Id(std::uint32_t index) const;

    // The plural rules the catalog applies, as a Plural-Forms header writes
    // them; Read refuses a catalog with any other.
    enum class PluralRule { One, NotOne, AboveOne };

private:
    MoCatalog(std::span<const unsigned char> bytes, bool swapped, std::uint32_t count,
              std::uint32_t ids, std::uint32_t translations)
        : bytes_(bytes), swapped_(swapped), count_(count), ids_(ids), translations_(translations)
    {
    }

    std::uint32_t Word(std::size_t offset) const;
    // The `index`th string of the table at `table`, NULs within included.
    std::string_view Entry(std::uint32_t table, std::uint32_t index) const;
    std::optional<std::uint32_t> IndexOf(std::string_view id) const;

    std::span<const unsigned char> bytes_;
    bool swapped_;
    std::uint32_t count_;
    std::uint32_t ids_;
    std::uint32_t translations_;
    PluralRule plural_ = PluralRule::One;
};

}  // namespace tarvolin::cli
