// The play scene's frame: pauses, the script, the judge, the singers and
// stages, the play-type branches and the HUD intro; with the restart and the
// teardown around a session.
#include "engine/math/igVec3f.h"
#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPauseMenu.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeTable.h"
#include "game/play/SongTable.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/AnimContextPool.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

// The normal path is start, fading, sliding, counting. Quick songs go from start straight to
// counting, and plays without note judging or showing only the video end in idle.
enum HudIntroState : int32_t {
  kIntroStart = 0,
  kIntroFading = 1,
  kIntroSliding = 2,
  kIntroCounting = 3,
  kIntroIdle = 4,
};

constexpr int32_t kStreamKind = 1;
constexpr int32_t kEndStepReset = 4;
constexpr int32_t kOffsetResyncFrames = 10;
constexpr float kHudSlideSeconds = 2.0f;
constexpr float kDemoFadeSeconds = 0.5f;
constexpr float kFadeSeconds = 0.75f;
constexpr float kDemoMusicFadeSeconds = 0.75f;

// True while the system is suspending or the disc is not readable; Update treats both alike.
bool SystemHalted() { return IsSuspending() || !IsUmdReady(); }

bool IsQuickHudSong(int32_t song) { return song == 3 || song == 10 || song == 12; }

}  // namespace

// Puts the per-play values back to their starting state. Restart calls it, so a new per-play field
// has to be reset here or a retry inherits the last value.
void CPlayScene::ResetPlayCounters() {
  gauge_ = 127;
  refillRunning_ = 0;
  refillTotal_ = 0;
  score_ = 0;
  combo_ = 0;
  maxCombo_ = 0;
  bonus_ = {};
  referenceScore_ = 0;
  referenceNotes_ = 0;
  // 5 is also the value Update puts in result[0] before it asks for a judgement.
  lastGrade_ = 5;
  for (int32_t& count : gradeCounts_) count = 0;
  comboBonusTotal_ = 0;
  // A retry that does not beat the best shows no new-record mark.
  newRecord_ = 0;
  gradeRate_ = 100.0f;
  effectWeight_ = 1.0f;
  lyricShown_ = 0;
  endStep_ = kEndStepReset;
  paused_ = 0;
  systemPaused_ = 0;
  ending_ = 0;
  screenshotRunning_ = 0;
  returned_ = 0;
  endRequest_ = 0;
  errorShown_ = 0;
  pendingHoldBonus_ = 0;
  pointsEarned_ = 0;
}

// Returns the playing time of the stream that carries this play's music, or -1 when none can be
// read. Sources from 0 up and -2 use stream 1; source -1 uses stream 2 once it is ready.
float CPlayScene::ReadMusicPosition() {
  CSoundManager& sound = GetSoundManager();
  if (musicSource_ >= 0 || musicSource_ == -2) return sound.GetBgmTime(kStreamKind);
  if (musicSource_ == -1 && sound.IsBgmReady() != 0) return sound.GetBgmTime(2);
  return -1.0f;
}

// Moves the script to where the music is and returns the jump as the frame time, so that whatever
// is updated after it jumps equally far. With the stream at 12.0 s, music started at script time
// 1.5 s and the script at 13.2 s, it seeks to 13.5 s and returns 0.3. A position of zero or below
// changes nothing. The result is negative when the script was ahead.
float CPlayScene::Resynchronise(int64_t now, float frameTime) {
  const float music = ReadMusicPosition();
  if (music <= 0.0f) return frameTime;
  const float target = music + player_.GetMusicTime();
  const float current = player_.GetCurrentTime();
  player_.SeekTo(now, target);
  return target - current;
}

