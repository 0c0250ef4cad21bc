/*
 * Defines the shader constants kept with scene data: single values, lists of values, and lists
 * that hold the constants themselves. The value classes share an enabled flag and a handle from
 * one abstract base, and their apply methods do nothing. Releasing a single value resets its
 * handle to -1, while the lists of values leave it alone. The two list classes at the end narrow
 * the element type of their inherited storage and name their element's class as a dependency.
 */
#include "engine/attrs/igShaderConstantData.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

// The list's own `_data` holds references to objects of class Element: an
// element descriptor of its own, held for the run by the list's descriptor.
template <class Element>
void shaderConstantListElements(igMetaField* field) {
  // A copy is used because the class-wide descriptor is shared: setting the element class on that
  // one would change it for its other users too.
  auto* element = static_cast<igObjectRefMetaField*>(igObjectRefMetaField::getClassTypeInstance()->createCopy(1));
  // Without a copy the inherited element descriptor stays in place.
  if (!element) return;
  element->_metaObject = Element::getClassMetaStorage();
  // The cast holds because both rows that use this hook declare `_data` as an
  // igMemoryRefMetaField.
  static_cast<igMemoryRefMetaField*>(field)->_memType = element;
}

}  // namespace

// A constant starts enabled and with handle -1, the value that releasing a single constant puts
// back.
IG_FIELDS(igShaderConstantData) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
    IG_FIELD(igIntMetaField, _handle).value(-1),
};
IG_DEFINE_META(igShaderConstantData, igNamedObject, .abstract = true, .fields = &igShaderConstantData::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

// --- Single values -----------------------------------------------------------------

IG_FIELDS(igShaderConstantVector) = {
    IG_FIELD(Math::igVec4fMetaField, _data),
};
IG_DEFINE_META(igShaderConstantVector, igShaderConstantData, .fields = &igShaderConstantVector::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShaderConstantVector::apply(Gfx::igVisualContext*) {}

void igShaderConstantVector::release(Gfx::igVisualContext*) { _handle = -1; }

IG_FIELDS(igShaderConstantInteger) = {
    IG_FIELD(Math::igVec4iMetaField, _data),
};
IG_DEFINE_META(igShaderConstantInteger, igShaderConstantData, .fields = &igShaderConstantInteger::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShaderConstantInteger::apply(Gfx::igVisualContext*) {}

void igShaderConstantInteger::release(Gfx::igVisualContext*) { _handle = -1; }

// Reflected as an integer, unlike the base's `_enabled` flag, which is a bool field.
IG_FIELDS(igShaderConstantBool) = {
    IG_FIELD(igIntMetaField, _data),
};
IG_DEFINE_META(igShaderConstantBool, igShaderConstantData, .fields = &igShaderConstantBool::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShaderConstantBool::apply(Gfx::igVisualContext*) {}

void igShaderConstantBool::release(Gfx::igVisualContext*) { _handle = -1; }

// No default is registered: the field keeps its kind's initial value, and
// creation sets the identity.
IG_FIELDS(igShaderConstantMatrix) = {
    IG_FIELD(Math::igMatrix44fMetaField, _data),
};
IG_DEFINE_META(igShaderConstantMatrix, igShaderConstantData, .fields = &igShaderConstantMatrix::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShaderConstantMatrix::apply(Gfx::igVisualContext*) {}

void igShaderConstantMatrix::release(Gfx::igVisualContext*) { _handle = -1; }

void igShaderConstantMatrix::userInitialize(bool fromFile) {
  // The base class goes first, so the identity is written after its own initialisation is done.
  igShaderConstantData::userInitialize(fromFile);
  // Only a matrix created in memory gets the identity; for one being loaded the value is left to
  // the file.
  if (!fromFile) Math::igMatrix44f::makeIdentity(_data);
}

// --- Lists of values ---------------------------------------------------------------

IG_FIELDS(igShaderConstantBoolList) = {
    IG_FIELD(igObjectRefMetaField, _data).constructed(),
};
IG_DEFINE_META(igShaderConstantBoolList, igShaderConstantData, .fields = &igShaderConstantBoolList::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShaderConstantBoolList::apply(Gfx::igVisualContext*) {}

// Leaves `_handle` and the list untouched, unlike the release of the single values.
void igShaderConstantBoolList::release(Gfx::igVisualContext*) {}

IG_FIELDS(igShaderConstantVectorList) = {
    IG_FIELD(igObjectRefMetaField, _data).constructed(),
};
IG_DEFINE_META(igShaderConstantVectorList, igShaderConstantData, .fields = &igShaderConstantVectorList::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShaderConstantVectorList::apply(Gfx::igVisualContext*) {}

void igShaderConstantVectorList::release(Gfx::igVisualContext*) {}

IG_FIELDS(igShaderConstantMatrixList) = {
    IG_FIELD(igObjectRefMetaField, _data).constructed(),
};
IG_DEFINE_META(igShaderConstantMatrixList, igShaderConstantData, .fields = &igShaderConstantMatrixList::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShaderConstantMatrixList::apply(Gfx::igVisualContext*) {}

void igShaderConstantMatrixList::release(Gfx::igVisualContext*) {}

// --- Lists of constants ------------------------------------------------------------

namespace {
// No count is passed with these arrays, so the null entry marks the end. The list of constants
// depends on the constant class, and the list of lists on the list of constants.
const igClassFunction kShaderConstantDataListDependencies[] = {&igShaderConstantData::registerClass, nullptr};
const igClassFunction kShaderConstantDataListListDependencies[] = {&igShaderConstantDataList::registerClass, nullptr};
}  // namespace

// Adds no storage of its own: the row refines the inherited `_data` so that its elements are
// described as shader constants.
IG_FIELDS(igShaderConstantDataList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).finish(&shaderConstantListElements<igShaderConstantData>),
};
IG_DEFINE_META(igShaderConstantDataList, igObjectList, .fields = &igShaderConstantDataList::_fields,
               .dependencies = kShaderConstantDataListDependencies, .libraryGuard = &igAttrsLibraryGuard)

igMetaObject* igShaderConstantDataList::getElementMeta() { return igShaderConstantData::_Meta; }

// The same hook one level up: each element here is itself an igShaderConstantDataList.
IG_FIELDS(igShaderConstantDataListList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).finish(&shaderConstantListElements<igShaderConstantDataList>),
};
IG_DEFINE_META(igShaderConstantDataListList, igObjectList, .fields = &igShaderConstantDataListList::_fields,
               .dependencies = kShaderConstantDataListListDependencies, .libraryGuard = &igAttrsLibraryGuard)

igMetaObject* igShaderConstantDataListList::getElementMeta() { return igShaderConstantDataList::_Meta; }

}  // namespace Gap::Attrs
