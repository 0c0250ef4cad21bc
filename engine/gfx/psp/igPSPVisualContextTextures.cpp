// The console context's textures: records in the texture handle pool, their
// storage sizes and level chains, and the images loaded into them.
#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageFormats.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/TextureLevels.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPClut.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Rounds down: 480 gives 8, as 256 does. Values of 1 or less, negative ones included, give 0.
int floorLog2(int value) {
  int log = 0;
  while (value > 1) {
    value >>= 1;
    ++log;
  }
  return log;
}

// Sizes that do not fit an int (sides read from files may be anything)
// are held at the largest int.
int clampedSize(int64_t bytes) { return bytes > INT32_MAX ? INT32_MAX : static_cast<int>(bytes); }

// Bytes of a level of width x height pixels: its rows are padded to
// whole GE rows of `minRowPixels`.
int64_t textureLevelSize(const TextureRecord& record, int width, int height) {
  // A texture may be created with negative sides that its first image fills in; until then it
  // takes no bytes.
  if (width <= 0 || height <= 0) return 0;
  const int64_t row = record.minRowPixels;
  // At 16 bits a pixel minRowPixels is 8, so a width of 20 becomes 24, and 10 rows take 10 * 24 *
  // 16 / 8 = 480 bytes. The arithmetic is 64-bit so that large sides do not overflow.
  const int64_t rowPixels = (width + row - 1) / row * row;
  return height * rowPixels * geTexelBits(record.gePixelFormat) / 8;
}

// Row rule, level sizes and log2 sides of the record's width and height.
void updateTextureSizes(TextureRecord* record) {
  record->log2Width = floorLog2(record->width);
  record->log2Height = floorLog2(record->height);
  // A GE row is 128 bits, or 16 bytes: 32 pixels at 4 bits, 16 at 8, 8 at 16 and 4 at 32. This
  // must be set before textureLevelSize is called, which pads with it.
  record->minRowPixels = 128 / geTexelBits(record->gePixelFormat);
  record->log2MinRowPixels = floorLog2(record->minRowPixels);
  const int64_t level0 = textureLevelSize(*record, record->width, record->height);
  int64_t total = level0;
  for (int i = 1; i <= record->mipCount; ++i) {
    // Sides halve per level but stop at 1: level 5 of a 64 x 16 texture is 2 x 1.
    const int levelWidth = record->width >> i > 1 ? record->width >> i : 1;
    const int levelHeight = record->height >> i > 1 ? record->height >> i : 1;
    total += textureLevelSize(*record, levelWidth, levelHeight);
  }
  // The sum is clamped only at the end, so the levels are added without overflow.
  record->level0Size = clampedSize(level0);
  record->totalSize = clampedSize(total);
}

// The levels below 0 that halving max(width, height) down to 1 gives, at
// most the record's limit.
int autoMipCount(int width, int height) {
  // The longer side decides: 256 x 64 halves eight times, unless the limit stops it sooner. Sides
  // below 2 give 0.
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
  // Counts level 0 alone and without row padding, unlike the record's level sizes: 480 x 272 at 16
  // bits is 261120 bytes. Creation and destruction must use the same formula so that their amounts
  // cancel.
  if (width <= 0 || height <= 0) return 0;
  return static_cast<int64_t>(width) * height * getFormatBits(format).total() / 8;
}

// GE texture function of each IG_GFX_TEXTURE_FUNCTION_PSP; other values
// give 0 (modulate).
uint32_t geTextureFunction(int function) {
  constexpr uint32_t kFunctions[5] = {3, 0, 4, 1, 2};
  return function >= 0 && function < 5 ? kFunctions[function] : 0;
}

// GE filter of each IG_GFX_TEXTURE_FILTER; other values give 0 (nearest).
uint32_t geTextureFilter(int filter) {
  // Indexed by the enumeration's value, as the function and mapping tables are, so a change to the
  // order of those enumerations must be made here too.
  constexpr uint32_t kFilters[7] = {0, 1, 4, 6, 5, 7, 1};
  return filter >= 0 && filter < 7 ? kFilters[filter] : 0;
}

// GE wrap: 1 clamp for CLAMP and REGION_CLAMP, 0 repeat otherwise.
uint32_t geTextureWrap(int wrap) {
  return wrap == IG_GFX_TEXTURE_WRAP_CLAMP || wrap == IG_GFX_TEXTURE_WRAP_REGION_CLAMP ? 1 : 0;
}