// Runs one frame and returns 0 to go on; other values end or leave the play, some passed up from
// the end sequence or the pause menu. The order of the steps matters: the stream watch and the end
// sequence come before the pauses, and the script runs before the judge, which runs before the
// code that uses its result.
int32_t CPlayScene::Update(int64_t now, float frameTime) {
  CGameData& game = GetGameData();
  const int32_t playType = game.GetPlayType();
  const bool noteFree = IsNoteFreePlay(playType);
  CSoundManager& sound = GetSoundManager();
  CNoteContainer& notes = GetNoteContainer();
  CKruPvChara& first = stage::GetPvCharacter();

  // 1. Frames an edit skips, and a scene still loading.
  if (songSource_ == -1 && skipFrame_ != 0) {
    skipFrame_ = 0;
    return 0;
  }
  if (ready_ == 0) return 0;

  // 2. Stream watch: music that can fail while it plays.
  const bool failingStream = songId_ >= 47 || (songSource_ == -1 && musicSource_ == -2);
  // The watch rests while the song has ended, is paused or a screenshot runs.
  if (failingStream && songEnded_ == 0 && paused_ == 0 && theaterPaused_ == 0 && screenshotRunning_ == 0) {
    CheckStreamError();
    if (endRequest_ != 0) {
      ui::CUiContext::SetDimmed(1);
      if (playType == kPlayTheaterList || playType == kPlayTheaterSingle) game.SetTheaterResult(2);
      if (playType == kPlayEditToEnd) DropRecording();
      return 1;
    }
  }
  // 3. The error message holds the frame.
  if (errorShown_ != 0) {
    // CheckStreamError is polled only while songEnded_ is 0, so clearing it keeps the message
    // polled until the player closes it.
    songEnded_ = 0;
    return 0;
  }

  // 4. The song has ended: the end sequence gets the frames, once a
  // screenshot the song ended under has run to its end (its notice brings
  // the clock back).
  if (songEnded_ != 0) {
    if (screenshotRunning_ != 0) {
      if (!UpdatePlayScreenShot(now, frameTime)) return 0;
    } else if (paused_ != 0 || systemPaused_ != 0 || theaterPaused_ != 0) {
      // This branch returns before the pause handling further down, so a pause the song ended
      // under has to be undone here, or the clock would stay stopped during the end sequence.
      ResumeAppClock();
      notes.ShowNotes();
      ui::CUiContext::SetDimmed(0);
      ui::CUiContext::DeleteWindow(kPauseWindow);
      paused_ = 0;
      systemPaused_ = 0;
      theaterPaused_ = 0;
      GetObjectPool().SetPaused(false);
    }
    // The notes still get their frames, but the input is zero and the result is dropped, so
    // nothing reaches ApplyJudgement after the end.
    if (!noteFree) {
      int32_t result[2] = {5, 0};
      Gap::Math::igVec3f position(0.0f, 0.0f, 0.0f);
      uint8_t input = 0;
      notes.Judge(now, result, position, input, frameTime);
    }
    first.Update(frameTime, now);
    if (secondSinger_ != nullptr) secondSinger_->Update(frameTime, now);
    stages_.Update(now);
    props_.Update(now);
    return SongEndSequence(now, frameTime);
  }

  // 5. The ending fade.
  if (ending_ != 0) {
    // Only the lyrics move during the ending fade; the first frame without a running fade ends the
    // play.
    if (ui::GetSpriteManager().GetFade().running != 0) {
      UpdateLyrics(frameTime);
      return 0;
    }
    ending_ = 0;
    return 1;
  }

  // 6. A system pause ends when the system and the disc are back.
  bool screenshotEnded = false;
  if (systemPaused_ != 0) {
    GetObjectPool().SetPaused(true);
    // Everything stays frozen until the system and the disc are both back.
    if (SystemHalted()) return 0;
    if (sound.IsBgmPaused() != 0) {
      sound.PauseBgm(0);
      // The stream and the script stopped at slightly different moments, so the script is moved to
      // the stream's position and the frame time replaced by that jump. The frame then goes on to
      // the script below.
      frameTime = Resynchronise(now, frameTime);
    }
    ResumeAppClock();
    notes.ShowNotes();
    systemPaused_ = 0;
    GetObjectPool().SetPaused(false);
  } else if (screenshotRunning_ != 0) {
    // 8. A screenshot runs; the frame it ends in judges no press.
    if (!UpdatePlayScreenShot(now, frameTime)) return 0;
    screenshotEnded = true;
  } else {
    // 7. The pause menu runs its own frames.
    if (paused_ != 0) return UpdatePauseMenu(now, frameTime);
    // 9. Input.
    const bool halted = SystemHalted();
    // The demo ends on a halt and does not pause.
    if (playType == kPlayDemo && halted) {
      FinishPlay(1, now);
      return 0;
    }
    const float fadeAlpha = ui::GetSpriteManager().GetFade().current[3];
    // While a fade still covers the picture, a halt freezes the play without opening the pause
    // menu; step 6 resumes it by itself.
    if (fadeAlpha > 0.0f && halted) {
      sound.PauseBgm(1);
      PauseAppClock();
      systemPaused_ = 1;
      return 0;
    }
    // The theater has its own pause on its buttons.
    const bool theater = playType == kPlayTheaterList || playType == kPlayTheaterSingle;
    CPadState* pad = GetPadState();
    const bool start = pad != nullptr && pad->IsPressed(kPadStart);
    // A recording holding a note or a mark run keeps the pause menu shut.
    const bool recordingHeld = playType == kPlayEditToEnd && player_.IsRecordingInput();
    if (playType != kPlayDemo && !theater && !recordingHeld && (start || halted))
      PauseMenu();
    else if (!start && !halted && IsViewingPlay(playType) && theaterPaused_ == 0 && pad != nullptr &&
             pad->IsPressed(kPadR))
      StartPlayScreenShot();
  }

  // 11. The script, then the judge for note-judging types.
  player_.Update(now, frameTime);
  int32_t result[2] = {5, 0};
  Gap::Math::igVec3f position(0.0f, 0.0f, 0.0f);
  // The flag offers this frame's presses to the judge; it is zero in the frame a screenshot ends.
  inputFlag_ = screenshotEnded ? 0 : 1;
  if (!noteFree) notes.Judge(now, result, position, inputFlag_, frameTime);

  // 12. Singers, stages and props. An edit plays its own singer slots:
  // their moves and faces reach the picture only through this update.
  if (songSource_ != -1) {
    first.Update(frameTime, now);
    if (secondSinger_ != nullptr) secondSinger_->Update(frameTime, now);
  } else if (CKruEditData* edit = game.GetEditData()) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      if (CKruPvChara* singer = edit->GetSinger(slot)) singer->Update(frameTime, now);
    }
  }
  stages_.Update(now);
  props_.Update(now);

  // 13. The judgement's consequences, then the play-type branches.
  CPadState* pad = GetPadState();
  if (!noteFree) {
    // Clearing the flag after judging keeps the press sound silent in plays that only show the
    // video.
    if (IsVideoOnlyEditPlay(playType)) inputFlag_ = 0;
    if (inputFlag_ != 0) PlayPressSound();
    int32_t comboKept = 0;
    int32_t judged = 0;
    ApplyJudgement(result[0], comboKept, judged, position);
    UpdateHoldBonus(position, frameTime);
    if (hud_ != nullptr) {
      hud_->ShowGaugeLevel(GetGaugeLevel(), frameTime);
      hud_->UpdateGrade(frameTime);
    }
    if (comboKept != 0) {
      // A combo of 1 is not shown; the display starts at 2.
      if (hud_ != nullptr && combo_ >= 2) hud_->ShowCombo(combo_, CPlayHud::NoteScreenPoint(position));
      if (endStep_ == 0) endStep_ = kEndStepReset;
    }
    CheckGauge(now);
  }
  if (playType == kPlayDemo) {
    // Any of these seven buttons ends the demo, as does its time running out.
    const int32_t keys[] = {kPadStart, kPadCircle, kPadCross, kPadSquare, kPadTriangle, kPadL, kPadR};
    bool pressed = false;
    for (int32_t key : keys) pressed = pressed || (pad != nullptr && pad->IsPressed(key));
    demoTimeLeft_ -= frameTime;
    if (pressed || demoTimeLeft_ <= 0.0f) FinishPlay(1, now);
  } else if (playType == kPlayTheaterList || playType == kPlayTheaterSingle) {
    UpdateTheaterControls(playType == kPlayTheaterList, player_.GetCurrentTime(), now, frameTime);
  } else if (playType == kPlayEditToEnd && UpdateRecordingPlay(frameTime)) {
    return 0;
  }

  // 14. Common tail.
  UpdateLyrics(frameTime);
  UpdateHudIntro(frameTime);
  if (!noteFree && hud_ != nullptr) hud_->UpdateBanners(frameTime);
  if (playType == kPlayEditNoIntro && pad != nullptr && pad->IsPressed(kPadSelect)) {
    // The counter runs 0, 1, 2, 3 and back to 0.
    editDisplayCounter_ = (editDisplayCounter_ + 1) % 4;
  }
  // Opening the pause menu above does not end the frame, and UpdateHudIntro may just have set
  // systemPaused_, so the notes are hidden at the end, after the judge has run.
  if (paused_ != 0 || systemPaused_ != 0) notes.HideNotes();
  return 0;
}

