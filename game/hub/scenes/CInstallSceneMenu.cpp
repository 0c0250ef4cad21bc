// The title's own states: the fade-in, the press-start screen with its idle
// count, the menu, the demo's preparation and the way out of the scene.
#include <algorithm>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/Random.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/hub/scenes/TitleAttract.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kMusicFadeOut = 0.5f;
constexpr float kTitleMusicFadeOut = 3.0f;

bool Fading() { return ui::GetSpriteManager().IsFading() != 0; }

bool DecidePressed() {
  const CPadState& pad = *GetPadState();
  return pad.IsPressed(kPadStart) || pad.IsPressed(kPadCircle);
}

// From clear black to opaque black.
void FadeToBlack() {
  // The start colour is set outright before the fade starts, so the fade runs from alpha 0
  // whatever colour an earlier one left.
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(0, 0, 0, 0);
  sprites.StartFade(0, 0, 0, 255, kFadeSeconds);
}

void SetPrompt(int32_t frame) { ui::GetSpriteManager().SetFrame(kTitleSpriteGroup, kTitlePrompt, 0, frame); }

}  // namespace

// The first of the title's states. Each state hands over by storing the next one in `update`, and
// the states that follow a fade return 0 until it has finished. Here an opaque white overlay
// clears over half a second while the title music starts.
int32_t CInstallScene::StartFadeIn(ModeRecord&) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(255, 255, 255, 255);
  sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
  GetSoundManager().PlayBgm(1, kTitleMusic, 1, 0, 0.0f, 0.0f, 0.0f, kTitleMusicFadeOut);
  update = &CInstallScene::WaitFadeIn;
  return 1;
}

int32_t CInstallScene::WaitFadeIn(ModeRecord&) {
  if (Fading()) return 0;
  update = &CInstallScene::PressStart;
  return 1;
}

// Until START or CIRCLE is pressed, each call goes to CountIdle. A press turns the prompt into the
// menu and refills the idle time. TitleMenu does not count it down, so CROSS there leads back to a
// full count.
int32_t CInstallScene::PressStart(ModeRecord& record) {
  if (Fading()) return 0;
  if (!DecidePressed()) return CountIdle(record);
  SetPrompt(kPromptMenu);
  ShowMenuItems(true, false);
  cursor = kItemLoad;
  SetItemSelected(cursor, true);
  idleTimer = kTitleIdleSeconds;
  GetSoundManager().PlaySe(kSeTitleDecide, 0);
  update = &CInstallScene::TitleMenu;
  return 1;
}

// When the idle time runs out, `movieNext` picks between the movie and a demo. FinishDemo sets the
// flag and PlayMovie clears it, so the two take turns.
int32_t CInstallScene::CountIdle(ModeRecord& record) {
  if (!CountTitleIdle(idleTimer, record.frameTime)) return 1;
  FadeToBlack();
  GetSoundManager().FadeOutBgm(1, kMusicFadeOut);
  if (GetTitleState().movieNext) {
    // PlayMovie sets `movieSkipped` but does not clear it, so the mark of an earlier run has to go
    // before the movie opens.
    movieSkipped = 0;
    idleTimer = kTitleIdleSeconds;
    subStep = kMovieOpen;
    update = &CInstallScene::PlayMovie;
  } else {
    update = &CInstallScene::PrepareDemo;
  }
  return 1;
}

int32_t CInstallScene::TitleMenu(ModeRecord&) {
  if (Fading()) return 0;
  CPadState& pad = *GetPadState();
  CSoundManager& sound = GetSoundManager();
  const int32_t last = kTitleItemCount - 1;
  // The pad's answer is an offset added to the cursor. The clamp keeps the sum within 0 and
  // `last`; a step past either end leaves `moved` equal to `cursor`, with no sound and no change
  // of highlight.
  const int32_t moved = std::clamp(cursor + pad.GetPressedChoice(kPadUp, kPadDown, cursor, 0, last), 0, last);
  if (moved != cursor) {
    sound.PlaySe(kSeCursor, 0);
    SetItemSelected(cursor, false);
    SetItemSelected(moved, true);
    cursor = moved;
  }
  // Tested after the move, so a direction and a decision in the same frame act on the newly
  // selected item. The return below also lets the decision win over CROSS.
  if (DecidePressed()) {
    sound.FadeOutBgm(1, kMusicFadeOut);
    sound.PlaySe(kSeTitleDecide, 0);
    ui::GetSpriteManager().SetVisible(kTitleSpriteGroup, kTitlePrompt, 0);
    switch (cursor) {
      case kItemNewGame:
        FadeToBlack();
        goToHub = 0;
        update = &CInstallScene::LeaveScene;
        break;
      case kItemLoad:
        // No fade here: LoadSystemSave hides the title itself, and its failure step comes back to
        // this menu.
        subStep = kSaveStart;
        update = &CInstallScene::LoadSystemSave;
        break;
      default:
        FadeToBlack();
        goToHub = 1;
        update = &CInstallScene::PrepareInstall;
        break;
    }
    return 1;
  }
  if (pad.IsPressed(kPadCross)) {
    SetPrompt(kPromptPressStart);
    SetItemSelected(cursor, false);
    ShowMenuItems(false, false);
    // The idle count goes on from where it stood.
    update = &CInstallScene::PressStart;
  }
  return 1;
}

// The title's sprites, sound bank and background are given up once the fade to black has ended, so
// their removal is not seen. The overlay then clears from opaque black while FinishDemo waits.
int32_t CInstallScene::PrepareDemo(ModeRecord&) {
  if (Fading()) return 0;
  TitleState& title = GetTitleState();
  attract = DrawDemo(title.deck, GetRandom());
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id : {kTitlePicture, kTitleMark, kTitlePrompt}) sprites.SetVisible(kTitleSpriteGroup, id, 0);
  DeleteSprites();
  GetSoundManager().UnloadSeBank(kTitleSeBank, 0);
  ReleaseBackground();
  sprites.SetFadeColor(0, 0, 0, 255);
  sprites.StartFade(0, 0, 0, 0, kFadeSeconds);
  update = &CInstallScene::FinishDemo;
  return 1;
}

int32_t CInstallScene::FinishDemo(ModeRecord&) {
  if (Fading()) return 0;
  finished = 1;
  GetTitleState().movieNext = 1;
  return 1;
}

int32_t CInstallScene::LeaveScene(ModeRecord&) {
  // Waiting for the effect voices as well as the fade lets the decision sound play out before the
  // scene ends.
  if (Fading() || !GetSoundManager().AreSeVoicesIdle()) return 0;
  ShowMenuItems(false, true);
  ShowBackground(false, 0);
  if (goToHub) {
    ui::GetLoadingIndicator().Show(0);
    successor = &MyRoomScene;
  } else {
    ui::GetLoadingIndicator().Hide();
    // A new game starts from a record reset to its defaults. The hub branch leaves the record
    // alone, because LoadSystemSave may just have filled it.
    GetGameData().GetSaveData().SetDefaults();
    successor = &SystemDataScene;
  }
  finished = 1;
  return 1;
}