// Mapping mode (command 0xC0 bits 0-1) and projection (bits 8-9) of a
// texture-coordinate source; other sources map as VERTEX.
struct TextureMapping {
  uint32_t mode;
  uint32_t projection;
};
TextureMapping textureMapping(int source) {
  constexpr TextureMapping kMappings[6] = {{0, 1}, {1, 0}, {2, 2}, {1, 3}, {1, 2}, {1, 1}};
  return source >= 0 && source < 6 ? kMappings[source] : kMappings[0];
}

// Sources whose coordinates come out of the texture matrix.
bool usesTextureMatrix(int source) {
  return source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION ||
         source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL ||
         source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC ||
         source == IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_TRANSFORM_PSP;
}

}  // namespace

// Null when the pool does not give a record for the handle; callers test for that before touching
// any field.
TextureRecord* igPSPVisualContext::textureRecord(int handle) {
  return static_cast<TextureRecord*>(handleRecord(static_cast<HandlePool*>(_pTextureList), handle));
}

// Takes a handle, fills its record from the format table and allocates the level arrays. No image
// is needed yet, and negative sides are taken later from the first image. Returns -1 if the handle
// or an array cannot be had.
int igPSPVisualContext::createTexture(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_SOURCE source,
                                      IG_GFX_TEXTURE_MODE mode, int levelCount) {
  HandlePool* pool = static_cast<HandlePool*>(_pTextureList);
  const int handle = allocateHandle(pool);
  if (handle < 0) return -1;
  TextureRecord* record = textureRecord(handle);
  std::memset(record, 0, sizeof(TextureRecord));

  // levelCount includes level 0 while mipCount does not: 4 levels give a mipCount of 3, and 0 or 1
  // give none.
  int mipCount = 0;
  if (levelCount > 1)
    mipCount = levelCount - 1 < TextureRecord::kMaxMipCount ? levelCount - 1 : TextureRecord::kMaxMipCount;
  record->minFilter = IG_GFX_TEXTURE_FILTER_NEAREST;
  record->magFilter = IG_GFX_TEXTURE_FILTER_NEAREST;
  record->wrapS = IG_GFX_TEXTURE_WRAP_REPEAT;
  record->wrapT = IG_GFX_TEXTURE_WRAP_REPEAT;
  record->source = source;
  record->mode = mode;
  record->width = width;
  record->height = height;
  // Marks the depth as not yet known; setTextureImage takes it from the first image.
  record->depth = -1;
  record->flags = TextureRecord::kWordsPending | TextureRecord::kSamplerChanged | TextureRecord::kPalettePending;

  // A count given by the caller wins over the automatic one. With sides still negative the
  // automatic count is 0.
  if ((mode & IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS) && mipCount == 0) mipCount = autoMipCount(width, height);
  record->mipCount = mipCount;
  if (mipCount > 0) {
    record->flags |= TextureRecord::kLevelImagesMask;
    record->mipImages = static_cast<igImage**>(poolCalloc(static_cast<unsigned>(mipCount), sizeof(igImage*)));
  }

  int geCode = 0;
  int entryIndex = lookupTextureFormat(format, &geCode);
  // A format the lookup does not know falls back to the first table entry instead of failing.
  if (entryIndex < 0) entryIndex = 0;
  const igGEFormatEntry& entry = getGEFormatEntry(entryIndex);
  // This can differ from the format asked for. Images are converted to it, and getTextureInfo
  // reports it.
  record->storedFormat = static_cast<IG_GFX_TEXTURE_FORMAT>(entry.keptAs);
  record->gePixelFormat = entry.geCode;
  record->indexed = entry.palette ? 1 : 0;
  record->swizzled = entry.swizzled ? 1 : 0;
  record->paletteKind = entry.palette ? entry.builtInPalette : TextureRecord::kNoPalette;

  // Needs gePixelFormat, mipCount and the sides, so it comes after all of them are set.
  updateTextureSizes(record);
  // One address for each level including level 0, so one more than mipImages, where level n sits
  // at index n - 1. An address of 0 means the level has no memory.
  record->levelAddresses = static_cast<uint32_t*>(
      getTextureMemoryPool()->callocAligned(static_cast<unsigned>(mipCount + 1), sizeof(uint32_t), 4));
  if (!record->levelAddresses || (mipCount > 0 && !record->mipImages)) {
    // Without its arrays the texture cannot hold levels: give the handle back.
    poolFree(record->mipImages);
    if (record->levelAddresses) getTextureMemoryPool()->free(record->levelAddresses);
    // Cleared before the handle goes back, so that the pool's record keeps no pointers to the
    // freed arrays.
    std::memset(record, 0, sizeof(TextureRecord));
    freeHandle(pool, handle);
    return -1;
  }
  // Uses the stored format, not the one asked for, because destroyTexture subtracts with the
  // stored one.
  addStatistic(igPSPVisualContext::kStatTextureBytes, textureStatisticBytes(width, height, record->storedFormat));
  return handle;
}

