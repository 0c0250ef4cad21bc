/*
 * Runs a play session as a state machine over the mode record: the phase picks entering, running
 * or leaving, and the step orders the work of entering. Each call reads the game data afresh and
 * runs one phase, and within entering one step. The scene that CreateScene makes or borrows is
 * kept in gState between calls until LeavePlay clears it. Reaching kPlayReady hands over to the
 * run phase. A missing scene, a failed load or backing out of the intro card goes straight to
 * leaving, which writes the next mode into the same record.
 */
#include "game/play/PlayMode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/ClearColor.h"
#include "game/app/GamePool.h"
#include "game/app/RunFrame.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/DifficultyRecord.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/play/PlayModeTable.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

// The first song id of the extra songs.
constexpr int32_t kFirstExtraSong = 47;
// The file loader's server priority outside songs (the script player
// raises it while a song runs).
constexpr int32_t kLoaderPriority = 24;
// The game button that leaves the details page.
constexpr int32_t kDetailsBackButton = kPadCross;

// The intro card's entry fade, in seconds.
constexpr float kIntroEntrySeconds = 0.75f;
// The lowest clear rank that counts as a clear.
constexpr int32_t kFirstClearRank = 2;

PlayModeState gState = {};

bool Fading() { return ui::GetSpriteManager().IsFading() != 0; }

// What every call reads first.
struct PlayContext {
  CGameData& data;
  int32_t playType;
  int32_t songId;
  int32_t difficulty;
  bool cornerMarker;
};

PlayContext ReadContext() {
  CGameData& data = GetGameData();
  const int32_t type = data.GetPlayType();
  return {data, type, data.songId, data.difficulty,
          ShowsCornerMarker(type, data.GetEditData() != nullptr, GetEditCornerMarkerFlag())};
}

// Relies on the edit play types being numbered from kPlayEditTest up. These types play in the edit
// session's scene, which this mode must not destroy.
bool IsEditPlayType(int32_t playType) { return playType >= kPlayEditTest; }

// The session ends without playing: phase 2 at once.
void EndWithoutPlaying(ModeRecord& record) {
  // The step is left as it is, since the new phase alone makes the next call run LeavePlay, which
  // sets the step back to 0.
  ui::GetLoadingIndicator().Show(0);
  ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
  record.phase = kModeLeave;
}

// The intro card with the song's level and the chosen difficulty's records
// (none for edit play).
void ShowIntroCard(const PlayContext& context, CPlayScene& scene) {
  CPlayHud* hud = scene.GetHud();
  if (hud == nullptr) return;
  int32_t best = 0;
  int32_t combo = 0;
  int32_t clears = 0;
  const SaveDifficultyRecord* record =
      IsEditPlayType(context.playType) ? nullptr
                                       : context.data.GetSaveData().GetDifficulty(context.songId, context.difficulty);
  if (record != nullptr) {
    // The records are unsigned, so they are capped before the cast: 3000000000 is shown as
    // 2147483647 instead of turning negative.
    best = static_cast<int32_t>(std::min<uint32_t>(record->bestScore, INT32_MAX));
    combo = static_cast<int32_t>(std::min<uint32_t>(record->secondBest, INT32_MAX));
    clears = SumCounters(record->countersA, kFirstClearRank);
  }
  hud->ShowIntroCard(scene.GetDifficultyLevel(context.difficulty), best, combo, clears, true, kIntroEntrySeconds);
}

// The start offset an edit play asked for is applied with the clock
// stopped, before the scene starts over. The song's clock reads 0 in the
// next frame's update, the first that runs the song, and moves one frame
// time each frame after it: that frame is printed for the tools that plan a
// headless run's presses.
void StartScene(CPlayScene& scene, int64_t now) {
  scene.ResetHudIntro();
  if (scene.HasStartOffset()) {
    PauseAppClock();
    scene.GetScriptPlayer().Seek(now, scene.GetStartOffset());
    ResumeAppClock();
  }
  scene.Restart(now);
  std::printf("koru2: the song's clock starts at frame %u\n", GetRunFrame() + 1);
  std::fflush(stdout);
}

