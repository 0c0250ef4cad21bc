// A tiny font disc for tests: a glyph list of a few characters, 4-bit glyph
// pictures of both sizes where each glyph is a box with a pattern of its own
// code, and short conversion tables, written into archive 0 of a temporary
// disc. Glyph textures 13, 14, 17 and 18 are left out, as a disc that lacks
// them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/io/igPSPFolder.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace ui_test {

// Line 0: "Ab1 !" and the double-byte 0x889F; icons 0 to 19 on line 109
// (line 13 of the fourth texture of each size).
inline std::string FontGlyphList() {
  std::string list = "Ab1 !\x88\x9F\r\n";
  for (int line = 1; line < 109; ++line) list += "\r\n";
  return list;
}

// Palette: 0 clear, 1 to 15 white of rising alpha.
inline Gap::Gfx::igClut* FontPalette() {
  uint8_t entries[16 * 4] = {};
  for (int i = 1; i < 16; ++i) {
    entries[4 * i] = entries[4 * i + 1] = entries[4 * i + 2] = 0xFF;
    entries[4 * i + 3] = static_cast<uint8_t>(i * 17);
  }
  auto* clut =
      static_cast<Gap::Gfx::igClut*>(Gap::Core::igMetaObject::createInstance(Gap::Gfx::igClut::getClassMeta()));
  clut->configure(Gap::Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 16, entries);
  return clut;
}

// Glyph texture `t` (0-3) of a size with cells `side` pixels high, as PNG
// bytes: every full cell of the lines it holds gets a box outline and bars
// from the cell's number, so that any glyph taken is told apart.
inline std::string FontGlyphPng(io_test::DeviceSandbox& devices, int side, int t) {
  Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
  image.adopt(Gap::Gfx::igImage::instantiateFromPool(nullptr));
  const std::string clear(static_cast<size_t>(256 * 32 * side), '\0');
  if (!image->setImage(reinterpret_cast<const unsigned char*>(clear.data()), Gap::Gfx::IG_GFX_TEXTURE_FORMAT_X_4,
                       Gap::Gfx::igImage::getPlatformOrder(), 512, static_cast<unsigned>(32 * side))) {
    return "";
  }
  image->_pClut = FontPalette();
  const int height = 32 * side;
  auto put = [&](int x, int y, int index) {
    uint8_t& byte = image->_pImage[(height - 1 - y) * image->_bytesPerRow + x / 2];
    byte = (x & 1) ? static_cast<uint8_t>((byte & 0x0F) | index << 4) : static_cast<uint8_t>((byte & 0xF0) | index);
  };
  const int half = side / 2;
  for (int line = 0; line < 32; ++line) {
    for (int cell = 0; cell + 1 < 512 / half; cell += 1) {
      const int number = (t * 32 + line) * 64 + cell;
      const int left = cell * half, top = line * side;
      for (int dy = 1; dy < side - 1; ++dy) {
        for (int dx = 1; dx < half - 1; ++dx) {
          const bool edge = dy == 1 || dy == side - 2 || dx == 1 || dx == half - 2;
          const bool bar = ((number >> (dy / 2 % 8)) & 1) != 0 && dx > 2 && dx < half - 3;
          if (edge || bar) put(left + dx, top + dy, edge ? 15 : 9);
        }
      }
    }
  }
  // Engine file names are relative to the current device: host0 for this.
  const int device = Gap::Core::igPSPFolder::getDevice();
  Gap::Core::igPSPFolder::setDevice(3);
  const bool saved = image->savePng("font_glyphs.png");
  Gap::Core::igPSPFolder::setDevice(device);
  return saved ? devices.read("host0/font_glyphs.png") : "";
}

// Archive 0 of the font disc.
inline std::string FontArchive(io_test::DeviceSandbox& devices) {
  discgen::KruArchiveWriter writer;
  // Short tables: 'A' (0x41) <-> U+0041 only; the rest stays zero.
  std::string tableG(0x42 * 2, '\0'), tableU(0x42 * 2, '\0');
  tableG[0x41 * 2] = 0x41;
  tableU[0x41 * 2] = 0x41;
  writer.add(9, "table_g.bin", tableG);
  writer.add(10, "table_u.bin", tableU);
  writer.add(11, "glyphs.txt", FontGlyphList());
  for (int t : {0, 3}) {
    writer.add(12 + t, "glyph16.png", FontGlyphPng(devices, 16, t));
    writer.add(16 + t, "glyph12.png", FontGlyphPng(devices, 12, t));
  }
  return writer.bytes();
}

}  // namespace ui_test
