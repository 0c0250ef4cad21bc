// Per-unit texturing switches of a texture stage: texturing on or off, and
// where the unit's texture coordinates come from. Both keep their unit in
// `_unitID` and record inline display-list records in every compile mode.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igTextureStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureStateAttr)

 public:
  // setTextureState(_unitID, _enabled).
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Stores the unit in `_unitID` and in the cached unit id.
  void setUnitID(short unit) override;
  // Inline record: the enabled byte, then the unit's low byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  // The context's texture stages (capability MAX_TEXTURE_STAGES).
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  // After a file read the cached unit id follows `_unitID`.
  void userResolve() override;

  virtual void setEnabled(bool enabled);

  bool _enabled;
  int _unitID;
};

// The coordinate source is passed to the context as the number it holds,
// which the context reads as its own source enumeration.
class igTextureCoordSourceAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureCoordSourceAttr)

 public:
  // setTextureCoordSource(_unitID, _mode, _texCoordIndex).
  void apply(Gfx::igVisualContext* context) override;
  // The context's source and coordinate set; what it leaves unset keeps the
  // attribute's values.
  void capture(Gfx::igVisualContext* context) override;
  void setUnitID(short unit) override;
  // Inline record: the unit's low byte, the mode byte, the index byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  void userResolve() override;

  virtual void setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE mode);
  virtual void setTexCoordIndex(int index);

  Gfx::IG_GFX_TEXTURE_COORD_SOURCE _mode;
  int _texCoordIndex;
  int _unitID;
};

}  // namespace Gap::Attrs