// With a handle that has no record the outputs keep whatever the caller put in them.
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

// Gives back only the texture's block of video memory; images, palette and handle stay. The wait
// comes first because the GE may still be reading the block.
void igPSPVisualContext::unloadTexture(int handle) {
  TextureRecord* record = textureRecord(handle);
  if (!record || !record->videoMemoryBlock) return;
  waitForTextureIdle(handle);
  igGetMemoryPool(kIGMemoryPoolHandleVRAM)->free(record->videoMemoryBlock);
  record->videoMemoryBlock = nullptr;
  // Level 0 must not go on pointing into the freed block.
  if (record->levelAddresses) record->levelAddresses[0] = 0;
}

// The order matters: the wait comes before any memory is released, the byte count is taken while
// sides and format still stand, and the handle is freed last because the calls before it look the
// record up by handle.
void igPSPVisualContext::destroyTexture(int handle) {
  TextureRecord* record = textureRecord(handle);
  if (!record) {
    // Given back already: the record may be another texture's by now.
    reportStaleHandle(static_cast<HandlePool*>(_pTextureList), handle, "destroyTexture");
    return;
  }
  waitForTextureIdle(handle);
  addStatistic(igPSPVisualContext::kStatTextureBytes,
               -textureStatisticBytes(record->width, record->height, record->storedFormat));
  // Clearing the pointer here keeps releaseTextureLevels from releasing the same palette a second
  // time.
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

// Does not wait for the GE, so the caller must have done so, as destroyTexture does. Each pointer
// is cleared after its release, and mipCount must still match the size of mipImages.
void igPSPVisualContext::releaseTextureLevels(TextureRecord* record) {
  igObject::releaseIfSet(record->image);
  record->image = nullptr;
  if (record->mipImages) {
    for (int i = 0; i < record->mipCount; ++i) igObject::releaseIfSet(record->mipImages[i]);
    poolFree(record->mipImages);
    record->mipImages = nullptr;
  }
  if (record->levelAddresses) {
    getTextureMemoryPool()->free(record->levelAddresses);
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

// Waits until no submitted list can still read the texture. With a tail sequence of 7, the bound
// texture counts as used by list 8, which is still being written, so everything is finished; a
// texture unbound when the tail was 5 carries 6, and only that list is waited for. Sequence 0
// means it was never noted as used, so there is no wait.
void igPSPVisualContext::waitForTextureIdle(int handle) {
  TextureRecord* record = textureRecord(handle);
  if (!record || !fifoTail()) return;
  // The bound texture may be sampled by the list being written.
  const uint32_t sequence = handle == _currentTex ? _currentFifoTailSequence + 1 : record->sequence;
  if (sequence == 0) return;
  if (sequence > _currentFifoTailSequence) {
    finish();
    return;
  }
  waitForSequence(sequence, false);
}

// --- Images ------------------------------------------------------------------

bool igPSPVisualContext::setTextureImageDefault(int handle, igImage* image) {
  return setTextureImage(handle, image, 0);
}

// Puts the image into the GE's order, size and format and makes it the level's image. An image
// already in the GE's order is used itself, so conversion and fitting work on the caller's object;
// others are copied first. Returns false when the copy, conversion or fitting fails.
bool igPSPVisualContext::setTextureImage(int handle, igImage* image, int level) {
  TextureRecord* record = textureRecord(handle);
  // A level past the chain has no slot in the level arrays.
  if (!record || !image || level < 0 || level > record->mipCount) return false;
  igImage* previous = level == 0 ? record->image : record->mipImages[level - 1];
  // Replacing an image can free memory the GE is still reading, so its lists must be done first.
  if (previous) waitForTextureIdle(handle);

  // This local reference keeps the image alive until the function ends, and each exit below
  // releases it. The record takes its own reference separately.
  image->addRef();
  if (image->_order != IG_GFX_IMAGE_ORDER_PSP) {
    if (image->_pfmt == IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP || image->_pfmt == IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP) {
      // Already in the GE's layout.
      image->setOrder(IG_GFX_IMAGE_ORDER_PSP);
    } else {
      igImage* copy = igImage::instantiateFromPool(getMemoryPool());
      if (!copy || !copy->copy(image, true)) {
        igObject::releaseIfSet(copy);
        image->release();
        return false;
      }
      // Reordering is done on the copy, so the caller's image keeps its order. From here the local
      // reference is the copy's, and the caller's image loses the one taken above.
      copy->togglePlatformOrder();
      image->release();
      image = copy;
    }
  }

  // Only unknown dimensions are filled in; known sides stay even if the image differs. The
  // statistic gets the difference: a texture created as -1 x -1 counted 0 bytes, and a 64 x 64
  // image at 16 bits then adds 8192.
  if (record->width < 0 || record->height < 0 || record->depth < 0) {
    const int64_t oldBytes = textureStatisticBytes(record->width, record->height, record->storedFormat);
    if (record->width < 0) record->width = static_cast<int>(image->_px);
    if (record->height < 0) record->height = static_cast<int>(image->_py);
    if (record->depth < 0) record->depth = static_cast<int>(image->_pz);
    updateTextureSizes(record);
    addStatistic(igPSPVisualContext::kStatTextureBytes,
                 textureStatisticBytes(record->width, record->height, record->storedFormat) - oldBytes);
  }

  if (level == 0) {
    // The new reference is taken before the old is released, so setting the same image again does
    // not destroy it.
    igObject::addRefIfSet(image);
    igObject::releaseIfSet(record->image);
    record->image = image;
    record->flags |= TextureRecord::kWordsPending;
  } else {
    igObject::addRefIfSet(image);
    igObject::releaseIfSet(record->mipImages[level - 1]);
    record->mipImages[level - 1] = image;
    // Each lower level has its own flag bit: level 2 sets bit 2, the value 4.
    record->flags |= 1u << level;
  }

  // A palette that comes with the image replaces the record's. It is shared, so the record takes a
  // reference of its own.
  if (image->_pClut && image->_pClut != record->clut) {
    image->_pClut->addRef();
    igObject::releaseIfSet(record->clut);
    record->clut = image->_pClut;
  }

  bool converted = true;
  // The GE reads the texture with the format chosen at creation, so the pixels must match it
  // whatever format the image arrived in.
  if (image->_pfmt != record->storedFormat) converted = image->convert(record->storedFormat);
  // The GE reads whole rows of the level: an image that cannot be made to
  // hold them is not given to it (the previous level's memory may be gone).
  const bool fitted = converted && fitImageToTextureLevel(*record, level, image);
  // On failure the record still holds the image, but the address 0 keeps the GE's words from
  // pointing at its pixels.
  record->levelAddresses[level] = fitted ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image->_pImage)) : 0;
  if (fitted && (record->mode & IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS)) generateMipmaps(record);
  image->release();
  return fitted;
}

// Makes each lower level by halving the one above it, starting from level 0: 64 x 64 gives 32, 16,
// 8 and so on. The first failure ends the chain, and the levels after it stay as they were. The
// mode bit is cleared at the end, so later images do not start this again.
void igPSPVisualContext::generateMipmaps(TextureRecord* record) {
  igMemoryPool* imagePool = igGetMemoryPool(kIGMemoryPoolHandleImageObject);
  igImage* previous = record->image;
  for (int i = 0; i < record->mipCount && previous; ++i) {
    igImage* level = igImage::instantiateFromPool(imagePool);
    if (!level) break;
    if (!level->halveSize(previous)) {
      level->release();
      break;
    }
    // Made to hold what the GE reads, like a level that is set.
    if (!fitImageToTextureLevel(*record, i + 1, level)) {
      level->release();
      break;
    }
    igObject::releaseIfSet(record->mipImages[i]);
    record->mipImages[i] = level;  // takes over the new image's reference
    record->levelAddresses[i + 1] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(level->_pImage));
    previous = level;
  }
  record->mode &= ~IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS;
}

