// The profile-card scene's object: its page list, its per-frame update, the
// window steps its pages share, what it gives back when it ends, and the
// mode function around it.
#include "game/hub/scenes/CProfileScene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/RunFrame.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CTovPspOsk.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/HubSceneMode.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/ProfileScene.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

CProfileScene* gScene = nullptr;

constexpr int32_t kStreamKind = 1;
constexpr int32_t kMusicLoops = 1;
constexpr int32_t kHeaderX = 31;
constexpr int32_t kHeaderY = 23;
constexpr float kUnderlineY = 37.0f;
// The underline sprite is 8 px wide and is stretched to 6 px for each header byte.
constexpr float kUnderlinePerByte = 6.0f;
constexpr float kUnderlineFrameWidth = 8.0f;
constexpr int32_t kQuestionHints = 1;
constexpr int32_t kCentreText = 1;

}  // namespace

CProfileScene::CProfileScene() { SetPage(nullptr); }

CProfileScene::~CProfileScene() { Release(); }

// Installs a page from its first step. The handler list is rewritten here, possibly from inside a
// handler, so the stop byte makes the running loop leave before it reads the new entries; the new
// page first runs on the next frame. A null page leaves the list empty.
void CProfileScene::SetPage(Handler page) {
  handlerCount = 0;
  step = kOpen;
  if (page != nullptr) {
    handlers[handlerCount++] = page;
    handlers[handlerCount++] = &CProfileScene::Input;
    // Embedded, no header over the embedding scene.
    if (!embedded) handlers[handlerCount++] = &CProfileScene::Header;
  }
  stopByte = 1;
}

// One frame of the scene: music, then the handlers in list order, then stage and camera, so these
// two see what the page changed this frame. `embedded` is cleared first because SetPage and
// RunCard behave differently when it is set.
bool CProfileScene::Update(float time, int64_t now) {
  embedded = 0;
  frameTime = time;
  absoluteTime = now;
  // The music pauses while the keyboard is open.
  if (keyboard == nullptr && !musicPlaying && !finished) {
    // `musicPlaying` lets the start and the stop each happen once per change instead of on every
    // frame.
    GetSoundManager().PlayBgm(kStreamKind, kProfileMusic, kMusicLoops, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    musicPlaying = 1;
  } else if (keyboard != nullptr && musicPlaying) {
    GetSoundManager().StopBgm();
    musicPlaying = 0;
  }
  stopByte = 0;
  for (int32_t i = 0; i < handlerCount && i < kProfileHandlerLimit; ++i) {
    const Handler handler = handlers[i];
    (this->*handler)();
    // A handler that replaced the list has set the stop byte; going on would run the new page's
    // entries from the middle.
    if (stopByte) break;
  }
  if (stages.IsInitialised()) stages.Update(now);
  stage::GetSceneCamera().Update(now, time);
  return finished != 0;
}

// The counterpart of Update for a host scene: it runs the handlers but leaves music, stage and
// camera alone. The first call only installs the card view, and the handlers run from the second.
// Once done, it returns 1 until ResetEmbedded.
int32_t CProfileScene::RunEmbedded(float time, int64_t now) {
  embedded = 1;
  frameTime = time;
  absoluteTime = now;
  switch (embeddedStep) {
    case kEmbeddedStart:
      cardCount = CountReceivedCards(*save);
      // A slot outside the list, such as -1 or 50, falls back to slot 0.
      cardSlot = embeddedSlot >= 0 && embeddedSlot < kReceivedCards ? embeddedSlot : 0;
      SetPage(&CProfileScene::CardView);
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
      embeddedStep = kEmbeddedRunning;
      return 0;
    case kEmbeddedRunning:
      stopByte = 0;
      for (int32_t i = 0; i < handlerCount && i < kProfileHandlerLimit; ++i) {
        const Handler handler = handlers[i];
        (this->*handler)();
        if (stopByte) break;
      }
      // The card view sets kEmbeddedDone from inside the loop above, so the call in which the
      // player leaves already returns 1.
      return embeddedStep == kEmbeddedDone ? 1 : 0;
    default:
      return 1;
  }
}

// Runs after the page in the same round, so a page sees the selection and window result produced
// here on the following frame. RunWaits clears `ready` when a window has opened; the first call
// after that only sets it again, which keeps one frame of input from the new window.
void CProfileScene::Input() {
  if (!ready) {
    ready = 1;
    return;
  }
  CUiContext::HandleWindowInput();
  // Checked after the input has been handled, since a page may have no window, as with the card
  // view. `selected` then keeps its last value.
  if (!CUiContext::WindowExists(kProfileWindow)) return;
  const int32_t column = CUiContext::GetWindowColumn(kProfileWindow);
  if (const ui::CUiListMenu* list = CUiContext::GetWindowList(kProfileWindow, column)) selected = list->GetSelected();
}

// A negative text number gives an empty header, for which Header hides the underline. Longer texts
// are cut to the 39 bytes that fit before the terminator.
void CProfileScene::SetHeader(int32_t text) {
  std::snprintf(header, sizeof header, "%s", text >= 0 ? GetHubText(text) : "");
  ui::CutGameText(header, kProfileHeaderBytes - 1);
}

void CProfileScene::Header() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const size_t length = std::strlen(header);
  if (length == 0) {
    sprites.SetVisible(kProfileSpriteGroup, kSpriteUnderline, 0);
    return;
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(kHeaderX, kHeaderY, "%s", header);
  // The width is expressed as a scale: a header of 10 bytes needs 60 px, which is 7.5 times the 8
  // px frame.
  sprites.SetScaleXY(kProfileSpriteGroup, kSpriteUnderline,
                     kUnderlinePerByte * static_cast<float>(length) / kUnderlineFrameWidth, 1.0f);
  sprites.SetPosition(kProfileSpriteGroup, kSpriteUnderline, static_cast<float>(kHeaderX), kUnderlineY);
  sprites.SetVisible(kProfileSpriteGroup, kSpriteUnderline, 1);
}

// The part of the step machine that the window pages share. They call it first and return when it
// gives true; only kOpen and kRun are left for the page itself.
bool CProfileScene::RunWaits() {
  switch (step) {
    case kWaitOpen:
      // The page starts to act once the window is fully open. Clearing `ready` here makes Input,
      // later in this round, skip its first frame.
      if (CUiContext::GetWindowState(kProfileWindow) == ui::kWindowOpen) {
        step = kRun;
        ready = 0;
      }
      return true;
    case kWaitClosed:
      // The window is deleted only after its closing animation, and the next page is installed a
      // frame later, so that page can create its own window under the same number.
      if (CUiContext::IsWindowAnimating(kProfileWindow)) return true;
      CUiContext::DeleteWindow(kProfileWindow);
      step = kLeave;
      return true;
    case kLeave:
      SetPage(nextPage);
      return true;
    default:
      return false;
  }
}

void CProfileScene::ShowPage() {
  CUiContext::ShowWindow(kProfileWindow);
  step = kWaitOpen;
}

// Only starts the change: `nextPage` is kept until RunWaits reaches kLeave, so the calling page
// goes on being run while its window closes.
void CProfileScene::ClosePage(Handler next) {
  nextPage = next;
  CUiContext::HideWindow(kProfileWindow);
  step = kWaitClosed;
}

// Null means that no window was made, or that it has no list. Callers must test for it and must
// not go on to ShowPage.
ui::CUiListMenu* CProfileScene::OpenList(float x, float y, float columns, float visibleRows, const char* title) {
  if (CUiContext::CreateSizedWindow(kProfileWindow, 1, ui::kWindowList, 0, x, y, columns, visibleRows) != 1) {
    return nullptr;
  }
  ui::CUiListMenu* list = CUiContext::GetWindowList(kProfileWindow, 0);
  if (list != nullptr && title != nullptr) list->SetTitle(title);
  return list;
}

// The caller fills the first `count` message lines beforehand, since the width is taken from the
// longest of them. Half its bytes plus 4 gives the columns: 20 bytes give 14, and 21 also give 14
// because the division drops the remainder.
bool CProfileScene::OpenMessageWindow(int32_t count, bool question) {
  size_t longest = 0;
  for (int32_t line = 0; line < count; ++line) longest = std::max(longest, std::strlen(messageLines[line]));
  // Window columns are two print glyphs wide.
  const float columns = static_cast<float>(longest / 2 + 4);
  if (CUiContext::CreateSizedWindow(kProfileWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, columns,
                                    static_cast<float>(count)) != 1) {
    return false;
  }
  if (question) CUiContext::SetWindowButtonHints(kProfileWindow, kQuestionHints);
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(kProfileWindow, 0)) {
    list->SetStyleFlag(kCentreText);
    for (int32_t line = 0; line < count; ++line) list->AddItem(messageLines[line], line);
  }
  return true;
}

