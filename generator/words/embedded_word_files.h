#pragma once

#include <span>
#include <string_view>

namespace tarvolin {

// A built-in list's file, byte for byte as its Debian package installs it.
struct EmbeddedWordFile {
    std::string_view name;  // "eff-long"
    std::span<const unsigned char> bytes;
};

// The files cmake/WordLists.cmake pins, in its order (the source is generated
// by the build, after it checks each file's size and SHA-256).
std::span<const EmbeddedWordFile> EmbeddedWordFiles();

}  // namespace tarvolin
