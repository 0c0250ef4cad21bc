// Ini-built shaders: a shader factory builds their data from text
// descriptions and a shader processor configures, updates and draws them.
// The drawing traversal configures a shader while it needs configuration,
// updates it every frame and has it draw itself.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Core {
class igBitMask;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igCapabilityManager;
}  // namespace Gap::Gfx

namespace Gap::Utils {
class igDataPumpManager;
}  // namespace Gap::Utils

namespace Gap::Sg {

class igShaderData;
class igShaderProcessor;
class igTraversal;

class igShader2 : public igGroup {
  IG_DECLARE_META(igShader2)

 public:
  // --- Virtual operations after igGroup's -----------------------------------

  // True while the shader is not configured.
  virtual bool needsConfiguration();
  // Prepares the shader for drawing with the context's capabilities; the
  // answer is kept in `_configured`.
  virtual bool configure(Gfx::igCapabilityManager* capabilities) = 0;
  // Brings the shader up to date for this frame (nothing here).
  virtual void update(igTraversal* traversal);
  // Draws the shader: 0, or 2 when the traversal was aborted.
  virtual int apply(igTraversal* traversal) = 0;
  virtual bool getIsTransparent();
  virtual void setUseRenderPackage(bool on);
  virtual bool getUseRenderPackage();

  // What configure prepared is gone: the next draw configures again.
  void releaseResources() override;

  // Reflected fields, after igGroup's.
  bool _isTransparent;
  bool _configured;  // run-time: the result of the last configuration
  bool _useRenderPackage;
};

// An ini-built shader drawn by its processor from its shader data.
class igSimpleShader : public igShader2 {
  IG_DECLARE_META(igSimpleShader)

 public:
  // Also true when the processor asks to be configured again.
  bool needsConfiguration() override;
  // Drops the pump manager and keeps the processor's answer in
  // `_configured` (false without a processor). Configured: a pass mask
  // shorter than the data's pass count gets every pass enabled, and pumps of
  // the data get a new pump manager.
  bool configure(Gfx::igCapabilityManager* capabilities) override;
  // The pump manager at the traversal's time, then the processor's update.
  void update(igTraversal* traversal) override;
  // The processor's pass loop and its answer; 0 without a processor.
  int apply(igTraversal* traversal) override;

  // --- Virtual operations after igShader2's ---------------------------------

  virtual void setShaderData(igShaderData* data);
  virtual void setProcessor(igShaderProcessor* processor);
  virtual void setIsTransparent(bool on);

  // A pass beyond the mask grows it to pass + 1 bits, the new bits set;
  // then bit `pass` is set or cleared. A negative pass does nothing.
  void setPassEnabled(int pass, bool on);
  // Whether pass `pass` draws nodes; false beyond the mask or without one.
  bool isPassEnabled(int pass) const;

  // Reflected fields, after igShader2's.
  igShaderData* _shaderData;                   // made with the owner
  igShaderProcessor* _processor;               // made with the owner
  Core::igBitMask* _passMask;                  // made with the owner; bit i: pass i draws
  Utils::igDataPumpManager* _dataPumpManager;  // run-time
};

// An ini-built shader whose processor is made at run time: it is written
// without its processor, and releasing its resources gives it a new
// interpreted processor.
class igInterpretedShader : public igSimpleShader {
  IG_DECLARE_META(igInterpretedShader)

 public:
  // A new igInterpretedShaderProcessor (made in the shader's own pool) in
  // place of the processor, and an empty pass mask (0 bits).
  void releaseResources() override;
};

}  // namespace Gap::Sg
