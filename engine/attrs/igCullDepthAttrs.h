// Face culling, the decal (polygon) offset, the depth test, its function and
// depth writes, and three destination-alpha attributes that carry data only
// on this platform (they apply and capture nothing).
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {
class igDecalExt;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igCullFaceAttr : public igVisualAttribute {
  IG_DECLARE_META(igCullFaceAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the enabled byte, then the mode byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setMode(Gfx::IG_GFX_CULL_FACE_MODE mode);
  virtual void setEnabled(bool enabled);

  bool _enabled;
  Gfx::IG_GFX_CULL_FACE_MODE _mode;
};

// Reaches the context through its decal extension, which one capture fetches
// and every decal attribute then shares until the last of them is released
// (the context that made it is held as long). Applied before any capture, it
// changes nothing.
class igDecalAttr : public igVisualAttribute {
  IG_DECLARE_META(igDecalAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Drops the shared extension when no decal attribute is left.
  void userRelease() override;

  // The extension shared by every decal attribute; null before a capture
  // found one.
  static Gfx::igDecalExt* sharedExtension();

  uint32_t _decalOffset;
};

class igDepthFunctionAttr : public igVisualAttribute {
  IG_DECLARE_META(igDepthFunctionAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the function byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setFunc(Gfx::IG_GFX_DEPTH_TEST_FUNCTION func);

  Gfx::IG_GFX_DEPTH_TEST_FUNCTION _func;
};

class igDepthStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igDepthStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the enabled byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setEnabled(bool enabled);

  bool _enabled;
};

class igDepthWriteStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igDepthWriteStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the enabled flag as 0 or 1, whatever byte the field holds.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setEnabled(bool enabled);

  bool _enabled;
};

class igDestinationAlphaAttr : public igVisualAttribute {
  IG_DECLARE_META(igDestinationAlphaAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}

  bool _enabled;
  uint8_t _alpha;
};

class igDestinationAlphaFunctionAttr : public igVisualAttribute {
  IG_DECLARE_META(igDestinationAlphaFunctionAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  virtual void setRefValue(float refValue);

  float _refValue;
};

class igDestinationAlphaStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igDestinationAlphaStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  virtual void setEnabled(bool enabled);

  bool _enabled;
};

}  // namespace Gap::Attrs
