/*
 * Turns an image and its mipmap levels into a texture of the visual context, then keeps that
 * texture's filters and wraps up to date. The first successful apply creates the handle and stores
 * it with its context; later ones only resend parameters. releaseResources destroys the texture
 * through the stored context and resets both, after which an apply can create it anew.
 */
#include "engine/attrs/igTextureAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igContextField.h"
#include "engine/attrs/igShaderFileName.h"
#include "engine/attrs/igTextureUnloadAttr.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// Holds the levels from 1 upwards, so level n sits at index n - 1; level 0 is the attribute's own
// `_image`.
IG_DEFINE_META(igImageMipMapList, Core::igObjectList, .libraryGuard = &igAttrsLibraryGuard)

igMetaObject* igImageMipMapList::getElementMeta() { return igImage::getClassMeta(); }

IG_FIELDS(igTextureAttr) = {
    IG_FIELD(igUnsignedIntMetaField, _bColor),
    IG_FIELD(igEnumMetaField, _magFilter).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER_NEAREST),
    IG_FIELD(igEnumMetaField, _minFilter).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER_NEAREST),
    IG_FIELD(igEnumMetaField, _wrapS).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
    IG_FIELD(igEnumMetaField, _wrapT).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
    // A copy keeps its own handle.
    IG_FIELD(igIntMetaField, _texId)
        .value(-1)
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(igEnumMetaField, _mipmapMode).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_MODE, IG_GFX_TEXTURE_MODE_NONE),
    IG_FIELD(igEnumMetaField, _source).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_SOURCE, IG_GFX_TEXTURE_SOURCE_IMAGE),
    IG_FIELD(igObjectRefMetaField, _image),
    IG_FIELD(igBoolMetaField, _paging),
    IG_FIELD(igObjectRefMetaField, _tu),
    IG_FIELD(igIntMetaField, _imageCount).value(1),
    IG_FIELD(igObjectRefMetaField, _imageMipMaps).constructed(),
    // Copies share the context.
    IG_FIELD(igObjectRefMetaField, _vc)
        .anyTarget()
        .transient()
        .deepCopy(igMetaField::kCopyBits)
        .finish(&igContextFieldRow),
    IG_FIELD(igRawRefMetaField, _videoBuffer).transient(),
};
IG_DEFINE_META(igTextureAttr, igVisualAttribute, .fields = &igTextureAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureAttr::apply(igVisualContext* context) {
  if (!context) return;
  // Images are loaded only on this path. While a handle exists, an image changed through setImage
  // does not reach the context until releaseResources has run.
  if (_texId < 0) {
    if (!_image) return;
    const int width = static_cast<int>(_image->_px);
    const int height = static_cast<int>(_image->_py);
    // Kept in a local until creation succeeds, so a failure leaves `_texId` unset.
    int handle = -1;
    switch (_source) {
      case IG_GFX_TEXTURE_SOURCE_VIDEO:
        handle = context->createTexture(width, height, _image->_pfmt, IG_GFX_TEXTURE_SOURCE_VIDEO,
                                        IG_GFX_TEXTURE_MODE_NONE, 1);
        break;
      case IG_GFX_TEXTURE_SOURCE_BUFFER:
      // Both buffer kinds are created as a plain buffer texture with a single level and no image
      // upload.
      case IG_GFX_TEXTURE_SOURCE_BUFFER_REF:
        handle = context->createTexture(width, height, _image->_pfmt, IG_GFX_TEXTURE_SOURCE_BUFFER,
                                        IG_GFX_TEXTURE_MODE_NONE, 1);
        break;
      default: {
        handle =
            context->createTexture(width, height, _image->_pfmt, IG_GFX_TEXTURE_SOURCE_IMAGE, _mipmapMode, _imageCount);
        if (handle < 0) break;
        // The count comes from files: only the levels present are loaded.
        const int listed = _imageMipMaps ? _imageMipMaps->getCount() : 0;
        // `level <= listed` because level 0 is not in the list. With `_imageCount` 4 and two
        // listed images, levels 0, 1 and 2 are visited; a null image is skipped.
        for (int level = 0; level < _imageCount && level <= listed; ++level)
          if (igImage* image = getImage(level)) context->setTextureImage(handle, image, level);
        break;
      }
    }
    // No handle: nothing more is sent; the next apply tries again.
    if (handle < 0) return;
    // Handle and context are stored together, since releaseResources can destroy the handle only
    // through the context that made it.
    _texId = handle;
    setVisualContext(context);
  }
  // Sent on every apply, so a changed `_videoBuffer` takes effect without a new handle.
  if (_source == IG_GFX_TEXTURE_SOURCE_VIDEO) context->setTextureVideoBuffer(_texId, _videoBuffer);
  // Resent each time as well: the filter and wrap setters only store their value and rely on the
  // next apply.
  context->setTextureWrap(_texId, _wrapS, _wrapT);
  context->setTextureMinFilter(_texId, _minFilter);
  context->setTextureMagFilter(_texId, _magFilter);
}

void igTextureAttr::capture(igVisualContext*) {}

void igTextureAttr::releaseResources() {
  // Must come before the context is let go below. A second call finds -1 and destroys nothing.
  if (_texId != -1 && _vc) _vc->destroyTexture(_texId);
  _texId = -1;
  setVisualContext(nullptr);
}

// Creates the texture ahead of its first use; it also sends the parameters, as any apply does.
void igTextureAttr::configure(igVisualContext* context) { apply(context); }

void igTextureAttr::setMagFilter(IG_GFX_TEXTURE_FILTER filter) { _magFilter = filter; }
void igTextureAttr::setMinFilter(IG_GFX_TEXTURE_FILTER filter) { _minFilter = filter; }
void igTextureAttr::setWrapS(IG_GFX_TEXTURE_WRAP wrap) { _wrapS = wrap; }
void igTextureAttr::setWrapT(IG_GFX_TEXTURE_WRAP wrap) { _wrapT = wrap; }

// Counts the new context before releasing the old one. Null lets go of the current context.
void igTextureAttr::setVisualContext(igVisualContext* context) {
  if (context == _vc) return;
  igObject::addRefIfSet(context);
  igObject::releaseIfSet(_vc);
  _vc = context;
}

igImage* igTextureAttr::getImage(int level) {
  if (level == 0) return _image;
  // The list may be shorter than `_imageCount` promises, so both are checked. With `_imageCount` 3
  // and one listed image, level 1 reads index 0 and level 2 gives null.
  if (level < 0 || level >= _imageCount || !_imageMipMaps || level > _imageMipMaps->getCount()) return nullptr;
  return static_cast<igImage*>(_imageMipMaps->get(level - 1));
}

void igTextureAttr::setImage(igImage* image, int level) {
  if (level == 0) {
    // Setting the same image again changes nothing; otherwise the new image is counted before the
    // old one is released.
    if (image == _image) return;
    igObject::addRefIfSet(image);
    igObject::releaseIfSet(_image);
    _image = image;
    return;
  }
  // Levels beyond `_imageCount` are ignored, so the count must be raised before further levels are
  // set.
  if (level < 0 || level >= _imageCount || !_imageMipMaps) return;
  // Grows the list to its full length at once, so levels may be set in any order. An `_imageCount`
  // of 4 gives three entries, for levels 1 to 3.
  if (_imageMipMaps->getCount() < _imageCount - 1) _imageMipMaps->setCount(_imageCount - 1);
  if (level > _imageMipMaps->getCount()) return;
  _imageMipMaps->set(level - 1, image);
}

// The result points into the image's name string or is a constant; it is not a copy, so it must
// not outlive that name.
const char* igTextureAttr::getKeyName() {
  const char* name = _image ? _image->_pNameString.getString() : nullptr;
  if (!name || !*name) return kNoImageName;
  // The same file-name part the shader catalogues key by.
  return igShaderFileNamePart(name);
}

void igTextureAttr::userResolve() {
  // A count of 0 would make the loading loop in apply skip even level 0.
  if (_imageCount == 0) _imageCount = 1;
  igVisualAttribute::userResolve();
}

void igTextureAttr::userRelease() {
  // Runs before the base class's release, while the handle and the context are still at hand.
  releaseResources();
  igVisualAttribute::userRelease();
}

}  // namespace Gap::Attrs
