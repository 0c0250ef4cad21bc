// TGA files as byte strings, for the reader's tests and fuzz seeds.
#pragma once

#include <string>

namespace Gap::Gfx::testing {

// The 18-byte header's fields (origins are written as 0).
struct TgaHeader {
  int idLength = 0;
  int colourMapType = 0;
  int imageType = 0;
  int mapFirstEntry = 0;
  int mapLength = 0;
  int mapEntryBits = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  int depth = 0;
  int descriptor = 0;
};

// The header, then the ID field, the bytes the first-entry field skips, the
// colour map and the pixel data.
inline std::string tgaFile(const TgaHeader& h, const std::string& pixels, const std::string& id = "",
                           const std::string& skipped = "", const std::string& map = "") {
  auto word = [](unsigned int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; };
  std::string bytes;
  bytes += static_cast<char>(h.idLength);
  bytes += static_cast<char>(h.colourMapType);
  bytes += static_cast<char>(h.imageType);
  bytes += word(h.mapFirstEntry) + word(h.mapLength);
  bytes += static_cast<char>(h.mapEntryBits);
  bytes += word(0) + word(0) + word(h.width) + word(h.height);
  bytes += static_cast<char>(h.depth);
  bytes += static_cast<char>(h.descriptor);
  return bytes + id + skipped + map + pixels;
}

}  // namespace Gap::Gfx::testing
