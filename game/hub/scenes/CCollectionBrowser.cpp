// The collection browser's object: its per-frame update and page print,
// what it gives back when it ends, and the mode function around it.
#include "game/hub/scenes/CCollectionBrowser.h"

#include <cstdio>
#include <cstring>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/ModeId.h"
#include "game/app/RunFrame.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CollectionBrowserMode.h"
#include "game/hub/scenes/CollectionTexts.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"

namespace hub {
namespace {

// Runs the browser as a mode, from a white fade through loading and browsing to the hand-over to
// the next mode. CollectionBrowserMode creates gBrowser on entry, polls its Load, then calls
// Update each frame and DrawPage while the browser is unfinished. Update calls whichever handler
// `update` points at; handlers change state through SetUpdate and end the run by setting
// `successor` and `finished`. The leave phase reads the successor before it releases and deletes
// the object. The load step uses gBrowser without a test, so the creating step does not move on
// until the object exists.
CCollectionBrowser* gBrowser = nullptr;
// The mode's wait before the browser fades in.
float gLoadTimer = 0.0f;

constexpr float kFadeSeconds = 0.5f;
constexpr float kShownAfterLoad = 1.0f;
// Twice the default interval, so a held button repeats more slowly here. The leave phase writes
// kDefaultRepeat back, not a value saved on entry.
constexpr float kBrowsingRepeat = 0.1f;
constexpr float kDefaultRepeat = 0.05f;
constexpr int32_t kStreamKind = 1;
constexpr int32_t kMusicLoops = 1;
constexpr int32_t kStopMusic = 1;
constexpr uint8_t kIndicatorOverWhite = 0;

// The print: the header's shadow and text, the share, the caption.
constexpr int32_t kHeaderX = 30;
constexpr int32_t kHeaderY = 22;
constexpr int32_t kShareX = 228;
constexpr int32_t kCaptionY = 226;
constexpr int32_t kCharWidth = 6;
constexpr int32_t kTitleShift = -131;
constexpr int32_t kCreditShift = 132;
constexpr float kDimmed = 0.3f;

// The x that centres a text of `text`'s byte length about the screen's
// middle shifted by `shift`.
int32_t CentredX(const char* text, int32_t shift) {
  // A 20-byte title takes 20 * 6 = 120 pixels, so with a shift of -131 it starts at (480 - 120) /
  // 2 - 131 = 49. The width comes from bytes, so a character of several bytes counts once for
  // each.
  return (480 - kCharWidth * static_cast<int32_t>(std::strlen(text))) / 2 + shift;
}

// Phase 0's steps.
enum EnterStep : int32_t {
  kEnterFade = 0,
  kEnterCreate = 1,
  kEnterLoad = 2,
  kEnterWaitFade = 3,
  kEnterWait = 4,
  kEnterMusic = 5,
  kEnterFadeIn = 6,
};

}  // namespace

// The mode calls Release itself before deleting the object; `loaded` is 0 by then, so a second
// call returns at once.
CCollectionBrowser::~CCollectionBrowser() { Release(); }

void CCollectionBrowser::SetUpdate(Handler handler) {
  update = handler;
  // The question and movie states count their progress in this one field and expect to begin at 0.
  // The new handler first runs on the next frame, as Update has already made this frame's call.
  step = 0;
}

bool CCollectionBrowser::Update(float time, int64_t now) {
  // Stored before the handler runs, because the handlers take no arguments and read their timing
  // from these fields.
  frameTime = time;
  absoluteTime = now;
  (this->*update)();
  if (stages.IsInitialised()) stages.Update(now);
  stage::GetSceneCamera().Update(now, time);
  return finished != 0;
}

void CCollectionBrowser::DrawPage() const {
  // Follows the dimming that RunQuestion switches on, so the printed text darkens along with the
  // rest while a question is open.
  const float c = ui::CUiContext::IsDimmed() ? kDimmed : 1.0f;
  if (headerAlpha > 0.0f) {
    ScreenPrintSetColor(0.0f, 0.0f, 0.0f, headerAlpha);
    // The shadow goes first, one pixel right and down, so that the text lands on top of it. `page`
    // counts from 0: page 0 prints as 1.
    ScreenPrintf(kHeaderX + 1, kHeaderY + 1, "Page   %2d / %2d", page + 1, kCollectionPages);
    ScreenPrintSetColor(c, c, c, headerAlpha);
    ScreenPrintf(kHeaderX, kHeaderY, "Page   %2d / %2d", page + 1, kCollectionPages);
    ScreenPrintf(kShareX, kCaptionY, "%3.0f%%", save != nullptr ? save->CollectionPercent() : 0.0f);
  }
  if (captionAlpha > 0.0f) {
    const int32_t picture = Place().Picture();
    if (picture == kNoPicture) return;
    GalleryTitle title;
    FormatGalleryTitle(picture, title);
    // The title is printed for a picture that is not collected too; its credit is then the one for
    // kNoPicture.
    const bool collected = save != nullptr && save->IsCollectionOwned(picture);
    const char* credit = GalleryCredit(collected ? picture : kNoPicture);
    ScreenPrintSetColor(c, c, c, captionAlpha);
    ScreenPrintf(CentredX(title, kTitleShift), kCaptionY, "%s", title);
    ScreenPrintf(CentredX(credit, kCreditShift), kCaptionY, "%s", credit);
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CCollectionBrowser::Release() {
  if (!loaded) return;
  stage::GetRenderLayers().ClearProjectionOverride();
  if (stages.IsInitialised()) stages.ReleaseAll();
  ui::GetWidgetPanels().Hide(kBrowserPanel);
  ui::GetWidgetPanels().Unload(kBrowserPanel);
  ui::GetNoticeBanner().SlideOut();
  ui::GetNoticeBanner().Reset();
  ui::GetCaptionText().Clear();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The sprites go before the sets their frames come from.
  for (int32_t sprite = 0; sprite < kBrowserSpriteCount; ++sprite) sprites.DeleteSprite(kBrowserSpriteGroup, sprite);
  // The bound is inclusive: slots 0 to 5 hold the browser's sets and slot 6 the first full
  // picture.
  for (int32_t slot = 0; slot <= kFullPictureSlots[0]; ++slot) sprites.FreeSpriteSet(kBrowserSpriteGroup, slot);
  // A full picture's second buffer is freed when its slide ends; a browser
  // left in between frees it here.
  sprites.FreeSpriteSet(kBrowserSpriteGroup, kFullPictureSlots[1]);
  loaded = 0;
}

CCollectionBrowser* GetCollectionBrowser() { return gBrowser; }

}  // namespace hub

void CollectionBrowserMode(ModeRecord* record) {
  using hub::gBrowser;
  using hub::gLoadTimer;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (record->phase) {
    case kModeEnter:
      switch (record->step) {
        case hub::kEnterFade:
          if (sprites.IsFading()) return;
          ResumeAppClock();
          gLoadTimer = 0.0f;
          sprites.SetFadeColor(255, 255, 255, 255);
          sprites.StartFade(255, 255, 255, 0, hub::kFadeSeconds);
          record->step = hub::kEnterCreate;
          return;
        case hub::kEnterCreate:
          if (sprites.IsFading()) return;
          PauseAppClock();
          // The null test keeps a repeated attempt from creating a second browser.
          if (gBrowser == nullptr) gBrowser = hub::NewSceneObject<hub::CCollectionBrowser>();
          // The pool is full: the next frame tries again.
          if (gBrowser == nullptr) return;
          if (CPadState* pad = GetPadState()) pad->SetRepeatInterval(hub::kBrowsingRepeat);
          record->step = hub::kEnterLoad;
          return;
        case hub::kEnterLoad:
          // Load runs outside Update, so the time has to be stored by hand here.
          gBrowser->absoluteTime = static_cast<int64_t>(record->absoluteTime);
          if (gBrowser->Load() == 1) record->step = hub::kEnterWaitFade;
          return;
        case hub::kEnterWaitFade:
          if (!sprites.IsFading()) record->step = hub::kEnterWait;
          return;
        case hub::kEnterWait:
          gLoadTimer += record->frameTime;
          // The wait must be exceeded, not just reached: with frames of 0.25 s, four add up to 1.0
          // and still wait, and the fifth moves on.
          if (gLoadTimer <= hub::kShownAfterLoad) return;
          sprites.SetFadeColor(255, 255, 255, 0);
          // Fades from clear to full white, so that the next step can hide the loading indicator
          // behind the cover before fading back in.
          sprites.StartFade(255, 255, 255, 255, hub::kFadeSeconds);
          record->step = hub::kEnterMusic;
          return;
        case hub::kEnterMusic:
          if (sprites.IsFading()) return;
          GetSoundManager().PlayBgm(hub::kStreamKind, hub::kBrowserMusic, hub::kMusicLoops, 0, 0.0f, 0.0f, 0.0f, 0.0f);
          ui::GetLoadingIndicator().Hide();
          sprites.SetFadeColor(255, 255, 255, 255);
          sprites.StartFade(255, 255, 255, 0, hub::kFadeSeconds);
          record->step = hub::kEnterFadeIn;
          return;
        case hub::kEnterFadeIn:
          // Update does not run until the next phase, but the header and caption must already be
          // there as the white clears. Printing before the fade test covers the last fade frame
          // too.
          gBrowser->DrawPage();
          if (sprites.IsFading()) return;
          record->phase = kModeRun;
          record->step = 0;
          // For the tools that plan a headless run's presses: the frame
          // whose update is the browser's first that takes input.
          std::printf("koru2: the collection browser is ready at frame %u\n", GetRunFrame() + 1);
          std::fflush(stdout);
          return;
        default:
          return;
      }
    case kModeRun:
      // On the frame that finishes, the page is not printed again; control falls through and the
      // mode is left within the same call.
      if (!gBrowser->Update(record->frameTime, static_cast<int64_t>(record->absoluteTime))) {
        gBrowser->DrawPage();
        return;
      }
      ui::GetLoadingIndicator().Show(hub::kIndicatorOverWhite);
      GetSoundManager().FadeOutBgm(hub::kStopMusic, hub::kFadeSeconds);
      record->phase = kModeLeave;
      [[fallthrough]];
    case kModeLeave: {
      record->active = 0;
      ModeFunction successor = GetModeFunction(ModeId::kRoom);
      if (gBrowser != nullptr) {
        // Read before the object is deleted. Without a successor of the browser's own, the room
        // mode chosen above stands.
        if (gBrowser->GetSuccessor() != nullptr) successor = gBrowser->GetSuccessor();
        gBrowser->Release();
      }
      hub::DeleteSceneObject(gBrowser);
      if (CPadState* pad = GetPadState()) pad->SetRepeatInterval(hub::kDefaultRepeat);
      record->function = successor;
      record->active = 1;
      record->phase = kModeEnter;
      record->step = 0;
      return;
    }
    default:
      return;
  }
}
