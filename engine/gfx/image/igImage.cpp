// The image's description, buffer ownership, copying, names and the fix-ups
// after reading; the image module's start-up.
#include "engine/gfx/image/igImage.h"

#include <cstdint>
#include <cstring>

#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "engine/gfx/psp/igPSPImage.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

constexpr const char* kImageDataAlignmentName = "ImageData";

// The converter helper the order operations use, kept from the start-up.
igImageConverterHelper* keptConverterHelper = nullptr;

void releaseConverterHelper() {
  igObject::releaseIfSet(keptConverterHelper);
  // Cleared so that a later start-up makes a new helper instead of keeping a released one.
  keptConverterHelper = nullptr;
}

// The image module's start-up: the converter helper is registered and one
// instance kept (released at Core shutdown); blocks of `_pImage` read from
// files take the named alignment "ImageData".
void startImageModule() {
  // A repeated start-up keeps the first helper and does not register its release a second time.
  if (!keptConverterHelper) {
    keptConverterHelper = igImageConverterHelper::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
    if (keptConverterHelper) igMetaObject::addCoreCallback(&releaseConverterHelper);
  }
  if (igResource* resource = igResource::getInstance()) {
    // The alignment is registered under its name before the `_pImage` field is told to use that
    // name.
    resource->addAlignment(kImageDataAlignmentName, igImage::kImageAlignment);
    if (auto* field = static_cast<igMemoryRefMetaField*>(igImage::_Meta->getMetaFieldByName("_pImage")))
      field->setAlignmentTypeByName(kImageDataAlignmentName);
  }
}

// The class is abstract, so its meta object is given igPSPImage as the class that stands in for
// it.
void setupImageClass() { igImage::_Meta->_abstractProxy = &igProxyTo<igPSPImage>; }

}  // namespace

// The defaults of `_imageSize` and `_bytesPerRow` are negative, so before any sizes are computed
// allocatePixels refuses the size and userResolve does not take the pitch for a real one.
IG_FIELDS(igImage) = {
    IG_FIELD(igUnsignedIntMetaField, _px),
    IG_FIELD(igUnsignedIntMetaField, _py),
    IG_FIELD(igUnsignedIntMetaField, _pz),
    IG_FIELD(igEnumMetaField, _orderPreservation)
        .metaEnum(&igImage::getImageOrderPreservationMetaEnum, kImageOrderDefault),
    IG_FIELD(igEnumMetaField, _order).metaEnum(&getMetaEnum_IG_GFX_IMAGE_ORDER, IG_GFX_IMAGE_ORDER_DEFAULT),
    IG_FIELD(igUnsignedIntMetaField, _bitsRed),
    IG_FIELD(igUnsignedIntMetaField, _bitsGrn),
    IG_FIELD(igUnsignedIntMetaField, _bitsBlu),
    IG_FIELD(igUnsignedIntMetaField, _bitsAlpha),
    IG_FIELD(igEnumMetaField, _pfmt).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FORMAT, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32),
    IG_FIELD(igIntMetaField, _imageSize).value(-2),
    // Both blocks are the image's own (the pixels while `_localImage`): a
    // file that gives either of them a second owner is refused.
    IG_FIELD(igMemoryRefMetaField, _pImage).element<igUnsignedCharMetaField>().pool("Image").destructed(),
    IG_FIELD(igMemoryRefMetaField, _pName).element<igCharMetaField>().destructed(),
    IG_FIELD(igBoolMetaField, _localImage).value(true),
    IG_FIELD(igUnsignedIntMetaField, _bitsInt),
    // A reset lets the palette go instead of resetting the palette's fields.
    IG_FIELD(igObjectRefMetaField, _pClut).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igUnsignedIntMetaField, _bitsIdx),
    IG_FIELD(igIntMetaField, _bytesPerRow).value(-1),
    IG_FIELD(igBoolMetaField, _compressed),
    IG_FIELD(igUnsignedIntMetaField, _bitsDepth),
    IG_FIELD(igStringMetaField, _pNameString),
};

IG_DEFINE_META(igImage, igObject, .abstract = true, .fields = &igImage::_fields, .fieldSetup = &setupImageClass,
               .initializer = &startImageModule, .libraryGuard = &igGfxLibraryGuard)

igMetaEnum* igImage::getImageOrderPreservationMetaEnum() {
  // Built on the first call and shared by the later ones.
  static igMetaEnum* values = nullptr;
  if (!values) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kImageOrderPreserved),
        IG_ENUMERATOR(kImageOrderDefault),
    };
    values = igMetaEnum::create("igImageOrderPreservation", rows);
  }
  return values;
}

