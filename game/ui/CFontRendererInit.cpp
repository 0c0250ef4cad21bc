// Start-up of the font renderer, polled from AppInit with the file
// loader's update between calls: conversion tables, glyph list, glyph
// textures, then the cache texture.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"

namespace ui {

using Gap::Core::igSmartPointer;
using Gap::Gfx::igImage;

// Brings the renderer up over many calls, with initState_ remembering the step and the shared file
// loader doing the reading. Most steps return at once and are retried until the loader is ready,
// but LoadConversionTables waits inside one call and pumps the loader itself. The glyph images
// collected on the way are what RenderToCache later reads, and MakeCacheTexture runs last because
// it borrows a palette from them. Once Init answers 1 the caller must stop polling, since the next
// call begins again.
enum InitStep : int32_t {
  kInitStart = 0,
  kInitTables = 1,
  kInitWaitIdle = 2,
  kInitGlyphList = 3,
  kInitRequestTexture = 4,
  kInitTakeTexture = 5,
  kInitCache = 6,
};

int32_t CFontRenderer::Init(Gap::Gfx::igVisualContext* context) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  switch (initState_) {
    case kInitStart:
      SetGlyphMetrics(0);
      letterSpacing_ = 0;
      texturesLoaded_ = 0;
      for (int32_t& handle : glyphHandles_) handle = -1;
      for (auto& image : glyphImages_) image.assign(nullptr);
      context_ = context;
      // The type is checked before the downcast; with another kind of context the pointer stays
      // null and the palette step in MakeCacheTexture is skipped.
      pspContext_ = context && context->isOfType(Gap::Gfx::igPSPVisualContext::getClassMeta())
                        ? static_cast<Gap::Gfx::igPSPVisualContext*>(context)
                        : nullptr;
      initState_ = kInitTables;
      return 0;
    case kInitTables:
      if (LoadConversionTables() != -1) initState_ = kInitWaitIdle;
      return 0;
    case kInitWaitIdle:
      if (loader->IsIdle()) initState_ = kInitGlyphList;
      return 0;
    case kInitGlyphList:
      if (LoadGlyphList() == 1) initState_ = kInitRequestTexture;
      return 0;
    case kInitRequestTexture:
      // The step advances only when the request is accepted, so a busy or refusing loader just
      // means another try on the next call.
      if (loader->IsIdle() && loader->Request(0, kFirstGlyphTextureFile + texturesLoaded_) == 0) {
        initState_ = kInitTakeTexture;
      }
      return 0;
    case kInitTakeTexture: {
      if (!loader->IsDone()) return 0;
      const int32_t index = texturesLoaded_;
      if (!loader->IsLoadOk()) {
        // A texture the disc lacks: its glyphs draw nothing, start-up goes on.
        std::fprintf(stderr, "font: glyph texture (file %d) missing\n",
                     static_cast<int>(kFirstGlyphTextureFile + index));
        loader->FreeBuffer();
      } else {
        igSmartPointer<igImage> image;
        loader->CreateImageFromLoaded(image);
        if (image && context_) {
          const int32_t handle =
              context_->createTextureDefault(static_cast<int>(image->_px), static_cast<int>(image->_py), image->_pfmt,
                                             Gap::Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE, Gap::Gfx::IG_GFX_TEXTURE_MODE_NONE);
          // A texture that cannot take its image is destroyed again, and its handle stays -1.
          if (handle >= 0 && !context_->setTextureImageDefault(handle, image.get())) {
            context_->destroyTexture(handle);
          } else if (handle >= 0) {
            glyphHandles_[index] = handle;
          }
        }
        // Only 4-bit images are read as glyph cells.
        if (glyphHandles_[index] >= 0 && image->_pfmt == Gap::Gfx::IG_GFX_TEXTURE_FORMAT_X_4) {
          glyphImages_[index] = image;
        }
      }
      // Missing textures are counted too, which keeps index and file in step: index 4, the first
      // of size 1, is always file 16.
      ++texturesLoaded_;
      initState_ = texturesLoaded_ < kGlyphTextures ? kInitRequestTexture : kInitCache;
      return 0;
    }
    default:
      MakeCacheTexture();
      // The cache image was just replaced, so entries from an earlier start-up would name pixels
      // that are gone.
      ClearCache();
      dirty_ = 0;
      // Bottom is 272 and top is 0, so y grows downwards and text positions are pixels from the
      // top-left of the 480 x 272 screen.
      Gap::Math::igMatrix44f::makeOrtho(textProjection_, 0.0f, 480.0f, 272.0f, 0.0f, 0.0f, 100.0f);
      ScreenPrintSetFontSize(1);
      initState_ = kInitStart;
      return 1;
  }
}

