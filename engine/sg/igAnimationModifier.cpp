/*
 * Adjusts a bone's local matrix with the matrices of the modifiers that name the bone. applyAll
 * selects them and refreshes their transforms, and modify does the arithmetic for each. Every step
 * works on the result of the one before, so list order matters: an override discards what earlier
 * modifiers did to the matrix.
 */
#include "engine/sg/igAnimationModifier.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* igAnimationModifier::getModifierTypeMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(kPre),
      IG_ENUMERATOR(kPost),
      IG_ENUMERATOR(kOverride),
      IG_ENUMERATOR(kOverrideOrientation),
  };
  if (!kept) kept = igMetaEnum::create("ModifierType", rows);
  return kept;
}

// With its default bone index of -1 a modifier matches no bone numbered from 0 until an index is
// set.
IG_FIELDS(igAnimationModifier) = {
    IG_FIELD(igIntMetaField, _boneIndex).value(-1),
    IG_FIELD(igObjectRefMetaField, _transform),
    IG_FIELD(igEnumMetaField, _type).metaEnum(&igAnimationModifier::getModifierTypeMetaEnum, kOverride),
};
IG_DEFINE_META(igAnimationModifier, Core::igObject, .fields = &igAnimationModifier::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAnimationModifierList, Core::igObjectList, igAnimationModifier)

void igAnimationModifier::modify(ModifierType type, const Math::igMatrix44f& m, Math::igMatrix44f& local) {
  switch (type) {
    case kPre:
      // The matrix is both operand and result here, so multiply must accept an output that aliases
      // an input.
      Math::igMatrix44f::multiply(local, m, local);
      break;
    case kPost:
      Math::igMatrix44f::multiply(local, local, m);
      break;
    case kOverride:
      local = m;
      break;
    case kOverrideOrientation:
      // Elements 0 to 11 are the first three rows; 12 to 15, the row with the translation, stay as
      // they were.
      for (int i = 0; i < 12; ++i) local.m[i] = m.m[i];
      break;
  }
}

void igAnimationModifier::applyAll(igAnimationModifierList* modifiers, int boneIndex, igTraversal* traversal,
                                   Math::igMatrix44f& local) {
  const int count = modifiers ? modifiers->getCount() : 0;
  for (int i = 0; i < count; ++i) {
    auto* modifier = static_cast<igAnimationModifier*>(modifiers->get(i));
    if (!modifier || modifier->_boneIndex != boneIndex || !modifier->_transform) continue;
    // Without a traversal there is no time to update to, so the transform's matrix is used as it
    // stands.
    if (traversal) modifier->_transform->updateFromInput(traversal->getTime());
    modify(modifier->_type, modifier->_transform->_m, local);
  }
}

}  // namespace Gap::Sg