// --- Overrides of igObject's operations ----------------------------------------------

void igImage::userRelease() { freeImageData(); }

void igImage::userPostRead() {
  igObject::userPostRead();
  // The read hands the image its pixel block, which nothing else frees,
  // whatever the writer's image borrowed.
  if (_pImage) _localImage = true;
}

void igImage::userReset(bool fresh) {
  // Must precede the base reset: freeImageData needs `_pImage` and `_localImage` as they stand to
  // tell whether there is a buffer to free.
  if (fresh) freeImageData();
  igObject::userReset(fresh);
}

void igImage::userResolve() {
  igObject::userResolve();
  // An image that carries its name as a raw block has it moved into `_pNameString`; the block is
  // freed whether or not a name could be taken from it.
  if (_pName) {
    takeLegacyName();
    igFree(_pName);
    _pName = nullptr;
  }
  // The pitch the pixels were written with. A file may hold any sizes, so
  // they count only as far as the block read holds them.
  const int oldPitch = _bytesPerRow >= 1 ? _bytesPerRow : (_py ? _imageSize / static_cast<int>(_py) : 0);
  const unsigned int rows = _py;
  // Overwrites `_bytesPerRow` and `_imageSize`, which is why the old pitch is worked out first.
  computeSizes();
  if (!_pImage) return;
  const int64_t available = igGetSize(_pImage);
  const int64_t oldBytes = int64_t{oldPitch} * rows;
  // Only whole rows of pixels repack: block formats have fewer rows of
  // `_bytesPerRow` bytes than pixel rows.
  const bool rowsFit = int64_t{_bytesPerRow} * rows <= _imageSize;
  // Widens rows that were stored with a smaller pitch. With 4 rows, an old pitch of 12 and a new
  // one of 16, a block of 48 bytes is repacked into 64, and row 1 moves from byte 12 to byte 16.
  // If the allocation fails, the last check drops these pixels, since 48 bytes do not cover 64.
  if (oldPitch >= 1 && oldPitch < _bytesPerRow && rowsFit && oldBytes <= available) {
    unsigned char* packed = allocatePixels(_imageSize);
    if (packed) {
      // The format's pitch holds every old row in full: oldPitch < _bytesPerRow.
      for (unsigned int row = 0; row < rows; ++row)
        std::memcpy(packed + int64_t{row} * _bytesPerRow, _pImage + int64_t{row} * oldPitch,
                    static_cast<size_t>(oldPitch));
      // Only now, because the rows were copied out of the old block.
      freeImageData();
      _pImage = packed;
      _localImage = true;
      return;
    }
  }
  // Pixels that do not cover the sizes are useless and would be read past.
  if (available > 0 && (_imageSize < 0 || _imageSize > available)) freeImageData();
}

void igImage::takeLegacyName() {
  // The block read need not end its text: only its own bytes count.
  const size_t length = igGetSize(_pName);
  // An empty name block leaves `_pNameString` as it is.
  if (length == 0 || !_pName[0]) return;
  // With a zero among its bytes the block already is a terminated string and is used in place.
  if (std::memchr(_pName, 0, length)) {
    setName(_pName);
    return;
  }
  // Otherwise the text is completed in a temporary buffer one byte longer: 4 name bytes without a
  // zero need 5. If that buffer cannot be had, the name is dropped.
  auto* text = static_cast<char*>(
      igMallocFromPool(static_cast<unsigned int>(length + 1), igGetMemoryPool(kIGMemoryPoolHandleTemporary)));
  if (!text) return;
  std::memcpy(text, _pName, length);
  text[length] = 0;
  setName(text);
  igFree(text);
}

// --- Virtual operations -----------------------------------------------------------------

