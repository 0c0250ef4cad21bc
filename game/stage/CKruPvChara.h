// A singer of the music video: a character whose actor is the body, with a
// second character embedded as the head. The head's actor hangs under the
// body's bone-select node "head", so it follows the body's "head" bone while
// it plays motions of its own (the facial animation). On top the singer
// adds the face (six morph parts, see CSingerFace), turning the head towards
// the camera, two eye controllers, a ground shadow that follows the "hip"
// bone, and hiding itself when the camera comes too close.
//
// The character operations are overridden so that every motion, set, rate
// and transition change reaches the head as well, but only for motion sets
// whose head motion file is set. A missing "hip", "head" or "neck" bone
// only switches off what needs it: the shadow then stays where it is, no
// head is mounted, no head turn runs.
//
// Life: SetFiles, Load polled until it gives the node, SetVisible; motion
// sets through SetMotionFiles and LoadMotionSet; Release empties it for the
// next song. With the same body again, SetFiles keeps body, head and parts
// and the next Load only reloads the motions. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igTransform.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/IPassSinger.h"
#include "game/stage/CEyeController.h"
#include "game/stage/CEyeTargetModel.h"
#include "game/stage/CKruCharacter.h"
#include "game/stage/CSingerFace.h"

namespace stage {

// The head's motions when a set names no head motion file.
inline constexpr int32_t kHeadFallbackMotionFile = 2334;
// The ground shadow's model file.
inline constexpr int32_t kShadowModelFile = 697;
// The render-layer target of the ground shadows.
inline constexpr int32_t kShadowTarget = 3;
// The shadow's height above the ground after a load.
inline constexpr float kDefaultGroundHeight = 0.2f;

class CKruPvChara : public CKruCharacter, public IPassSinger {
 public:
  CKruPvChara();
  ~CKruPvChara() override;

  // --- the character's virtual slots ----------------------------------------
  // Slot 1: hidden, shadow, head turn, eyes and head gone, body released,
  // every file id -1, the face neutral with no part bound.
  void Release() override;
  // Slot 2: the head's, then the body's.
  void TrimAnimationList() override;
  // Slot 3: body and head; the set's motion ids -1 (for set 0 every motion
  // id, the extra ones too).
  void ClearMotionSet(int32_t set) override;
  // Slot 4: a change of set holds the shadow where the hip is now through
  // the switch; the head follows when it has motions in that set.
  void SetMotionSet(int32_t set) override;
  // Slots 5, 7, 10 and 11: the body's, then the head's with the same
  // arguments when the head has a motion file in the current set.
  void ChangeMotion(int32_t index, int64_t startTime, bool force, bool cut, float blendFrames) override;
  // Slot 6: the singer's SetMotionSet, then its ChangeMotion.
  void ChangeMotionInSet(int32_t set, int32_t index, int64_t startTime, bool force, bool cut,
                         float blendFrames) override;
  // Answers the body's result.
  bool SetMotionTransition(int32_t from, int32_t to, float blendFrames) override;
  // Slot 9: the shadow and the body actor's drawing follow `on`, then the
  // character's visibility.
  bool SetVisible(bool on, bool force) override;
  void SetPlaybackRate(int64_t time, float rate) override;
  void SetPlaybackRateHold(int64_t time, float rate) override;

  // Slot 8 of the singer, a frame of `frameTime` seconds at absolute time
  // `time` (ns): the body's transform, the face (automatic blinking and the
  // tweens), the shadow under the hip (or at the one-shot placement), the
  // head turn.
  using CKruCharacter::Update;
  void Update(float frameTime, int64_t time);

  // --- loading -----------------------------------------------------------------
  // The files of the next Load. The same body actor as loaded keeps body,
  // head and parts (only motions reload); another one releases the singer.
  // Every other motion id becomes -1.
  void SetFiles(int32_t bodyActorId, int32_t bodyMotionId, int32_t headActorId, int32_t headMotionId);
  // Polled: null while busy; the body's transform node when done, also
  // after a failed read (the loader's load result tells). `useActorPool`
  // reads the body and the shadow into allocation selector 4.
  NodeRef Load(bool useActorPool);
  void SetActorFilesExtra(bool on);
  void SetMotionFilesExtra(bool on);
  // Motion set `set` (0..29) of body and head for the next LoadMotionSet.
  void SetMotionFiles(int32_t set, int32_t bodyMotionId, int32_t headMotionId);
  // Polled: true when done, also after a failed read or for a set outside
  // 0..29. Remakes the head-turn modifier on the new set's skeleton.
  bool LoadMotionSet(int32_t set);
  // Files whose animations AppendMotions adds to motion set 0; a negative
  // head id appends to the body only.
  void SetAppendMotionFiles(int32_t bodyId, int32_t headId);
  bool AppendMotions();