// A song started from the intro card with a play condition uses up one of
// the save's stock of that condition and counts one more condition use.
void SpendPlayCondition(CKruSaveData& save, const PlayCondition& condition) {
  if (condition.active == 0) return;
  save.UseConditionStock(condition.kind);
  save.AddPlayCounter(1);
}

// The clock is paused here for the whole load and resumed in FinishLoad.
void CreateScene(ModeRecord& record, const PlayContext& context) {
  PauseAppClock();
  SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  CPlayScene* scene = nullptr;
  if (!IsEditPlayType(context.playType)) {
    // The scene is built in pool memory, so LeavePlay must call its destructor and give the block
    // back by hand.
    if (void* block = AllocateFromGamePool(sizeof(CPlayScene))) scene = new (block) CPlayScene();
  } else if (CKruEditData* edit = context.data.GetEditData()) {
    scene = edit->GetPlayScene();
  }
  gState.scene = scene;
  if (scene == nullptr) {
    // Edit play borrows the edit session's scene; without one (or without
    // room in the game pool) there is nothing to play.
    std::fprintf(stderr, "koru2: play type %d has no play scene; the session ends\n",
                 static_cast<int>(context.playType));
    record.phase = kModeLeave;
    return;
  }
  // Both ways meet at kPlayResetLoad. Types with notes also reset the object pool's load state and
  // take one call more to get there.
  if (!IsNoteFreePlay(context.playType)) {
    GetObjectPool().ResetLoadState();
    record.step = kPlayLoadEffects;
  } else {
    record.step = kPlayResetLoad;
  }
}

// Called again each time the step comes round. A result that is neither success nor failure leaves
// the step alone, so the next call carries on with the same load.
void LoadScene(ModeRecord& record, const PlayContext& context, CPlayScene& scene) {
  const int64_t now = static_cast<int64_t>(record.absoluteTime);
  if (!IsEditPlayType(context.playType)) {
    const int32_t result = scene.Load(now);
    if (result == 1) record.step = kPlayLoaded;
    if (result == -1) EndWithoutPlaying(record);
    return;
  }
  if (scene.LoadEditPlay(now) != 1) return;
  if (CKruEditData* edit = context.data.GetEditData()) {
    // A start time of 0 or below leaves the scene's offset untouched.
    const float start = edit->TakePlayStartTime();
    if (start > 0.0f) scene.SetStartOffset(start);
  }
  record.step = kPlayLoaded;
}

// Begins the fade whose end ShowIntro waits for, longer when an intro card follows.
void FinishLoad(ModeRecord& record, const PlayContext& context) {
  if (HasIntroCard(context.playType)) {
    FadeToWhite(1.0f);
  } else {
    // Set here for the demo's sake as well, which does not go through SelectTheaterBackground.
    float* colour = context.data.colour;
    colour[0] = 0.0f;
    colour[1] = 0.0f;
    colour[2] = 0.0f;
    colour[3] = 1.0f;
    if (context.playType == kPlayDemo) {
      FadeToBlack(0.5f);
    } else {
      FadeToWhite(0.5f);
      SelectTheaterBackground();
    }
  }
  ResumeAppClock();
  record.step = kPlayShowIntro;
}

void ShowIntro(ModeRecord& record, const PlayContext& context, CPlayScene& scene) {
  if (Fading()) return;
  // Without a card the scene starts right here, and no play condition is spent: that is done only
  // in CloseIntro.
  if (!HasIntroCard(context.playType)) {
    ui::GetLoadingIndicator().Hide();
    StartScene(scene, static_cast<int64_t>(record.absoluteTime));
    record.step = kPlayReady;
    return;
  }
  FadeInFromWhite(1.0f);
  ShowIntroCard(context, scene);
  ui::GetLoadingIndicator().Hide();
  record.step = kPlayIntroCard;
}

