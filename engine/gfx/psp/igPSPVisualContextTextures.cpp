// The console context's textures: records in the texture handle pool, their
// storage sizes and level chains, and the images loaded into them.
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageFormats.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Bits per pixel of each GE texture pixel format: 565, 5551, 4444, 8888,
// 4-bit, 8-bit, 16-bit and 32-bit index.
constexpr int kGEFormatBits[8] = {16, 16, 16, 32, 4, 8, 16, 32};

int floorLog2(int value) {
  int log = 0;
  while (value > 1) {
    value >>= 1;
    ++log;
  }
  return log;
}

// Bytes of a level of width x height pixels: its rows are padded to
// whole GE rows of `minRowPixels`.
int textureLevelSize(const TextureRecord& record, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const int rowPixels = (width + record.minRowPixels - 1) / record.minRowPixels * record.minRowPixels;
  return height * rowPixels * kGEFormatBits[record.gePixelFormat] / 8;
}

// Row rule, level sizes and log2 sides of the record's width and height.
void updateTextureSizes(TextureRecord* record) {
  record->log2Width = floorLog2(record->width);
  record->log2Height = floorLog2(record->height);
  record->minRowPixels = 128 / kGEFormatBits[record->gePixelFormat];
  record->log2MinRowPixels = floorLog2(record->minRowPixels);
  record->level0Size = textureLevelSize(*record, record->width, record->height);
  record->totalSize = record->level0Size;
  for (int i = 1; i <= record->mipCount; ++i) {
    const int levelWidth = record->width >> i > 1 ? record->width >> i : 1;
    const int levelHeight = record->height >> i > 1 ? record->height >> i : 1;
    record->totalSize += textureLevelSize(*record, levelWidth, levelHeight);
  }
}

// The levels below 0 that halving max(width, height) down to 1 gives, at
// most the record's limit.
int autoMipCount(int width, int height) {
  int side = width > height ? width : height;
  int count = 0;
  while (side >= 2 && count < TextureRecord::kMaxMipCount) {
    side >>= 1;
    ++count;
  }
  return count;
}

// Bytes the texture-memory statistic counts for a texture.
int64_t textureStatisticBytes(int width, int height, IG_GFX_TEXTURE_FORMAT format) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<int64_t>(width) * height * getFormatBits(format).total() / 8;
}

// Statistic ids of the context's GFX group.
constexpr int kStatisticTextureBytes = 3;

// The pool of level-address arrays.
igMemoryPool* textureMemoryPool(igPSPVisualContext* context) {
  return context->_textureMemoryPool ? context->_textureMemoryPool : igGetMemoryPool(kIGMemoryPoolHandleTexture);
}

}  // namespace

TextureRecord* igPSPVisualContext::textureRecord(int handle) {
  return static_cast<TextureRecord*>(handleRecord(static_cast<HandlePool*>(_pTextureList), handle));
}

