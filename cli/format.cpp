/*
 * Fills the numbered placeholders of a message in one pass over the text, copying all other
 * characters as they are.
 */
#include "cli/format.h"

namespace tarvolin::cli {

std::string Format(std::string_view text, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' that ends the text has nothing after it, so it is copied as is.
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i + 1);
        // Only a single digit from 1 to 9 counts. "%10$s" is therefore not a placeholder: the '%'
        // is kept and "10$s" is copied after it.
        const bool positional = rest.size() >= 3 && rest[0] >= '1' && rest[0] <= '9' &&
                                rest[1] == '$' && rest[2] == 's';
        const std::size_t index =
            positional ? static_cast<std::size_t>(rest[0] - '1') : args.size();
        // A number beyond the arguments, such as "%3$s" with two of them, keeps the '%' and leaves
        // "3$s" to be copied as written.
        if (index < args.size()) {
            out += *(args.begin() + index);
            // This skips the digit, '$' and 's'; the loop's own ++i skips the '%'.
            i += 3;
        } else {
            out += '%';
        }
    }
    return out;
}

}  // namespace tarvolin::cli
