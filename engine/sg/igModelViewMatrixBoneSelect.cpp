/*
 * Registers a group type with one added integer field, and the list type that holds such groups.
 */
#include "engine/sg/igModelViewMatrixBoneSelect.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

// The default of -1 is no palette position, so an index must be set.
IG_FIELDS(igModelViewMatrixBoneSelect) = {
    IG_FIELD(igIntMetaField, _matrixIndex).value(-1),
};
IG_DEFINE_META(igModelViewMatrixBoneSelect, igGroup, .fields = &igModelViewMatrixBoneSelect::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igModelViewMatrixBoneSelectList, Core::igObjectList, igModelViewMatrixBoneSelect)

}  // namespace Gap::Sg
