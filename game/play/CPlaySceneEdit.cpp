// Edit play in the scene the edit session keeps: each edit play loads the
// edit's script, music and settings into it; leaving stops it instead of
// destroying it.
#include <cstring>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

enum EditLoadStep : int32_t { kEditLoadStart = 0, kEditLoadFile = 1, kEditLoadDone = 2 };

// Music sources of an edit: none, or the user's MP3 file.
constexpr int32_t kNoMusic = -1;
constexpr int32_t kUserMusic = -2;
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
      // An edit song's music comes with the edit-song table; until then
      // such an edit plays silently, as one without music.
      const int32_t choice = edit ? edit->GetMusicChoice() : kNoMusic;
      musicSource_ = choice == kUserMusic ? kUserMusic : kNoMusic;
      if (musicSource_ == kNoMusic) sound.DisableBgmKinds(kAllMusicKinds);
      GetKruFile().SetLoaderExtraArchive(false);
      // The edit's hit sounds come with the hit-sound set table; until then
      // edit play plays without them.
      soundBanks_[0] = -1;
      GetNoteContainer().SetHitSoundsOn(false);
      CKruPvChara& singer = stage::GetPvCharacter();
      player_.InitFromMemory(nullptr, this, &singer, &stages_, &props_);
      singer.ResetTransform();
      singer.SetHeight(kRestingHeight);
      NeutralFace(singer);
      std::memset(songText_, 0, sizeof(songText_));
      if (edit) std::memcpy(songText_, edit->GetTitle(), sizeof(songText_) - 1);
      theaterInfoOverlay_ = 0;
      theaterPaused_ = 0;
      theaterScreenshot_ = 0;
      std::memset(workArea_, 0, sizeof(workArea_));
      ui::GetSpriteManager().SetVisible(kEditHiddenGroup, kEditHiddenSprite, 0);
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

void CPlayScene::StopEditPlay() {
  CSoundManager& sound = GetSoundManager();
  sound.StopBgm();
  if (soundBanks_[0] != -1) {
    sound.UnloadSeBank(soundBanks_[0], 0);
    soundBanks_[0] = -1;
  }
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
}

}  // namespace play
