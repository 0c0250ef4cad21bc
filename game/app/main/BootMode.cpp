#include "game/app/main/BootMode.h"

#include <cstdio>
#include <iterator>

#include "game/app/AppClock.h"
#include "game/app/BuiltInSongRows.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/ClearColor.h"
#include "game/app/Random.h"
#include "game/app/RandomRange.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/main/StartupPicture.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/play/PlayModeEntry.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

BootState gBootState = {0.0f, 0, 0, 0, 1};

constexpr float kLogoX = 240.0f;
constexpr float kLogoY = 136.0f;
constexpr float kLogoDepth = 1.0f;
// The range of the logo sound index.
constexpr int32_t kLogoSoundCount = 6;

bool circlePressed() { return GetPadState()->IsPressed(kPadCircle); }

void ClearToBlack() { SetClearColor(0.0f, 0.0f, 0.0f, 1.0f); }

bool LogoExists(size_t logo) {
  return ui::GetSpriteManager().GetSpriteIndex(kBootLogoGroup, static_cast<int32_t>(logo)) >= 0;
}

// Loads the logo's set into its slot, blocking, and creates its sprite
// hidden; a set that cannot be loaded leaves the logo without a sprite.
void LoadLogo(int32_t logo) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t set = kBootLogoSpriteSets[logo];
  while (!sprites.LoadSpriteSet(kBootLogoGroup, logo, set)) {
    PumpFileSystem();
    File::CKruFile::GetInstance()->Pump();
  }
  if (sprites.GetSetSlot(kBootLogoGroup, logo) == ui::kFreeSetSlot) {
    std::fprintf(stderr, "boot: logo sprite set %d cannot be loaded; the logo is skipped\n", static_cast<int>(set));
    return;
  }
  sprites.CreateSprite(kBootLogoGroup, logo, logo, 0, 0, kLogoX, kLogoY, kLogoDepth);
  sprites.SetVisible(kBootLogoGroup, logo, 0);
}

// One call of the loading phase: each step that waits takes a frame.
void EnterBoot(ModeRecord& record) {
  BootState& boot = gBootState;
  switch (record.step) {
    case kBootClear:
      boot.loadDone = 0;
      PauseAppClock();
      if (boot.firstRun) {
        ClearToBlack();
      } else {
        SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);
      }
      ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
      record.step = kBootLoadingIndicator;
      break;
    case kBootLoadingIndicator:
      if (!ui::GetLoadingIndicator().Init()) break;
      GetObjectPool().ResetLoadState();
      record.step = kBootEffectPool;
      break;
    case kBootEffectPool:
      if (GetObjectPool().Init(&stage::GetRenderLayers())) record.step = kBootLoadLogos;
      break;
    case kBootLoadLogos:
      for (int32_t logo = 0; logo < static_cast<int32_t>(std::size(kBootLogoSpriteSets)); ++logo) LoadLogo(logo);
      GetSoundManager().LoadSeBank(kBootLogoSoundBase + boot.logoSound);
      ResumeAppClock();
      record.step = boot.firstRun ? kBootStartupPicture : kBootLoaded;
      break;
    case kBootStartupPicture:
      RemoveStartupPicture();
      record.step = kBootLoaded;
      break;
    case kBootLoaded:
      record.step = 0;
      boot.loadDone = 1;
      break;
    default:
      break;
  }
  if (boot.loadDone) record.phase = kModeRun;
}

// Logo 0's sound starts (when the logo is there to go with it); the bank
// that phase 2 unloads is this run's, and the next run's index is drawn.
void StartLogoSound(bool play) {
  BootState& boot = gBootState;
  if (play) GetSoundManager().PlaySe(kBootLogoSoundBase + boot.logoSound, 0, nullptr);
  boot.loadedBank = boot.logoSound;
  boot.logoSound = static_cast<int8_t>(ui::RandomRange(GetRandom(), 0, kLogoSoundCount - 1));
}

