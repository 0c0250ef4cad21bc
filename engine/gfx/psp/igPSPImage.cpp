/*
 * Defines the console's image class, which fills itself from caller-supplied pixels.
 */
#include "engine/gfx/psp/igPSPImage.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {
// Makes the class be written as igImage.
void setupPSPImageClass() { igPSPImage::_Meta->_writeProxy = &igImage::getClassMeta; }
}  // namespace

IG_DEFINE_META(igPSPImage, igMemoryImage, .fieldSetup = &setupPSPImageClass, .libraryGuard = &igGfxLibraryGuard)

bool igPSPImage::setImage(const unsigned char* data, IG_GFX_TEXTURE_FORMAT format, IG_GFX_IMAGE_ORDER order,
                          unsigned int width, unsigned int height) {
  // Format, size and order are set before copyPixels, which is given only the data pointer.
  setFormat(format);
  setWidth(width);
  setHeight(height);
  setOrder(order);
  return copyPixels(data);
}

// Does no conversion and reports false for every format and image.
bool igPSPImage::convertNative(IG_GFX_TEXTURE_FORMAT, igImage*) { return false; }

}  // namespace Gap::Gfx
