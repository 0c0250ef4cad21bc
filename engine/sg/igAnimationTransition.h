// Transitions defined for a clip: the base clip, the times at which a
// transition may start and its blend parameters.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Sg {

class igAnimation;

class igAnimationTransitionParams : public Core::igObject {
  IG_DECLARE_META(igAnimationTransitionParams)

 public:
  // Reflected fields, after igObject's.
  // Blend ratio at the start of the transition, and at its end.
  float _startRatio;
  float _endRatio;
  alignas(8) int64_t _duration;
  alignas(8) int64_t _targetStartTime;
};

class igAnimationTransitionPoint : public Core::igObject {
  IG_DECLARE_META(igAnimationTransitionPoint)

 public:
  // Reflected fields, after igObject's.
  // Time at which a transition may start.
  alignas(8) int64_t _transitionTime;
  igAnimationTransitionParams* _transitionParams;
};

class igAnimationTransitionPointList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationTransitionPointList)
};

class igAnimationTransitionDefinition : public Core::igObject {
  IG_DECLARE_META(igAnimationTransitionDefinition)

 public:
  // Reflected fields, after igObject's.
  // Not counted.
  igAnimation* _baseAnimation;
  igAnimationTransitionPointList* _transitionPointList;
  igAnimationTransitionParams* _params;
};

class igAnimationTransitionDefinitionList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationTransitionDefinitionList)
};

}  // namespace Gap::Sg
