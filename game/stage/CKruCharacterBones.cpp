// The character's bone attachments: kPre modifiers laid onto bones 0..25.
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCountedRef.h"
#include "game/stage/CKruCharacter.h"

namespace stage {

// Callers use the result directly as a subscript into the per-bone arrays, so a skeleton bone at
// or beyond kBoneAttachmentCount gives -1, just like an unknown name or a character without a node
// or skeleton.
int32_t CKruCharacter::FindAttachableBone(const char* name) const {
  if (!_transformNode || !_skeleton || !name) return -1;
  const int32_t bone = _skeleton->findBone(name);
  return bone >= 0 && bone < kBoneAttachmentCount ? bone : -1;
}

bool CKruCharacter::CreateBoneAttachment(const char* name) {
  const int32_t bone = FindAttachableBone(name);
  if (bone < 0) return false;
  // A second call for the same bone keeps the existing modifier and node, so the modifier is not
  // appended to the actor's list twice; only the matrix and scale go back to identity.
  if (!_boneModifiers[bone]) {
    _boneModifiers[bone].adopt(Gap::Sg::igAnimationModifier::instantiateFromPool(nullptr));
    _boneModifierNodes[bone].adopt(Gap::Sg::igTransform::instantiateFromPool(nullptr));
    Gap::Sg::igAnimationModifier* modifier = _boneModifiers[bone];
    modifier->_boneIndex = bone;
    Gap::Sg::igSetCountedRef(modifier->_transform, _boneModifierNodes[bone].get());
    modifier->_type = Gap::Sg::igAnimationModifier::kPre;
    if (_actor) _actor->_modifierList->append(modifier);
  }
  Gap::Math::igMatrix44f::makeIdentity(_boneModifierNodes[bone]->_m);
  _boneScales[bone] = Gap::Math::igVec3f(1.0f, 1.0f, 1.0f);
  return true;
}

bool CKruCharacter::SetBoneAttachmentScale(const char* name, float x, float y, float z) {
  const int32_t bone = FindAttachableBone(name);
  if (bone < 0 || !_boneModifiers[bone]) return false;
  _boneScales[bone] = Gap::Math::igVec3f(x, y, z);
  // makeScale rebuilds the matrix from the stored scale, so scales replace each other: 2 followed
  // by 3 gives 3, not 6.
  Gap::Math::igMatrix44f::makeScale(_boneModifierNodes[bone]->_m, _boneScales[bone]);
  return true;
}

bool CKruCharacter::RemoveAllBoneAttachments() {
  for (int32_t bone = 0; bone < kBoneAttachmentCount; ++bone) {
    if (!_boneModifiers[bone]) continue;
    // The modifier has to leave the actor's list first, because the slot cleared below supplies
    // the pointer to remove.
    if (_actor) _actor->_modifierList->remove(_boneModifiers[bone]);
    _boneModifierNodes[bone] = nullptr;
    _boneModifiers[bone] = nullptr;
    _boneScales[bone] = Gap::Math::igVec3f(1.0f, 1.0f, 1.0f);
  }
  return true;
}

}  // namespace stage
