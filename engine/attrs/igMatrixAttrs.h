// Whole matrices loaded into the context's projection and model-view stacks
// (each replaces the top; neither pushes), and the matrix-optimisation
// switch the traversal keeps, which the context never sees.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {

class igModelViewMatrixAttr : public igVisualAttribute {
  IG_DECLARE_META(igModelViewMatrixAttr)

 public:
  // Counts a model-view application; setMatrix(1, `_m`).
  void apply(Gfx::igVisualContext* context) override;
  // The model-view top through setMatrix; identity when the context writes
  // nothing.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record in every mode; counts a model-view record.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setMatrix(const Math::igMatrix44f& m);

  // The process-wide identity attribute (skinned geometry, whose blend
  // matrices carry the whole transform, pushes it); made on first use,
  // dropped by releaseIdentity at Core shutdown.
  static igModelViewMatrixAttr* getIdentity();
  static void releaseIdentity();

  alignas(16) Math::igMatrix44f _m;

 private:
  static void setupClass();
};

class igProjectionMatrixAttr : public igVisualAttribute {
  IG_DECLARE_META(igProjectionMatrixAttr)

 public:
  // setMatrix(0, `_m`).
  void apply(Gfx::igVisualContext* context) override;
  // The projection top through setMatrix; identity when the context writes
  // nothing.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record in every mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setMatrix(const Math::igMatrix44f& m);

  alignas(16) Math::igMatrix44f _m;
};

class igMatrixOptStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igMatrixOptStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // An inline record in ATTRIBUTE mode; any other mode cannot hold it
  // (false: the compile is abandoned).
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setEnabled(bool enabled);

  bool _enabled;
};

}  // namespace Gap::Attrs
