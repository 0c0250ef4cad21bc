/*
 * Sends a list of shader constants to a visual context and remembers that context, so that
 * userRelease can have the constants give back their handles. Two process-wide values stand beside
 * the instances: the registry's unit count, read on first request, and an optional table of
 * constants per unit, from which capture refills an attribute's own list. Class set-up registers a
 * core callback that resets both.
 */
#include "engine/attrs/igShaderParametersAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igContextField.h"
#include "engine/attrs/igShaderConstantData.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

// The registry section "SG".
constexpr int kSceneGraphSection = 7;
// The unit count not read yet.
constexpr int kUnitCountUnread = -1;

// Shared by all instances; releaseClassState sets it back to unread, so the next request asks the
// registry again.
int cachedUnitCount = kUnitCountUnread;
// Owns one reference, taken in setUnitConstantLists and given up there or in releaseClassState.
igShaderConstantDataListList* unitConstantLists = nullptr;

}  // namespace

IG_FIELDS(igShaderParametersAttr) = {
    IG_FIELD(igObjectRefMetaField, _dataList).constructed(),
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igShaderParametersAttr, &igShaderParametersAttr::_unitID>),
    IG_FIELD(igObjectRefMetaField, _vc)
        .anyTarget()
        .transient()
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits)
        .finish(&igContextFieldRow),
};
IG_DEFINE_META(igShaderParametersAttr, igVisualAttribute, .fields = &igShaderParametersAttr::_fields,
               .fieldSetup = &igShaderParametersAttr::setupClass, .libraryGuard = &igAttrsLibraryGuard)

void igShaderParametersAttr::setupClass() { igMetaObject::addCoreCallback(&igShaderParametersAttr::releaseClassState); }

// Resetting the pointer and the count along with the release lets later calls start afresh instead
// of reaching a released list.
void igShaderParametersAttr::releaseClassState() {
  igObject::releaseIfSet(unitConstantLists);
  unitConstantLists = nullptr;
  cachedUnitCount = kUnitCountUnread;
}

igShaderConstantDataListList* igShaderParametersAttr::getUnitConstantLists() { return unitConstantLists; }

// The new list is counted before the old one is released: installing the same list again could
// otherwise free it in between. Null uninstalls.
void igShaderParametersAttr::setUnitConstantLists(igShaderConstantDataListList* lists) {
  if (lists) lists->addRef();
  igObject::releaseIfSet(unitConstantLists);
  unitConstantLists = lists;
}

void igShaderParametersAttr::apply(Gfx::igVisualContext* context) {
  if (_dataList) {
    for (int i = 0; i < _dataList->getCount(); ++i) {
      igShaderConstantData* constant = _dataList->get(i);
      if (constant && constant->_enabled) constant->apply(context);
    }
  }
  // Counted because userRelease calls back into this context, which must outlive the last apply.
  if (context != _vc) {
    if (context) context->addRef();
    igObject::releaseIfSet(_vc);
    _vc = context;
  }
}

void igShaderParametersAttr::capture(Gfx::igVisualContext* context) {
  // With two entries, units 0 and 1 pass and unit 2 leaves the attribute untouched.
  if (!unitConstantLists || _unitID < 0 || _unitID >= unitConstantLists->getCount() || !_dataList) return;
  _dataList->clear();
  // A null entry leaves the list empty, yet apply below still runs and records the context.
  if (igShaderConstantDataList* unit = unitConstantLists->get(_unitID)) {
    for (int i = 0; i < unit->getCount(); ++i) _dataList->append(unit->get(i));
  }
  apply(context);
}

void igShaderParametersAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

int igShaderParametersAttr::getUnitCount(Gfx::igCapabilityManager*) {
  if (cachedUnitCount == kUnitCountUnread) {
    // The default of 1 also stands, and is cached, when there is no core or registry.
    int count = kDefaultUnitCount;
    igCoreState* core = igCoreState::getInstance();
    if (core && core->_registry)
      core->_registry->getIntValue(kSceneGraphSection, kUnitCountKey, count, kDefaultUnitCount, true);
    cachedUnitCount = count;
  }
  return cachedUnitCount;
}

void igShaderParametersAttr::userResolve() {
  igVisualAttribute::userResolve();
  // `_cachedUnitID` is not in the field table, so it is derived again here from the `_unitID` that
  // is.
  setUnitID(static_cast<short>(_unitID));
}

void igShaderParametersAttr::userRelease() {
  // Without an earlier apply `_vc` is null and there is nothing to give back. The base class's
  // release comes last, while this loop can still use both references.
  if (_vc && _dataList) {
    for (int i = 0; i < _dataList->getCount(); ++i)
      if (igShaderConstantData* constant = _dataList->get(i)) constant->release(_vc);
  }
  igVisualAttribute::userRelease();
}

}  // namespace Gap::Attrs
