// Pixels of the screen and of drawings, and screenshots written as BMP files.
#include "tests/e2e/pixels.h"

#include <algorithm>
#include <cstring>

#include "tests/e2e/e2e.h"

namespace e2e {
namespace {

HBITMAP CreateDib(HDC dc, int width, int height, void** bits, int bitCount)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

Pixels CaptureScreen(const RECT& rect)
{
    Pixels pixels;
    pixels.width = rect.right - rect.left;
    pixels.height = rect.bottom - rect.top;
    if (pixels.width <= 0 || pixels.height <= 0) {
        return {};
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDib(screen, pixels.width, pixels.height, &bits, 32);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels.data.assign(p, p + static_cast<size_t>(pixels.width) * pixels.height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Draws a system icon over `background` in a rectangle of the given size.
Pixels DrawSystemIcon(const wchar_t* which, int width, int height, std::uint32_t background)
{
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDib(screen, width, height, &bits, 32);
    HGDIOBJ old = SelectObject(memory, bitmap);
    auto* p = static_cast<std::uint32_t*>(bits);
    std::fill(p, p + static_cast<size_t>(width) * height, background);
    DrawIcon(memory, 0, 0, LoadIconW(nullptr, which));
    GdiFlush();
    pixels.data.assign(p, p + static_cast<size_t>(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// ---------------------------------------------------------------- screenshots

bool Screenshot(HWND hwnd, const std::wstring& name, bool settle)
{
    if (!hwnd || TheConfig().shotsDir.empty()) {
        return false;
    }
    Sync(hwnd);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // A window may still be painting when it becomes visible: take the
    // picture once two captures a moment apart agree.
    Pixels pixels = CaptureScreen(rect);
    constexpr int kSettleAttempts = 25;  // two seconds at most
    for (int attempt = 0; settle && attempt < kSettleAttempts; ++attempt) {
        Sleep(2 * kPollStepMs);
        Pixels again = CaptureScreen(rect);
        const bool same = again.data == pixels.data;
        pixels = std::move(again);
        if (same) {
            break;
        }
    }
    if (pixels.data.empty()) {
        return false;
    }
    // GDI leaves the fourth byte 0, which image tools read as transparent.
    constexpr std::uint32_t kOpaque = 0xFF000000u;
    for (auto& pixel : pixels.data) {
        pixel |= kOpaque;
    }
    // 32-bit BMP, top-down rows: no padding, and ImageMagick reads it.
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = pixels.width;
    info.biHeight = -pixels.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD imageSize = static_cast<DWORD>(pixels.data.size() * 4);
    BITMAPFILEHEADER file{};
    file.bfType = 'B' | ('M' << 8);  // "BM", the signature of every BMP
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + imageSize;
    std::vector<std::uint8_t> bytes(file.bfSize);
    memcpy(bytes.data(), &file, sizeof file);
    memcpy(bytes.data() + sizeof file, &info, sizeof info);
    memcpy(bytes.data() + file.bfOffBits, pixels.data.data(), imageSize);
    const std::wstring path = TheConfig().shotsDir + L"\\" + name + L".bmp";
    const bool saved = WriteBytes(path, bytes);
    ok(saved, "cannot write the screenshot %s\n", U8(path).c_str());
    return saved;
}

}  // namespace e2e
