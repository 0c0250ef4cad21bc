/*
 * Keeps a colour palette as one aligned block of packed entries, with the format, count, stride
 * and byte size that describe it. Entries come from a palette file, from caller data or from
 * another palette, and the object owns its block and frees it. Replacing or resizing builds the
 * new block first and releases the old one after the copy, while loading and copying drop the old
 * entries before the new ones exist. Alpha can be halved in place and brought back, with a flag
 * telling which state the entries are in.
 */
#include "engine/gfx/image/igClut.h"

#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igCoreLibrary.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPClut.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

constexpr const char* kClutDataAlignmentName = "ClutData";
constexpr int kClutDataAlignment = 16;
// Entries are allocated with this alignment.
constexpr unsigned short kEntryAlignment = 128;

// ".act" files: 256 red, green, blue triplets.
constexpr unsigned int kActEntries = 256;
constexpr int kActBytes = 3 * kActEntries;

// The palette's start-up: blocks of `_pData` read from files take the named
// alignment "ClutData".
void startClutModule() {
  if (igResource* resource = igResource::getInstance()) {
    resource->addAlignment(kClutDataAlignmentName, kClutDataAlignment);
    if (auto* field = static_cast<igMemoryRefMetaField*>(igClut::_Meta->getMetaFieldByName("_pData")))
      field->setAlignmentTypeByName(kClutDataAlignmentName);
  }
}

void setupClutClass() { igClut::_Meta->_abstractProxy = &igProxyTo<igPSPClut>; }

// The alpha steps on RGBA_8888_32 entries (alpha in byte 3).
unsigned char scaledAlpha(unsigned char a) { return static_cast<unsigned char>(a / 2 + (a & 1)); }
// Doubles the halved alpha. Scaling yields at most 128, and 2 * 128 would not fit a byte, so that
// value takes the other branch and gives 254. Even values return unchanged, odd ones move by one:
// 3 becomes 2 and then 4.
unsigned char unscaledAlpha(unsigned char a) { return static_cast<unsigned char>(a < 128 ? 2 * a : 2 * (255 - a)); }

}  // namespace

// The -1 in `_stride` and `_clutSize` marks a palette not yet laid out: resize refuses a negative
// stride, and userResolve empties a palette whose block comes with a negative size.
IG_FIELDS(igClut) = {
    // An IG_GFX_TEXTURE_FORMAT value held under the enumeration without name or enumerators.
    IG_FIELD(igEnumMetaField, _fmt).metaEnum(&igGetEmptyMetaEnum, IG_GFX_TEXTURE_FORMAT_INVALID),
    IG_FIELD(igUnsignedIntMetaField, _numEntries),
    IG_FIELD(igIntMetaField, _stride).value(-1),
    IG_FIELD(igMemoryRefMetaField, _pData).element<igUnsignedCharMetaField>(),
    IG_FIELD(igIntMetaField, _clutSize).value(-1),
    IG_FIELD(igBoolMetaField, _clutDirty).value(true).transient(),
    IG_FIELD(igBoolMetaField, _isAlphaScaled).transient(),
};

IG_DEFINE_META(igClut, igObject, .fields = &igClut::_fields, .fieldSetup = &setupClutClass,
               .initializer = &startClutModule, .libraryGuard = &igGfxLibraryGuard)

void igClut::userRelease() { freeData(); }

void igClut::userReset(bool fresh) {
  if (fresh) freeData();
  igObject::userReset(fresh);
}

void igClut::userResolve() {
  igObject::userResolve();
  // Readers of the entries trust `_clutSize`: a file may claim any size.
  const unsigned int held = _pData ? igGetSize(_pData) : 0;
  if (held == 0) return;
  // A `_clutSize` of 1024 over a block of 512 bytes empties the palette, while a size below the
  // block's is kept.
  if (_clutSize < 0 || static_cast<unsigned int>(_clutSize) > held) {
    freeData();
    _numEntries = 0;
    _clutSize = 0;
  }
}

