// A named clip: its tracks (one per animated bone, matched by name), the
// bindings that map them onto particular skeletons, its transition
// definitions and its timing (nanoseconds).
#pragma once

#include <cstdint>

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/sg/igAnimationBinding.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAnimationTransition.h"

namespace Gap::Sg {

class igAnimation : public Core::igNamedObject {
  IG_DECLARE_META(igAnimation)

 public:
  // Installs the after-read check.
  static void setupClass();
  // A clip read from a file is sound when every binding's track indices are
  // -1 or within `_trackList` and its index block has an entry for every
  // bone of its skeleton. Reports what is wrong and answers false otherwise.
  static bool checkRead(Core::igObject* object);

  // The track at `index` of `_trackList`; null outside it.
  igAnimationTrack* getTrack(int index) const;
  int getTrackCount() const;

  // Bindings of the clip onto a skeleton. The plain binding maps each bone
  // to the first track of its (pooled) name; a mirrored binding also has a
  // reflect mask and is only ever read from a file.
  // Index in `_bindingList` of the first plain binding for the skeleton,
  // and that binding; -1 and null when there is none.
  int findBinding(igSkeleton* skeleton, igAnimationBinding*& binding) const;
  // The same among the mirrored bindings.
  int findReflectedBinding(igSkeleton* skeleton, igAnimationBinding*& binding) const;
  // The plain binding for the skeleton, made when there is none yet;
  // answers its bound-bone count (0 with a null binding when no bone name
  // matches a track).
  int getBinding(igSkeleton* skeleton, igAnimationBinding*& binding);
  // Makes the plain binding for the skeleton in the clip's pool and keeps it
  // in `_bindingList` when at least one bone has a track; answers the
  // number of bound bones (0, null binding and nothing kept otherwise).
  int createBinding(igSkeleton* skeleton, igAnimationBinding*& binding);

  // Reflected fields, after igNamedObject's.
  int _priority;
  igAnimationBindingList* _bindingList;
  igAnimationTrackList* _trackList;
  igAnimationTransitionDefinitionList* _transitionList;
  alignas(8) int64_t _keyFrameTimeOffset;
  alignas(8) int64_t _startTime;
  alignas(8) int64_t _duration;
  Core::igBitMask* _useAnimationTransBoolArray;
};

class igAnimationList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationList)

 public:
  igAnimation* getAnimation(int index) const { return static_cast<igAnimation*>(get(index)); }
};

}  // namespace Gap::Sg
