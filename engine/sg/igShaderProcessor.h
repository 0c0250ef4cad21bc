// Shader processors: the objects an ini-built shader (igSimpleShader)
// delegates to. A processor configures its shader, updates it every frame
// with the traversal and draws its passes. The interpreted processor has the
// shader's factory build the shader first and hands over to the processor
// the description names.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {
class igCapabilityManager;
}  // namespace Gap::Gfx

namespace Gap::Sg {

class igSimpleShader;
class igTraversal;

class igShaderProcessor : public Core::igObject {
  IG_DECLARE_META(igShaderProcessor)

 public:
  // --- Virtual operations after igObject's --------------------------------

  // Whether the processor wants its configured shader configured again on
  // the next draw: false here.
  virtual bool needsReconfiguration(igSimpleShader* shader);
  // Prepares the shader for drawing on the target the capability manager
  // (which may be null) describes; false leaves it unconfigured. Here: true
  // when the shader data has at least one pass.
  virtual bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities);
  // Brings the shader up to date for this frame (nothing here).
  virtual void update(igSimpleShader* shader, igTraversal* traversal);
  // The pass loop: per pass, the push list's attributes pushed as overrides
  // in order, the pass's nodes drawn (its child list, else the shader's
  // children) when the pass-mask bit is set, the pop list's attributes
  // popped from the last. An abort still pops its pass, then stops the
  // loop. 0, or 2 when the traversal was aborted.
  virtual int apply(igTraversal* traversal, igSimpleShader* shader);
};

// The processor an interpreted shader starts each configuration with.
class igInterpretedShaderProcessor : public igShaderProcessor {
  IG_DECLARE_META(igInterpretedShaderProcessor)

 public:
  // The factory of the shader's data builds the shader, which installs the
  // description's processor in it; the answer is that processor's
  // configuration. False when the data names no factory, the build fell
  // back, or the processor installed is an interpreted one again (it would
  // configure itself without end).
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
};

}  // namespace Gap::Sg