  // --- face (CSingerFace) ---------------------------------------------------------
  // A null root searches the body's graph.
  bool BindPart(int32_t part, const char* name, Gap::Sg::igNode* root);
  bool SetPartWeight(int32_t part, int32_t target, float weight) { return _face.SetPartWeight(part, target, weight); }
  void Blink(int32_t mode, float seconds) { _face.Blink(mode, seconds); }
  bool SetAutoBlink(bool on) { return _face.SetAutoBlink(on); }
  void SetMouthShape(int32_t shape, float seconds) { _face.SetMouthShape(shape, seconds); }
  void SelectPartShape(int32_t part, int32_t shape) { _face.SelectPartShape(part, shape); }
  void SetEyeShape(int32_t shape, float seconds, float weight) { _face.SetEyeShape(shape, seconds, weight); }
  void SetExpression(int32_t e) { _face.SetExpression(e); }
  void ResetFace(bool animated) { _face.ResetFace(animated); }
  CSingerFace& GetFace() { return _face; }
  const CSingerFace& GetFace() const { return _face; }

  // --- shadow and proximity ----------------------------------------------------
  // Hangs the shadow in its target (on, unless the coloured background is
  // chosen) or takes it out.
  void SetShadowVisible(bool on);
  void SetHeight(float height) { _groundHeight = height; }
  // The next update puts the shadow at (x, z) instead of under the hip,
  // once.
  void SetPlacement(float x, float z);
  // Hides the singer (without detaching it) while the camera is too close
  // to it and lower than 2.4 above the hip; the shadow shows when wanted
  // and the singer is shown.
  void UpdateProximityVisibility(bool shadowWanted);

  // --- head turn and eyes --------------------------------------------------------
  // Lays the head-turn modifier on the "head" bone, blending in over
  // `seconds` (0 or less: at once); nothing without that bone.
  void StartLookAtCamera(float seconds);
  // The head returns to its animation at once.
  void StopLookAtCamera();
  // The head turn's weight after a frame of `frameTime`: 1 when inactive,
  // immediate or complete; else the blend-in progress.
  float LookAtCameraWeight(float frameTime);
  // Turns the head towards the camera's eye from the "neck" bone's frame
  // at weight `weight`; nothing when inactive or without that bone.
  void UpdateLookAtCamera(float weight);
  // Both eyes follow (or stop), blending in over `blendTime`; a following
  // singer takes part in the render layers' character pass.
  void SetEyeFollow(bool on, float blendTime);
  void SetEyeClamp(bool on);
  void SetEyeFold(bool on);
  // 1: the eyes look at the camera; 0: at the eye-target model.
  void SetEyeMode(uint8_t atCamera) { _eyesAtCamera = atCamera; }
  // Polled: true when done. The loaded id again is done at once.
  bool LoadEyeTargets(int32_t fileId);
  // Eyes stop following, the eye-target model is unloaded.
  void StopEyeTargets();
  void ResetEyeTargetLoad() { _eyeTargets.ResetLoadStep(); }
  void SetEyeTargetsShown(bool on) { _eyeTargets.SetShown(on); }
  const CEyeTargetModel& GetEyeTargets() const { return _eyeTargets; }
  CEyeController& GetLeftEyeController() { return _leftEye; }
  CEyeController& GetRightEyeController() { return _rightEye; }

  // --- the render layers' character pass ---------------------------------------
  bool IsPassVisible() const override { return IsVisible(); }
  Gap::Sg::igActor* GetBodyActor() const override { return _actor; }
  Gap::Sg::igActor* GetHeadActor() const override { return _head.GetActor(); }
  // Aims both eyes at the camera or the eye-target model's points.
  void UpdateEyeLook(float frameTime) override;

