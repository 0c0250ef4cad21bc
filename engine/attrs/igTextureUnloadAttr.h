// Names a texture whose video-memory copy is dropped when the attribute is
// applied; the texture keeps its handle.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igTextureAttr;

class igTextureUnloadAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureUnloadAttr)

 public:
  // Unloads the texture's handle when the texture has one.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Stores the unit in `_unitID` and in the cached unit id.
  void setUnitID(short unit) override;
  // The context's maximum texture stages.
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;

  // Plain store: the attribute holds no count on the texture.
  virtual void setTexture(igTextureAttr* texture);

  // After a file read: the cached unit id comes back from `_unitID`.
  void userResolve() override;

  // Not counted.
  igTextureAttr* _texture;
  int _unitID;
};

}  // namespace Gap::Attrs
