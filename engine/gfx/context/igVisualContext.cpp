/*
 * Registers the rendering context's fields with their starting values and runs the part of a
 * context's life that does not depend on the platform. Construction makes the timer,
 * initialisation claims the default slot and reads the registry, and release undoes the timer, the
 * default and the list entries before the base class finishes. The contexts share one static
 * pointer, `_default`, which holds no reference. The memory pool getters mostly choose between a
 * pool set on the context and one found by name.
 */
#include "engine/gfx/context/igVisualContext.h"

#include "engine/core/io/igPSPLongTimer.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igTimer.h"
#include "engine/gfx/context/igVisualContextList.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/gfx/texture/igTextureManager.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igSphere.h"

namespace Gap::Gfx {

namespace {
// igVisualContext is abstract, so its meta object needs a concrete class to create in its place;
// this hook names it.
void setupVisualContextClass() { igVisualContext::_Meta->_abstractProxy = &Core::igProxyTo<igPSPVisualContext>; }
// Every context makes a timer of the platform's timer class.
const Core::igClassFunction kVisualContextDependencies[] = {&Core::igPSPLongTimer::registerClass, nullptr};
}  // namespace

using namespace Core;

// A field without a value here starts from its type's default. `_timer` is left out of the field
// reset, so the timer made in userConstruct is still there when userInitialize runs.
// `_viewMatrixDirty` starts true because no inverse has been computed yet. `_blendMatrices` is a
// raw reference: the caller keeps ownership of those matrices.
IG_FIELDS(igVisualContext) = {
    IG_FIELD(igIntMetaField, _contextIndex).value(-1),
    IG_FIELD(igObjectRefMetaField, _timer).reset(igMetaField::kResetNothing),
    IG_FIELD(igBoolMetaField, _showFrameRate),
    IG_FIELD(igBoolMetaField, _commandLineFrameRate),
    IG_FIELD(igIntMetaField, _primitiveCount),
    IG_FIELD(igFloatMetaField, _frameStartTime),
    IG_FIELD(igIntMetaField, _blendMatricesCount).transient(),
    IG_FIELD(igUnsignedIntMetaField, _blendIndex).transient(),
    IG_FIELD(igMemoryRefMetaField, _inverseTranspose)
        .element<Math::igMatrix44fMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true)
        .transient(),
    IG_FIELD(igRawRefMetaField, _blendMatrices).transient(),
    IG_FIELD(igUnsignedIntMetaField, _inverseTransposeCount).transient(),
    IG_FIELD(igBoolMetaField, _inverseTransposeState).value(true).transient(),
    IG_FIELD(igLongMetaField, _renderingTime).transient(),
    IG_FIELD(igEnumMetaField, _scissorType)
        .metaEnum(&getMetaEnum_IG_GFX_SCISSOR_TYPE, IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT),
    IG_FIELD(Math::igMatrix44fMetaField, _viewMatrixHint).transient(),
    IG_FIELD(Math::igMatrix44fMetaField, _viewMatrixInverse).transient(),
    IG_FIELD(igBoolMetaField, _viewMatrixDirty).value(true).transient(),
    IG_FIELD(igIntMetaField, _patchDivU).value(2).transient(),
    IG_FIELD(igIntMetaField, _patchDivV).value(2).transient(),
    IG_FIELD(igObjectRefArrayMetaField, _vertexArray2).transient(),
    IG_FIELD(igBoolMetaField, _ditherState).transient(),
    IG_FIELD(igObjectRefMetaField, _driverDataMemoryPool),
    IG_FIELD(igObjectRefMetaField, _vertexMemoryPool),
    IG_FIELD(igObjectRefMetaField, _internalMemoryPool),
    IG_FIELD(igObjectRefMetaField, _temporaryMemoryPool),
    IG_FIELD(igObjectRefMetaField, _imageMemoryPool),
    IG_FIELD(igObjectRefMetaField, _textureMemoryPool),
    IG_FIELD(igObjectRefMetaField, _statisticsMemoryPool),
    IG_FIELD(igObjectRefMetaField, _listMemoryPool),
    IG_FIELD(igObjectRefMetaField, _statisticContext).transient(),
    IG_FIELD(igObjectRefMetaField, _frustumSphere).constructed(),
    IG_FIELD(igObjectRefMetaField, _frustumBox).constructed(),
    IG_FIELD(igFloatMetaField, _hfov),
    IG_FIELD(igFloatMetaField, _vfov),
    IG_FIELD(igFloatMetaField, _aspect),
    IG_FIELD(igObjectRefMetaField, _spriteArray),
    IG_FIELD(igBoolMetaField, _useGlobalTextureFilter),
    IG_FIELD(igBoolMetaField, _useGlobalTextureWrap),
    IG_FIELD(igObjectRefMetaField, _textureManager),
};

