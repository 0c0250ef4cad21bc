// A bone modifier: code overrides or adjusts one bone's animated local
// matrix after animation, with the matrix of a transform.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igRegistration.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Core {
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Sg {

class igAnimationModifierList;
class igTransform;
class igTraversal;

class igAnimationModifier : public Core::igObject {
  IG_DECLARE_META(igAnimationModifier)

 public:
  // How the modifier's matrix M changes the bone's animated local matrix L.
  enum ModifierType : int {
    kPre = 0,                  // L becomes M x L
    kPost = 1,                 // L becomes L x M
    kOverride = 2,             // L becomes M
    kOverrideOrientation = 3,  // L becomes M with L's translation row kept
  };
  static Core::igMetaEnum* getModifierTypeMetaEnum();

  // Changes `local` by `m` as `type` says.
  static void modify(ModifierType type, const Math::igMatrix44f& m, Math::igMatrix44f& local);
  // Applies, in list order, every modifier of the list naming the bone: its
  // transform is first brought to the traversal's time, then its matrix
  // changes `local`. Modifiers without a transform change nothing.
  static void applyAll(igAnimationModifierList* modifiers, int boneIndex, igTraversal* traversal,
                       Math::igMatrix44f& local);

  // Reflected fields, after igObject's.
  // The bone the modifier applies to.
  int _boneIndex;
  // Supplies M.
  igTransform* _transform;
  ModifierType _type;
};

// Applied in list order; several may name the same bone.
class igAnimationModifierList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationModifierList)
};

}  // namespace Gap::Sg
