/*
 * Describes the 12-byte tracked-element record and the list that stores it to the object model.
 */
#include "engine/gfx/igTrackedElementList.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

// Three 4-byte integers at 0, 4 and 8 fill the record without gaps. A new sub-field means changing
// the array size, the record size and the list's kElementSize together.
IG_DEFINE_META(igTrackedElementMetaField, Core::igCompoundMetaField,
               .initializer = &igTrackedElementMetaField::createTypeInstance, .libraryGuard = &igGfxLibraryGuard)
const Core::igCompoundMetaField::SubField igTrackedElementMetaField::kSubFields[3] = {
    {&Core::igCreateMetaField<Core::igIntMetaField>, "which", 0},
    {&Core::igCreateMetaField<Core::igIntMetaField>, "place", 4},
    {&Core::igCreateMetaField<Core::igIntMetaField>, "arg0", 8},
};

IG_FIELDS(igTrackedElementList) = {
    IG_INHERITED(Core::igMemoryRefMetaField, _data).element<igTrackedElementMetaField>(),
};
IG_DEFINE_META(igTrackedElementList, Core::igDataList, .fields = &igTrackedElementList::_fields,
               .libraryGuard = &igGfxLibraryGuard)
int igTrackedElementList::getElementSize() { return kElementSize; }
// Record n starts at byte n * 12, so the third one starts at 24.
void igTrackedElementList::trimMemory() { trimToCount(kElementSize); }

}  // namespace Gap::Gfx