// Brings the picture in and then the HUD, one state per frame. The score display is updated only
// in the counting state.
void CPlayScene::UpdateHudIntro(float frameTime) {
  CGameData& game = GetGameData();
  const int32_t playType = game.GetPlayType();
  // An edit play that only shows the video keeps the play HUD out.
  const bool noteFree = IsNoteFreePlay(playType) || IsVideoOnlyEditPlay(playType);
  switch (hudIntroState_) {
    case kIntroStart: {
      // After a start at an offset, nine calls return and the tenth pauses the music and the clock
      // and sets systemPaused_. The next Update then takes the system-pause branch, which
      // resynchronises the script with the music and resumes both. Clearing startOffsetApplied_
      // makes this happen once per start.
      if (startOffsetApplied_ != 0 && startOffsetPresent_ != 0) {
        if (++offsetFrames_ < kOffsetResyncFrames) return;
        offsetFrames_ = 0;
        startOffsetApplied_ = 0;
        GetSoundManager().PauseBgm(1);
        PauseAppClock();
        GetSoundManager().SetVolume(0, 100);
        systemPaused_ = 1;
      }
      ui::CSpriteManager& sprites = ui::GetSpriteManager();
      if (playType == kPlayDemo) {
        sprites.SetFadeColor(0, 0, 0, 255);
        sprites.StartFade(0, 0, 0, 0, kDemoFadeSeconds);
      } else {
        sprites.SetFadeColor(255, 255, 255, 255);
        sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
      }
      // These songs show the HUD together with the fade and skip waiting for it.
      if (IsQuickHudSong(songId_)) {
        if (hud_ != nullptr) hud_->SetShown(true, true, false, kHudSlideSeconds);
        hudIntroState_ = noteFree ? kIntroIdle : kIntroCounting;
      } else {
        hudIntroState_ = kIntroFading;
      }
      return;
    }
    case kIntroFading:
      if (ui::GetSpriteManager().GetFade().running != 0) return;
      if (noteFree) {
        hudIntroState_ = kIntroIdle;
        return;
      }
      hudIntroTimer_ = 0.0f;
      hudIntroDuration_ = kHudSlideSeconds;
      // A bonus variant gets no slide here, though the states and their timing go on as usual.
      if (hud_ != nullptr && !IsBonusVariant()) hud_->SetShown(true, true, false, kHudSlideSeconds);
      hudIntroState_ = kIntroSliding;
      return;
    case kIntroSliding:
      hudIntroTimer_ += frameTime;
      if (hudIntroTimer_ >= hudIntroDuration_) hudIntroState_ = kIntroCounting;
      return;
    case kIntroCounting:
      if (hud_ != nullptr) hud_->UpdateScore(score_);
      return;
    default:
      return;
  }
}