// Replaces the current page at once, without RunWaits, so it suits a page that has not shown a
// window. The caller should return straight after it, because `step` already belongs to the
// message page.
void CProfileScene::OpenMessage(int32_t text, Handler back) {
  messageText = text;
  messageReturn = back;
  SetPage(&CProfileScene::Message);
}

// Can run more than once, and the destructor calls it again: the keyboard pointer is nulled and
// `loaded` cleared, so a second call finds nothing to do.
void CProfileScene::Release() {
  if (keyboard != nullptr) {
    // The keyboard's memory goes back to the game pool, so the destructor is called by hand
    // instead of through delete. This comes before the `loaded` test because the keyboard does not
    // depend on the scene's load.
    keyboard->~CTovPspOsk();
    FreeToGamePool(keyboard);
    keyboard = nullptr;
  }
  if (!loaded) return;
  ui::GetWidgetPanels().Unload(kProfilePanel);
  if (stages.IsInitialised()) stages.ReleaseAll();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t sprite = 0; sprite < kProfileSpriteCount; ++sprite) {
    // A load that did not create every sprite leaves gaps, so each one is looked up first. The
    // sprites go before the sprite sets are freed.
    if (sprites.GetSpriteIndex(kProfileSpriteGroup, sprite) >= 0) sprites.DeleteSprite(kProfileSpriteGroup, sprite);
  }
  sprites.FreeSpriteSet(kProfileSpriteGroup, kProfilePartsSlot);
  sprites.FreeSpriteSet(kProfileSpriteGroup, kProfilePortraitSlot);
  stage::GetRenderLayers().ClearProjectionOverride();
  loaded = 0;
}

CProfileScene* GetProfileScene() { return gScene; }

}  // namespace hub

void ProfileScene(ModeRecord* record) { hub::RunHubScene(*record, hub::gScene, "the profile cards", true); }
