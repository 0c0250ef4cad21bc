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