// Starts the same song again without loading it. The clock is paused for the whole reset and
// resumed last, so no time passes between starting the music and rewinding the script.
void CPlayScene::Restart(int64_t now) {
  CSoundManager& sound = GetSoundManager();
  PauseAppClock();
  sound.StopBgm();
  if (musicSource_ >= 0) sound.PlayBgmWait(1, musicSource_, 1, 0, 0.0f);
  // Extra music is restarted here only outside edits.
  if (musicSource_ == -2 && songSource_ != -1) StartExtraMusic();
  if (songEnded_ != 0) {
    stage::GetRenderLayers().ClearProjectionOverride();
    // With this flag cleared, Update leaves the end sequence and plays again.
    songEnded_ = 0;
  }
  ResetSinger(stage::GetPvCharacter(), now);
  if (secondSinger_ != nullptr) ResetSinger(*secondSinger_, now);
  for (int32_t singer = 0; singer < 2; ++singer) {
    for (int32_t hand = 0; hand < 2; ++hand) SetHandItem(singer, hand, -1);
  }
  GetNoteContainer().Reset();
  if (hud_ != nullptr) hud_->Reset();
  SetLyricLine(-1);
  player_.Rewind();
  ResetHudIntro();
  ResetPlayCounters();
  // The seek must follow Rewind, which clears the player's start time and seek offset.
  // startOffsetApplied_ arms the resynchronisation in UpdateHudIntro.
  if (startOffsetPresent_ != 0 && startOffset_ > 0.0f) {
    player_.SeekTo(now, startOffset_);
    startOffsetApplied_ = 1;
  }
  if (hud_ != nullptr) hud_->ClearScoreDigits();
  ResumeAppClock();
}

