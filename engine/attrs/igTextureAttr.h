// One texture of a scene: its images (one per mip level), its wrap and
// filter modes and the kind of pixel source. It owns a rendering-context
// texture handle, made the first time it is applied (or configured) and
// given back when it releases its resources or is destroyed. Applying it
// creates and parameterises the texture but binds nothing: the binding
// attributes bind it to a unit.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/object/igObjectList.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igDirectory;
class igMemoryPool;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igImage;
}

namespace Gap::Attrs {

class igTextureUnloadAttr;

// The images of mip levels 1 and up (level 0 is the texture's own image).
class igImageMipMapList : public Core::igObjectList {
  IG_DECLARE_META(igImageMipMapList)

 public:
  // igImage.
  Core::igMetaObject* getElementMeta() override;
};

class igTextureAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureAttr)

 public:
  // The name part of the key of a texture without a named level-0 image.
  static constexpr const char* kNoImageName = "NO_IMAGE";

  // Creates the texture when it has no handle yet and a level-0 image
  // (loading levels 0 to `_imageCount` - 1 for image sources), then sends
  // the video buffer (video sources), wrap, minification and magnification
  // filters. Without an image nothing happens; a creation that fails sends
  // nothing and leaves the texture without handle, so the next apply tries
  // again.
  void apply(Gfx::igVisualContext* context) override;
  // Nothing: a texture's state is its own.
  void capture(Gfx::igVisualContext* context) override;
  // Destroys the handle in the context that made it; the texture is then
  // without handle and context.
  void releaseResources() override;
  // Creates the texture (its own apply).
  void configure(Gfx::igVisualContext* context) override;

  virtual void setMagFilter(Gfx::IG_GFX_TEXTURE_FILTER filter);
  virtual void setMinFilter(Gfx::IG_GFX_TEXTURE_FILTER filter);
  virtual void setWrapS(Gfx::IG_GFX_TEXTURE_WRAP wrap);
  virtual void setWrapT(Gfx::IG_GFX_TEXTURE_WRAP wrap);
  // Counted assignment of `_vc`.
  virtual void setVisualContext(Gfx::igVisualContext* context);
  // The texture's key text, "<name> <bColor> <magFilter> <minFilter>
  // <wrapS> <wrapT> <mipmapMode> <source> <paging>", where the name is the
  // file-name part of the level-0 image's name (or "NO_IMAGE"), in a block
  // of the pool (the Default pool when null) that the caller frees there;
  // null when the block cannot be made. The directory is not used.
  virtual char* createKey(Core::igDirectory* directory, Core::igMemoryPool* pool);
  // Whether a key text names this texture: its last eight items are the
  // texture's eight numbers and what precedes them (less one blank) is its
  // name part. A key that does not end in eight integers matches nothing.
  virtual bool matchesKey(const char* key);

  // The image of a mip level: level 0 is `_image`, level i > 0 element i - 1
  // of `_imageMipMaps`; null for a level below 0, from `_imageCount` on, or
  // outside the list.
  Gfx::igImage* getImage(int level);
  // Level 0 assigns `_image`. Level i in 1 .. `_imageCount` - 1 stores the
  // image (counted) at element i - 1 of `_imageMipMaps`, which first grows
  // to `_imageCount` - 1 elements when it is shorter; other levels change
  // nothing.
  void setImage(Gfx::igImage* image, int level);
  // The name part of the key: the text after the last '/' or '\' of the
  // level-0 image's name, or "NO_IMAGE".
  const char* getKeyName();

  // After a file read: an `_imageCount` of 0 becomes 1.
  void userResolve() override;
  // Destroys the handle first.
  void userRelease() override;

  unsigned int _bColor;
  Gfx::IG_GFX_TEXTURE_FILTER _magFilter;
  Gfx::IG_GFX_TEXTURE_FILTER _minFilter;
  Gfx::IG_GFX_TEXTURE_WRAP _wrapS;
  Gfx::IG_GFX_TEXTURE_WRAP _wrapT;
  // The context's texture handle, -1 while none.
  int _texId;
  Gfx::IG_GFX_TEXTURE_MODE _mipmapMode;
  Gfx::IG_GFX_TEXTURE_SOURCE _source;
  Gfx::igImage* _image;
  bool _paging;
  igTextureUnloadAttr* _tu;
  int _imageCount;
  igImageMipMapList* _imageMipMaps;
  // The context that owns `_texId`.
  Gfx::igVisualContext* _vc;
  // Pixel buffer of a video-source texture.
  void* _videoBuffer;
};

}  // namespace Gap::Attrs