void CFontRenderer::MakeCacheTexture() {
  // The cache takes the kind and palette of the first texture of size 1, or
  // of any texture there is.
  const igImage* model = glyphImages_[4].get();
  for (int32_t i = 0; !model && i < kGlyphTextures; ++i) model = glyphImages_[i].get();
  cacheImage_.adopt(static_cast<igImage*>(Gap::Core::igMetaObject::createInstance(igImage::getClassMeta())));
  // Copied before setImage, which then gives the image the cache's own size and format.
  if (model) cacheImage_->copy(const_cast<igImage*>(model), true);
  // SetCachePixel computes offsets from fixed constants, so an image is kept only if it has
  // 256-byte rows and at least 256 x 512 = 131,072 bytes. Otherwise it is dropped, and the methods
  // that use it test for null.
  if (!cacheImage_->setImage(nullptr, Gap::Gfx::IG_GFX_TEXTURE_FORMAT_X_4, igImage::getPlatformOrder(), kCacheSide,
                             kCacheSide) ||
      !cacheImage_->_pImage || cacheImage_->_imageSize < kCacheImageBytes ||
      cacheImage_->_bytesPerRow != kCacheRowBytes) {
    std::fprintf(stderr, "font: no cache image\n");
    cacheImage_.assign(nullptr);
    return;
  }
  std::memset(cacheImage_->_pImage, 0, static_cast<size_t>(cacheImage_->_imageSize));
  for (auto& array : vertices_) {
    array.adopt(static_cast<Gap::Gfx::igVertexArray1_1*>(
        Gap::Core::igMetaObject::createInstance(Gap::Gfx::igVertexArray::getClassMeta())));
    Gap::Gfx::igVertexFormat format;
    // Must match what DrawSlot writes: a position, a colour and one texture coordinate for each of
    // six vertices.
    format._value = Gap::Gfx::igVertexFormat::kPositions | Gap::Gfx::igVertexFormat::kColors;
    format.setTextureSetCount(1);
    array->configureFormat(&format, 6, 0);
  }
  if (!context_) return;
  cacheHandle_ =
      context_->createTextureDefault(kCacheSide, kCacheSide, Gap::Gfx::IG_GFX_TEXTURE_FORMAT_X_4,
                                     Gap::Gfx::IG_GFX_TEXTURE_SOURCE_VIDEO, Gap::Gfx::IG_GFX_TEXTURE_MODE_NONE);
  if (cacheHandle_ < 0) return;
  context_->setTextureImageDefault(cacheHandle_, cacheImage_.get());
  if (pspContext_ && cacheImage_->_pClut) pspContext_->setTextureClut(cacheHandle_, cacheImage_->_pClut);
}

int32_t CFontRenderer::LoadConversionTables() {
  // The results are ignored because a table that fails to load is all zeros and is still
  // registered.
  LoadTable(kTableGFile, tableG_);
  LoadTable(kTableUFile, tableU_);
  SetGameTextTables(tableG_, tableU_);
  return 1;
}

// Blocks until the file is read or the loader reports failure. The table is zeroed first, so every
// failure path leaves it defined.
int32_t CFontRenderer::LoadTable(int32_t file, uint8_t* table) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  std::memset(table, 0, kGameTextTableBytes);
  for (;;) {
    if (loader->IsIdle()) {
      // A refused request (no loader, no archive) leaves the table empty.
      if (loader->Request(0, file) != 0) return 0;
      break;
    }
    // Nothing else advances the loader during this wait, so both pumps are needed or the loop
    // would not end.
    PumpFileSystem();
    if (loader->Pump() < 0) return 0;
  }
  while (!loader->IsDone()) {
    PumpFileSystem();
    // A negative pump result is fatal only while the load is unfinished; a finished one goes on to
    // the check below, which also frees the buffer.
    if (loader->Pump() < 0 && !loader->IsDone()) return 0;
  }
  if (!loader->IsLoadOk() || !loader->GetData()) {
    std::fprintf(stderr, "font: conversion table (file %d) missing\n", static_cast<int>(file));
    loader->FreeBuffer();
    return 0;
  }
  // A negative size would turn into a huge unsigned one, so it is raised to 0; the copy is then
  // limited to the table's own size.
  const size_t size = static_cast<size_t>(std::max(loader->GetSize(), 0));
  std::memcpy(table, loader->GetData(), std::min(size, kGameTextTableBytes));
  loader->FreeBuffer();
  return 1;
}

}  // namespace ui
