// The instructions that act on the song's stage, by what they act on: the
// singers here; cameras, stages and pictures, the effect models and the edit
// singers in their own files. Values in thousandths become floats here.
#include "game/play/CPvScriptPlayerEffects.h"

#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/stage/CEyeController.h"
#include "game/stage/CKruPvChara.h"

namespace play {

namespace {

// A script motion number m is the singer's motion m + 6.
constexpr int32_t kScriptMotionBase = 6;
// Expression presets and mouth and eye shapes the face knows.
constexpr int32_t kLastExpression = 21;
constexpr int32_t kLastShape = 8;

// Both ends count: with kLastShape, 0 and 8 pass while -1 and 9 are refused.
bool InRange(int32_t value, int32_t last) { return value >= 0 && value <= last; }

}  // namespace

// Offers the instruction to each group in turn until one knows the opcode; an opcode that none
// knows has no effect.
void CPvScriptPlayer::ExecuteEffect(int32_t opcode, const int32_t* params, int64_t now, int64_t seekAgo) {
  // kNotSeeking is -1, so a seekAgo of 0 still counts as a seek. For an instruction due at 10 s in
  // a seek to 12 s, seekAgo is 2 s and `at` lies 2 s before now.
  const int64_t at = seekAgo == kNotSeeking ? now : now - seekAgo;
  if (ExecuteSingerEffect(opcode, params, now, at)) return;
  // Takes seekAgo itself, not `at`, because the song camera's anchor is set differently during a
  // seek.
  if (ExecuteStageEffect(opcode, params, now, seekAgo)) return;
  if (ExecuteEffectModel(opcode, params, now)) return;
  ExecuteEditEffect(opcode, params, now, at);
}

CKruPvChara* CPvScriptPlayer::TakeSinger(int32_t singer) {
  if (singer != 0 && singer != 1) return nullptr;
  // Set even when that singer is not present. The edit instructions carry no singer parameter and
  // use this value as an array index, so it must stay 0 or 1.
  currentSinger_ = singer;
  return singers_[singer];
}

// The first switch admits the opcodes whose p[0] is a singer, and the second acts on them. An
// opcode missing from the first list is passed on before TakeSinger could change the current
// singer.
bool CPvScriptPlayer::ExecuteSingerEffect(int32_t opcode, const int32_t* p, int64_t now, int64_t at) {
  switch (opcode) {
    case kOpSingerPosition:
    case kOpSingerAngle:
    case kOpSingerVisible:
    case kOpSingerShadow:
    case kOpSingerMotion:
    case kOpMotionAnchor:
    case kOpBlink:
    case kOpMouth:
    case kOpFacePart:
    case kOpEyeShape:
    case kOpExpression:
    case kOpLookAtCamera:
    case kOpSingerHeight:
    case kOpShadowPlace:
    case kOpEyes:
    case kOpHandItem:
    // Has no case in the second switch: TakeSinger does all its work.
    case kOpSelectSinger:
      break;
    // Carries no singer parameter, so it applies to both singers and leaves the current one as it
    // is.
    case kOpHands:
      for (CKruPvChara* singer : singers_) {
        if (singer != nullptr) singer->SelectPartShape(p[0], p[1]);
      }
      return true;
    default:
      return false;
  }
  const int32_t index = p[0];
  CKruPvChara* singer = TakeSinger(index);
  // Still true, since the opcode is known and no other group should try it.
  if (singer == nullptr) return true;
  switch (opcode) {
    case kOpSingerPosition:
      singer->SetPosition(PvThousandths(p[1]), PvThousandths(p[2]), PvThousandths(p[3]));
      break;
    case kOpSingerAngle:
      singer->SetAngleY(PvThousandths(p[1]));
      break;
    case kOpSingerVisible:
      singer->SetVisible(p[1] == 1, false);
      singer->SetShownFlag(p[1] == 1 ? 1 : 0);
      break;
    case kOpSingerShadow:
      singer->SetShadowVisible(p[1] == 1);
      break;
    case kOpSingerMotion: {
      const int32_t motion = p[1] + kScriptMotionBase;
      // The blend is a whole number, not thousandths; 0 becomes -1.
      const float blend = p[2] == 0 ? -1.0f : static_cast<float>(p[2]);
      const MotionAnchor& anchor = motionAnchors_[index];
      // An anchored motion runs from the anchor's time; another from the
      // instruction's time (the seek's offset).
      const int64_t from = anchor.armed != 0 && anchor.motion == motion ? anchor.time : at;
      // Takes elapsed time, not a start time: a motion anchored at 10 s and started at 12 s begins
      // 2 s in.
      singer->ChangeMotion(motion, now - from, true, false, blend);
      break;
    }
    case kOpMotionAnchor:
      if (p[1] < 0) {
        motionAnchors_[index] = {0, -1, 0};
      } else {
        // Stored with the base added, to match the number kOpSingerMotion compares: script motion
        // 4 is kept as 10.
        motionAnchors_[index] = {1, p[1] + kScriptMotionBase, at};
      }
      break;
    case kOpBlink:
      singer->Blink(p[1], PvThousandths(p[2]));
      break;
    case kOpMouth:
      // p[1] of 0 takes the lock and 1 gives way to it; other values pass without taking it. A
      // shape of -1 releases the lock, even one taken by this same instruction.
      if (p[1] == 0) mouthLocks_[index] = 1;
      if (p[1] == 1 && mouthLocks_[index] != 0) break;
      if (p[2] == -1) {
        mouthLocks_[index] = 0;
      } else if (InRange(p[2], kLastShape)) {
        singer->SetMouthShape(p[2], PvThousandths(p[3]));
      }
      break;
    case kOpFacePart:
      singer->SelectPartShape(p[1], p[2]);
      break;
    case kOpEyeShape:
      if (InRange(p[1], kLastShape)) singer->SetEyeShape(p[1], PvThousandths(p[2]), PvThousandths(p[3]));
      break;
    case kOpExpression:
      if (InRange(p[1], kLastExpression)) singer->SetExpression(p[1]);
      break;
    case kOpLookAtCamera:
      if (p[1] == 1) {
        singer->StartLookAtCamera(PvThousandths(p[2]));
      } else {
        singer->StopLookAtCamera();
      }
      break;
    case kOpSingerHeight:
      singer->SetHeight(PvThousandths(p[1]));
      break;
    case kOpShadowPlace:
      singer->SetPlacement(PvThousandths(p[1]), PvThousandths(p[2]));
      break;
    case kOpEyes: {
      const float f = PvThousandths(p[2]);
      if (p[1] == 0) {
        singer->SetEyeFollow(false, 0.0f);
      } else {
        singer->SetEyeMode(p[1] == 1 ? 1 : 0);
        singer->SetEyeFollow(true, 0.0f);
      }
      // The first two limits are mirrored between the eyes. At f = 0.5 the left eye gets 7 and
      // -6.5, the right 6.5 and -7. They are set even when following is turned off.
      SetEyeControllerLimits(singer->GetLeftEyeController(), 14.0f * f, -13.0f * f, 10.0f * f, -5.0f * f);
      SetEyeControllerLimits(singer->GetRightEyeController(), 13.0f * f, -14.0f * f, 10.0f * f, -5.0f * f);
      break;
    }
    case kOpHandItem:
      // The last word is 1-based: 3 is passed as 2, and 0 or less as -1.
      if (scene_ != nullptr) scene_->SetHandItem(index, p[1], p[2] > 0 ? p[2] - 1 : -1);
      break;
    default:
      break;
  }
  return true;
}

void CPvScriptPlayer::RewindSingers() {
  for (CKruPvChara* singer : singers_) {
    if (singer == nullptr) continue;
    // Motion 0 is given without kScriptMotionBase, so it is not script motion 0, which is the
    // singer's motion 6.
    singer->ChangeMotion(0, 0, true, false, -1.0f);
    singer->StopLookAtCamera();
  }
}

}  // namespace play
