/*
 * Holds, for one skeleton, the track index of each bone and the optional mirror bits. setSkeleton
 * prepares the array for its maker to fill, and fits is the test to pass before indexing it by
 * bone.
 */
#include "engine/sg/igAnimationBinding.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igFieldBlock.h"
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

int igAnimationBinding::getBoneTrackCount() const { return fieldBlockCount(_boneTrackIdxArray, sizeof(int)); }

int igAnimationBinding::setSkeleton(igSkeleton* skeleton) {
  const int bones = skeleton ? skeleton->getBoneCount() : 0;
  if (getBoneTrackCount() != bones) sizeFieldBlock(this, "_boneTrackIdxArray", bones);
  // Old indices belong to the previous skeleton, so they are cleared even when the block keeps its
  // size.
  for (int i = 0; i < getBoneTrackCount(); ++i) _boneTrackIdxArray[i] = 0;
  igSetCountedRef(_skeleton, skeleton);
  return 1;
}

bool igAnimationBinding::fits(igSkeleton* skeleton) const {
  return skeleton && _skeleton == skeleton && getBoneTrackCount() >= skeleton->getBoneCount();
}

int igAnimationBinding::getMirrorAxis(int bone) const {
  constexpr int kNone = 3;
  if (!_reflectTrack || bone < 0) return kNone;
  const auto low = 2u * static_cast<unsigned int>(bone);
  if (low + 1 >= _reflectTrack->_bitCount) return kNone;
  // Bone 3 uses bits 6 and 7: with bit 6 clear and bit 7 set the code is 2, which answers axis 1
  // (y). Code 0 means no mirroring and answers 3.
  const int code = (_reflectTrack->testBit(low) ? 1 : 0) | (_reflectTrack->testBit(low + 1) ? 2 : 0);
  return code == 0 ? kNone : code - 1;
}

IG_DEFINE_SG_OBJECT_LIST(igAnimationBindingList, igObjectList, igAnimationBinding)

}  // namespace Gap::Sg
