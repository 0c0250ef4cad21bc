/*
 * Describes the 16-byte render-list map record and the list that stores it, so that the object
 * model can handle each record member by member.
 */
#include "engine/gfx/igRenderListMapList.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

// The offsets below must match the record's layout: two 4-byte members at 0 and 4, three single
// bytes at 8, 9 and 10, one unused byte at 11, then an integer at 12 that ends at 16, the size
// given to igRecordMetaField.
IG_DEFINE_META(igRenderListMapMetaField, Core::igCompoundMetaField,
               .initializer = &igRenderListMapMetaField::createTypeInstance, .libraryGuard = &igGfxLibraryGuard)
const Core::igCompoundMetaField::SubField igRenderListMapMetaField::kSubFields[6] = {
    {&Core::igCreateMetaField<Core::igRawRefMetaField>, "_addr", 0},
    {&Core::igCreateMetaField<Core::igIntMetaField>, "_handle", 4},
    {&Core::igCreateMetaField<Core::igCharMetaField>, "_type", 8},
    {&Core::igCreateMetaField<Core::igBoolMetaField>, "_bOffset", 9},
    {&Core::igCreateMetaField<Core::igBoolMetaField>, "_bConditionalJump", 10},
    {&Core::igCreateMetaField<Core::igIntMetaField>, "_blendMatricesCount", 12},
};

// With the default of one transform copy, reading and writing share that copy.
IG_FIELDS(igRenderListMapList) = {
    IG_INHERITED(Core::igMemoryRefMetaField, _data).element<igRenderListMapMetaField>(),
    IG_FIELD(Core::igUnsignedIntMetaField, _transformBufferCount).value(1u),
    IG_FIELD(Core::igUnsignedIntMetaField, _transformBufferReadIndex),
    IG_FIELD(Core::igUnsignedIntMetaField, _transformBufferWriteIndex),
};
IG_DEFINE_META(igRenderListMapList, Core::igDataList, .fields = &igRenderListMapList::_fields,
               .libraryGuard = &igGfxLibraryGuard)
int igRenderListMapList::getElementSize() { return kElementSize; }
void igRenderListMapList::trimMemory() { trimToCount(kElementSize); }

}  // namespace Gap::Gfx
