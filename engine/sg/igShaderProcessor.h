// Shader processors: the objects an ini-built shader (igSimpleShader)
// delegates to. A processor configures its shader once, updates it every
// frame with the traversal and draws it. The base draws the shader data's
// passes; the interpreted processor has the shader's factory build the
// shader first.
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

  // Whether the processor wants its shader configured again although the
  // shader is configured: no processor of the library does (answers false).
  virtual bool needsConfiguration();
  // Prepares the shader for drawing on the target the capability manager
  // (which may be null) describes; false leaves it unconfigured. Here: true
  // when the shader data has at least one pass.
  virtual bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities);
  // Brings the shader up to date for this frame (nothing here).
  virtual void update(igSimpleShader* shader, igTraversal* traversal);
  // Draws the shader's passes (nothing here until shaders draw): 0, or 2
  // when the traversal was aborted.
  virtual int draw(igSimpleShader* shader, igTraversal* traversal);
};

// The processor of interpreted shaders.
class igInterpretedShaderProcessor : public igShaderProcessor {
  IG_DECLARE_META(igInterpretedShaderProcessor)

 public:
  // The shader is built by its data's factory from the factory's files,
  // which this library does not read: false.
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
};

}  // namespace Gap::Sg
