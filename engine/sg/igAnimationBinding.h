// The map of a clip's tracks onto the bones of one skeleton: per bone, the
// index of the track of the bone's name in the clip's track list, -1 for none.
#pragma once

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igSkeleton.h"

namespace Gap::Sg {

class igAnimationBinding : public Core::igObject {
  IG_DECLARE_META(igAnimationBinding)

 public:
  // Entries of `_boneTrackIdxArray` (its block's size in ints).
  int getBoneTrackCount() const;
  // Gives `_boneTrackIdxArray` one zero entry per bone of the skeleton (the
  // block is reallocated only when the count differs) and stores the
  // skeleton; answers 1.
  int setSkeleton(igSkeleton* skeleton);
  // True when the binding was made for this skeleton and holds an entry for
  // each of its bones: only then may a combiner posing it read the binding.
  bool fits(igSkeleton* skeleton) const;
  // The mirror axis of a bone from `_reflectTrack` (two bits per bone, low
  // bit first: 1 x, 2 y, 3 z): 0, 1 or 2, or 3 for none, also without a
  // mask or beyond its bits.
  int getMirrorAxis(int bone) const;

  // Reflected fields.
  igSkeleton* _skeleton;
  // One track index per bone of `_skeleton`.
  int* _boneTrackIdxArray;
  // Bones that have a track.
  int _bindCount;
  Core::igIntList* _chainSwapList;
  // Set only on bindings for mirrored playback.
  Core::igBitMask* _reflectTrack;
};

class igAnimationBindingList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationBindingList)

 public:
  igAnimationBinding* getBinding(int index) const { return static_cast<igAnimationBinding*>(get(index)); }
};

}  // namespace Gap::Sg