// The record keeps ownership; no reference is added for the caller.
igImage* igPSPVisualContext::getTextureImage(int handle) {
  TextureRecord* record = textureRecord(handle);
  return record ? record->image : nullptr;
}

// The current palette is given up before the new one is examined. A null palette thus clears it
// and returns false, and so does a texture whose format does not use a palette of its own.
bool igPSPVisualContext::setTextureClut(int handle, igClut* clut) {
  TextureRecord* record = textureRecord(handle);
  if (!record) return false;
  igObject::releaseIfSet(record->clut);
  record->clut = nullptr;
  if (!clut || record->paletteKind != TextureRecord::kOwnPalette) return false;
  clut->addRef();
  record->clut = clut;
  record->flags |= TextureRecord::kPalettePending;
  return true;
}

// Only the address is stored. The memory stays the caller's: videoMemoryBlock is not set, so
// unloadTexture does not free it.
bool igPSPVisualContext::setTextureVideoBuffer(int handle, void* address) {
  TextureRecord* record = textureRecord(handle);
  if (!record || record->source != IG_GFX_TEXTURE_SOURCE_VIDEO) return false;
  record->levelAddresses[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
  record->flags |= TextureRecord::kWordsPending;
  return true;
}

// --- Binding and the texture words ---------------------------------------

bool igPSPVisualContext::bindTexture(int handle, int) {
  // A newly bound texture, or one with pending words, gets all its words written. For a texture
  // that is already bound, a changed palette in its image costs only a palette upload. A negative
  // handle just unbinds.
  if (handle >= 0) {
    TextureRecord* record = textureRecord(handle);
    if (!record) {
      // Not a texture: nothing stays bound.
      unbindTexture();
      return true;
    }
    if (handle != _currentTex || (record->flags & TextureRecord::kWordsPending)) {
      writeTextureWords(record);
      _dirtyState |= kDirtyTexture;
      addStatistic(igPSPVisualContext::kStatTextureBinds, 1);
    } else if (record->image && record->image->_pClut && record->image->_pClut->_clutDirty) {
      uploadTexturePalette(record);
      // The palette words go out with the next flush, also when nothing else changed.
      _dirtyState |= kDirtyCommands;
    }
  }
  // Must come before _currentTex changes, because unbindTexture notes the sequence on the texture
  // that is still current.
  if (handle != _currentTex) unbindTexture();
  _currentTex = handle;
  return true;
}

void igPSPVisualContext::unbindTexture() {
  // The texture was bound up to the list being written: it may be sampled
  // until that list is done.
  if (TextureRecord* previous = textureRecord(_currentTex)) previous->sequence = _currentFifoTailSequence + 1;
  _currentTex = -1;
}

bool igPSPVisualContext::updateTexture(int handle) {
  TextureRecord* record = textureRecord(handle);
  if (!record) return true;
  // The words of a texture that is not bound would replace the bound one's;
  // its pending flag makes its next bind write them.
  if (handle == _currentTex && record->flags) {
    writeTextureWords(record);
    _dirtyState |= kDirtyCommands;
  }
  return true;
}

int igPSPVisualContext::getBoundTexture() { return _currentTex; }

// Writes address, row width and log2 sides for each level. The three command ranges start at 0xA0,
// 0xA8 and 0xB8, so there is room for eight levels before the first range runs into the second.
void igPSPVisualContext::writeTextureWords(TextureRecord* record) {
  markCommandDirty(0xCB);
  for (int i = 0; i <= record->mipCount; ++i) {
    const uint32_t address = record->levelAddresses[i];
    const TextureLevelShape shape = textureLevelShape(*record, i);
    const auto bufferWidth = static_cast<uint32_t>(shape.bufferWidth);
    // The address is split over two words. For 0x08912340 with a buffer width of 64, the first
    // gets 0x912340 and the second 0x080040. Sides of 64 x 32 give 0x506 in the third.
    setCommandArgument(0xA0 + i, address & 0xFFFFFF);
    setCommandArgument(0xA8 + i, (bufferWidth & 0x7FF) | ((address >> 24) & 0xFF) << 16);
    setCommandArgument(0xB8 + i, (static_cast<uint32_t>(shape.log2Width) & 0xF) |
                                     (static_cast<uint32_t>(shape.log2Height) & 0xF) << 8);
  }
  // The palette words are shared by all textures, so they may still describe the palette of the
  // one bound before.
  if (record->indexed) uploadTexturePalette(record);
  record->flags &= ~TextureRecord::kWordsPending;
}

// Uses either the record's own palette or a built-in one, and ends with the same four words for
// both. Without usable palette data it returns and leaves those words as they were.
void igPSPVisualContext::uploadTexturePalette(TextureRecord* record) {
  record->flags &= ~TextureRecord::kPalettePending;
  uint32_t address = 0;
  uint32_t mode = 0;
  uint32_t blocks = 0;
  if (record->paletteKind == TextureRecord::kOwnPalette) {
    igClut* clut = record->clut;
    if (!clut || !clut->_pData) return;
    int format = -1;
    switch (clut->_fmt) {
      case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
        format = 0;
        break;
      case IG_GFX_TEXTURE_FORMAT_RGBA_5551_16:
        format = 1;
        break;
      case IG_GFX_TEXTURE_FORMAT_RGBA_4444_16:
        format = 2;
        break;
      case IG_GFX_TEXTURE_FORMAT_RGBA_8888_32:
        format = 3;
        break;
      default:
        return;
    }
    // A plain palette uses the whole 8-bit index unshifted; igPSPClut supplies its own values.
    // With format 3 the defaults give a mode of 0xFF03.
    uint32_t shift = 0;
    uint32_t mask = 0xFF;
    if (clut->isOfType(igPSPClut::getClassMeta())) {
      shift = static_cast<igPSPClut*>(clut)->_shift;
      mask = static_cast<igPSPClut*>(clut)->_mask;
    }
    // A block is 32 bytes: 16 entries of 2 bytes or 8 entries of 4.
    const uint32_t perBlock = clut->_stride == 2 ? 16 : 8;
    mode = static_cast<uint32_t>(format) | (shift & 0x1F) << 2 | (mask & 0xFF) << 8;
    address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(clut->_pData));
    // Rounded up so that a last, partly filled block is loaded too: 20 entries of 2 bytes need 2
    // blocks.
    blocks = (clut->_numEntries + perBlock - 1) / perBlock;
    // Stops bindTexture from uploading the palette again until it is marked dirty anew.
    clut->_clutDirty = false;
  } else {
    const uint32_t* ramp = builtInPalette(record->paletteKind);
    if (!ramp) return;
    // The same mode as a 32-bit palette with default shift and mask. The 32 blocks below are 256
    // entries of 4 bytes.
    mode = 3 | 0xFF << 8;
    address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ramp));
    blocks = 32;
  }
  setCommandArgument(0xC5, mode);
  setCommandArgument(0xB0, address & 0xFFFFFF);
  setCommandArgument(0xB1, ((address >> 24) & 0xFF) << 16);
  setCommandBits(0xC4, 0x3F, blocks);
}

