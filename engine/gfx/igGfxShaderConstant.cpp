/*
 * Describes shader constants, shader defines and state modifier lists to the object model. The two
 * object lists reach their element class through its descriptor, so each names that class as a
 * dependency. The modifier list holds plain enumeration values instead, and a setup function gives
 * its `_data` field an element type of its own.
 */
#include "engine/gfx/igGfxShaderConstant.h"

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectListFields.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Ends with a null entry in place of a count; keep it last when adding a dependency.
// getElementMeta() returns the element class's `_Meta`, which is of use only once that class is
// registered.
const igClassFunction kShaderConstantListDependencies[] = {&igGfxShaderConstant::registerClass, nullptr};
const igClassFunction kShaderDefineListDependencies[] = {&igGfxShaderDefine::registerClass, nullptr};

// The class's own copy of `_data`: a block of IG_GFX_STATE_MODIFIER values.
// The element descriptor is the class's own copy of the enumeration kind.
void setupStateModifierListFields() {
  // The field is inherited from igDataList. Changing a private copy keeps the enumeration type
  // from reaching other data lists.
  auto* data = static_cast<igMemoryRefMetaField*>(igOwnCopyOfField(igGfxStateModifierList::_Meta, "_data"));
  if (!data) return;
  // Held for the run by the class's descriptor.
  auto* element = static_cast<igEnumMetaField*>(igEnumMetaField::getClassTypeInstance()->createCopy(1));
  // On failure the list keeps its copied `_data` field with the element type it came with.
  if (!element) return;
  // Stores the getter, not the enumeration, so the enumeration is fetched only when asked for.
  element->_getMetaEnumFunction = &getMetaEnum_IG_GFX_STATE_MODIFIER;
  data->_memType = element;
  data->_memSize = 0;
}

}  // namespace

// By default a constant covers one element of one register with four components. Both -1 defaults
// mark an index not yet set, since 0 could be a real one.
IG_FIELDS(igGfxShaderConstant) = {
    IG_FIELD(igUnsignedIntMetaField, _baseRegister),
    IG_FIELD(igStringMetaField, _parameterName),
    IG_FIELD(igUnsignedIntMetaField, _elementSize).value(1u),
    IG_FIELD(igUnsignedIntMetaField, _vectorWidth).value(4u),
    IG_FIELD(igUnsignedIntMetaField, _elementIndex),
    IG_FIELD(igUnsignedIntMetaField, _elementCount).value(1u),
    IG_FIELD(igObjectRefMetaField, _modifiers).constructed(),
    IG_FIELD(igUnsignedIntMetaField, _reserved),
    IG_FIELD(igIntMetaField, _stateFieldHandle).value(-1),
    IG_FIELD(igIntMetaField, _cachedIndex).value(-1).transient(),
};
IG_DEFINE_META(igGfxShaderConstant, Core::igNamedObject, .fields = &igGfxShaderConstant::_fields,
               .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igGfxShaderConstantList, Core::igObjectList, .dependencies = kShaderConstantListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
igMetaObject* igGfxShaderConstantList::getElementMeta() { return igGfxShaderConstant::_Meta; }

// A new define is in effect until `_enabledState` is cleared.
IG_FIELDS(igGfxShaderDefine) = {
    IG_FIELD(igObjectRefMetaField, _value),
    IG_FIELD(igBoolMetaField, _enabledState).value(true),
};
IG_DEFINE_META(igGfxShaderDefine, Core::igNamedObject, .fields = &igGfxShaderDefine::_fields,
               .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igGfxShaderDefineList, Core::igObjectList, .dependencies = kShaderDefineListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
igMetaObject* igGfxShaderDefineList::getElementMeta() { return igGfxShaderDefine::_Meta; }

IG_DEFINE_META(igGfxStateModifierList, Core::igDataList, .fieldSetup = &setupStateModifierListFields,
               .libraryGuard = &igGfxLibraryGuard)
int igGfxStateModifierList::getElementSize() { return kElementSize; }
// Uses the same constant as getElementSize(), so the two cannot disagree: three modifiers take 3 *
// 4 = 12 bytes.
void igGfxStateModifierList::trimMemory() { trimToCount(kElementSize); }

}  // namespace Gap::Gfx