// Stops the play and picks where the end sequence begins: 32 for viewing plays, 38 for the demo
// and two edit types, 0 for the rest. Only that last group gets a result, which is computed before
// it is handed to the HUD.
void CPlayScene::FinishPlay(int32_t completed, int64_t /*now*/) {
  const int32_t playType = GetGameData().GetPlayType();
  songEnded_ = 1;
  CSoundManager& sound = GetSoundManager();
  if (playType == kPlayDemo) {
    // The demo's music fades out over 0.75 s, while other plays cut it.
    sound.FadeOutBgm(1, kDemoMusicFadeSeconds);
  } else {
    sound.StopBgm();
  }
  GetKruFile().SetLoaderExtraArchive(false);
  if (hud_ != nullptr) hud_->HideGaugeEffects();
  if (IsViewingPlay(playType)) {
    resultState_ = 32;
  } else if (playType == kPlayDemo || playType == kPlayEditNoIntro || playType == kPlayEditToEnd) {
    if (playType == kPlayEditToEnd) DropRecording();
    resultState_ = 38;
  } else {
    resultState_ = 0;
    ComputePlayResult(completed);
    HandResultToHud();
  }
}

// Releases what a session holds and leaves the scene not ready, so that Update returns at once
// until it is set up again.
void CPlayScene::Teardown() {
  CGameData& game = GetGameData();
  CSoundManager& sound = GetSoundManager();
  sound.StopBgm();
  GetKruFile().SetLoaderExtraArchive(false);
  // Edit plays keep their sound effects and banks loaded.
  if (game.GetPlayType() < kPlayEditTest) {
    sound.StopAllSe();
    for (int32_t& bank : soundBanks_) {
      if (bank > 0) sound.UnloadSeBank(bank, 0);
      // Setting -1 keeps a repeated teardown from unloading the same bank twice.
      bank = -1;
    }
  }
  sound.SetVolume(0, 100);
  FreeDemoBanner();
  ResetHudIntro();
  endStep_ = kEndStepReset;
  // The player holds plain pointers to the singers, stages and props, and Stop drops them before
  // those objects are released below.
  player_.Stop();
  // The scenes' groups 0 to 16; the fixed effect groups stay.
  for (int32_t group = 0; group < kMaxSongEffectGroups; ++group) GetObjectPool().ClearGroup(group, nullptr);
  stage::GetSceneCamera().ReleaseScenes();
  stage::GetRenderLayers().ClearProjectionOverride();
  props_.Shutdown();
  stages_.ReleaseAll();
  ReleaseHandItems();
  CKruPvChara& first = stage::GetPvCharacter();
  first.SetVisible(false, true);
  SetNeutralPose(first);
  first.StopEyeTargets();
  first.ClearMotionSet(0);
  first.RemoveAllBoneAttachments();
  first.SetAutoBlink(true);
  if (secondSinger_ != nullptr) {
    secondSinger_->SetAutoBlink(true);
    secondSinger_->SetVisible(false, true);
    secondSinger_->RemoveAllBoneAttachments();
    secondSinger_->Release();
    // The scene owns the second singer, so it is released and deleted here; the first is shared
    // and is only put back to a neutral state.
    delete secondSinger_;
    secondSinger_ = nullptr;
  }
  ui::ReleaseAnimContextPool();
  GetNoteContainer().Reset();
  hudRecord_.Unload();
  // The HUD is only forgotten here, not deleted.
  hud_ = nullptr;
  FreeExtraLoader();
  ready_ = 0;
  paused_ = 0;
  systemPaused_ = 0;
  ending_ = 0;
  game.SetPlayVariant(0);
}

}  // namespace play