// The name must end in ".act" or ".ACT" exactly; a null name, one without a dot or ".Act" is
// refused with the old palette intact. Past that check the old entries are gone, whatever the
// outcome.
bool igClut::load(const char* fileName) {
  const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
  if (!dot || (std::strcmp(dot, ".act") != 0 && std::strcmp(dot, ".ACT") != 0)) return false;
  igSmartPointer<igFile> file;
  file.adopt(static_cast<igFile*>(
      igMetaObject::createInstance(igFile::getClassMeta(), igGetMemoryPool(kIGMemoryPoolHandleTemporary))));
  freeData();
  // A palette that failed to load is empty.
  _numEntries = 0;
  _clutSize = 0;
  if (!file || !file->openNamed(fileName, "rb")) return false;
  unsigned char triplets[kActBytes] = {};
  // A short file leaves the rest of the triplets zero.
  int got = file->read(triplets, 1, kActBytes);
  file->close();
  if (got < 0) got = 0;
  auto* entries = static_cast<unsigned char*>(poolMallocAligned(4 * kActEntries, kEntryAlignment));
  if (!entries) return false;
  // Widens three bytes to four: triplet i starts at 3 * i and its entry at 4 * i, with alpha set
  // to opaque 255. Triplets a short file did not supply become opaque black.
  for (unsigned int i = 0; i < kActEntries; ++i) {
    std::memcpy(entries + 4 * i, triplets + 3 * i, 3);
    entries[4 * i + 3] = 255;
  }
  _pData = entries;
  _clutSize = 4 * kActEntries;
  _stride = 4;
  _numEntries = kActEntries;
  _fmt = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  return true;
}

bool igClut::configure(IG_GFX_TEXTURE_FORMAT format, unsigned int count, const unsigned char* data) {
  return setPalette(format, count, data);
}

// Gives the palette `count` entries in `format`, copied from `data` or zeroed when it is null.
// Data from outside must hold the full size, since only the palette's own block is bounded. A
// format without an entry size changes nothing, but a failed allocation empties the palette.
bool igClut::setPalette(IG_GFX_TEXTURE_FORMAT format, unsigned int count, const unsigned char* data) {
  if (data && data == _pData && format == _fmt && _fmt != IG_GFX_TEXTURE_FORMAT_INVALID) return resize(count);
  int size = 0;
  int stride = 0;
  getEntrySize(format, count, &size, &stride);
  // A format without an entry size has no entries to make.
  if (size < 0) return false;
  auto* entries = static_cast<unsigned char*>(poolMallocAligned(static_cast<unsigned int>(size), kEntryAlignment));
  if (!entries && size > 0) {
    freeData();
    _numEntries = 0;
    _clutSize = 0;
    return false;
  }
  // The data may be these very entries in another format: they hold only
  // their own bytes, and they go only after the copy.
  size_t copied = 0;
  if (data) {
    copied = static_cast<size_t>(size);
    // Bytes are taken over as they are, without converting colours. If 16 entries of RGBA_8888_32
    // (64 bytes) are passed back as 256 entries of L_8, 64 bytes are copied and the remaining 192
    // are zeroed.
    if (data == _pData && _clutSize >= 0 && copied > static_cast<size_t>(_clutSize))
      copied = static_cast<size_t>(_clutSize);
    if (copied) std::memcpy(entries, data, copied);
  }
  if (static_cast<size_t>(size) > copied) std::memset(entries + copied, 0, static_cast<size_t>(size) - copied);
  freeData();
  _pData = entries;
  _fmt = format;
  _numEntries = count;
  _clutSize = size;
  _stride = stride;
  return true;
}

void igClut::setMask(unsigned char) {}

void igClut::setShift(unsigned char) {}

// A shallow copy takes over the description but no entries, so `_pData` is null while `_clutSize`
// may not be; readers must test the pointer. A deep copy gets its own block, and if that
// allocation fails the description has already changed.
bool igClut::copy(igClut* source, bool deep) {
  if (!source) return false;
  if (source == this) return true;
  freeData();
  _fmt = source->_fmt;
  _numEntries = source->_numEntries;
  _stride = source->_stride;
  _clutSize = source->_clutSize;
  _isAlphaScaled = source->_isAlphaScaled;
  if (!deep || !source->_pData || _clutSize < 0) return true;
  _pData = static_cast<unsigned char*>(igMallocAlignedFromPool(static_cast<unsigned int>(_clutSize), kEntryAlignment,
                                                               igGetMemoryPool(kIGMemoryPoolHandleClut)));
  if (!_pData) return false;
  std::memcpy(_pData, source->_pData, static_cast<size_t>(_clutSize));
  return true;
}