void FadeLogo(size_t logo, int32_t fromAlpha, int32_t toAlpha) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t id = static_cast<int32_t>(logo);
  sprites.SetColor(kBootLogoGroup, id, 255, 255, 255, fromAlpha);
  sprites.StartColorTween(kBootLogoGroup, id, 255, 255, 255, toAlpha, kBootLogoFade);
  if (toAlpha) sprites.SetVisible(kBootLogoGroup, id, 1);
}

bool LogoFading(size_t logo) {
  return ui::GetSpriteManager().IsColorTweening(kBootLogoGroup, static_cast<int32_t>(logo)) != 0;
}

// Each logo's steps: it fades in, is shown, held and faded out; a circle
// press during the hold hides it and goes on at `skipped`.
struct LogoSteps {
  int32_t in, shown, hold, out, skipped;
};
constexpr LogoSteps kLogoSteps[] = {
    {kBootLogo0In, kBootLogo0Shown, kBootLogo0Hold, kBootLogo0Out, kBootLogo1In},
    {kBootLogo1In, kBootLogo1Shown, kBootLogo1Hold, kBootLogo1Out, kBootLogo2In},
    {kBootLogo2In, kBootLogo2Shown, kBootLogo2Hold, kBootLogo2Out, kBootLogo2Out},
};
static_assert(std::size(kLogoSteps) == std::size(kBootLogoSpriteSets), "one row a logo");
static_assert(kBootLogo1In == 4 && kBootLogo2In == 8 && kBootLogo2Out == 11, "logo i's steps are 4 i to 4 i + 3");

constexpr size_t kLastLogo = std::size(kLogoSteps) - 1;

// The hold of a shown logo: its time runs out (fade out), or a circle press
// ends it at once (hidden; logo 0's sound stops). Answers the step that
// follows.
int32_t HoldLogo(const ModeRecord& record, size_t logo) {
  BootState& boot = gBootState;
  const LogoSteps& steps = kLogoSteps[logo];
  boot.holdTimer -= record.frameTime;
  const bool over = boot.holdTimer <= 0.0f;
  if (!over && !circlePressed()) return record.step;
  if (logo == kLastLogo && boot.firstRun) ClearToBlack();
  if (over) {
    FadeLogo(logo, 255, 0);
    return steps.out;
  }
  ui::GetSpriteManager().SetVisible(kBootLogoGroup, static_cast<int32_t>(logo), 0);
  if (logo == 0) GetSoundManager().StopAllSe();
  return steps.skipped;
}

// The last logo is gone: a later run leaves; the first run clears its flag
// and shows the notice window next.
void EndLogos(ModeRecord& record) {
  BootState& boot = gBootState;
  if (ui::GetSpriteManager().IsTweening(kBootLogoGroup, static_cast<int32_t>(kLastLogo))) return;
  if (!boot.firstRun) {
    record.phase = kModeLeave;
    return;
  }
  boot.firstRun = 0;
  ClearToBlack();
  record.step = kBootNoticeOpen;
}

// The notice window's lines: the first text, three empty lines, the last
// two texts.
constexpr int32_t kEmptyLines = 3;
static_assert(kBootNoticeLines == kEmptyLines + stage::kBootNoticeTextCount, "every text on a line of its own");

const char* NoticeLine(int32_t line) {
  if (line == 0) return stage::kBootNoticeTexts[0];
  if (line <= kEmptyLines) return "";
  return stage::kBootNoticeTexts[line - kEmptyLines];
}

// The window opens in the middle of the screen with the banner sliding in
// below it.
void OpenNotice() {
  using ui::CUiContext;
  CUiContext::CreateSizedWindow(kBootNoticeWindow, 1, ui::kWindowPanel, 0, -1.0f, -1.0f, kBootNoticeColumns,
                                kBootNoticeRows);
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(kBootNoticeWindow, 0)) {
    for (int32_t line = 0; line < kBootNoticeLines; ++line) list->AddItem(NoticeLine(line), 0);
  }
  CUiContext::ShowWindow(kBootNoticeWindow);
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  banner.Start(0);
  banner.Add(kBootNoticeMessage);
  banner.SlideIn();
}

