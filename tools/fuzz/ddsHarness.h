// The DDS fuzz harness's steps, shared with its regression test: an input
// is read as a DDS file through a memory file twice, into the platform's
// image class (which has no `_ddsHeader` field, so the reader must refuse
// every file) and into an image class that keeps the header, whose filled
// images are checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/gfx/image/igDdsLoader.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/gfx/image/igDdsHeaderImage.h"
#include "tools/fuzz/imageFileHarness.h"

namespace Gap::Gfx::ddsharness {

inline bool load(const char* name, igImage* image) {
  auto* loader = igDdsLoader::instantiateFromPool(nullptr);
  const bool loaded = loader->load(name, image);
  loader->release();
  return loaded;
}

// One input; answers what went wrong, empty when nothing did.
inline std::string run(const uint8_t* data, std::size_t size) {
  std::string findings;
  igImage* platform = igImage::instantiateFromPool(nullptr);
  if (imageharness::withMemoryFile("in.dds", data, size, [&](const char* name) { return load(name, platform); }))
    findings += "the platform's image class took a DDS file\n";
  platform->release();

  igDdsHeaderImage* image = igDdsHeaderImage::instantiateFromPool(nullptr);
  if (imageharness::withMemoryFile("in.dds", data, size, [&](const char* name) { return load(name, image); }))
    findings += imageharness::checkImage(image, image->_pfmt != IG_GFX_TEXTURE_FORMAT_DXN);
  image->release();
  return findings;
}

}  // namespace Gap::Gfx::ddsharness
