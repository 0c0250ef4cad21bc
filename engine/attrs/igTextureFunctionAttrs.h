// How a texture unit's colour (and alpha) combines with the fragment. Both
// classes reach the context through its multitexture extension once a
// capture has fetched it (one extension per class, shared by its instances
// and dropped with the last of them; the context that made it is held along
// with it); before that they set the context's texture function directly. `_mode` is passed on as the number it holds,
// which the context reads as its own texture-function enumeration (1 is
// modulate).
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igMultiTextureEnums.h"

namespace Gap::Gfx {
class igMultiTextureExt;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

// How much of the combine stage apply sends through the extension.
enum igTextureCallState : uint8_t {
  kTextureCallEverything = 0,  // stage type, both arguments, function
  kTextureCallArguments = 1,   // both arguments and the function
  kTextureCallFunction = 2,    // the function only (any other value too)
};

class igTextureFunctionAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureFunctionAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  // The context's texture function of the unit; fetches the class's
  // extension when it has none yet.
  void capture(Gfx::igVisualContext* context) override;
  void setUnitID(short unit) override;
  // The configuration a new attribute has (texture and previous stage,
  // combine2, colour and alpha): an inline record of the unit's low byte
  // and the mode, in every compile mode. Any other: a pointer record in
  // ATTRIBUTE mode; no other mode can compile it.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  // Arguments texture and previous stage, stage type combine2, function
  // type colour and alpha.
  void userInitialize(bool fresh) override;
  void userResolve() override;
  // Drops the class's extension when no instance is left.
  void userRelease() override;

  // Stores the stage type; the next apply sends the whole stage.
  virtual void setStageType(Gfx::TEXTURE_STAGE_TYPE type);
  virtual Gfx::TEXTURE_STAGE_TYPE getStageType();
  virtual void setFunctionType(Gfx::TEXTURE_FUNCTION_TYPE type);
  virtual Gfx::TEXTURE_FUNCTION_TYPE getFunctionType();

  // The extension the class's instances share; null before a capture
  // found one.
  static Gfx::igMultiTextureExt* sharedExtension();

  Gfx::TEXTURE_FUNCTION_PSP _mode;
  int _unitID;
  Gfx::TEXTURE_ARGUMENT _arg0;
  Gfx::TEXTURE_ARGUMENT _arg1;
  Gfx::TEXTURE_STAGE_TYPE _type;
  uint8_t _call_state;
  Gfx::TEXTURE_FUNCTION_TYPE _functionType;
};

// The alpha combine: as the colour one, always sent with function type 2,
// and only ever recorded by pointer (ATTRIBUTE mode).
class igTextureFunctionAlphaAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureFunctionAlphaAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  void setUnitID(short unit) override;
  // A pointer record in ATTRIBUTE mode; no other mode can compile it.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  // Arguments texture and previous stage, stage type combine2.
  void userInitialize(bool fresh) override;
  void userResolve() override;
  void userRelease() override;

  virtual void setStageType(Gfx::TEXTURE_STAGE_TYPE type);
  virtual Gfx::TEXTURE_STAGE_TYPE getStageType();

  static Gfx::igMultiTextureExt* sharedExtension();

  Gfx::TEXTURE_FUNCTION_PSP _mode;
  int _unitID;
  Gfx::TEXTURE_ARGUMENT _arg0;
  Gfx::TEXTURE_ARGUMENT _arg1;
  Gfx::TEXTURE_STAGE_TYPE _type;
  uint8_t _call_state;
};

}  // namespace Gap::Attrs
