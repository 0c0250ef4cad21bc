// Texture matrices: the matrix of a unit (stack 2 + unit), whether it is
// used, and a texture-generation matrix that only display lists carry.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {

class igTextureMatrixAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureMatrixAttr)

 public:
  // setMatrix(2 + _unitID, _m).
  void apply(Gfx::igVisualContext* context) override;
  // The context's matrix of the unit; identity when it keeps none.
  void capture(Gfx::igVisualContext* context) override;
  void setUnitID(short unit) override;
  // Inline record in every compile mode: the matrix, the output element
  // count (0 when below 1), the unit's low byte and the projective flag.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  void userResolve() override;

  virtual void setMatrix(const Math::igMatrix44f& m);

  alignas(16) Math::igMatrix44f _m;
  int _unitID;
  int16_t _outputElementCount;
  bool _isProjective;
};

class igTextureMatrixStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureMatrixStateAttr)

 public:
  // setTextureMatrixState(_unitID, _enabled).
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  void setUnitID(short unit) override;
  // Inline record in every compile mode: the enabled byte, the unit's low
  // byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  void userResolve() override;

  virtual void setEnabled(bool enabled);

  bool _enabled;
  int _unitID;
};

// Applies and captures nothing; its record (the matrix, in every compile
// mode) is skipped at replay.
class igTexGenMatrixAttr : public igVisualAttribute {
  IG_DECLARE_META(igTexGenMatrixAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  void setUnitID(short unit) override;
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  void userResolve() override;

  virtual void setMatrix(const Math::igMatrix44f& matrix);

  // The reflected name has no leading underscore.
  alignas(16) Math::igMatrix44f m;
  int _unitID;
};

}  // namespace Gap::Attrs
