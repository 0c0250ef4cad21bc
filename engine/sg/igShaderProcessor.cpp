#include "engine/sg/igShaderProcessor.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"

namespace Gap::Sg {

IG_DEFINE_META(igShaderProcessor, Core::igObject, .libraryGuard = &igSgLibraryGuard)
IG_DEFINE_META(igInterpretedShaderProcessor, igShaderProcessor, .libraryGuard = &igSgLibraryGuard)

bool igShaderProcessor::needsConfiguration() { return false; }

bool igShaderProcessor::configure(igSimpleShader* shader, Gfx::igCapabilityManager*) {
  return shader && shader->_shaderData && shader->_shaderData->getPassCount() > 0;
}

bool igInterpretedShaderProcessor::configure(igSimpleShader*, Gfx::igCapabilityManager*) { return false; }

void igShaderProcessor::update(igSimpleShader*, igTraversal*) {}

int igShaderProcessor::draw(igSimpleShader*, igTraversal*) { return 0; }

}  // namespace Gap::Sg