// After the details page, kPlayDetailsBack has set the returning flag and begun a fade to white.
// The page is kept up to date until that fade ends; then the card is shown again, the page hidden
// and the flag cleared, all behind the white.
void RunIntroCard(ModeRecord& record, const PlayContext& context, CPlayScene& scene) {
  CPlayHud* hud = scene.GetHud();
  if (gState.returning) {
    if (!Fading()) {
      FadeInFromWhite(0.5f);
      ShowIntroCard(context, scene);
      if (hud != nullptr) hud->HideIntroDetails();
      gState.returning = 0;
    } else if (hud != nullptr) {
      hud->UpdateIntroDetails(scene.GetNoteCount());
    }
  }
  if (hud == nullptr) return;
  const int32_t level = scene.GetDifficultyLevel(context.difficulty);
  // The flag is read again after the block above, so it is still set only while the page fades out
  // and is already 0 in the call that brings the card back.
  switch (hud->UpdateIntroCard(level, gState.returning != 0, record.frameTime)) {
    // Each choice starts a fade and leaves its meaning in the quit and details flags for
    // CloseIntro. With both at 0 the song starts.
    case CPlayHud::kIntroStart:
      FadeToWhite(0.75f);
      gState.quit = 0;
      gState.details = 0;
      record.step = kPlayIntroClosing;
      break;
    case CPlayHud::kIntroBack:
      FadeToWhite(0.5f);
      gState.quit = 1;
      record.step = kPlayIntroClosing;
      break;
    case CPlayHud::kIntroDetails:
      // A refused details request changes nothing: the card stays up and the step stays the same.
      if (!OffersIntroDetails(context.playType, context.songId, Fading())) break;
      FadeToWhite(0.5f);
      gState.details = 1;
      record.step = kPlayIntroClosing;
      break;
    default:
      break;
  }
}

void CloseIntro(ModeRecord& record, const PlayContext& context, CPlayScene& scene) {
  CPlayHud* hud = scene.GetHud();
  if (Fading()) {
    // The card keeps moving during the fade, but its answer is dropped, so the choice already made
    // stands.
    if (hud != nullptr) hud->UpdateIntroCard(scene.GetDifficultyLevel(context.difficulty), false, record.frameTime);
    return;
  }
  // Tested before the card is closed, because the card is needed again after the details page.
  if (gState.details) {
    FadeInFromWhite(0.5f);
    if (hud != nullptr) hud->ShowIntroDetails();
    gState.details = 0;
    record.step = kPlayIntroDetails;
    return;
  }
  if (hud != nullptr) hud->CloseIntroCard();
  if (gState.quit) {
    gState.quit = 0;
    if (!IsEditPlayType(context.playType)) ui::GetLoadingIndicator().Show(0);
    record.phase = kModeLeave;
    return;
  }
  StartScene(scene, static_cast<int64_t>(record.absoluteTime));
  // Reached only when the song really starts. Backing out or opening the details has returned
  // above, so neither uses up stock.
  SpendPlayCondition(context.data.GetSaveData(), scene.GetPlayCondition());
  record.step = kPlayReady;
}

void EnterPlay(ModeRecord& record, const PlayContext& context) {
  // Null until kPlayCreate has stored a scene. If none can be had, CreateScene switches to
  // leaving, so the later steps may use the pointer without a test.
  CPlayScene* scene = gState.scene;
  switch (record.step) {
    case kPlayStart:
      record.step = kPlayCreate;
      break;
    case kPlayCreate:
      CreateScene(record, context);
      break;
    case kPlayLoadEffects:
      record.step = kPlayResetLoad;
      break;
    case kPlayResetLoad:
      scene->ResetLoadStep();
      // Song 46 goes straight to the scene's load; song 47 and up first need their package read.
      record.step = context.songId >= kFirstExtraSong ? kPlayLoadExtraSong : kPlayLoadScene;
      break;
    case kPlayLoadExtraSong: {
      const int32_t result = PlayModeLoadExtraSong(scene, context.data.GetSelectedExtraSong().firstId);
      if (result == 1) record.step = kPlayLoadScene;
      if (result == -1) EndWithoutPlaying(record);
      break;
    }
    case kPlayLoadScene:
      LoadScene(record, context, *scene);
      break;
    case kPlayLoaded:
      FinishLoad(record, context);
      break;
    case kPlayShowIntro:
      ShowIntro(record, context, *scene);
      break;
    case kPlayIntroCard:
      RunIntroCard(record, context, *scene);
      break;
    case kPlayIntroClosing:
      CloseIntro(record, context, *scene);
      break;
    case kPlayIntroDetails:
      if (CPlayHud* hud = scene->GetHud()) hud->UpdateIntroDetails(scene->GetNoteCount());
      if (GetPadState()->IsPressed(kDetailsBackButton)) record.step = kPlayDetailsBack;
      break;
    case kPlayDetailsBack:
      // Tells RunIntroCard that the details page is still on screen, so it waits for the white
      // before showing the card.
      gState.returning = 1;
      FadeToWhite(0.5f);
      record.step = kPlayIntroCard;
      break;
    default:
      break;
  }
  // Done in the same call that reached kPlayReady, so the scene's first update comes with the next
  // call. The phase is checked too, because a step may have switched to leaving.
  if (record.phase == kModeEnter && record.step >= kPlayReady) {
    if (gState.scene != nullptr) gState.scene->ShowDemoBanner();
    if (context.cornerMarker) ui::CUiContext::ShowCornerMarker();
    gState.lastResult = 0;
    record.phase = kModeRun;
  }
}

