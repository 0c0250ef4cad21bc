// One animated figure of the 3D stage: a skinned actor from an actor file,
// animated by the animations of up to 30 motion sets (motion files), placed
// by its own transform node and shown by hanging that node into the render
// layers' character target. Without a motion file the actor file's scene is
// shown as a static model instead (no actor, no combiner: the motion and
// rate operations then do nothing).
//
// Loads are polled once per frame; Load, LoadMotionSet and AppendMotions
// share one load step, so only one of them runs on a character at a time,
// and callers reset the step (ResetLoadStep) before each new load because a
// failed read leaves it where it stopped.
//
// The virtual operations are the ones derived characters (the singer)
// override; their order is fixed. Position, rotation and scale are plain
// fields: whoever changes them sets the dirty flag, and Update applies them
// to the transform node (rotation about x, then y, then z; per-axis scale;
// then translation).
//
// Bone attachments: up to 26 bones (by skeleton index) can carry an extra
// kPre modifier whose node matrix is laid in front of the bone's animated
// local matrix; the game scales the bone "root" by the singer's size.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "engine/sg/igTransform.h"

namespace stage {

class CRenderLayers;

inline constexpr int32_t kMotionSetCount = 30;
inline constexpr int32_t kBoneAttachmentCount = 26;

class CKruCharacter {
 public:
  using NodeRef = Gap::Core::igSmartPointer<Gap::Sg::igTransform>;

  // References empty, fields at their reset values.
  CKruCharacter();
  CKruCharacter(const CKruCharacter&) = delete;
  CKruCharacter& operator=(const CKruCharacter&) = delete;

  // --- virtual slots, in this order -------------------------------------
  // Slot 0.
  virtual ~CKruCharacter();
  // Slot 1. Only when a transform node exists: takes the body out of the
  // node, drops every reference and resets every field (the bone tables
  // emptied without touching the actor's modifier list; load step 0). The
  // node is not detached from the layers: callers hide the character first.
  virtual void Release();
  // Slot 2. Drops the animations AppendMotions added to motion set 0.
  virtual void TrimAnimationList();
  // Slot 3. Empties motion set `set`; set 0 also empties 1..29 and drops
  // the combiner. A set outside 0..29 does nothing.
  virtual void ClearMotionSet(int32_t set);
  // Slot 4. Makes `set` current; a change marks the next motion change to
  // start without blending. A set outside 0..29 does nothing.
  virtual void SetMotionSet(int32_t set);
  // Slot 5. Starts motion `index` of the current set at `startTime` (ns):
  // cut, hard (blend <= 0: the combiner emptied first) or blended over
  // `blendFrames` frames of 1/60 s. The current motion again does nothing
  // unless forced or a set change is pending; a missing motion keeps the
  // current one.
  virtual void ChangeMotion(int32_t index, int64_t startTime, bool force, bool cut, float blendFrames);
  // Slot 6. SetMotionSet then ChangeMotion, both virtual; a set outside
  // 0..29 does nothing.
  virtual void ChangeMotionInSet(int32_t set, int32_t index, int64_t startTime, bool force, bool cut,
                                 float blendFrames);
  // Slot 7. Lets motion `to` wait for the end of motion `from` (both of the
  // current set) and blend in over `blendFrames`; false when either is
  // missing.
  virtual bool SetMotionTransition(int32_t from, int32_t to, float blendFrames);
  // Slot 8. Applies a changed position, rotation and scale to the node; a
  // NaN position becomes the origin.
  virtual void Update();
  // Slot 9. Attaches (on) or detaches (off) the node in the character
  // target; without force nothing happens when already in that state. False
  // without node or render layers.
  virtual bool SetVisible(bool on, bool force);
  // Slot 10. Every animation state runs at `rate` from `time` (ns) on, its
  // local time continuous there.
  virtual void SetPlaybackRate(int64_t time, float rate);
  // Slot 11. As SetPlaybackRate; rate 0 also pauses every state, any other
  // rate sets it playing.
  virtual void SetPlaybackRateHold(int64_t time, float rate);

