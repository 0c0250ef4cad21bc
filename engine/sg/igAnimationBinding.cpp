#include "engine/sg/igAnimationBinding.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAnimationBinding) = {
    IG_FIELD(igObjectRefMetaField, _skeleton),
    IG_FIELD(igMemoryRefMetaField, _boneTrackIdxArray)
        .element<igIntMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igIntMetaField, _bindCount),
    IG_FIELD(igObjectRefMetaField, _chainSwapList),
    IG_FIELD(igObjectRefMetaField, _reflectTrack),
};
IG_DEFINE_META(igAnimationBinding, igObject, .fields = &igAnimationBinding::_fields, .libraryGuard = &igSgLibraryGuard)

int igAnimationBinding::getBoneTrackCount() const {
  return _boneTrackIdxArray ? static_cast<int>(igGetSize(_boneTrackIdxArray) / sizeof(int)) : 0;
}

IG_DEFINE_SG_OBJECT_LIST(igAnimationBindingList, igObjectList, igAnimationBinding)

}  // namespace Gap::Sg