// Keeps the leading entries and zeroes added ones: from 16 to 256 entries at stride 4, 64 bytes
// stay and 960 are cleared. Until the new block exists nothing is changed, so a refusal leaves the
// palette as it was.
bool igClut::resize(unsigned int count) {
  if (count == _numEntries) return true;
  if (_stride < 0) return false;
  // The product is formed in 64 bits so that 0x40000000 entries of 4 bytes are refused instead of
  // wrapping to 0.
  const uint64_t bytes = uint64_t{count} * static_cast<uint64_t>(_stride);
  if (bytes > 0x7FFFFFFFu) return false;
  const int oldSize = _pData && _clutSize > 0 ? _clutSize : 0;
  auto* resized = static_cast<unsigned char*>(poolMallocAligned(static_cast<unsigned int>(bytes), kEntryAlignment));
  if (!resized && bytes) return false;
  const size_t kept = static_cast<size_t>(oldSize) < bytes ? static_cast<size_t>(oldSize) : static_cast<size_t>(bytes);
  if (kept) std::memcpy(resized, _pData, kept);
  if (bytes > kept) std::memset(resized + kept, 0, static_cast<size_t>(bytes - kept));
  igFree(_pData);
  _pData = resized;
  _numEntries = count;
  _clutSize = static_cast<int>(bytes);
  return true;
}

// Leaves the count and sizes alone, so callers that go on using the palette must set them.
void igClut::freeData() {
  igFree(_pData);
  _pData = nullptr;
}

bool igClut::scaleAlpha() {
  // The flag stops a second halving, which would take 255 to 128 and then to 64.
  if (_isAlphaScaled) return true;
  const bool scaled = forEachAlpha(&scaledAlpha);
  _isAlphaScaled = true;
  return scaled;
}

bool igClut::unscaleAlpha() {
  if (!_isAlphaScaled) return true;
  const bool unscaled = forEachAlpha(&unscaledAlpha);
  _isAlphaScaled = false;
  return unscaled;
}

// Applies `step` to the alpha byte of each entry in place. Only RGBA_8888_32 is accepted, as the
// fixed offset 3 and spacing 4 fit that layout; a palette without entries succeeds with nothing to
// do.
bool igClut::forEachAlpha(unsigned char (*step)(unsigned char)) {
  if (_fmt != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32) return false;
  if (!_pData) return true;
  // Only the entries the block holds.
  unsigned int count = _numEntries;
  if (_clutSize >= 0 && count > static_cast<unsigned int>(_clutSize) / 4)
    count = static_cast<unsigned int>(_clutSize) / 4;
  for (unsigned int i = 0; i < count; ++i) _pData[4 * i + 3] = step(_pData[4 * i + 3]);
  return true;
}

// Answers the byte size of `count` entries and the bytes of one, or -2 in both when there is no
// size. Either pointer may be null. For 256 entries of RGB_565_16 the answers are 512 and 2; X_4
// takes a whole byte an entry.
void igClut::getEntrySize(IG_GFX_TEXTURE_FORMAT format, unsigned int count, int* clutSize, int* stride) {
  int entry = -2;
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_L_8:
    case IG_GFX_TEXTURE_FORMAT_A_8:
    case IG_GFX_TEXTURE_FORMAT_LA_44_8:
    case IG_GFX_TEXTURE_FORMAT_RGB_332_8:
    case IG_GFX_TEXTURE_FORMAT_RGBA_2222_8:
    case IG_GFX_TEXTURE_FORMAT_X_8:
    case IG_GFX_TEXTURE_FORMAT_X_4:
      entry = 1;
      break;
    case IG_GFX_TEXTURE_FORMAT_LA_88_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5551_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_4444_16:
    case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
      entry = 2;
      break;
    case IG_GFX_TEXTURE_FORMAT_RGB_888_24:
      entry = 3;
      break;
    case IG_GFX_TEXTURE_FORMAT_RGBA_8888_32:
      entry = 4;
      break;
    default:
      break;
  }
  int size = -2;
  if (entry > 0) {
    const uint64_t bytes = uint64_t{count} * static_cast<uint64_t>(entry);
    // A count whose bytes do not fit an int has no size either.
    if (bytes <= 0x7FFFFFFFu)
      size = static_cast<int>(bytes);
    else
      entry = -2;
  }
  if (clutSize) *clutSize = size;
  if (stride) *stride = entry;
}

}  // namespace Gap::Gfx