  // --- loading -------------------------------------------------------------
  // Takes the program-wide render layers and resets the load step; once
  // before the first Load.
  void BeginLoad();
  // Polled: null while busy; the transform node when ready (registered with
  // the layers, not attached); after a failed read a new, empty transform
  // and an otherwise empty character (the loader's load result tells the
  // two apart). Motion id -1 loads a static model. `useActorPool` reads
  // the actor file into allocation selector 4.
  NodeRef Load(int32_t actorFileId, int32_t motionFileId, bool useActorPool);
  // Polled: true when done (also after a failed read or a refused set
  // outside 0..29), false while busy. Set 0 replaces the combiner and plays
  // its animation 0.
  bool LoadMotionSet(int32_t set, int32_t motionFileId);
  // Polled like LoadMotionSet: appends the file's animations from index 1
  // on to motion set 0.
  bool AppendMotions(int32_t motionFileId);
  void ResetLoadStep() { _loadStep = 0; }

  // --- queries and transform ----------------------------------------------
  // The actor's drawn graph, or the static scene's graph; null when empty.
  Gap::Sg::igNode* GetRootNode() const;
  // Node matrix identity, position and rotation 0, scale 1, dirty clear.
  void ResetTransform();
  // Animation `index` of motion set `set`; null when absent.
  Gap::Sg::igAnimation* GetMotion(int32_t index, int32_t set) const;
  // The combiner's state playing the current motion looked up in set 0.
  Gap::Sg::igAnimationState* GetCurrentMotionState() const;
  // Takes the actor (or the static scene's graph) out of the transform node
  // when it is a child there.
  void DetachBody();
  // Asks every animation of set 0 for its binding to the skeleton, so that
  // motion changes allocate none; false when set 0 is empty.
  bool BindMotionsToSkeleton();

  void SetPosition(float x, float y, float z) {
    _position = {x, y, z};
    _transformDirty = 1;
  }
  void MovePosition(float dx, float dy, float dz) {
    _position.x += dx;
    _position.y += dy;
    _position.z += dz;
    _transformDirty = 1;
  }
  void SetAngleY(float degrees) {
    _rotation.y = degrees;
    _transformDirty = 1;
  }
  // The facing about the vertical axis, degrees, as SetAngleY stored it.
  float GetAngleY() const { return _rotation.y; }
  bool HasMotionSet(int32_t set) const { return set >= 0 && set < kMotionSetCount && _motionSets[set] != nullptr; }

  // --- bone attachments ----------------------------------------------------
  // Gives bone `name` an attachment (identity, scale 1); again on a bone
  // that has one resets it. False when not loaded, the bone is unknown or
  // its index is 26 or more.
  bool CreateBoneAttachment(const char* name);
  // The attachment's node becomes the scale matrix of (x, y, z). False,
  // nothing changed, when not loaded, the bone is unknown or has none.
  bool SetBoneAttachmentScale(const char* name, float x, float y, float z);
  // Takes every attachment out of the actor's modifier list; always true.
  bool RemoveAllBoneAttachments();

  // --- accessors -----------------------------------------------------------
  Gap::Sg::igActor* GetActor() const { return _actor; }
  Gap::Sg::igSceneInfo* GetStaticScene() const { return _staticScene; }
  Gap::Sg::igAnimationCombiner* GetCombiner() const { return _combiner; }
  Gap::Sg::igAnimationDatabase* GetMotionSet(int32_t set) const {
    return set >= 0 && set < kMotionSetCount ? _motionSets[set].get() : nullptr;
  }
  Gap::Sg::igAppearance* GetAppearance() const { return _appearance; }
  Gap::Sg::igSkeleton* GetSkeleton() const { return _skeleton; }
  Gap::Sg::igSkin* GetSkin() const { return _skin; }
  NodeRef GetTransformNode() const { return _transformNode; }
  int32_t GetLoadStep() const { return _loadStep; }
  int32_t GetMotionCount() const { return _motionCount; }
  // Animations in motion set 0 now, the ones AppendMotions added included.
  int32_t GetAnimationCount() const;
  bool IsSetChangePending() const { return _setChangePending != 0; }
  int32_t GetCurrentMotion() const { return _currentMotion; }
  int32_t GetCurrentMotionSet() const { return _currentMotionSet; }
  const Gap::Math::igVec3f& GetPosition() const { return _position; }
  const Gap::Math::igVec3f& GetRotation() const { return _rotation; }
  const Gap::Math::igVec3f& GetScale() const { return _scale; }
  void SetRotation(float x, float y, float z) {
    _rotation = {x, y, z};
    _transformDirty = 1;
  }
  void SetScale(float x, float y, float z) {
    _scale = {x, y, z};
    _transformDirty = 1;
  }
  bool IsTransformDirty() const { return _transformDirty != 0; }
  CRenderLayers* GetLayers() const { return _renderLayers; }
  bool IsVisible() const { return _visible != 0; }
  // The singer's proximity test hides it without detaching the node.
  void SetVisibleFlag(bool on) { _visible = on ? 1 : 0; }
  Gap::Sg::igAnimationModifier* GetBoneModifier(int32_t bone) const {
    return bone >= 0 && bone < kBoneAttachmentCount ? _boneModifiers[bone].get() : nullptr;
  }
  Gap::Sg::igTransform* GetBoneModifierNode(int32_t bone) const {
    return bone >= 0 && bone < kBoneAttachmentCount ? _boneModifierNodes[bone].get() : nullptr;
  }
  // Bone 0..25.
  const Gap::Math::igVec3f& GetBoneScale(int32_t bone) const { return _boneScales[bone]; }
  int32_t GetActorFileId() const { return _actorFileId; }
  int32_t GetMotionFileId() const { return _motionFileId; }
  void SetActorFromExtra(bool on) { _actorFromExtra = on ? 1 : 0; }
  void SetMotionsFromExtra(bool on) { _motionsFromExtra = on ? 1 : 0; }
  bool IsActorFromExtra() const { return _actorFromExtra != 0; }
  bool IsMotionsFromExtra() const { return _motionsFromExtra != 0; }

