/*
 * Paints a flat panel with a frame and, where asked, a centred cross into a pixel buffer, then
 * hands the buffer to an engine image that is encoded as PNG.
 */
#include "tools/discgen/KruSaveImages.h"

#include <cstdlib>
#include <vector>

#include "engine/gfx/image/igImage.h"
#include "tools/discgen/KruImagePng.h"

namespace koru2::discgen {

namespace {

constexpr int kBorder = 4;
constexpr uint32_t kBorderColour = 0xf0f0f0;
constexpr uint32_t kCrossColour = 0xffffff;

// Little-endian RGBA 8888 of an opaque 0xRRGGBB.
uint32_t opaque(uint32_t rgb) { return 0xff000000u | (rgb & 0xff) << 16 | (rgb & 0xff00) | (rgb >> 16 & 0xff); }

}  // namespace

bool writeSaveImageBytes(const SaveImage& image, std::string& bytes, std::string& message) {
  const int w = image.width, h = image.height;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  // For an 80-high icon the arm is 20 and the thickness 6, so each bar is 41 pixels long and 11
  // wide.
  const int arm = h / 4, thickness = h / 16 + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool border = x < kBorder || y < kBorder || x >= w - kBorder || y >= h - kBorder;
      const int dx = std::abs(x - w / 2), dy = std::abs(y - h / 2);
      const bool cross = image.newData && ((dx <= arm && dy < thickness) || (dy <= arm && dx < thickness));
      pixels[static_cast<size_t>(y) * w + x] = opaque(border ? kBorderColour : cross ? kCrossColour : image.colour);
    }
  }
  auto* png = Gap::Gfx::igImage::instantiateFromPool(nullptr);
  png->setImageFromMemory(reinterpret_cast<const unsigned char*>(pixels.data()),
                          Gap::Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, w, h);
  const bool written = EncodeImagePng(png, bytes, message);
  // Released before the result is looked at, so a failed encode gives up the image too.
  png->release();
  if (!written) message = std::string(image.name) + ": " + message;
  return written;
}

}  // namespace koru2::discgen