void RunPlay(ModeRecord& record, const PlayContext& context) {
  const int32_t result = gState.scene->Update(static_cast<int64_t>(record.absoluteTime), record.frameTime);
  // 0 means the session goes on. Any other result ends it and is kept for LeavePlay's choice of
  // the next mode.
  if (result == 0) return;
  gState.lastResult = result;
  ui::GetSpriteManager().SetFadeColor(255, 255, 255, 255);
  ui::CUiContext::SetDimmed(0);
  if (!IsEditPlayType(context.playType)) ui::GetLoadingIndicator().Show(0);
  if (File::CKruFile* files = File::CKruFile::GetInstance()) files->SetServerThreadPriority(kLoaderPriority);
  record.phase = kModeLeave;
}

// Must cope with a null scene, since a failed creation also ends here. The record is inactive
// during the teardown and active again only once it names the next mode.
void LeavePlay(ModeRecord& record, const PlayContext& context) {
  record.active = 0;
  PauseAppClock();
  SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  if (context.cornerMarker) ui::CUiContext::HideCornerMarker();
  stage::GetSceneCamera().UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  CPlayScene* scene = gState.scene;
  // Read now, because the scene may be destroyed before the flag is used to choose the successor.
  const bool staffRoll = scene != nullptr && scene->GetStaffRollFlag();
  if (scene != nullptr) {
    if (!IsEditPlayType(context.playType)) {
      scene->Teardown();
      scene->~CPlayScene();
      FreeToGamePool(scene);
    } else {
      // The edit session keeps its scene, so it is only rewound, stopped and hidden, not freed.
      scene->Restart(0);
      scene->StopEditPlay();
      stage::GetPvCharacter().SetVisible(false, true);
      scene->GetStageManager().HideAll();
    }
  }
  // Cleared for both kinds of scene, so nothing later reaches a freed or borrowed one through the
  // state.
  gState.scene = nullptr;
  ResumeAppClock();
  if (context.playType == kPlayDemo) ui::GetLoadingIndicator().Hide();
  const ModeId successor = ChoosePlaySuccessor(context.playType, staffRoll, gState.lastResult);
  if (staffRoll && GetPlayTypeRow(context.playType).successor == PlaySuccessor::kHub) {
    ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
  }
  record.function = GetModeFunction(successor);
  record.active = 1;
  // The successor shares this record, so it has to find the enter phase and step 0 to begin at its
  // own start.
  record.phase = kModeEnter;
  record.step = 0;
}

}  // namespace

PlayModeState& GetPlayModeState() { return gState; }

void PlayMode(ModeRecord* record) {
  const PlayContext context = ReadContext();
  switch (record->phase) {
    case kModeEnter:
      EnterPlay(*record, context);
      break;
    case kModeRun:
      RunPlay(*record, context);
      break;
    case kModeLeave:
      LeavePlay(*record, context);
      break;
    default:
      break;
  }
}

}  // namespace play
