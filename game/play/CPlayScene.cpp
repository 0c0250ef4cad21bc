#include "game/play/CPlayScene.h"

#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/play/CPlayHud.h"
#include "game/play/LyricTables.h"
#include "game/stage/ExtraSongRecord.h"
#include "game/ui/CWindowHelp.h"

namespace play {

CPlayScene::CPlayScene() {
  for (int32_t& hand : hands_) hand = -1;
  condition_.kind = -1;
  for (UnlockNotice& notice : notices_) {
    notice.id = -1;
    std::memset(notice.text, 0, sizeof(notice.text));
  }
  CreateExtraLoader();
}

CPlayScene::~CPlayScene() {
  // Members go in reverse order of declaration, which is the record's
  // teardown order; only the help window and the hand-item models
  // allocated on use are ours, and the items leave the program-wide
  // singer's hands first.
  delete helpWindow_;
  helpWindow_ = nullptr;
  FreeExtraLoader();
  ReleaseHandItems();
  for (stage::CModelObject*& model : handModels_) {
    delete model;
    model = nullptr;
  }
}

void CPlayScene::SetLyricLine(int32_t line) {
  const bool editPlay = songSource_ == -1;
  if (!editPlay) lyricColour_ = 0;
  if (line == -1) {
    std::memset(lyric_, 0, sizeof(lyric_));
    lyricShown_ = 0;
    return;
  }
  std::memset(lyric_, 0, sizeof(lyric_));
  if (editPlay) {
    CopyEditLyricLine(line);
    lyricShown_ = 1;
    return;
  }
  // A line outside the song's table shows an empty line.
  const stage::ExtraSongRecord* extra = GetExtraRecord();
  const char* text = extra != nullptr ? (line >= 0 && line < stage::kExtraLyricLines ? extra->lyrics[line] : nullptr)
                                      : GetLyricLine(songId_, line);
  if (text != nullptr) std::memcpy(lyric_, text, strnlen(text, kLyricBytes - 1));
  lyricShown_ = 1;
}

void CPlayScene::CopyEditLyricLine(int32_t key) {
  const CKruEditData* edit = GetGameData().GetEditData();
  if (edit == nullptr) return;
  const CKruEditEventList& events = *edit->GetEventList();
  int32_t line = 0;
  for (int32_t i = 0; i < kEditTextLines; ++i) {
    if (events.textIds[i] == key) {
      line = i;
      break;
    }
  }
  // A line from a file need not end within its bytes.
  std::memcpy(lyric_, events.texts[line], strnlen(events.texts[line], kLyricBytes - 1));
  lyricColour_ = events.textColours[line];
}

int32_t GetBonusSectionReward(int32_t percent) {
  if (percent == 100) return 50000;
  if (percent >= 90) return 40000;
  if (percent >= 85) return 15000;
  if (percent >= 80) return 10000;
  return 0;
}

void CPlayScene::StartBonusSection(bool silent) {
  bonus_.score = 0;
  bonus_.combo = 0;
  bonus_.hits = 0;
  bonus_.notes[0] = 0;
  if (!silent && hud_ != nullptr) hud_->StartBonusBanner();
  CGameData& game = GetGameData();
  game.SetPlayVariant(1);
  game.SetBonusEnded(false);
}

void CPlayScene::EndBonusSection(bool silent) {
  // Whole percent, truncated: in integers, so that 9 of 10 is 90.
  const int32_t notes = bonus_.notes[0];
  bonus_.percent = notes > 0 ? static_cast<int32_t>(int64_t{bonus_.hits} * 100 / notes) : 0;
  const int32_t reward = GetBonusSectionReward(bonus_.percent);
  bonus_.score += reward;
  score_ += reward;
  if (!silent && hud_ != nullptr) hud_->ShowBonusResult(reward);
  CGameData& game = GetGameData();
  game.SetPlayVariant(0);
  game.SetBonusEnded(true);
}

void CPlayScene::SetSingerUpdate(int32_t singer, bool on) {
  if (singer < 0 || singer > 1) return;
  singerUpdate_[singer] = on ? 1 : 0;
}

bool CPlayScene::GetSingerUpdate(int32_t singer) const {
  return singer >= 0 && singer <= 1 && singerUpdate_[singer] != 0;
}

void CPlayScene::SetStartOffset(float seconds) {
  startOffset_ = seconds;
  startOffsetPresent_ = 1;
  startOffsetApplied_ = 1;
}

void CPlayScene::ResetHudIntro() {
  hudIntroState_ = 0;
  hudIntroTimer_ = 0.0f;
  hudIntroDuration_ = 0.0f;
}

}  // namespace play
