// Per bone of a combiner: which state and which transform source drive it,
// and the constant pose used for the channels the source leaves alone.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectPool.h"
#include "engine/core/object/igRegistration.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Sg {

class igAnimationState;
class igTransformSource;

class igAnimationCombinerBoneInfo : public Core::igObject {
  IG_DECLARE_META(igAnimationCombinerBoneInfo)

 public:
  // Reflected fields, after igObject's.
  // Both set back to null on reset.
  igAnimationState* _animationState;
  igTransformSource* _transformSource;
  Math::igVec4f _constantQuaternion;
  Math::igVec3f _constantTranslation;
  int _priority;
  // Channel bits of the transform sources (1: translation).
  unsigned char _animationDrivenChannels;
  int _lastKeyframe;
  int _reflect;
  Math::igVec3f _constantScale;
};

class igAnimationCombinerBoneInfoList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationCombinerBoneInfoList)
};

// One bone-info list per bone.
class igAnimationCombinerBoneInfoListList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationCombinerBoneInfoListList)
};

// Bone infos handed out with acquire(igAnimationCombinerBoneInfo::_Meta).
class igAnimationCombinerBoneInfoPool : public Core::igObjectPool {
  IG_DECLARE_META(igAnimationCombinerBoneInfoPool)
};

}  // namespace Gap::Sg
