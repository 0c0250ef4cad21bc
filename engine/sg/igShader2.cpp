#include "engine/sg/igShader2.h"

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderProcessor.h"
#include "engine/utils/igDataPump.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igShader2) = {
    IG_FIELD(igBoolMetaField, _isTransparent),
    IG_FIELD(igBoolMetaField, _configured).transient(),
    IG_FIELD(igBoolMetaField, _useRenderPackage),
};
IG_DEFINE_META(igShader2, igGroup, .abstract = true, .fields = &igShader2::_fields, .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igSimpleShader) = {
    IG_FIELD(igObjectRefMetaField, _shaderData).constructed(),
    IG_FIELD(igObjectRefMetaField, _processor).constructed(),
    IG_FIELD(igObjectRefMetaField, _passMask).constructed(),
    IG_FIELD(igObjectRefMetaField, _dataPumpManager).transient(),
};
IG_DEFINE_META(igSimpleShader, igShader2, .fields = &igSimpleShader::_fields, .libraryGuard = &igSgLibraryGuard)

// The processor again, in place: run-time and not made with the shader.
IG_FIELDS(igInterpretedShader) = {
    IG_INHERITED(igObjectRefMetaField, _processor).constructed(false).transient(),
};
IG_DEFINE_META(igInterpretedShader, igSimpleShader, .fields = &igInterpretedShader::_fields,
               .libraryGuard = &igSgLibraryGuard)

bool igShader2::needsConfiguration() { return !_configured; }

void igShader2::update(igTraversal*) {}

bool igShader2::getIsTransparent() { return _isTransparent; }

void igShader2::setUseRenderPackage(bool on) { _useRenderPackage = on; }

bool igShader2::getUseRenderPackage() { return _useRenderPackage; }

bool igSimpleShader::needsConfiguration() {
  if (igShader2::needsConfiguration()) return true;
  return _processor && _processor->needsConfiguration();
}

void igSimpleShader::configure(Gfx::igCapabilityManager* capabilities) {
  _configured = _processor && _processor->configure(this, capabilities);
  const int passes = _shaderData ? _shaderData->getPassCount() : 0;
  if (_passMask && static_cast<int>(_passMask->_bitCount) < passes) _passMask->setBitCount(passes);
}

void igSimpleShader::update(igTraversal* traversal) {
  if (_processor) _processor->update(this, traversal);
}

int igSimpleShader::draw(igTraversal* traversal) { return _processor ? _processor->draw(this, traversal) : 0; }

void igSimpleShader::setShaderData(igShaderData* data) { igSetCountedRef(_shaderData, data); }

void igSimpleShader::setProcessor(igShaderProcessor* processor) { igSetCountedRef(_processor, processor); }

void igSimpleShader::setIsTransparent(bool on) { _isTransparent = on; }

void igInterpretedShader::releaseResources() {
  igSimpleShader::releaseResources();
  igInterpretedShaderProcessor* processor = igInterpretedShaderProcessor::instantiateFromPool(getMemoryPool());
  setProcessor(processor);
  igObject::releaseIfSet(processor);
  if (_passMask) _passMask->clearAll();
}

}  // namespace Gap::Sg
