// The title's staged load: one step a call, polled by the mode function
// with the application clock paused.
#include "game/app/CGameData.h"
#include "game/app/ClearColor.h"
#include "game/app/Random.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/hub/scenes/TitleAttract.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace {

// In force from kLoadStart until ReleaseAll sets 333 again.
constexpr int32_t kTitleClock = 222;
// The first short frame after loading ends the load.
constexpr float kShortFrame = 0.1f;

}  // namespace

// Reads the background index anew on each call, so TitleState::background must not change between
// the first model and the stage. Load keeps to this by choosing the next one in kLoadChooseNext,
// after these steps.
bool CInstallScene::LoadBackgroundStep(int32_t step, int64_t time) {
  const TitleBackground& background = kTitleBackgrounds[GetTitleState().background];
  stage::CModelObject::NodeRef node;
  switch (step) {
    case kLoadModelA:
      stage::CModelObject::Load(node, &modelA, background.modelA, stage::kPlayLoop, false, false);
      // The node reference starts empty on each call; while it comes back empty the step is not
      // done and the same model is asked for again.
      return node != nullptr;
    case kLoadModelB:
      stage::CModelObject::Load(node, &modelB, background.modelB, stage::kPlayLoop, false, false);
      return node != nullptr;
    case kLoadStageInit:
      stages.Init();
      return true;
    case kLoadStage: {
      const int32_t slot = stages.Load(background.stage, -1);
      // -1 means the step must be repeated; the file buffer is not freed and the camera not bound
      // until a final answer comes.
      if (slot == -1) return false;
      // An error (-2) goes on without a stage and without a camera.
      if (slot >= 0) GetKruFile().FreeBuffer();
      BindStageCamera(time);
      return true;
    }
    default:
      return true;
  }
}

// Returns true once, from kLoadWaitFrame. Steps with nothing to wait for still take a call of
// their own.
bool CInstallScene::Load(ModeRecord& record) {
  const int64_t now = static_cast<int64_t>(record.absoluteTime);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  TitleState& title = GetTitleState();
  switch (loadStep) {
    case kLoadReset: {
      CGameData& game = GetGameData();
      game.Reset();
      GetKruFile().UseInstalledData(0);
      CSoundManager& sound = GetSoundManager();
      // Read after the reset above, so the volumes are those the reset leaves in the save data.
      sound.SetVolumeSetting(0, game.GetSaveData().GetBgmVolume());
      sound.SetVolumeSetting(1, game.GetSaveData().GetSeVolume());
      // An opaque white cover; no later load step changes it, so it is still there when
      // StartFadeIn takes over.
      sprites.SetFadeColor(255, 255, 255, 255);
      ui::GetLoadingIndicator().Hide();
      loadIndex = 0;
      loadStep = kLoadSprites;
      return false;
    }
    case kLoadSprites:
      // One set a call, repeated while the answer is 0. With two sets, the sprites are created on
      // the third call at the earliest.
      if (loadIndex < static_cast<int32_t>(std::size(kTitleSpriteSets))) {
        if (sprites.LoadSpriteSet(kTitleSpriteGroup, loadIndex, kTitleSpriteSets[loadIndex]) != 0) ++loadIndex;
        return false;
      }
      CreateSprites();
      loadIndex = 0;
      loadStep = kLoadSounds;
      return false;
    case kLoadSounds:
      GetSoundManager().LoadSeBank(kTitleSeBank);
      loadStep = kLoadModelA;
      return false;
    case kLoadModelA:
    case kLoadModelB:
    case kLoadStageInit:
    case kLoadStage:
      // Counting up relies on steps 3 to 6 being consecutive and kLoadChooseNext being 7.
      if (LoadBackgroundStep(loadStep, now)) ++loadStep;
      return false;
    case kLoadChooseNext:
      // This entry's background is already loaded, so the choice takes effect the next time the
      // title loads.
      title.background = ChooseTitleBackground(GetRandom());
      loadStep = kLoadDeck;
      return false;
    case kLoadDeck:
      // The flag lives in TitleState, so the deck is set up on the first load and later loads go
      // on with it as it stands.
      if (title.deckUninitialised) {
        InitDemoDeck(title.deck, GetRandom());
        title.deckUninitialised = 0;
      }
      loadStep = kLoadStart;
      return false;
    case kLoadStart:
      SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      ScreenPrintSetScale(1.0f, 1.0f);
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      SetClockFrequency(kTitleClock);
      // Needs the models and the stage from steps 3 to 6. The menu items and the picture stay
      // hidden as CreateSprites left them.
      ShowBackground(true, now);
      sprites.SetVisible(kTitleSpriteGroup, kTitleMark, 1);
      sprites.SetVisible(kTitleSpriteGroup, kTitlePrompt, 1);
      idleTimer = kTitleIdleSeconds;
      attract = -1;
      finished = 0;
      loadStep = kLoadWaitFrame;
      return false;
    case kLoadWaitFrame:
      if (record.frameTime > kShortFrame) return false;
      update = &CInstallScene::StartFadeIn;
      draw = nullptr;
      // Back at kLoadReset, so another call to Load would start from the first step.
      loadStep = 0;
      return true;
    default:
      loadStep = kLoadReset;
      return false;
  }
}
