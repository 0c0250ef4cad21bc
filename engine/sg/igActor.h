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
class igSkeleton;
class igTraversal;

class igActor : public igGroup {
  IG_DECLARE_META(igActor)

 public:
  // Never: the actor's skeleton poses its subtree.
  bool canApplyTransform() override;

  // --- Virtual operation after igGroup's -------------------------------------
  // The drawing pass's visit: keeps the pass's model-view and inverse view
  // matrices, chooses the actor's own caches (modifiers or
  // `_forceActorCacheUse`) or the system's shared arrays, sets bone 0 to
  // `_transform` x model-view, poses the skeleton when `_update`, and answers
  // drawAppearance's result when `_render`, else 0. Other passes, or an
  // actor without a configured system, answer 0 and change nothing.
  virtual int updateForTraversal(igTraversal* traversal);

  // Takes the local pose from the system at the traversal's time and
  // computes the bone and blend matrices into the arrays in use; actors
  // sharing a system without caches compute once per pose.
  void updateAnimation(igTraversal* traversal);
  // Draws the appearance with the arrays in use as the pass's palettes;
  // answers the appearance's result, 0 without one.
  int drawAppearance(igTraversal* traversal);

  // The bone and blend matrices this actor draws with: its caches while it
  // uses them, else the system's arrays (null without a system).
  Math::igMatrix44f* getBoneMatrices();
  Math::igMatrix44f* getBlendMatrices();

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
  // Caches of the skeleton's bone and joint counts, made when first needed
  // or when the counts changed, whatever "allowActorCacheUsage" says.
  void fitCaches(igSkeleton* skeleton);
};

// Actors, counted.
class igActorList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igActorList)
};

}  // namespace Gap::Sg