 protected:
  // Load steps shared by Load, LoadMotionSet and AppendMotions.
  enum LoadStep : int32_t {
    kStepIdle = 0,
    kStepRequestActor = 1,
    kStepWaitActor = 2,
    kStepRequestMotions = 3,
    kStepWaitMotions = 4,
    kStepPublish = 5,
  };

  // Set 0 just arrived: empties 1..29, new combiner on the skeleton, binds,
  // and plays animation 0 with the initial record.
  void AdoptMotionSet0(Gap::Sg::igAnimationDatabase* database);
  // The end of a failed Load: released, with a new, empty transform node.
  NodeRef FailLoad(bool actorPool);
  // What hangs in the transform node: the actor, else the static scene's
  // graph; null when neither exists.
  Gap::Sg::igNode* GetBodyNode() const;
  // Every field at its reset value (references dropped).
  void ResetFields();
  // The skeleton's index of bone `name`: -1 when unknown or not loaded, or
  // when the tables cannot hold it (26 or more).
  int32_t FindAttachableBone(const char* name) const;

  int32_t _loadStep = 0;
  Gap::Core::igSmartPointer<Gap::Sg::igActor> _actor;
  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> _staticScene;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationCombiner> _combiner;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationDatabase> _motionSets[kMotionSetCount];
  Gap::Core::igSmartPointer<Gap::Sg::igAppearance> _appearance;
  Gap::Core::igSmartPointer<Gap::Sg::igSkeleton> _skeleton;
  Gap::Core::igSmartPointer<Gap::Sg::igSkin> _skin;
  int32_t _motionCount = 0;
  uint8_t _setChangePending = 0;
  NodeRef _transformNode;
  int32_t _currentMotion = -1;
  Gap::Math::igVec3f _position{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f _rotation{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f _scale{0.0f, 0.0f, 0.0f};
  uint8_t _transformDirty = 0;
  int32_t _currentMotionSet = 0;
  CRenderLayers* _renderLayers = nullptr;
  uint8_t _visible = 0;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationModifier> _boneModifiers[kBoneAttachmentCount];
  NodeRef _boneModifierNodes[kBoneAttachmentCount];
  Gap::Math::igVec3f _boneScales[kBoneAttachmentCount];
  int32_t _actorFileId = -1;
  int32_t _motionFileId = -1;
  uint8_t _actorFromExtra = 0;
  uint8_t _motionsFromExtra = 0;
};

// The combiner's first state playing `animation`; null when none.
Gap::Sg::igAnimationState* FindAnimationState(Gap::Sg::igAnimationCombiner* combiner, Gap::Sg::igAnimation* animation);

// Loop position of a state: with d the animation's duration (written to
// `duration`), 0 when d is 0; else x = local time - key-frame offset - start
// time, `cycles` = x / d (unsigned) and the result start time + x mod d.
int64_t GetAnimationLoopTime(const Gap::Sg::igAnimationState* state, uint64_t* cycles, int64_t* duration);

}  // namespace stage
