/*
 * Keeps a converter's routines in two tables, conversions by target format and swaps by pixel
 * order, and runs the ones it finds. A conversion looks up the routine for the target, has the
 * target converter lay out the destination, and lets the routine fill a new buffer. Swaps go
 * through a two-stream table that the reset prepares, so the reset must come before swaps are
 * added. The image's own order carries the direction of a swap.
 */
#include "engine/gfx/image/igImageConverter.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/utils/igMultiList.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Swap-table streams.
constexpr int kSwapOrderStream = 0;
constexpr int kSwapRoutineStream = 1;
// Every order but INVALID and DEFAULT.
constexpr int kSwapTableCapacity = 7;

}  // namespace

// The table methods use these three objects without a null check, so they rely on their being
// constructed with the converter.
IG_FIELDS(igImageConverter) = {
    IG_FIELD(igObjectRefMetaField, _converterEnums).constructed(),
    IG_FIELD(igObjectRefMetaField, _functions).constructed(),
    IG_FIELD(igObjectRefMetaField, _swapComponentsMap).constructed(),
};
IG_DEFINE_META(igImageConverter, igObject, .abstract = true, .fields = &igImageConverter::_fields,
               .libraryGuard = &igGfxLibraryGuard)

void igImageConverter::userReset(bool fresh) {
  igObject::userReset(fresh);
  if (!_swapComponentsMap) return;
  // Streams are numbered as they are added: the ints must come first to be kSwapOrderStream (0)
  // and the pointers second to be kSwapRoutineStream (1).
  _swapComponentsMap->removeAllStreams();
  _swapComponentsMap->addStream(igIntMetaField::getClassTypeInstance());
  _swapComponentsMap->addStream(igRawRefMetaField::getClassTypeInstance());
  _swapComponentsMap->setCapacity(kSwapTableCapacity);
}

// --- Tables ------------------------------------------------------------------------------

void igImageConverter::addConversion(IG_GFX_TEXTURE_FORMAT target, ConversionFunction routine) {
  const int index = _converterEnums->find(static_cast<unsigned int>(target), 0);
  if (index >= 0) {
    static_cast<void**>(_functions->getData())[index] = reinterpret_cast<void*>(routine);
    return;
  }
  // Both lists grow by one together, which keeps a format and its routine at the same index: with
  // three targets stored, the new pair goes in at index 3.
  const int n = _converterEnums->getCount();
  _converterEnums->setCountAndGrow(n + 1, igUnsignedIntList::kElementSize);
  static_cast<unsigned int*>(_converterEnums->getData())[n] = static_cast<unsigned int>(target);
  const int m = _functions->getCount();
  _functions->setCountAndGrow(m + 1, igPointerList::kElementSize);
  static_cast<void**>(_functions->getData())[m] = reinterpret_cast<void*>(routine);
}

igImageConverter::ConversionFunction igImageConverter::getConversion(IG_GFX_TEXTURE_FORMAT target) {
  const int index = _converterEnums->find(static_cast<unsigned int>(target), 0);
  if (index < 0 || index >= _functions->getCount()) return nullptr;
  return reinterpret_cast<ConversionFunction>(static_cast<void**>(_functions->getData())[index]);
}

bool igImageConverter::canConvertTo(IG_GFX_TEXTURE_FORMAT target) { return getConversion(target) != nullptr; }

igImageConverter::ConversionFunction igImageConverter::getConversionFor(igImageConverter* target) {
  return target ? getConversion(target->getFormat()) : nullptr;
}

int igImageConverter::addSwap(IG_GFX_IMAGE_ORDER order, SwapFunction routine) {
  int row = _swapComponentsMap->findInt(order, kSwapOrderStream, 0);
  // On an empty table the first order takes row 0 and the answer is 1; adding that order again
  // finds row 0, replaces its routine and answers -1.
  int answer = -1;
  if (row < 0) {
    const int count = _swapComponentsMap->_count;
    // The table is made for the seven platform orders; room for more is
    // made rather than writing past it.
    if (count >= _swapComponentsMap->_capacity) _swapComponentsMap->setCapacity(count + 1);
    _swapComponentsMap->setCount(count + 1);
    row = count;
    _swapComponentsMap->setInt(kSwapOrderStream, row, order);
    answer = count + 1;
  }
  _swapComponentsMap->setPointer(kSwapRoutineStream, row, reinterpret_cast<void*>(routine));
  return answer;
}

// --- Virtual operations ------------------------------------------------------------------

bool igImageConverter::hasClut() { return false; }

// The routine is chosen by the argument, not by the image's order. To bring a PSP image back to
// DEFAULT, pass PSP: its routine runs while `_order` is still PSP, and the flip comes last.
void igImageConverter::swapOrder(IG_GFX_IMAGE_ORDER order, igImage* image) {
  if (!image) return;
  const int row = _swapComponentsMap->findInt(order, kSwapOrderStream, 0);
  if (row >= 0) {
    if (auto routine = reinterpret_cast<SwapFunction>(_swapComponentsMap->getValue(kSwapRoutineStream, row)))
      routine(image);
  }
  image->setOrder(image->_order == IG_GFX_IMAGE_ORDER_DEFAULT ? order : IG_GFX_IMAGE_ORDER_DEFAULT);
}

bool igImageConverter::convert(igImageConverter* target, igImage* source, igImage* destination) {
  if (!target || !source || !destination) return false;
  const ConversionFunction routine = getConversionFor(target);
  if (!routine) return false;
  // The target format's size at the source's width and height must fit the
  // sizes an image holds before any of them is laid out.
  int size = 0;
  int components = 0;
  int bytesPerRow = 0;
  // Only the answer matters here; the sizes used below come from the target converter.
  if (!getImageSizes(target->getFormat(), source->_px, source->_py, &size, &components, &bytesPerRow)) return false;
  // Kept because `_pImage` and `_localImage` are overwritten before the old block can be freed.
  unsigned char* oldBuffer = destination->_pImage;
  const bool ownedOld = destination->_localImage;
  // The format goes in as it stands: the target converter derives the size
  // and bit fields below, not the image's own format setter.
  destination->_pfmt = target->getFormat();
  destination->setWidth(source->_px);
  destination->setHeight(source->_py);
  destination->setOrder(source->_order);
  destination->_pNameString = source->_pNameString;
  // Needs the width and height set above, and yields the `_imageSize` that the allocation uses.
  target->computeImageSize(destination);
  target->setImageBits(destination);
  if (destination->_imageSize <= 0) return false;
  unsigned char* buffer = igImage::allocatePixels(destination->_imageSize);
  if (!buffer) return false;
  destination->_pImage = buffer;
  destination->_localImage = true;
  const bool wrote = routine(source, destination);
  // A routine may still read the old buffer, so it goes only now.
  if (oldBuffer && ownedOld && oldBuffer != buffer) igFree(oldBuffer);
  // After a refusal the destination still owns the new buffer, so success shows only in this
  // answer, not in `_pImage`.
  return wrote;
}

}  // namespace Gap::Gfx
