// Binding attributes: each makes one texture the texture of one unit,
// creating the texture on demand. A binding is never shared through the
// attribute pool; it stays the object the scene holds.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Attrs {

class igTextureAttr;

class igTextureBindAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureBindAttr)

 public:
  // Without a texture, nothing. Otherwise counts a texture bind; a texture
  // without handle is applied (created and parameterised) and then bound
  // when it has a handle; a texture with one has its video buffer (video
  // sources) and then handle, unit, wraps and filters sent in one bind.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Stores the unit in `_unitID` and in the cached unit id.
  void setUnitID(short unit) override;
  // Releases the texture's handle.
  void releaseResources() override;
  // Creates the texture.
  void configure(Gfx::igVisualContext* context) override;
  // An image texture with a handle: the inline bind record (handle, unit,
  // wraps, filters). Another source, or no handle to bind: a pointer record
  // in ATTRIBUTE mode, nothing otherwise. Counts a texture-bind record, and
  // the binding stays in the list.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  // The context's maximum texture stages.
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;

  // Counted assignment of `_texture`.
  virtual void setTexture(igTextureAttr* texture);

  // After a file read: the cached unit id comes back from `_unitID`.
  void userResolve() override;

  igTextureAttr* _texture;
  int _unitID;
};

// A binding by logical name and hash value, for a context that resolves
// textures through a texture manager.
class igTextureBindAttr1_5 : public igTextureBindAttr {
  IG_DECLARE_META(igTextureBindAttr1_5)

 public:
  // Hands name, hash and unit to the context's texture manager binding;
  // nothing when the context has no texture manager.
  void apply(Gfx::igVisualContext* context) override;
  // Nothing: the binding names its texture.
  void configure(Gfx::igVisualContext* context) override;

  Core::igStringRef _logicalName;
  int _hashValue;
};

}  // namespace Gap::Attrs