int igPSPVisualContext::createTexture(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_SOURCE source,
                                      IG_GFX_TEXTURE_MODE mode, int levelCount) {
  HandlePool* pool = static_cast<HandlePool*>(_pTextureList);
  const int handle = allocateHandle(pool);
  if (handle < 0) return -1;
  TextureRecord* record = textureRecord(handle);
  std::memset(record, 0, sizeof(TextureRecord));

  int mipCount = levelCount - 1;
  if (mipCount < 0) mipCount = 0;
  if (mipCount > TextureRecord::kMaxMipCount) mipCount = TextureRecord::kMaxMipCount;
  record->minFilter = IG_GFX_TEXTURE_FILTER_NEAREST;
  record->magFilter = IG_GFX_TEXTURE_FILTER_NEAREST;
  record->wrapS = IG_GFX_TEXTURE_WRAP_REPEAT;
  record->wrapT = IG_GFX_TEXTURE_WRAP_REPEAT;
  record->source = source;
  record->mode = mode;
  record->width = width;
  record->height = height;
  record->depth = -1;
  record->flags = TextureRecord::kWordsPending | TextureRecord::kSamplerChanged | TextureRecord::kPalettePending;

  if ((mode & IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS) && mipCount == 0) mipCount = autoMipCount(width, height);
  record->mipCount = mipCount;
  if (mipCount > 0) {
    record->flags |= TextureRecord::kLevelImagesMask;
    record->mipImages = static_cast<igImage**>(poolCalloc(static_cast<unsigned>(mipCount), sizeof(igImage*)));
  }

  int geCode = 0;
  int entryIndex = lookupTextureFormat(format, &geCode);
  if (entryIndex < 0) entryIndex = 0;
  const igGEFormatEntry& entry = getGEFormatEntry(entryIndex);
  record->storedFormat = static_cast<IG_GFX_TEXTURE_FORMAT>(entry.keptAs);
  record->gePixelFormat = entry.geCode;
  record->indexed = entry.palette ? 1 : 0;
  record->swizzled = entry.swizzled ? 1 : 0;
  record->paletteKind = entry.palette ? entry.builtInPalette : TextureRecord::kNoPalette;

  updateTextureSizes(record);
  record->levelAddresses = static_cast<uint32_t*>(
      textureMemoryPool(this)->callocAligned(static_cast<unsigned>(mipCount + 1), sizeof(uint32_t), 4));
  if (!record->levelAddresses || (mipCount > 0 && !record->mipImages)) {
    // Without its arrays the texture cannot hold levels: give the handle back.
    poolFree(record->mipImages);
    if (record->levelAddresses) textureMemoryPool(this)->free(record->levelAddresses);
    std::memset(record, 0, sizeof(TextureRecord));
    freeHandle(pool, handle);
    return -1;
  }
  addStatistic(kStatisticTextureBytes, textureStatisticBytes(width, height, record->storedFormat));
  return handle;
}

void igPSPVisualContext::getTextureInfo(int handle, int& width, int& height, IG_GFX_TEXTURE_FORMAT& format,
                                        IG_GFX_TEXTURE_SOURCE& source, IG_GFX_TEXTURE_MODE& mode) {
  TextureRecord* record = textureRecord(handle);
  if (!record) return;
  width = record->width;
  height = record->height;
  format = record->storedFormat;
  source = record->source;
  mode = static_cast<IG_GFX_TEXTURE_MODE>(record->mode);
}

void igPSPVisualContext::unloadTexture(int handle) {
  TextureRecord* record = textureRecord(handle);
  if (!record || !record->videoMemoryBlock) return;
  igGetMemoryPool(kIGMemoryPoolHandleVRAM)->free(record->videoMemoryBlock);
  record->videoMemoryBlock = nullptr;
  if (record->levelAddresses) record->levelAddresses[0] = 0;
}

void igPSPVisualContext::destroyTexture(int handle) {
  TextureRecord* record = textureRecord(handle);
  if (!record) return;
  addStatistic(kStatisticTextureBytes, -textureStatisticBytes(record->width, record->height, record->storedFormat));
  if (record->paletteKind == TextureRecord::kOwnPalette && record->clut) {
    record->clut->release();
    record->clut = nullptr;
    record->paletteKind = TextureRecord::kNoPalette;
  }
  unloadTexture(handle);
  releaseTextureLevels(record);
  if (_currentTex == handle) _currentTex = -1;
  freeHandle(static_cast<HandlePool*>(_pTextureList), handle);
}

void igPSPVisualContext::releaseTextureLevels(TextureRecord* record) {
  igObject::releaseIfSet(record->image);
  record->image = nullptr;
  if (record->mipImages) {
    for (int i = 0; i < record->mipCount; ++i) igObject::releaseIfSet(record->mipImages[i]);
    poolFree(record->mipImages);
    record->mipImages = nullptr;
  }
  if (record->levelAddresses) {
    textureMemoryPool(this)->free(record->levelAddresses);
    record->levelAddresses = nullptr;
  }
  if (record->clut) {
    record->clut->release();
    record->clut = nullptr;
  }
  if (record->videoMemoryBlock) {
    igGetMemoryPool(kIGMemoryPoolHandleVRAM)->free(record->videoMemoryBlock);
    record->videoMemoryBlock = nullptr;
  }
}

}  // namespace Gap::Gfx
