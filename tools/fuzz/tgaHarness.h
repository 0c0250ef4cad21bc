// The TGA fuzz harness's steps, shared with its regression test: an input
// is read as a TGA file through a memory file; an image it fills is checked,
// written again with the TGA writer through the scheduler
// imageharness::kScheduler and read back, which must give the same format,
// size, pixels and palette (every format the reader yields is one the
// writer keeps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igTgaLoader.h"
#include "engine/gfx/image/igTgaSaver.h"
#include "tools/fuzz/imageFileHarness.h"

namespace Gap::Gfx::tgaharness {

// Fills a new image from the named file; null when the reader refuses it.
inline igImage* load(const char* name) {
  igImage* image = igImage::instantiateFromPool(nullptr);
  auto* loader = igTgaLoader::instantiateFromPool(nullptr);
  const bool loaded = loader->load(name, image);
  loader->release();
  if (loaded) return image;
  image->release();
  return nullptr;
}

// The file the writer makes of the image; empty when it refuses.
inline std::string save(igImage* image) {
  igImageCaptureArchive::files.clear();
  auto* saver = igTgaSaver::instantiateFromPool(nullptr);
  const bool saved = saver->save(imageharness::kScheduler, "out.tga", image);
  saver->release();
  std::string bytes = saved ? igImageCaptureArchive::files["out.tga"] : std::string();
  igImageCaptureArchive::files.clear();
  return bytes;
}

inline std::string bytesOf(const unsigned char* data, int size) {
  return data && size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

inline std::string paletteOf(const igImage* image) {
  return image->_pClut ? bytesOf(image->_pClut->_pData, image->_pClut->_clutSize) : std::string();
}

// One input; answers what went wrong, empty when nothing did.
inline std::string run(const uint8_t* data, std::size_t size) {
  igImage* image = imageharness::withMemoryFile("in.tga", data, size, load);
  if (!image) return "";
  std::string findings = imageharness::checkImage(image, true);
  const std::string written = save(image);
  if (written.empty()) {
    findings += "the writer refuses an image the reader filled\n";
  } else {
    igImage* back = imageharness::withMemoryFile("back.tga", written.data(), written.size(), load);
    if (!back) {
      findings += "the reader refuses the writer's file\n";
    } else {
      if (back->_pfmt != image->_pfmt || back->_px != image->_px || back->_py != image->_py)
        findings += "the written file reads back with another format or size\n";
      else if (bytesOf(back->_pImage, back->_imageSize) != bytesOf(image->_pImage, image->_imageSize))
        findings += "the written file reads back with other pixels\n";
      else if (paletteOf(back) != paletteOf(image))
        findings += "the written file reads back with another palette\n";
      back->release();
    }
  }
  image->release();
  return findings;
}

}  // namespace Gap::Gfx::tgaharness