// --- Sampler -------------------------------------------------------------------

void igPSPVisualContext::setTextureWrap(int handle, IG_GFX_TEXTURE_WRAP s, IG_GFX_TEXTURE_WRAP t) {
  // Only a value that really changes marks state dirty. The sampler words themselves are made from
  // the record in buildTexture.
  TextureRecord* record = textureRecord(handle);
  if (!record) return;
  if (storeSamplerValues(record, &s, &t, nullptr, nullptr)) _dirtyState |= kDirtyTexture;
}

void igPSPVisualContext::getTextureWrap(int handle, IG_GFX_TEXTURE_WRAP& s, IG_GFX_TEXTURE_WRAP& t) {
  TextureRecord* record = textureRecord(handle);
  if (!record) return;
  s = record->wrapS;
  t = record->wrapT;
}

void igPSPVisualContext::setTextureMinFilter(int handle, IG_GFX_TEXTURE_FILTER filter) {
  TextureRecord* record = textureRecord(handle);
  if (record && storeSamplerValues(record, nullptr, nullptr, &filter, nullptr)) _dirtyState |= kDirtyTexture;
}

IG_GFX_TEXTURE_FILTER igPSPVisualContext::getTextureMinFilter(int handle) {
  TextureRecord* record = textureRecord(handle);
  return record ? record->minFilter : IG_GFX_TEXTURE_FILTER_NEAREST;
}

