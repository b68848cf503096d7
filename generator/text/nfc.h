#pragma once

#include <string>
#include <string_view>

namespace tarvolin {

// `points` in Unicode's Normalization Form C: canonically decomposed,
// combining marks in canonical order, then composed again, so that text a
// person reads as one gives one sequence.
std::u32string Nfc(std::u32string_view points);

// Valid UTF-8 text in NFC; ASCII is returned as it is, without decoding.
std::string NfcUtf8(std::string_view text);

// The most code points NFC can make into one (a full canonical
// decomposition's longest): text of n code points has at least n divided by
// this in NFC.
std::size_t MostComposedIntoOne();

}  // namespace tarvolin
