// Pixels of the screen and of drawings, for telling a box's icon and for
// screenshots.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace e2e {

// A rectangle of pixels as 32-bit BGRX, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

// What the screen shows in `rect`; empty for an empty rectangle.
Pixels CaptureScreen(const RECT& rect);
// A system icon drawn over `background` in a rectangle of the given size.
Pixels DrawSystemIcon(const wchar_t* which, int width, int height, std::uint32_t background);

}  // namespace e2e