void igPSPVisualContext::setTextureMagFilter(int handle, IG_GFX_TEXTURE_FILTER filter) {
  TextureRecord* record = textureRecord(handle);
  if (record && storeSamplerValues(record, nullptr, nullptr, nullptr, &filter)) _dirtyState |= kDirtyTexture;
}

IG_GFX_TEXTURE_FILTER igPSPVisualContext::getTextureMagFilter(int handle) {
  TextureRecord* record = textureRecord(handle);
  return record ? record->magFilter : IG_GFX_TEXTURE_FILTER_NEAREST;
}

// The sampler values are stored before the bind. The texture state is marked dirty in any case,
// since bindTexture may find the same texture bound and write nothing.
bool igPSPVisualContext::bindTextureWithParameters(int handle, int unit, IG_GFX_TEXTURE_WRAP wrapS,
                                                   IG_GFX_TEXTURE_WRAP wrapT, IG_GFX_TEXTURE_FILTER minFilter,
                                                   IG_GFX_TEXTURE_FILTER magFilter) {
  if (TextureRecord* record = textureRecord(handle)) storeSamplerValues(record, &wrapS, &wrapT, &minFilter, &magFilter);
  const bool bound = bindTexture(handle, unit);
  _dirtyState |= kDirtyTexture;
  return bound;
}

// Shared by the wrap and filter setters. A null pointer leaves that field as it is, and the result
// tells whether a field changed.
bool igPSPVisualContext::storeSamplerValues(TextureRecord* record, const IG_GFX_TEXTURE_WRAP* wrapS,
                                            const IG_GFX_TEXTURE_WRAP* wrapT, const IG_GFX_TEXTURE_FILTER* minFilter,
                                            const IG_GFX_TEXTURE_FILTER* magFilter) {
  bool changed = false;
  auto store = [&changed](auto* field, const auto* value) {
    if (value && *field != *value) {
      *field = *value;
      changed = true;
    }
  };
  store(&record->wrapS, wrapS);
  store(&record->wrapT, wrapT);
  store(&record->minFilter, minFilter);
  store(&record->magFilter, magFilter);
  if (changed) record->flags |= TextureRecord::kSamplerChanged;
  return changed;
}

