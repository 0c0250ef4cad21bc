// The image's entry points of pixel-format conversion, and the pixel-order
// normalisation around file writing and reading. Converters and the path
// through the hub format are igImageConverter's and igImageConverterHelper's.
#include <cstdint>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConvert.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterHelper.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// An X_4 image indexes at most 16 palette entries.
constexpr unsigned int kIndex4Entries = 16;

// A new image in the pool; null when none can be made.
igSmartPointer<igImage> newConversionScratch(igMemoryPool* pool) {
  igSmartPointer<igImage> image;
  image.adopt(static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta(), pool)));
  return image;
}

// Whether the image holds every byte its format needs at its size: the
// converters walk whole buffers, or rows of `_bytesPerRow` bytes.
bool holdsWholeConversionSource(igImage* image) {
  int size = 0;
  int components = 0;
  int bytesPerRow = 0;
  if (!image->_pImage || !getImageSizes(image->_pfmt, image->_px, image->_py, &size, &components, &bytesPerRow))
    return false;
  if (image->_imageSize < size) return false;
  if (formatIsCompressed(image->_pfmt)) return true;
  return image->_bytesPerRow >= bytesPerRow &&
         static_cast<int64_t>(image->_bytesPerRow) * image->_py <= image->_imageSize;
}

// The order swap of an image just read. A file may hold any sizes, and the
// swap routines walk `_imageSize` bytes: the pixels are swapped only when
// the block read holds them all; otherwise only the order changes (such
// pixels are dropped when the image is resolved).
void reorderReadPixels(igImage* image, IG_GFX_IMAGE_ORDER order) {
  if (image->_pImage && image->_imageSize >= 0 &&
      igGetSize(image->_pImage) >= static_cast<unsigned int>(image->_imageSize)) {
    igImageConverterHelper::reorder(order, image);
    return;
  }
  image->setOrder(image->_order == IG_GFX_IMAGE_ORDER_DEFAULT ? order : IG_GFX_IMAGE_ORDER_DEFAULT);
}

}  // namespace

bool igImage::convert(IG_GFX_TEXTURE_FORMAT format, igImage* source) {
  return convertWithOrder(format, IG_GFX_IMAGE_ORDER_PSP, source);
}

bool igImage::convertWithOrder(IG_GFX_TEXTURE_FORMAT format, IG_GFX_IMAGE_ORDER order, igImage* source) {
  if (!source) source = this;
  igImageConverter* sourceConverter = igImageConverterHelper::findConverter(source->_pfmt);
  igImageConverter* targetConverter = igImageConverterHelper::findConverter(format);
  if (!sourceConverter || !targetConverter) return false;
  // The converters walk the buffer by the format's rows: a source without
  // them all is refused rather than read past its end.
  if (!holdsWholeConversionSource(source)) return false;

  igMemoryPool* pool = getMemoryPool();
  igSmartPointer<igImage> scratch = newConversionScratch(pool);
  if (!scratch || !scratch->copy(source, true)) return false;
  if (scratch->_order != IG_GFX_IMAGE_ORDER_DEFAULT) sourceConverter->swapOrder(scratch->_order, scratch.get());

  if (!convertNative(format, scratch.get())) {
    if (targetConverter->hasClut() && scratch->_pClut) {
      auto* clut = static_cast<igClut*>(
          igMetaObject::createInstance(igClut::getClassMeta(), igGetMemoryPool(kIGMemoryPoolHandleClut)));
      if (!clut) return false;
      const bool copied = clut->copy(scratch->_pClut, true);
      igObject::releaseIfSet(_pClut);
      _pClut = clut;
      if (!copied) return false;
    } else {
      igObject::releaseIfSet(_pClut);
      _pClut = nullptr;
    }

    if (sourceConverter == targetConverter) {
      if (!copy(scratch.get(), true)) return false;
    } else {
      igImageConverter* current = sourceConverter;
      igSmartPointer<igImage> currentImage = scratch;
      for (;;) {
        igImageConverter* next = igImageConverterHelper::nextStep(current, targetConverter);
        // A step that stays with the converter would never arrive.
        if (!next || next == current) return false;
        if (next == targetConverter) {
          if (!igImageConverterHelper::convertStep(current, targetConverter, currentImage.get(), this)) return false;
          break;
        }
        igSmartPointer<igImage> intermediate = newConversionScratch(pool);
        if (!intermediate ||
            !igImageConverterHelper::convertStep(current, next, currentImage.get(), intermediate.get()))
          return false;
        currentImage = intermediate;
        current = next;
      }
    }
  }

  if (order != _order) targetConverter->swapOrder(order, this);
  return true;
}

bool igImage::canConvert(IG_GFX_TEXTURE_FORMAT format) {
  if (format == _pfmt) return true;
  igSmartPointer<igImageConvert> converter;
  converter.adopt(static_cast<igImageConvert*>(
      igMetaObject::createInstance(igImageConvert::getClassMeta(), igGetMemoryPool(kIGMemoryPoolHandleTemporary))));
  if (!converter || !converter->getPixelConverter(_order, _pfmt, format, _px, _py)) return false;
  if (_pfmt == IG_GFX_TEXTURE_FORMAT_X_8 && format == IG_GFX_TEXTURE_FORMAT_X_4)
    return _pClut && _pClut->_numEntries <= kIndex4Entries;
  return true;
}

// --- Pixel order -------------------------------------------------------------------------

bool igImage::togglePlatformOrder() {
  igImageConverterHelper::reorder(IG_GFX_IMAGE_ORDER_PSP, this);
  return true;
}

void igImage::userSetWriteProxy(igMetaObject* meta) {
  igObject::userSetWriteProxy(meta);
  if (_orderPreservation == kImageOrderDefault && _order != IG_GFX_IMAGE_ORDER_DEFAULT && _pImage)
    igImageConverterHelper::reorder(_order, this);
}

void igImage::userReadMemory(igMetaObject* meta) {
  igObject::userReadMemory(meta);
  if (_orderPreservation != kImageOrderDefault || _order == IG_GFX_IMAGE_ORDER_PSP) return;
  if (_order != IG_GFX_IMAGE_ORDER_DEFAULT) reorderReadPixels(this, _order);
  reorderReadPixels(this, IG_GFX_IMAGE_ORDER_PSP);
}

}  // namespace Gap::Gfx
