// The engine's abstract rendering context: the one object through which the
// engine and the game talk to the graphics hardware. Created through its
// meta object, which yields the platform's class (igPSPVisualContext).
//
// Only the render-destination operations a window needs to open and the
// texture-function pair are here so far; the rest of the interface takes
// its place around them.
#pragma once

#include <cstdint>

#include "engine/core/object/igContext.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/psp/igPSPContextEnums.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Core {
class igMemoryPool;
class igStatisticDataList;
class igTimer;
}  // namespace Gap::Core
namespace Gap::Math {
class igBox;
class igSphere;
}  // namespace Gap::Math

namespace Gap::Gfx {

class igSpriteArray2;
class igTextureManager;
class igVertexArray2;

class igVisualContext : public Core::igContext {
  IG_DECLARE_META(igVisualContext)

 public:
  static constexpr int kVertexStreamSlots = 16;

  // The first rendering context created; null before any, and null again
  // once that context is released (a later context does not take its place).
  static igVisualContext* getDefault();

  // A context's construction records the first one as the default, its
  // initialisation sets the view matrices to identity, its release forgets
  // it as the default and takes it out of every context list. Platform
  // contexts call these first.
  void userConstruct(bool fresh) override;
  void userInitialize(bool fromFile) override;
  void userRelease() override;

  // --- Virtual operations after igContext's ------------------------------
  // Builds the display and the main render destination from the current
  // destination: 0, or 1 when no render destination exists. `mode` is
  // handed on to the driver-database step.
  virtual int configure(void* mode) = 0;
  // A new render destination, which becomes current: its handle (-1 when
  // none could be made). The caller's block may carry words after the
  // description.
  virtual int createRenderDestination(const RenderDestinationDesc* description) = 0;
  // The current render destination's handle, -1 when there is none.
  virtual int getRenderDestination() = 0;
  // The destination's size in pixels.
  virtual void getRenderDestinationSize(int handle, int* width, int* height) = 0;
  // The context's answer to an IG_GFX_CAPABILITY query; 0 until the
  // platform context gives its table.
  virtual int getCapability(int capability);
  // The texture function of a texture unit; the generic context keeps none
  // (the setter does nothing, the getter answers 0).
  virtual void setTextureFunction(int unit, IG_GFX_TEXTURE_FUNCTION_PSP function);
  virtual IG_GFX_TEXTURE_FUNCTION_PSP getTextureFunction(int unit);
  // Rebuilds the view frustum `_frustumBox` (six planes looking down -z)
  // and its bounding sphere `_frustumSphere`. Angles in degrees; a negative
  // hfov derives the horizontal angle from vfov and aspect, otherwise the
  // vertical one from hfov and aspect.
  virtual void setPerspective(float hfov, float vfov, float aspect, float nearPlane, float farPlane);

  // Reflected fields, in memory order (the field table gives their
  // registration order).
  int32_t _contextIndex;
  Core::igMemoryPool* _driverDataMemoryPool;
  Core::igMemoryPool* _vertexMemoryPool;
  Core::igMemoryPool* _internalMemoryPool;
  Core::igMemoryPool* _temporaryMemoryPool;
  Core::igMemoryPool* _imageMemoryPool;
  Core::igMemoryPool* _textureMemoryPool;
  Core::igMemoryPool* _statisticsMemoryPool;
  Core::igMemoryPool* _listMemoryPool;
  Math::igSphere* _frustumSphere;
  Math::igBox* _frustumBox;
  float _hfov;
  float _vfov;
  float _aspect;
  Core::igTimer* _timer;
  bool _showFrameRate;
  bool _commandLineFrameRate;
  int32_t _primitiveCount;
  float _frameStartTime;
  int32_t _blendMatricesCount;
  uint32_t _blendIndex;
  // Owned by the context.
  Math::igMatrix44f* _inverseTranspose;
  // Not owned.
  void* _blendMatrices;
  uint32_t _inverseTransposeCount;
  bool _inverseTransposeState;
  alignas(8) int64_t _renderingTime;
  IG_GFX_SCISSOR_TYPE _scissorType;
  alignas(16) Math::igMatrix44f _viewMatrixHint;
  Math::igMatrix44f _viewMatrixInverse;
  bool _viewMatrixDirty;
  int32_t _patchDivU;
  int32_t _patchDivV;
  igVertexArray2* _vertexArray2[kVertexStreamSlots];
  bool _ditherState;
  Core::igStatisticDataList* _statisticContext;
  igSpriteArray2* _spriteArray;
  bool _useGlobalTextureFilter;
  bool _useGlobalTextureWrap;
  igTextureManager* _textureManager;

 private:
  static igVisualContext* _default;
  static bool _defaultChosen;
};

}  // namespace Gap::Gfx