// Steps 12 to 16: the notice window waits for a circle press, then closes
// while the screen fades to white and the banner slides out.
void RunNotice(ModeRecord& record) {
  using ui::CUiContext;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (record.step) {
    case kBootNoticeOpen:
      OpenNotice();
      record.step = kBootNoticeOpening;
      break;
    case kBootNoticeOpening:
      if (!CUiContext::IsWindowAnimating(kBootNoticeWindow)) record.step = kBootNoticeWait;
      break;
    case kBootNoticeWait:
      if (!circlePressed()) break;
      CUiContext::HideWindow(kBootNoticeWindow);
      sprites.SetFadeColor(255, 255, 255, 0);
      sprites.StartFade(255, 255, 255, 255, kBootNoticeFade);
      ui::GetNoticeBanner().SlideOut();
      record.step = kBootNoticeClosing;
      break;
    case kBootNoticeClosing:
      if (CUiContext::IsWindowAnimating(kBootNoticeWindow)) break;
      ui::GetNoticeBanner().Reset();
      CUiContext::DeleteWindow(kBootNoticeWindow);
      sprites.SetFadeColor(255, 255, 255, 0);
      SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);
      record.step = kBootNoticeDone;
      break;
    case kBootNoticeDone:
      record.phase = kModeLeave;
      break;
    default:
      break;
  }
}

void RunLogo(ModeRecord& record, size_t logo) {
  BootState& boot = gBootState;
  const LogoSteps& steps = kLogoSteps[logo];
  if (record.step == steps.in && !LogoExists(logo)) {
    // A logo whose set did not load passes at once.
    if (logo == 0) StartLogoSound(false);
    record.step = steps.out;
    RunLogo(record, logo);
  } else if (record.step == steps.in) {
    FadeLogo(logo, 0, 255);
    record.step = steps.shown;
  } else if (record.step == steps.shown) {
    if (LogoFading(logo)) return;
    if (logo == 0) {
      if (boot.firstRun) ClearToBlack();
      StartLogoSound(true);
    }
    boot.holdTimer = kBootLogoHold;
    record.step = steps.hold;
  } else if (record.step == steps.hold) {
    record.step = HoldLogo(record, logo);
  } else if (logo < kLastLogo) {
    // The fade-out is over: the next logo comes in this call.
    if (LogoFading(logo)) return;
    record.step = kLogoSteps[logo + 1].in;
    RunLogo(record, logo + 1);
  } else {
    EndLogos(record);
  }
}

void RunBoot(ModeRecord& record) {
  if (record.step >= kBootLogo0In && record.step <= kBootLogo2Out) {
    RunLogo(record, static_cast<size_t>(record.step / 4));
  } else {
    RunNotice(record);
  }
}

void LeaveBoot(ModeRecord& record) {
  record.active = 0;
  GetSoundManager().UnloadSeBank(kBootLogoSoundBase + gBootState.loadedBank, 0);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t logo = 0; logo < static_cast<int32_t>(std::size(kBootLogoSpriteSets)); ++logo) {
    sprites.DeleteSprite(kBootLogoGroup, logo);
    sprites.FreeSpriteSet(kBootLogoGroup, logo);
  }
  sprites.SetFadeColor(255, 255, 255, 255);
  ClearToBlack();
  // A session asked for on the command line takes the title's place.
  if (play::StartRequestedPlay(record)) return;
  record.function = &InstallScene;
  record.active = 1;
  record.phase = kModeEnter;
  record.step = 0;
}

}  // namespace

BootState* GetBootState() { return &gBootState; }

void BootMode(ModeRecord* record) {
  switch (record->phase) {
    case kModeEnter:
      EnterBoot(*record);
      break;
    case kModeRun:
      RunBoot(*record);
      break;
    case kModeLeave:
      LeaveBoot(*record);
      break;
    default:
      break;
  }
}