  // --- state ------------------------------------------------------------------------
  void SetShownFlag(uint8_t shown) { _shown = shown; }
  uint8_t GetShownFlag() const { return _shown; }
  CKruCharacter& GetHead() { return _head; }
  const CKruCharacter& GetHead() const { return _head; }
  Gap::Sg::igModelViewMatrixBoneSelect* GetHeadMount() const { return _headMount; }
  int32_t GetMountBone() const { return _mountBone; }
  int32_t GetHipBone() const { return _hipBone; }
  int32_t GetHeadBone() const { return _headBone; }
  int32_t GetNeckBone() const { return _neckBone; }
  CModelObject& GetShadowModel() { return _shadow; }
  bool IsShadowAttached() const { return _shadowAttached != 0; }
  bool IsPlacementPending() const { return _placementPending != 0; }
  float GetGroundHeight() const { return _groundHeight; }
  bool IsKeepBody() const { return _keepBody != 0; }
  bool IsLookActive() const { return _lookActive != 0; }
  Gap::Sg::igAnimationModifier* GetHeadModifier() const { return _headModifier; }
  Gap::Sg::igTransform* GetHeadModifierNode() const { return _headModifierNode; }
  int32_t GetBodyActorId() const { return _bodyActorId; }
  int32_t GetHeadActorId() const { return _headActorId; }
  int32_t GetBodyMotionId(int32_t set) const { return InSetRange(set) ? _bodyMotionIds[set] : -1; }
  int32_t GetHeadMotionId(int32_t set) const { return InSetRange(set) ? _headMotionIds[set] : -1; }
  int32_t GetEyeTargetId() const { return _eyeTargetId; }
  uint8_t GetEyeMode() const { return _eyesAtCamera; }

 private:
  enum SingerStep : int32_t {
    kLoadBody = 0,
    kStartBody = 1,
    kLoadHead = 2,
    kMountHead = 3,
    kSetUpHead = 4,
    kLoadShadow = 5,
  };
  enum MotionStep : int32_t { kMotionStart = 0, kMotionBody = 1, kMotionHead = 2, kMotionFinish = 3 };

  static bool InSetRange(int32_t set) { return set >= 0 && set < kMotionSetCount; }
  // Whether the head plays along in motion set `set`.
  bool HeadFollows(int32_t set) const { return InSetRange(set) && _headMotionIds[set] != -1; }
  // The head's motion file of set `set`, the fallback file when unset.
  bool LoadHeadMotionSet(int32_t set);
  // Hangs the head's actor under the body's bone-select node "head".
  void MountHead();
  // The head-turn modifier anew on the bones "head" and "neck" of
  // `skeleton`; none without a "head" bone.
  void MakeHeadModifier(Gap::Sg::igSkeleton* skeleton);
  void DropHeadModifier();
  // Both eye controllers on the head, with their limits, clamp and fold.
  void SetUpEyes();
  // The steps LoadMotionSet and AppendMotions share: `body` polls the
  // body's part until done; after a good read `afterBody` runs once and
  // answers whether `head` then polls the head's part. True when done, also
  // after a failed read.
  template <typename Body, typename AfterBody, typename Head>
  bool PollBodyThenHead(Body body, AfterBody afterBody, Head head);
  // Step 5 of Load: the shadow model; true when done.
  bool LoadShadow(bool useActorPool);

  uint8_t _keepBody = 0;
  CKruCharacter _head;
  Gap::Core::igSmartPointer<Gap::Sg::igModelViewMatrixBoneSelect> _headMount;
  int32_t _mountBone = -1;
  CModelObject _shadow;
  CModelObject::NodeRef _shadowNode;
  int32_t _hipBone = -1;
  uint8_t _shadowAttached = 0;
  Gap::Math::igMatrix44f _shadowPlacement;
  uint8_t _placementPending = 0;
  float _groundHeight = kDefaultGroundHeight;
  int32_t _bodyActorId = -1;
  int32_t _headActorId = -1;
  int32_t _bodyMotionIds[kMotionSetCount];
  int32_t _headMotionIds[kMotionSetCount];
  int32_t _bodyExtraMotionId = -1;
  int32_t _headExtraMotionId = -1;
  int32_t _singerStep = 0;
  CSingerFace _face;
  // The look state.
  uint8_t _lookActive = 0;
  float _lookTimer = 1.0f;
  float _lookTime = 1.0f;
  int32_t _headBone = 0;
  int32_t _neckBone = 0;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationModifier> _headModifier;
  Gap::Core::igSmartPointer<Gap::Sg::igTransform> _headModifierNode;
  uint8_t _shown = 0;
  int32_t _eyeTargetId = -1;
  uint8_t _eyesAtCamera = 0;
  CEyeTargetModel _eyeTargets;
  CEyeController _leftEye;
  CEyeController _rightEye;
};

// The program-wide singer, the first singer of every song; built on first
// use and never destroyed.
CKruPvChara& GetPvCharacter();

}  // namespace stage