bool igImage::copy(igImage* source, bool deep) {
  if (!source) return false;
  // Copying an image onto itself changes something only when it is deep and the pixels are
  // borrowed: they are then replaced by an owned copy, and the borrowed buffer is left to its
  // owner. A failed allocation keeps the borrowed pixels.
  if (source == this) {
    if (deep && !_localImage && _pImage) {
      unsigned char* owned = allocatePixels(_imageSize);
      if (!owned) return false;
      std::memcpy(owned, _pImage, static_cast<size_t>(_imageSize));
      _pImage = owned;
      _localImage = true;
    }
    return true;
  }
  // The description is copied for deep and shallow copies alike. `_localImage` is left out,
  // because it tells who owns this image's buffer, which is still to be freed below.
  _px = source->_px;
  _py = source->_py;
  _pz = source->_pz;
  _orderPreservation = source->_orderPreservation;
  _order = source->_order;
  _pfmt = source->_pfmt;
  _compressed = source->_compressed;
  _pNameString = source->_pNameString;
  _imageSize = source->_imageSize;
  _bytesPerRow = source->_bytesPerRow;
  _bitsRed = source->_bitsRed;
  _bitsGrn = source->_bitsGrn;
  _bitsBlu = source->_bitsBlu;
  _bitsAlpha = source->_bitsAlpha;
  _bitsIdx = source->_bitsIdx;
  _bitsInt = source->_bitsInt;
  _bitsDepth = source->_bitsDepth;
  // The old pixels and palette no longer fit the copied description, so they go even for a shallow
  // copy, which ends with neither.
  freeImageData();
  igObject::releaseIfSet(_pClut);
  _pClut = nullptr;
  if (!deep) return true;
  if (source->_pImage) {
    unsigned char* owned = allocatePixels(_imageSize);
    // On this failure the image keeps the new description but has no pixels and no palette.
    if (!owned) return false;
    // Relies on the source's buffer holding at least the `_imageSize` bytes its description
    // states.
    std::memcpy(owned, source->_pImage, static_cast<size_t>(_imageSize));
    _pImage = owned;
    _localImage = true;
  }
  if (source->_pClut) {
    igClut* clut = igClut::instantiateFromPool(getMemoryPool());
    if (!clut) return false;
    // Stored before its entries are copied, so that the image already holds the new palette, and
    // releases it later, if the copy fails.
    _pClut = clut;
    if (!clut->copy(source->_pClut, true)) return false;
  }
  return true;
}

// Borrows the caller's buffer: with `_localImage` false, freeImageData forgets the pointer without
// freeing it. The data must not lie in a buffer the image owns, as that one is freed first.
void igImage::setImageData(unsigned char* data, int size) {
  freeImageData();
  _pImage = data;
  _localImage = false;
  computeSizes();
  // Set after computeSizes, which would otherwise replace the caller's size with the one derived
  // from format, width and height.
  _imageSize = size;
}

// Only the low 16 bits are kept, here and in the next two setters: 65535 stays, 65536 becomes 0. A
// caller with unchecked sizes has to test them first, as the DDS loader does.
void igImage::setWidth(unsigned int value) { _px = value & 0xFFFFu; }

void igImage::setHeight(unsigned int value) { _py = value & 0xFFFFu; }

void igImage::setDepth(unsigned int value) { _pz = value & 0xFFFFu; }

// Updates the bit counts and, for a format with known sizes, the component count in `_pz`.
// `_imageSize` and `_bytesPerRow` keep their old values until computeSizes runs.
void igImage::setFormat(IG_GFX_TEXTURE_FORMAT format) {
  _pfmt = format;
  setBitCounts(getFormatBits(format));
  int components = 0;
  if (getImageSizes(format, _px, _py, nullptr, &components, nullptr)) _pz = static_cast<unsigned int>(components);
}

bool igImage::allocateImageData() {
  freeImageData();
  computeSizes();
  // For a format without sizes computeSizes leaves the previous `_imageSize` in place; this check
  // keeps that stale number from deciding the size of the buffer.
  if (!getImageSizes(_pfmt, _px, _py, nullptr, nullptr, nullptr)) return false;
  _pImage = allocatePixels(_imageSize);
  _localImage = true;
  return _pImage != nullptr;
}

void igImage::setOrder(IG_GFX_IMAGE_ORDER order) { _order = order; }

bool igImage::setImage(const unsigned char* data, IG_GFX_TEXTURE_FORMAT format, IG_GFX_IMAGE_ORDER order,
                       unsigned int width, unsigned int height) {
  // The description has to be complete before adoptOrCopyPixels, which computes the sizes, and so
  // the number of bytes to copy, from it.
  setFormat(format);
  setWidth(width);
  setHeight(height);
  setOrder(order);
  return adoptOrCopyPixels(data);
}

// The base image has no native path: this and convertNative always refuse, and adjustRowPitch
// leaves the pitch unchanged.
bool igImage::loadNative(const char*) { return false; }

bool igImage::convertNative(IG_GFX_TEXTURE_FORMAT, igImage*) { return false; }

void igImage::adjustRowPitch(int*) {}

// --- Bookkeeping ------------------------------------------------------------------------

void igImage::setBitCounts(const igImageFormatBits& bits) {
  _bitsInt = bits.intensity;
  _bitsIdx = bits.index;
  _bitsRed = bits.red;
  _bitsGrn = bits.green;
  _bitsBlu = bits.blue;
  _bitsAlpha = bits.alpha;
  _bitsDepth = bits.depth;
}

