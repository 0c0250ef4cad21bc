// Edit play in the scene the edit session keeps: each edit play loads the
// edit's script, music and settings into it; leaving stops it instead of
// destroying it.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/GameSongTable.h"
#include "game/app/HitSoundSets.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

enum EditLoadStep : int32_t { kEditLoadStart = 0, kEditLoadFile = 1, kEditLoadDone = 2 };

// Music sources of the scene: the MP3 player (kind 2; silent while it is
// not set up) and the extra-content song's stream.
constexpr int32_t kMp3Music = -1;
constexpr int32_t kExtraMusic = -2;
// Both music kinds.
constexpr uint8_t kAllMusicKinds = 3;
// The data file every edit play loads, and the sprite it hides.
constexpr int32_t kEditPlayFile = 156;
constexpr int32_t kEditHiddenGroup = 13;
constexpr int32_t kEditHiddenSprite = 15;
// The singer's neutral face and its resting ground height.
constexpr int32_t kNeutralMouth = 8;
constexpr int32_t kNeutralPartShape = 2;
constexpr int32_t kNeutralEyeShape = 8;
constexpr int32_t kNeutralExpression = 21;
constexpr float kRestingHeight = 0.2f;
constexpr int32_t kBuiltInModules = 106;

// The character index of a singer slot's module: a built-in module's from
// the module table, an extra module's from its row in the edit (0 when the
// edit has no row for it or the row names no character).
int32_t CharacterIndexOf(const CKruEditData& edit, int32_t module) {
  if (module < kBuiltInModules) return stage::GetSongTableValue(module);
  const int32_t row = edit.FindExtraModule(module);
  if (row < 0) return 0;
  const int32_t character = edit.GetChart().extraModules[row].bodyType;
  return character >= 0 && character < stage::kCharacterCount ? character : 0;
}

void NeutralFace(CKruPvChara& singer) {
  singer.SetAutoBlink(false);
  singer.SetMouthShape(kNeutralMouth, 0.0f);
  singer.SelectPartShape(0, kNeutralPartShape);
  singer.SelectPartShape(1, kNeutralPartShape);
  singer.SetEyeShape(kNeutralEyeShape, 0.0f, 1.0f);
  singer.SetExpression(kNeutralExpression);
}

}  // namespace

int32_t CPlayScene::LoadEditPlay(int64_t /*now*/) {
  switch (editLoadStep_) {
    case kEditLoadStart: {
      CKruEditData* edit = GetGameData().GetEditData();
      skipFrame_ = 0;
      PauseAppClock();
      CSoundManager& sound = GetSoundManager();
      sound.StopBgm();
      StartEditMusic(edit);
      GetKruFile().SetLoaderExtraArchive(false);
      LoadEditHitSounds(edit);
      CKruPvChara& singer = stage::GetPvCharacter();
      player_.InitFromMemory(nullptr, this, &singer, &stages_, &props_);
      singer.ResetTransform();
      singer.SetHeight(kRestingHeight);
      NeutralFace(singer);
      for (int32_t slot = 0; slot < 2; ++slot) {
        const int32_t module = edit != nullptr ? edit->GetSingerModule(slot) : -1;
        if (module >= 0) characterIndexes_[slot] = CharacterIndexOf(*edit, module);
      }
      std::memset(songText_, 0, sizeof(songText_));
      if (edit) std::memcpy(songText_, edit->GetTitle(), sizeof(songText_) - 1);
      ResetPlayCounters();
      startOffsetPresent_ = 0;
      startOffsetApplied_ = 0;
      startOffset_ = 0.0f;
      GetGameData().SetPlayVariant(0);
      theaterInfoOverlay_ = 0;
      theaterPaused_ = 0;
      theaterScreenshot_ = 0;
      std::memset(workArea_, 0, sizeof(workArea_));
      ui::GetSpriteManager().SetVisible(kEditHiddenGroup, kEditHiddenSprite, 0);
      if (edit != nullptr) edit->BuildPvScript(player_.GetScriptWords());
      noteCount_ = edit ? edit->GetNoteCount() : 0;
      GetKruFile().RequestData(kEditPlayFile);
      editLoadStep_ = kEditLoadFile;
      return 0;
    }
    case kEditLoadFile:
      if (!GetKruFile().IsDone()) return 0;
      GetKruFile().FreeBuffer();
      editLoadStep_ = kEditLoadDone;
      return 0;
    default:
      editLoadStep_ = kEditLoadStart;
      ResumeAppClock();
      return 1;
  }
}

void CPlayScene::StartEditMusic(const CKruEditData* edit) {
  CSoundManager& sound = GetSoundManager();
  const int32_t song = edit != nullptr ? edit->GetSong() : 0;
  const stage::GameSongRow* row = edit != nullptr ? GetGameSongEntry(song) : nullptr;
  if (row != nullptr) {
    musicSource_ = row->soundId;
  } else if (edit != nullptr && song == CKruEditData::kUserSong) {
    // The edit's resource loader has set the MP3 player up for the edit's
    // tempo map.
    musicSource_ = kMp3Music;
  } else if (edit != nullptr && song == CKruEditData::kExtraSong) {
    musicSource_ = kExtraMusic;
    extraMp3_ = edit->GetMusicFileIndex();
  } else {
    // Nothing to play: the script keeps its own clock.
    musicSource_ = kMp3Music;
    sound.DisableBgmKinds(kAllMusicKinds);
  }
}

void CPlayScene::LoadEditHitSounds(const CKruEditData* edit) {
  const HitSoundSetRow* set = edit != nullptr ? GetHitSoundSetEntry(edit->GetHitSoundSet()) : nullptr;
  soundBanks_[0] = set != nullptr ? set->soundId : -1;
  if (soundBanks_[0] != -1) GetSoundManager().LoadSeBank(soundBanks_[0]);
  CNoteContainer& notes = GetNoteContainer();
  notes.SetHitSoundsOn(soundBanks_[0] != -1);
  notes.SetHitSounds(soundBanks_);
  if (hud_ != nullptr) {
    int32_t ids[CPlayHud::kHitSoundIds];
    std::fill(std::begin(ids), std::end(ids), -1);
    ids[0] = soundBanks_[0];
    hud_->SetHitSoundIds(ids);
  }
}

void CPlayScene::StopEditPlay() {
  CSoundManager& sound = GetSoundManager();
  sound.StopBgm();
  if (soundBanks_[0] != -1) {
    sound.UnloadSeBank(soundBanks_[0], 0);
    soundBanks_[0] = -1;
  }
  sound.SetVolume(0, 100);
  stage::GetPvCharacter().SetHeight(kRestingHeight);
  ResetHudIntro();
  endStep_ = 4;
  player_.Stop();
  paused_ = 0;
  systemPaused_ = 0;
  ending_ = 0;
  pauseMenuState_ = 0;
  screenshotRunning_ = 0;
  GetObjectPool().SetPaused(false);
  CGameData& data = GetGameData();
  data.SetPlayVariant(0);
  data.colour[0] = data.colour[1] = data.colour[2] = 0.0f;
  data.colour[3] = 1.0f;
  data.SetColoredBackground(false);
}

}  // namespace play
