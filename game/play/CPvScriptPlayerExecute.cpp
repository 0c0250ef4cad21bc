// One instruction of the script: the clock, notes, lyrics, music, bonus
// sections, tempo and the end; every other instruction goes to
// ExecuteEffect.
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"

namespace play {

// Counts the opcode word itself, so pc_ plus this is the next instruction. The word at pc is read
// without a check: callers first test that pc is in range and holds an opcode.
int32_t CPvScriptPlayer::InstructionWords(int32_t pc) const {
  const int32_t opcode = words_[pc];
  const bool songForm = gameData_ == nullptr || gameData_->GetPlayType() < kPlayEditTest;
  return 1 + PvParamCount(opcode, songForm);
}

// Returns 1 when the next instruction may follow at once and 0 when the caller has to stop. Only a
// time instruction writes lateness and note instructions read it, so the caller must pass the same
// variable from call to call. musicStarted is set here but not cleared.
int32_t CPvScriptPlayer::Execute(int64_t now, int64_t scriptTime, float* lateness, uint8_t* musicStarted) {
  int32_t result = 1;
  if (IsEditPlay() && lyricTimeOut_ != 0 && now >= lyricTimeOut_) {
    scene_->SetLyricLine(-1);
    lyricTimeOut_ = 0;
  }
  // An instruction whose parameters run past the last word ends the script
  // like a word that is no opcode.
  if (pc_ < 0 || pc_ >= kPvScriptWords || !IsPvOpcode(words_[pc_]) || pc_ + InstructionWords(pc_) > kPvScriptWords) {
    playing_ = 0;
    return 0;
  }
  const int32_t opcode = words_[pc_];
  const int32_t* p = &words_[pc_ + 1];
  int32_t next = pc_ + InstructionWords(pc_);
  switch (opcode) {
    case kOpEnd:
      playing_ = 0;
      return 0;
    case kOpTime: {
      *lateness = 0.0f;
      // A note can set this flag, and it then holds for the notes after it until the next time
      // instruction.
      endMarkerFlag_ = 0;
      lastTimeWord_ = static_cast<float>(p[0]);
      const int64_t due = int64_t{p[0]} * kScriptTimeUnitNs;
      if (scriptTime < due) {
        // The counter stays on the time instruction, so the next call tests the same time again.
        next = pc_;
        result = 0;
      } else {
        *lateness = static_cast<float>(static_cast<double>(scriptTime - due) * 1e-9);
      }
      break;
    }
    case kOpNote:
      ExecuteNote(p, now, *lateness);
      break;
    case kOpLyric:
      // Lyric 0 becomes line -1, the value the lyric timeout passes too.
      if (scene_ != nullptr) scene_->SetLyricLine(p[0] - 1);
      break;
    case kOpLyricTimeOut:
      // Milliseconds to nanoseconds, widened first: 2500 gives 2,500,000,000, which no longer fits
      // 32 bits.
      lyricTimeOut_ = now + int64_t{p[1]} * 1000000;
      if (scene_ != nullptr) scene_->SetLyricLine(p[0] - 1);
      break;
    case kOpMusicStart:
      StartMusic(0.0f, false);
      *musicStarted = 1;
      break;
    case kOpBonusSection:
      ExecuteBonus(p);
      break;
    case kOpTempo:
      // No fly time from a tempo of 0 or less.
      if (p[0] > 0) SetFlyTime(60.0f / static_cast<float>(p[0]) * static_cast<float>(p[1] + 1));
      break;
    case kOpFinish:
      if (scene_ != nullptr) scene_->FinishPlay(1, now);
      result = 0;
      break;
    case kOpEditNote:
      ExecuteEditNote(p, now, scriptTime, *lateness);
      break;
    default:
      ExecuteEffect(opcode, p, now, kNotSeeking);
      break;
  }
  pc_ = next;
  // Also reached while a time instruction waits, so the end marker need not wait for the next
  // instruction to fall due. Time already past the marker is handed on as lateness.
  if (IsEditPlay() && editNote_.endMarkerPending != 0 && !SkipNextNote() && scriptTime >= editNote_.endMarkerTime) {
    editNote_.endMarkerPending = 0;
    AddEndMarker(now, static_cast<float>(static_cast<double>(scriptTime - editNote_.endMarkerTime) * 1e-9));
  }
  return result;
}

void CPvScriptPlayer::ExecuteBonus(const int32_t* p) {
  if (IsNoteFree() || scene_ == nullptr) return;
  int32_t value;
  if (gameData_->GetPlayType() < kPlayEditTest) {
    if (p[0] != gameData_->difficulty) return;
    value = p[1];
  } else {
    if (!CornerMarkerOn()) return;
    value = p[0];
  }
  if (value == kBonusStart) scene_->StartBonusSection(false);
  if (value == kBonusEnd) scene_->EndBonusSection(false);
}

void CPvScriptPlayer::StartMusic(float offset, bool seeking) {
  if (scene_ == nullptr || sound_ == nullptr) return;
  const int32_t source = scene_->GetMusicSource();
  constexpr int32_t kMusicChannel = 0;
  const int32_t volume = seeking ? 0 : 100;
  if (source == -1) {
    if (sound_->PlayBgmWait(kBgmKindMp3, 0, 1, 1, offset) >= 0) {
      sound_->PlayBgm(kBgmKindMp3, 0, 0, 1, offset, -1.0f, seeking ? 0.0f : 3.0f, 0.0f);
      sound_->SetVolume(kMusicChannel, volume);
    }
  } else if (source == -2) {
    File::CKruFile& loader = GetKruFile();
    loader.SetServerThreadPriority(33);
    // Switched on for this one request and off again below, so that later loads do not run with
    // it.
    loader.SetLoaderExtraArchive(true);
    sound_->PlayBgm(kBgmKindStream, scene_->GetExtraMusicId(), 0, 1, offset, -1.0f, 0.0f, 0.0f);
    sound_->SetVolume(kMusicChannel, volume);
    loader.SetLoaderExtraArchive(false);
  } else {
    sound_->PlayBgm(kBgmKindStream, source, 0, 1, offset, -1.0f, 0.0f, 0.0f);
    sound_->SetVolume(kMusicChannel, volume);
  }
  // Music started under a paused scene is paused at once.
  if (scene_->IsPaused()) sound_->PauseBgm(1);
}

// Walks from the first word up to index and keeps the last bonus value met: 0 for none, 1 after an
// end, 2 after a start. A negative difficulty selects the edit form, which has no difficulty word.
// A seek uses the result to reopen a section that began before its target.
int32_t CPvScriptPlayer::FindBonusValue(const int32_t* words, int32_t index, int32_t difficulty) {
  if (index > kPvScriptWords) index = kPvScriptWords;
  const bool songForm = difficulty >= 0;
  int32_t state = 0;
  int32_t pc = 0;
  while (pc < index && IsPvOpcode(words[pc])) {
    const int32_t opcode = words[pc];
    const int32_t next = pc + 1 + PvParamCount(opcode, songForm);
    if (next > kPvScriptWords) break;
    if (opcode == kOpBonusSection && (!songForm || words[pc + 1] == difficulty)) {
      const int32_t value = words[songForm ? pc + 2 : pc + 1];
      if (value == kBonusEnd) state = 1;
      if (value == kBonusStart) state = 2;
    }
    pc = next;
  }
  return state;
}

}  // namespace play
