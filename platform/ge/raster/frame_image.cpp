/*
 * Converts frame buffer pixels to packed 8-bit RGB and moves such RGB to and from PNG files
 * through libpng. The three functions share one layout: three bytes a pixel, rows in order with no
 * padding. libpng reports errors by jumping back to the setjmp in each PNG function, which then
 * skips to the common cleanup with ok still false.
 */
#include "platform/ge/raster/frame_image.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/ge/raster/pixel_format.h"

namespace platform::ge {

void frameToRgb(const void* pixels, int stride, int width, int height, int format, uint8_t* rgb) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t c;
      if (format == kFormat8888) {
        c = static_cast<const uint32_t*>(pixels)[y * stride + x];
      } else {
        c = decodeColor16(static_cast<const uint16_t*>(pixels)[y * stride + x], format);
      }
      // Output rows are packed by width, not stride: at width 480, pixel (2, 1) starts at byte
      // (480 + 2) * 3 = 1446.
      uint8_t* out = rgb + (y * width + x) * 3;
      out[0] = static_cast<uint8_t>(c);
      out[1] = static_cast<uint8_t>(c >> 8);
      out[2] = static_cast<uint8_t>(c >> 16);
    }
  }
}

bool writeRgbPng(const char* path, const uint8_t* rgb, int width, int height) {
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    std::fprintf(stderr, "writeRgbPng: cannot create %s\n", path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<uint8_t*>(rgb + y * width * 3));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a write error may first show here.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "writeRgbPng: cannot write %s\n", path);
  return ok;
}

bool readRgbPng(const char* path, std::vector<uint8_t>& rgb, int& width, int& height) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_read_info(png, info);
    // These conversions bring the accepted PNG types to 8-bit RGB. They must precede
    // png_read_update_info, which makes the row size tested below reflect them.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    int w = static_cast<int>(png_get_image_width(png, info));
    int h = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) == static_cast<size_t>(w) * 3) {
      // Sized before the rows are read, so a read error can leave rgb changed while width and
      // height keep their old values.
      rgb.assign(static_cast<size_t>(w) * h * 3, 0);
      for (int y = 0; y < h; ++y) png_read_row(png, rgb.data() + static_cast<size_t>(y) * w * 3, nullptr);
      width = w;
      height = h;
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}

}  // namespace platform::ge
