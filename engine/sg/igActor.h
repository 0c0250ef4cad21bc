// An animated character in the scene graph: a group that owns the link to
// the animation system posing its skeleton, the matrix caches that actor
// modifiers need, the appearance it draws and the database its motions and
// skeleton come from.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Sg {

class igAnimationDatabase;
class igAnimationModifierList;
class igAnimationSystem;
class igAppearance;
class igTraversal;

class igActor : public igGroup {
  IG_DECLARE_META(igActor)

 public:
  // Never: the actor's skeleton poses its subtree.
  bool canApplyTransform() override;

  // --- Virtual operation after igGroup's -------------------------------------
  // The actor's per-traversal update, called by the common traversal when
  // it reaches the actor. The update and drawing come with the animation
  // services; until then it does nothing and answers 0 (go on).
  virtual int updateForTraversal(igTraversal* traversal);

  // Stores the system and, while actor caches are allowed, sizes the bone
  // cache to the system's skeleton's bones and the blend cache to its joint
  // count; otherwise (or without a skeleton) releases both caches.
  void setAnimationSystem(igAnimationSystem* system);

  // The class-wide switch of actor caches, read once at registration from
  // the key "allowActorCacheUsage" of section "SG" (default true).
  static bool isActorCacheAllowed();
  static void initializeClass();

  // Reflected fields, in registration order, after igGroup's.
  igAnimationSystem* _animationSystem;
  // One matrix per bone and one per blend matrix; freed with the actor.
  Math::igMatrix44f* _boneMatrixCacheArray;
  Math::igMatrix44f* _blendMatrixCacheArray;
  igAppearance* _appearance;
  igAnimationDatabase* _animationDatabase;
  // Per-bone modifiers applied when the bone matrices are computed.
  igAnimationModifierList* _modifierList;
  // The first bone matrix becomes this times the model-view matrix.
  alignas(16) Math::igMatrix44f _transform;
  // Not written to files: the state of the last traversal.
  bool _forceActorCacheUse;
  bool _actorCacheUsed;
  alignas(16) Math::igMatrix44f _mvmWhenTraversed;
  alignas(16) Math::igMatrix44f _inverseViewWhenTraversed;
  bool _update;
  bool _render;

 private:
  // Gives the cache field a block of `count` matrices, or frees it for 0.
  void sizeCache(const char* field, int count);
};

// Actors, counted.
class igActorList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igActorList)
};

}  // namespace Gap::Sg