int igImage::computeSizes() {
  // A negative format is replaced by one chosen from the component count, provided `_pz` is 1 to
  // 4; otherwise it stays negative.
  if (static_cast<int>(_pfmt) < 0 && _pz >= 1 && _pz <= 4) _pfmt = formatFromComponents(static_cast<int>(_pz));
  // Block formats set the flag; for the others it keeps the value it had.
  switch (_pfmt) {
    case IG_GFX_TEXTURE_FORMAT_RGB_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT3:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT5:
    case IG_GFX_TEXTURE_FORMAT_TILED_DXT1_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_DXN:
      _compressed = true;
      break;
    default:
      break;
  }
  int size = 0;
  int components = 0;
  int bytesPerRow = 0;
  // When the format has no sizes, `_imageSize`, `_pz` and `_bytesPerRow` keep their earlier
  // values, and the pitch returned below is the earlier one too. Callers that need to know whether
  // the sizes are valid ask getImageSizes again.
  if (getImageSizes(_pfmt, _px, _py, &size, &components, &bytesPerRow)) {
    _imageSize = size;
    _pz = static_cast<unsigned int>(components);
    _bytesPerRow = bytesPerRow;
  }
  setBitCounts(getFormatBits(_pfmt));
  return _bytesPerRow;
}

void igImage::freeImageData() {
  // A borrowed buffer is only forgotten. `_localImage` is not changed here, so code that stores a
  // new pointer afterwards must also set the flag to match its owner.
  if (_pImage && _localImage) igFree(_pImage);
  _pImage = nullptr;
}

void igImage::setName(const char* name) { _pNameString = igPooledString(name); }

bool igImage::setImageFromMemory(const unsigned char* data, IG_GFX_TEXTURE_FORMAT format, unsigned int width,
                                 unsigned int height) {
  // Works like setImage, but with the order fixed to the platform's.
  setWidth(width);
  setHeight(height);
  setOrder(IG_GFX_IMAGE_ORDER_PSP);
  setFormat(format);
  return adoptOrCopyPixels(data);
}

// Null before the module's start-up and again after the helper's release at shutdown.
igImageConverterHelper* igImage::getImageConverterHelper() { return keptConverterHelper; }

IG_GFX_IMAGE_ORDER igImage::getPlatformOrder() { return IG_GFX_IMAGE_ORDER_PSP; }

void igImage::setPlatformOrder() { _order = IG_GFX_IMAGE_ORDER_PSP; }

unsigned int igImage::getBitsPerPixel() const {
  // Counts a format does not use have to be zero for the sum to hold: 5 red, 6 green and 5 blue
  // bits give 16.
  return _bitsRed + _bitsGrn + _bitsBlu + _bitsAlpha + _bitsIdx + _bitsInt + _bitsDepth;
}

unsigned char* igImage::allocatePixels(int size) {
  // Sizes not yet computed are negative; cast to unsigned, -2 would ask for almost 4 GB.
  if (size < 0) return nullptr;
  return static_cast<unsigned char*>(igMallocAlignedFromPool(static_cast<unsigned int>(size), kImageAlignment,
                                                             igGetMemoryPool(kIGMemoryPoolHandleImage)));
}

bool igImage::adoptOrCopyPixels(const unsigned char* data) {
  // Data that already is the image's buffer is kept without copying, and the image owns it from
  // here on, even if it was borrowed through setImageData. The buffer must be large enough for the
  // new description. Null data goes on to copyPixels.
  if (data && data == _pImage) {
    _localImage = true;
    computeSizes();
    return true;
  }
  return copyPixels(data);
}

bool igImage::copyPixels(const unsigned char* data) {
  // The old buffer goes only after the copy: the data may lie inside it.
  unsigned char* old = _localImage ? _pImage : nullptr;
  // The pointer is cleared without freeing: an owned buffer lives on in `old`, a borrowed one
  // stays with its owner.
  _pImage = nullptr;
  computeSizes();
  // As in allocateImageData, a format without sizes must not allocate by an outdated `_imageSize`.
  const bool sized = getImageSizes(_pfmt, _px, _py, nullptr, nullptr, nullptr);
  unsigned char* owned = sized ? allocatePixels(_imageSize) : nullptr;
  _pImage = owned;
  _localImage = true;
  // The data must hold `_imageSize` bytes as just computed; with null data the buffer is allocated
  // but not filled.
  if (owned && data) std::memcpy(owned, data, static_cast<size_t>(_imageSize));
  // The old buffer is freed even when the allocation failed, so after a false result the image has
  // no pixels.
  if (old) igFree(old);
  return owned != nullptr;
}

}  // namespace Gap::Gfx