void igPSPVisualContext::buildTexture() {
  const TextureRecord* record = textureRecord(_currentTex);
  if (!record) return;
  // Swizzling goes into bit 0 and the count of lower levels into bits 16 to 18: a swizzled texture
  // with 3 of them gives 0x30001.
  setCommandArgument(0xC2, static_cast<uint32_t>(record->swizzled & 1) | (static_cast<uint32_t>(record->mipCount) & 7)
                                                                             << 16);
  setCommandBits(0xC3, 0xF, static_cast<uint32_t>(record->gePixelFormat));
  // Magnification has no levels to choose between, so only the low bit of its filter is kept: 7
  // becomes 1 and 6 becomes 0.
  setCommandArgument(0xC6, geTextureFilter(record->minFilter) | (geTextureFilter(record->magFilter) & 1) << 8);
  setCommandArgument(0xC7, geTextureWrap(record->wrapS) | geTextureWrap(record->wrapT) << 8);
}

// --- Texture stage -----------------------------------------------------------

void igPSPVisualContext::setTextureState(int, bool on) {
  // The disable flags can change the requested state, so everything below works with the result
  // and not with the argument.
  on = igPSPEnableState(on, kDisableTexturing);
  setCommandBits(0x1E, 1, on ? 1 : 0);
  _dirtyState |= kDirtyCommands;
  if (_bRefreshLights && !on && _texCoordSource == IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP) {
    // The environment map no longer holds two hardware lights.
    _dirtyState |= kDirtyLights;
    _bRefreshLights = false;
  } else if (usesTextureMatrix(_texCoordSource)) {
    selectTextureMatrix();
  }
}

// Read back from the command word, so it tells the state after the disable flags were applied.
bool igPSPVisualContext::getTextureState(int) { return (commandArgument(0x1E) & 1) != 0; }

void igPSPVisualContext::setTextureFunction(int, IG_GFX_TEXTURE_FUNCTION_PSP function) {
  _texStageFunc = function;
  // Bit 8: the texture's alpha is used; bit 16 clear: no colour doubling.
  setCommandArgument(0xC9, geTextureFunction(function) | 0x100);
  _dirtyState |= kDirtyCommands;
}

IG_GFX_TEXTURE_FUNCTION_PSP igPSPVisualContext::getTextureFunction(int) { return _texStageFunc; }

void igPSPVisualContext::setTextureCoordSource(int, IG_GFX_TEXTURE_COORD_SOURCE_PSP source, int index) {
  // This compares against the previous source, so it must run before _texCoordSource is
  // overwritten below.
  if (_bRefreshLights && _texCoordSource == IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP &&
      static_cast<int>(source) != IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP) {
    // The lights the environment map borrowed get their own words again.
    _dirtyState |= kDirtyLights;
    _bRefreshLights = false;
  } else if (usesTextureMatrix(source)) {
    selectTextureMatrix();
  }
  // The vertex format is rebuilt only when the source changes; the stage is marked every time,
  // since the index may differ.
  if (static_cast<int>(source) != _texCoordSource) _dirtyState |= kDirtyVertexFormat;
  _texCoordIndex = index;
  _texCoordSource = source;
  _dirtyState |= kDirtyTextureStage;
}

void igPSPVisualContext::getTextureCoordSource(int, IG_GFX_TEXTURE_COORD_SOURCE_PSP& source, int& index) {
  source = static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(_texCoordSource);
  index = _texCoordIndex;
}

void igPSPVisualContext::setTextureMatrixState(int, bool on) {
  // The stage is marked along with the matrix because buildTextureStage picks a different mapping
  // for vertex coordinates when this bit is set.
  _stateBits = on ? _stateBits | kStateTextureMatrix : _stateBits & ~kStateTextureMatrix;
  _dirtyState |= kDirtyTextureStage | kDirtyTextureMatrix;
}

bool igPSPVisualContext::getTextureMatrixState(int) { return (_stateBits & kStateTextureMatrix) != 0; }

void igPSPVisualContext::selectTextureMatrix() {
  setCommandBits(0x40, 0xF, 0);
  _dirtyState |= kDirtyTextureMatrix;
}

