// Frame buffers to and from PNG: the display's headless mode and golden-image tests.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::ge {

// Pixel formats of frame buffers and the display: 0 = 565, 1 = 5551, 2 = 4444, 3 = 8888.
// Converts `height` rows of `width` pixels (rows `stride` pixels apart) to packed RGB bytes.
void frameToRgb(const void* pixels, int stride, int width, int height, int format, uint8_t* rgb);
// Writes packed RGB as an 8-bit RGB PNG (libpng); false with a message on stderr on failure.
bool writeRgbPng(const char* path, const uint8_t* rgb, int width, int height);
// Reads an 8-bit RGB (or RGBA/grey, converted) PNG into packed RGB; false on failure.
bool readRgbPng(const char* path, std::vector<uint8_t>& rgb, int& width, int& height);

}  // namespace platform::ge
