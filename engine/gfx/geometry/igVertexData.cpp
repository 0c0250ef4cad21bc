/*
 * Registers the vertex data class and its list class with the reflection system. The field table
 * gives each member its meta field and, where needed, a default; the class definition then ties
 * that table to igNamedObject as parent. The list reports igVertexData as its element class and
 * names it as a dependency.
 */
#include "engine/gfx/geometry/igVertexData.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
// Fixed-point data is read unscaled unless told otherwise.
void unitFractionScale(igMetaField* field) {
  // The cast holds because the table attaches this function only to a Vec4f field. A scale of 1 in
  // each component leaves values unchanged when multiplied.
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(1, 1, 1, 1));
}
const igClassFunction kVertexDataListDependencies[] = {&igVertexData::registerClass, nullptr};
}  // namespace

// Entries follow the member order of the class, which is also the memory order.
IG_FIELDS(igVertexData) = {
    IG_FIELD(igObjectRefMetaField, _data),
    IG_FIELD(igEnumMetaField, _componentType).metaEnum(&getMetaEnum_IG_VERTEX_COMPONENT_TYPE, IG_VERTEX_COMPONENT_NONE),
    IG_FIELD(igUnsignedIntMetaField, _componentIndex),
    IG_FIELD(igUnsignedIntMetaField, _componentSize).value(1),
    IG_FIELD(igIntMetaField, _userID),
    IG_FIELD(igUnsignedIntMetaField, _componentFraction),
    IG_FIELD(Math::igVec4fMetaField, _componentFractionScale).finish(&unitFractionScale),
    IG_FIELD(Math::igVec4fMetaField, _componentFractionOffset),
    IG_FIELD(igBoolMetaField, _abstract),
    IG_FIELD(igIntMetaField, _compressionType).value(-1),
    IG_FIELD(igBoolMetaField, _dirty).value(true).transient(),
};
IG_DEFINE_META(igVertexData, igNamedObject, .fields = &igVertexData::_fields, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igVertexDataList, igObjectList, .dependencies = kVertexDataListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
igMetaObject* igVertexDataList::getElementMeta() { return igVertexData::_Meta; }

}  // namespace Gap::Gfx
