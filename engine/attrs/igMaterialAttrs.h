// The surface material of lit geometry: its colours and shininess, which
// material components follow the vertex colour, and specular highlights on
// or off.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igMaterialAttr : public igVisualAttribute {
  IG_DECLARE_META(igMaterialAttr)

 public:
  // Counts a material application; one setMaterial call (ambient, diffuse,
  // specular, emission, shininess).
  void apply(Gfx::igVisualContext* context) override;
  // Ambient, diffuse, specular, emission and shininess from the context,
  // each through its setter.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record aligned to 4: the four colours in apply order, then the
  // shininess; counts a material record in the list's statistics.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setShininess(float shininess);
  // The colour setters clamp each component into the engine's colour range.
  virtual void setDiffuse(const Math::igVec4f& color);
  virtual void setEmission(const Math::igVec4f& color);
  virtual void setAmbient(const Math::igVec4f& color);
  virtual void setSpecular(const Math::igVec4f& color);

  float _shininess;
  Math::igVec4f _diffuse;
  Math::igVec4f _ambient;
  Math::igVec4f _emission;
  Math::igVec4f _specular;
  uint32_t _flags;
};

class igMaterialModeAttr : public igVisualAttribute {
  IG_DECLARE_META(igMaterialModeAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the mode byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  Gfx::IG_GFX_MATERIAL_COMPONENT _mode;
};

class igMaterialSpecularStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igMaterialSpecularStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the state byte, 0 or 1.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  bool _state;
};

}  // namespace Gap::Attrs
