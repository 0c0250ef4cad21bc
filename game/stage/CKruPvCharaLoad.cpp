// The singer's staged loads: body, head, face parts, head turn, eyes and
// shadow; further motion sets and appended motions of body and head.
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igNode.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/app/files/CKruFile.h"
#include "game/stage/CKruPvChara.h"

namespace stage {

using Gap::Sg::igModelViewMatrixBoneSelect;
using Gap::Sg::igSkeleton;

namespace {

// Brings the singer in by polling: a call does one step, notes the next in _singerStep and returns
// at once. SetFiles chooses between a full load and, for the body already loaded, a reload of
// motion set 0 alone. The full path runs body, hand parts, head, mount, face parts, head turn and
// eyes, then shadow, because later steps search the skeletons and graphs of earlier ones.
// LoadMotionSet and AppendMotions share PollBodyThenHead, which counts in the same _singerStep
// with other meanings, so one load has to finish before another is set up.
constexpr int32_t kActorPoolSelector = 4;
constexpr int32_t kDefaultPoolSelector = 1;

// The body's and the head's morph parts, by part number.
constexpr const char* kBodyParts[] = {"LhandShape", "RhandShape"};
// The order matters: entry i is bound to part CSingerFace::kFace + i.
constexpr const char* kHeadParts[] = {"faceShape", "LeyeShape", "ReyeShape", "mayuShape"};

// The eye controllers' limits in degrees: yaw max, yaw min, pitch max,
// pitch min.
constexpr float kLeftEyeLimits[4] = {14.0f, -13.0f, 10.0f, -5.0f};
// The yaw limits mirror the left eye's: 14 and -13 there, 13 and -14 here, so both eyes sweep 27
// degrees.
constexpr float kRightEyeLimits[4] = {13.0f, -14.0f, 10.0f, -5.0f};

bool ReadFailed() { return !GetKruFile().IsLoadOk(); }

}  // namespace

void CKruPvChara::SetFiles(int32_t bodyActorId, int32_t bodyMotionId, int32_t headActorId, int32_t headMotionId) {
  // Both branches wipe motion ids, so the new ids are stored only after them.
  if (bodyActorId == _bodyActorId) {
    ClearMotionSet(0);
    _keepBody = 1;
  } else {
    Release();
  }
  _bodyActorId = bodyActorId;
  _headActorId = headActorId;
  for (int32_t set = 0; set < kMotionSetCount; ++set) _bodyMotionIds[set] = _headMotionIds[set] = -1;
  _bodyMotionIds[0] = bodyMotionId;
  _headMotionIds[0] = headMotionId;
  BeginLoad();
  _singerStep = kLoadBody;
}

CKruCharacter::NodeRef CKruPvChara::Load(bool useActorPool) {
  // SetFiles left the step at 0, which is also kMotionStart, so LoadMotionSet starts from its
  // beginning. The flag stays set while that polls and is cleared once it is done, even after a
  // failed read.
  if (_keepBody) {
    if (!LoadMotionSet(0)) return {};
    _keepBody = 0;
    ResetFace(true);
    ResetTransform();
    return _transformNode;
  }
  switch (_singerStep) {
    case kLoadBody: {
      NodeRef node = CKruCharacter::Load(_bodyActorId, _bodyMotionIds[0], useActorPool);
      if (!node) return {};
      // The step stays at kLoadBody, so nothing of the head or shadow is tried after a failed body
      // read.
      if (ReadFailed()) return node;
      _singerStep = kStartBody;
      return {};
    }
    case kStartBody:
      // The base version is called on purpose: the singer's override would pass the motion on to
      // the head, which is not loaded yet.
      CKruCharacter::ChangeMotion(0, 0, false, false, -1.0f);
      for (int32_t part = 0; part < 2; ++part) BindPart(part, kBodyParts[part], nullptr);
      _head.BeginLoad();
      _singerStep = kLoadHead;
      return {};
    case kLoadHead: {
      const int32_t motion = _headMotionIds[0];
      NodeRef node;
      if (motion != -1) {
        node = _head.Load(_headActorId, motion, false);
      } else {
        // The fallback lies on the disc, whatever archive the others use.
        const bool extra = _head.IsMotionsFromExtra();
        // The flag is changed only around this one poll and put back even while the file is still
        // busy, so the head's own setting survives.
        _head.SetMotionsFromExtra(false);
        node = _head.Load(_headActorId, kHeadFallbackMotionFile, false);
        _head.SetMotionsFromExtra(extra);
      }
      if (!node) return {};
      // The body is already usable here, so its node is returned to end the polling; the singer
      // then has no mounted head and no shadow.
      if (ReadFailed()) {
        _singerStep = kLoadBody;
        return _transformNode;
      }
      _singerStep = kMountHead;
      return {};
    }
    case kMountHead:
      MountHead();
      _head.ChangeMotion(0, 0, false, false, -1.0f);
      // These shapes lie in the head's graph, so its root is passed; a null root would search the
      // body's.
      for (int32_t i = 0; i < 4; ++i) BindPart(CSingerFace::kFace + i, kHeadParts[i], _head.GetRootNode());
      _singerStep = kSetUpHead;
      return {};
    case kSetUpHead:
      ResetFace(true);
      // The body's skeleton is used, since the turn is laid on the body's "head" bone, not on a
      // bone of the head model.
      MakeHeadModifier(_skeleton);
      SetUpEyes();
      StopLookAtCamera();
      _shadow.ResetLoadStep();
      GetKruFile().SetLoaderExtraArchive(false);
      // The selector stays switched across the shadow's polls until LoadShadow puts it back, so
      // useActorPool must keep the same value for the whole load.
      if (useActorPool) ui::SelectAllocPool(kActorPoolSelector);
      _singerStep = kLoadShadow;
      return {};
    case kLoadShadow:
      if (!LoadShadow(useActorPool)) return {};
      _singerStep = kLoadBody;
      return _transformNode;
    default:
      _singerStep = kLoadBody;
      return {};
  }
}

void CKruPvChara::MountHead() {
  _mountBone = _skeleton ? _skeleton->findBone("head") : -1;
  // Without the bone the head stays where its own load put it: unmounted.
  if (_mountBone < 0 || !_appearance) return;
  // A node left by an earlier mount is reused instead of adding a second one. The search is
  // limited to this class, which is what the cast relies on.
  auto* found = static_cast<igModelViewMatrixBoneSelect*>(
      Gap::Sg::igNode::findNamedNode(GetRootNode(), "head", igModelViewMatrixBoneSelect::getClassMeta()));
  if (found) {
    _headMount = found;
  } else {
    igModelViewMatrixBoneSelect* made = igModelViewMatrixBoneSelect::instantiateFromPool(nullptr);
    _headMount = made;
    // The smart pointer now holds its own reference, so the one from creation is given up.
    made->release();
  }
  _headMount->_matrixIndex = _mountBone;
  _appearance->attachGraph(_headMount);
  // A head without an actor is mounted by the scene graph of its static scene. The node is looked
  // up before DetachBody and hung under the mount after it.
  Gap::Sg::igNode* headBody = _head.GetActor();
  if (!headBody && _head.GetStaticScene()) headBody = _head.GetStaticScene()->_sceneGraph;
  _head.DetachBody();
  if (headBody) _headMount->appendChild(headBody);
}

// The old modifier goes first, so without a "head" bone none is left and StartLookAtCamera does
// nothing. A missing "neck" bone does not prevent the modifier; it only stops UpdateLookAtCamera.
void CKruPvChara::MakeHeadModifier(igSkeleton* skeleton) {
  DropHeadModifier();
  _headBone = skeleton ? skeleton->findBone("head") : -1;
  _neckBone = skeleton ? skeleton->findBone("neck") : -1;
  if (_headBone < 0) return;
  Gap::Sg::igTransform* node = Gap::Sg::igTransform::instantiateFromPool(nullptr);
  _headModifierNode = node;
  node->release();
  Gap::Sg::igAnimationModifier* modifier = Gap::Sg::igAnimationModifier::instantiateFromPool(nullptr);
  _headModifier = modifier;
  modifier->release();
  modifier->_boneIndex = _headBone;
  // The modifier and _headModifierNode share this transform, so the matrix UpdateLookAtCamera
  // writes there is the one the modifier applies.
  Gap::Sg::igSetCountedRef(modifier->_transform, node);
  modifier->_type = Gap::Sg::igAnimationModifier::kOverrideOrientation;
}

void CKruPvChara::DropHeadModifier() {
  _headModifier = nullptr;
  _headModifierNode = nullptr;
}

void CKruPvChara::SetUpEyes() {
  Gap::Sg::igNode* root = _head.GetRootNode();
  const auto type = Gap::Sg::igAnimationModifier::kOverrideOrientation;
  _leftEye.Setup(root, "L_eye_ctrl", "head_ref", _head.GetActor(), _head.GetSkeleton(), type);
  _rightEye.Setup(root, "R_eye_ctrl", "head_ref", _head.GetActor(), _head.GetSkeleton(), type);
  SetEyeClamp(true);
  SetEyeFold(true);
  SetEyeControllerLimits(_leftEye, kLeftEyeLimits[0], kLeftEyeLimits[1], kLeftEyeLimits[2], kLeftEyeLimits[3]);
  SetEyeControllerLimits(_rightEye, kRightEyeLimits[0], kRightEyeLimits[1], kRightEyeLimits[2], kRightEyeLimits[3]);
}

// Runs again on each poll until the model gives its node; only then are the selector, the hip bone
// and the shadow's state set. The shadow ends up loaded but not attached.
bool CKruPvChara::LoadShadow(bool useActorPool) {
  CModelObject::NodeRef node;
  CModelObject::Load(node, &_shadow, kShadowModelFile, kPlayNone, false, false);
  if (!node) return false;
  _shadowNode = node;
  if (useActorPool) ui::SelectAllocPool(kDefaultPoolSelector);
  _hipBone = _skeleton ? _skeleton->findBone("hip") : -1;
  Gap::Math::igMatrix44f::makeIdentity(_shadowPlacement);
  _placementPending = 0;
  _groundHeight = kDefaultGroundHeight;
  _shadowAttached = 0;
  _shown = 1;
  GetKruFile().FreeBuffer();
  return true;
}

void CKruPvChara::SetActorFilesExtra(bool on) {
  SetActorFromExtra(on);
  _head.SetActorFromExtra(on);
}

void CKruPvChara::SetMotionFilesExtra(bool on) {
  SetMotionsFromExtra(on);
  _head.SetMotionsFromExtra(on);
}

// Only stores the ids and rewinds the step; LoadMotionSet does the reading. Because the step is
// shared, a call in the middle of Load would send that back to its body step.
void CKruPvChara::SetMotionFiles(int32_t set, int32_t bodyMotionId, int32_t headMotionId) {
  if (!InSetRange(set)) return;
  _bodyMotionIds[set] = bodyMotionId;
  _headMotionIds[set] = headMotionId;
  _singerStep = kMotionStart;
}

// The first call resets both loaders and falls through to poll the body. If every poll succeeds at
// once, a load with a head takes three calls (body, head, finish) and one without takes two.
template <typename Body, typename AfterBody, typename Head>
bool CKruPvChara::PollBodyThenHead(Body body, AfterBody afterBody, Head head) {
  switch (_singerStep) {
    case kMotionStart:
      ResetLoadStep();
      _head.ResetLoadStep();
      _singerStep = kMotionBody;
      [[fallthrough]];
    case kMotionBody:
      if (!body()) return false;
      // A failed body read skips afterBody and the head, so LoadMotionSet then leaves the head
      // turn as it was.
      if (ReadFailed()) {
        _singerStep = kMotionStart;
        return true;
      }
      _singerStep = afterBody() ? kMotionHead : kMotionFinish;
      return false;
    case kMotionHead:
      if (!head()) return false;
      if (ReadFailed()) {
        _singerStep = kMotionStart;
        return true;
      }
      _singerStep = kMotionFinish;
      return false;
    default:
      GetKruFile().FreeBuffer();
      _singerStep = kMotionStart;
      return true;
  }
}

bool CKruPvChara::LoadMotionSet(int32_t set) {
  // Answers done rather than busy, so a caller that polls until true does not wait forever.
  if (!InSetRange(set)) return true;
  return PollBodyThenHead([&] { return CKruCharacter::LoadMotionSet(set, _bodyMotionIds[set]); },
                          [&] {
                            // The head turn anew on the new set's skeleton.
                            StopLookAtCamera();
                            // StopLookAtCamera has to come before MakeHeadModifier: it takes the
                            // current _headModifier out of the actor's list, and after the
                            // replacement the old one could no longer be found there.
                            Gap::Sg::igAnimationDatabase* database = _motionSets[set];
                            igSkeleton* skeleton = nullptr;
                            if (database && database->_skeletonList && database->_skeletonList->getCount() > 0)
                              skeleton = static_cast<igSkeleton*>(database->_skeletonList->get(0));
                            MakeHeadModifier(skeleton);
                            return true;
                          },
                          [&] { return LoadHeadMotionSet(set); });
}

// The fallback's id is not stored in _headMotionIds, which stays -1. HeadFollows therefore still
// answers false for the set, although the head has motions loaded in it.
bool CKruPvChara::LoadHeadMotionSet(int32_t set) {
  if (_headMotionIds[set] != -1) return _head.LoadMotionSet(set, _headMotionIds[set]);
  const bool extra = _head.IsMotionsFromExtra();
  _head.SetMotionsFromExtra(false);
  const bool done = _head.LoadMotionSet(set, kHeadFallbackMotionFile);
  _head.SetMotionsFromExtra(extra);
  return done;
}

void CKruPvChara::SetAppendMotionFiles(int32_t bodyId, int32_t headId) {
  _bodyExtraMotionId = bodyId;
  _headExtraMotionId = headId;
  _singerStep = kMotionStart;
}

bool CKruPvChara::AppendMotions() {
  return PollBodyThenHead([&] { return CKruCharacter::AppendMotions(_bodyExtraMotionId); },
                          [&] { return _headExtraMotionId >= 0; },
                          [&] { return _head.AppendMotions(_headExtraMotionId); });
}

}  // namespace stage
