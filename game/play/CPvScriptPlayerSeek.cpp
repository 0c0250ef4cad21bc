// Seek: the script's state at a time, rebuilt by walking it from the start
// without adding the notes of the past.
#include <cmath>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/play/CPvScriptPlayerEffects.h"

namespace play {

void CPvScriptPlayer::SeekTo(int64_t now, float seconds) {
  const auto target = static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e9));
  startTime_ = now - target;
  if (startTime_ < 0) {
    startTime_ = 0;
    seekOffset_ = target - now;
  }
  timeStep_ = seconds - currentTime_;
  currentTime_ = seconds;
  if (editData_ != nullptr) {
    editData_->SeekPlayback(1, 1, timeStep_);
    editData_->SeekPlayback(2, 0, timeStep_);
  }
}

void CPvScriptPlayer::Seek(int64_t now, float seconds) {
  if (initialized_ == 0) return;
  Rewind();
  SeekTo(now, seconds);
  SeekWalk(now, static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e9)));
  if (camera_ != nullptr) camera_->Update(now);
}

void CPvScriptPlayer::SeekWalk(int64_t now, int64_t target) {
  // Script time of the last time instruction passed.
  int64_t instructionTime = 0;
  float lateness = 0.0f;
  uint8_t musicStarted = 0;
  while (pc_ >= 0 && pc_ < kPvScriptWords && IsPvOpcode(words_[pc_]) && pc_ + InstructionWords(pc_) <= kPvScriptWords) {
    const int32_t opcode = words_[pc_];
    const int32_t* p = &words_[pc_ + 1];
    const int32_t next = pc_ + InstructionWords(pc_);
    switch (opcode) {
      case kOpEnd:
      case kOpFinish:
        return;
      case kOpTime: {
        const int64_t due = int64_t{p[0]} * kScriptTimeUnitNs;
        if (due >= target) {
          if (!IsNoteFree() && CornerMarkerOn()) {
            const bool songForm = gameData_->GetPlayType() < kPlayEditTest;
            bonusState_ = FindBonusValue(words_, pc_, songForm ? gameData_->difficulty : -1);
            if (bonusState_ == 2 && scene_ != nullptr) scene_->StartBonusSection(true);
          }
          return;
        }
        instructionTime = due;
        lastTimeWord_ = static_cast<float>(p[0]);
        endMarkerFlag_ = 0;
        break;
      }
      case kOpNote:
      case kOpEditNote:
      case kOpBonusSection:
        break;
      case kOpSingerMotion:
      case kOpMotionAnchor:
      case kOpCameraAnimation:
      case kOpEditSingerMotion:
        ExecuteEffect(opcode, p, now, target - instructionTime);
        break;
      case kOpEditCamera:
        StartEditCameraMove(p);
        break;
      case kOpPictureFadeIn:
      case kOpPictureSlideOut:
      case kOpPictureFadeOut: {
        // A picture tween started before the target shows its state at
        // the target and runs on from there (the stages' next update then
        // hides a picture that left by then, as in play).
        const int32_t seconds = opcode == kOpPictureSlideOut ? p[2] : p[1];
        const float elapsed = static_cast<float>(static_cast<double>(target - instructionTime) * 1e-9);
        if (stages_ == nullptr) break;
        if (opcode == kOpPictureFadeIn) {
          stages_->FadePictureIn(p[0] - 1, PvThousandths(seconds), elapsed);
        } else if (opcode == kOpPictureSlideOut) {
          stages_->SlidePictureOut(p[0] - 1, p[1], PvThousandths(seconds), elapsed);
        } else {
          stages_->FadePictureOut(p[0] - 1, PvThousandths(seconds), elapsed);
        }
        break;
      }
      case kOpMusicStart:
        StartMusic(static_cast<float>(static_cast<double>(target - instructionTime) * 1e-9), true);
        musicTime_ = static_cast<float>(static_cast<double>(instructionTime) * 1e-9);
        break;
      case kOpLyricTimeOut:
        lyricTimeOut_ = now - (target - instructionTime) + int64_t{p[1]} * 1000000;
        if (scene_ != nullptr) scene_->SetLyricLine(p[0] - 1);
        break;
      default:
        // Executed as in play, at the target time; it moves the counter.
        Execute(now, target, &lateness, &musicStarted);
        continue;
    }
    pc_ = next;
  }
}

}  // namespace play