// The dependency list brings in the platform's timer class, which userConstruct relies on when it
// asks igTimer's meta object for an instance.
IG_DEFINE_META(igVisualContext, igContext, .abstract = true, .runTimeOnly = true, .fields = &igVisualContext::_fields,
               .fieldSetup = &setupVisualContextClass, .dependencies = kVisualContextDependencies,
               .libraryGuard = &igGfxLibraryGuard)

igVisualContext* igVisualContext::_default = nullptr;

igVisualContext* igVisualContext::getDefault() { return _default; }

void igVisualContext::userConstruct(bool fresh) {
  igContext::userConstruct(fresh);
  // The "System" pool is looked up by name here; `_internalMemoryPool` is not consulted. No
  // reference is added to the new timer, and userRelease drops the one the context holds.
  _timer =
      static_cast<igTimer*>(igMetaObject::createInstance(igTimer::getClassMeta(), igGetMemoryPoolByName("System")));
  // Without an instance the context goes on with a null `_timer`, so code that uses the timer must
  // allow for that.
  if (_timer) _timer->start();
}

void igVisualContext::userInitialize(bool fromFile) {
  igContext::userInitialize(fromFile);
  // The first context to get here wins. With two initialised in turn, the first is the default;
  // releasing it leaves null, not the second, until another context is initialised.
  if (!_default) _default = this;
  // Without a registry both flags keep the values they already have.
  if (igRegistry* registry = gfxRegistry()) {
    // The field is both the fallback and the result, so a missing key leaves the flag unchanged
    // and is added with that value.
    registry->getBoolValue(kRegistrySection, "showFrameRate", _showFrameRate, _showFrameRate, true);
    registry->getBoolValue(kRegistrySection, "commandLineFrameRate", _commandLineFrameRate, _commandLineFrameRate,
                           true);
  }
  // After the field reset, which leaves the reflected matrices zero.
  Math::igMatrix44f::makeIdentity(_viewMatrixHint);
}

void igVisualContext::userRelease() {
  igObject::releaseIfSet(_timer);
  // Cleared so that nothing later in the release, the base class included, can reach the timer
  // through this field or release it twice.
  _timer = nullptr;
  // Only this context's own record: another context that is still alive
  // stays the default.
  if (_default == this) _default = nullptr;
  // The lists hold the context without a reference: drop it from them
  // before it dies, so none keeps a dangling element.
  igVisualContextList::removeEverywhere(this);
  // The base class goes last, after the steps above have used this context's fields and identity.
  igContext::userRelease();
}

// Null also when the core exists but has no registry set, so callers test the answer, as
// userInitialize does.
igRegistry* igVisualContext::gfxRegistry() {
  igCoreState* core = igCoreState::getInstance();
  return core ? core->_registry : nullptr;
}

namespace {
// The named pool is looked up on each call and not stored in the field, so a pool set on the
// context later takes effect from the next call. No reference is added for the caller.
igMemoryPool* fieldOrNamedPool(igMemoryPool* field, const char* name) {
  return field ? field : igGetMemoryPoolByName(name);
}
}  // namespace

igMemoryPool* igVisualContext::getDriverDataMemoryPool() {
  return fieldOrNamedPool(_driverDataMemoryPool, "DriverData");
}
igMemoryPool* igVisualContext::getVertexMemoryPool() { return fieldOrNamedPool(_vertexMemoryPool, "Vertex"); }
igMemoryPool* igVisualContext::getInternalMemoryPool() { return fieldOrNamedPool(_internalMemoryPool, "System"); }
igMemoryPool* igVisualContext::getTemporaryMemoryPool() { return fieldOrNamedPool(_temporaryMemoryPool, "Temporary"); }
igMemoryPool* igVisualContext::getImageMemoryPool() { return fieldOrNamedPool(_imageMemoryPool, "Image"); }
igMemoryPool* igVisualContext::getTextureMemoryPool() { return fieldOrNamedPool(_textureMemoryPool, "Texture"); }
// Unlike the getters above, this one consults neither a field nor a pool name.
igMemoryPool* igVisualContext::getListMemoryPool() { return getMemoryPool(); }

}  // namespace Gap::Gfx
