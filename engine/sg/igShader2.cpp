/*
 * Keeps ini-built shaders ready to draw by handing configuration, per-frame updates and drawing to
 * a processor. needsConfiguration tells the caller to run configure, which records the outcome in
 * _configured, extends a short pass mask to the data's pass count and sets up the data pumps;
 * update and apply then work from that state. releaseResources clears _configured, which sends the
 * shader through configure again. The interpreted variant also swaps in a fresh processor at that
 * point.
 */
#include "engine/sg/igShader2.h"

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderProcessor.h"
#include "engine/sg/igTraversal.h"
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

void igShader2::releaseResources() {
  igGroup::releaseResources();
  _configured = false;
}

bool igSimpleShader::needsConfiguration() {
  if (igShader2::needsConfiguration()) return true;
  // Reached only once configured; without a processor nothing can ask for another run, and the
  // answer is false.
  return _processor && _processor->needsReconfiguration(this);
}

bool igSimpleShader::configure(Gfx::igCapabilityManager* capabilities) {
  // Dropped before the processor is asked, so a failed configuration leaves no old pump manager
  // for update to run.
  igObject::releaseIfSet(_dataPumpManager);
  _dataPumpManager = nullptr;
  // The processor may replace itself while it configures.
  igSmartPointer<igShaderProcessor> processor(_processor);
  _configured = processor && processor->configure(this, capabilities);
  if (!_configured) return false;
  const int passes = _shaderData ? _shaderData->getPassCount() : 0;
  // Only the missing bits are added, already set: with 4 passes and a 2-bit mask, bits 2 and 3 are
  // set while bits 0 and 1 keep their state.
  if (passes > 0 && (!_passMask || static_cast<int>(_passMask->_bitCount) < passes)) setPassEnabled(passes - 1, true);
  Utils::igDataPumpInfo* pumps = _shaderData ? _shaderData->_dataPumps : nullptr;
  if (pumps && pumps->getDataPumpList() && pumps->getDataPumpList()->getCount() > 0) {
    _dataPumpManager = Utils::igDataPumpManager::instantiateFromPool(getMemoryPool());
    if (_dataPumpManager) _dataPumpManager->addDataPumpInfo(pumps);
  }
  return _configured;
}

void igSimpleShader::update(igTraversal* traversal) {
  // Pumps run ahead of the processor, so its update comes after the fields they drive have
  // changed. Without a traversal there is no time to pump with, but the processor is still
  // updated.
  if (_dataPumpManager && traversal) _dataPumpManager->update(traversal->getTime());
  if (_processor) _processor->update(this, traversal);
}

int igSimpleShader::apply(igTraversal* traversal) {
  // The extra reference keeps the processor alive through its own apply even if _processor is
  // replaced meanwhile.
  igSmartPointer<igShaderProcessor> processor(_processor);
  return processor ? processor->apply(traversal, this) : 0;
}

void igSimpleShader::setPassEnabled(int pass, bool on) {
  if (pass < 0 || !_passMask) return;
  const unsigned int old = _passMask->_bitCount;
  // Growth sets the new bits before the requested one is changed: turning off pass 5 on a 2-bit
  // mask gives 6 bits, with 2 to 4 set and 5 cleared.
  if (static_cast<unsigned int>(pass) >= old) {
    // When the mask cannot grow, the call ends here, as the bit would lie outside it.
    if (_passMask->setBitCount(static_cast<unsigned int>(pass) + 1) != 0) return;
    for (unsigned int i = old; i <= static_cast<unsigned int>(pass); ++i) _passMask->setBit(i);
  }
  // Clearing addresses the mask by 32-bit words: pass 37 is bit 5 of word 1.
  const auto bit = static_cast<unsigned int>(pass);
  if (on) {
    _passMask->setBit(bit);
  } else {
    // The mask's words are its list's elements; the mask has no clearing
    // of one bit.
    static_cast<unsigned int*>(_passMask->getData())[bit / 32] &= ~(1u << (bit % 32));
  }
}

bool igSimpleShader::isPassEnabled(int pass) const {
  return _passMask && pass >= 0 && static_cast<unsigned int>(pass) < _passMask->_bitCount &&
         _passMask->testBit(static_cast<unsigned int>(pass));
}

void igSimpleShader::setShaderData(igShaderData* data) { igSetCountedRef(_shaderData, data); }

void igSimpleShader::setProcessor(igShaderProcessor* processor) { igSetCountedRef(_processor, processor); }

void igSimpleShader::setIsTransparent(bool on) { _isTransparent = on; }

void igInterpretedShader::releaseResources() {
  igSimpleShader::releaseResources();
  igInterpretedShaderProcessor* processor = igInterpretedShaderProcessor::instantiateFromPool(getMemoryPool());
  setProcessor(processor);
  // setProcessor holds a count of its own, so the one from creation is given up here.
  igObject::releaseIfSet(processor);
  // With 0 bits left, the next successful configure finds the mask too short and enables every
  // pass, so earlier per-pass choices are lost.
  if (_passMask) _passMask->setBitCount(0);
}

}  // namespace Gap::Sg