void igPSPVisualContext::buildTextureStage() {
  // The source is swapped only in this local, so getTextureCoordSource still returns what was set.
  int source = _texCoordSource;
  if (source == IG_GFX_TEXTURE_COORD_SOURCE_VERTEX && (_stateBits & kStateTextureMatrix))
    source = IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_TRANSFORM_PSP;
  uint32_t first = 3;
  uint32_t second = 3;
  if (source == IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP) {
    borrowEnvironmentLights(&first, &second);
    // The mask limits the change to bits 0-1 and 8-9 of each light's word.
    for (uint32_t light : {first, second}) setCommandBits(0x5F + light, 0x303, 2);
    const uint32_t one = geFloat24(1.0f);
    const uint32_t zero = geFloat24(0.0f);
    // The two lights serve as axes: the first gets the vector (1, 0, 0), the second (0, 1, 0).
    // Each light has three words in a row, so light 2 uses 0x69 to 0x6B.
    setCommandArgument(0x63 + 3 * first, one);
    setCommandArgument(0x64 + 3 * first, zero);
    setCommandArgument(0x65 + 3 * first, zero);
    setCommandArgument(0x63 + 3 * second, zero);
    setCommandArgument(0x64 + 3 * second, one);
    setCommandArgument(0x65 + 3 * second, zero);
  }
  const TextureMapping mapping = textureMapping(source);
  // Mode 1 with projection 3 gives 0x301. The light word below is packed the same way: lights 2
  // and 3 give 0x302.
  setCommandBits(0xC0, 0x303, mapping.mode | mapping.projection << 8);
  setCommandArgument(0xC1, (first & 3) | (second & 3) << 8);
}

// Chooses two different lights for the environment map, preferring ones that are not active. When
// an active light has to be taken, _bRefreshLights records it, so that setTextureState and
// setTextureCoordSource know to have the lights rebuilt.
void igPSPVisualContext::borrowEnvironmentLights(uint32_t* first, uint32_t* second) {
  if (_currentDListHandle >= 0) {
    // A recorded list cannot know which lights are free when it is called.
    *first = 2;
    *second = 3;
    if (_pActiveLightList[2] || _pActiveLightList[3]) _bRefreshLights = true;
    return;
  }
  // The search goes from light 0 upwards: if 0, 2 and 3 are free, it takes 0 and 2.
  int free[2] = {-1, -1};
  int found = 0;
  for (int i = 0; i < 4 && found < 2; ++i)
    if (!_pActiveLightList[i]) free[found++] = i;
  if (found == 2) {
    *first = static_cast<uint32_t>(free[0]);
    *second = static_cast<uint32_t>(free[1]);
    return;
  }
  // The second light must differ from the free one: light 1 free gives 1 and 3, light 3 free gives
  // 3 and 2.
  if (found == 1) {
    *first = static_cast<uint32_t>(free[0]);
    *second = free[0] == 3 ? 2 : 3;
  } else {
    *first = 2;
    *second = 3;
  }
  // Reached only with fewer than two free lights, so at least one active light is displaced.
  _bRefreshLights = true;
}

// --- Texture-coordinate transform ---------------------------------------------

void igPSPVisualContext::setMipmapOffset(float offset) {
  // The member keeps the offset as given; only the command word is limited.
  _mipmapOffset = offset;
  // A signed bias in sixteenths, held to what the 8-bit field can carry.
  float sixteenths = 16.0f * offset;
  // The negated comparison also catches NaN, which becomes 0. The limits must come before the cast
  // to int, which is undefined for values out of range. An offset of 1.5 gives 24 and 0x180000;
  // -0.5 gives -8 and 0xF80000.
  if (!(sixteenths > -128.0f)) sixteenths = sixteenths != sixteenths ? 0.0f : -128.0f;
  if (sixteenths > 127.0f) sixteenths = 127.0f;
  setCommandBits(0xC8, 0xFF0000, (static_cast<uint32_t>(static_cast<int>(sixteenths)) & 0xFF) << 16);
  _dirtyState |= kDirtyCommands;
}

void igPSPVisualContext::setMipmapSlope(float slope) {
  _mipmapSlope = slope;
  setCommandArgument(0xD0, geFloat24(slope));
  _dirtyState |= kDirtyCommands;
}

void igPSPVisualContext::setTextureScale(int, const Math::igVec2f& scale) {
  _currentTexStageScale = scale;
  setCommandArgument(0x48, geFloat24(scale.x));
  setCommandArgument(0x49, geFloat24(scale.y));
  _dirtyState |= kDirtyCommands;
}

void igPSPVisualContext::setTextureOffset(int, const Math::igVec2f& offset) {
  _currentTexStageOffset = offset;
  setCommandArgument(0x4A, geFloat24(offset.x));
  setCommandArgument(0x4B, geFloat24(offset.y));
  _dirtyState |= kDirtyCommands;
}

}  // namespace Gap::Gfx
