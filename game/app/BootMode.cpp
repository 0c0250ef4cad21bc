#include "game/app/BootMode.h"

#include <iterator>

#include "game/app/CPadState.h"

namespace {

BootState gBootState = {0.0f, 0, 0, 0, 1};

bool circlePressed() { return GetPadState()->IsPressed(kPadCircle); }

// One call of the loading phase: each step that waits takes a frame.
void EnterBoot(ModeRecord& record) {
  BootState& boot = gBootState;
  switch (record.step) {
    case kBootClear:
      boot.loadDone = 0;
      record.step = kBootLoadingIndicator;
      break;
    case kBootLoadingIndicator:
      record.step = kBootEffectPool;
      break;
    case kBootEffectPool:
      record.step = kBootLoadLogos;
      break;
    case kBootLoadLogos:
      record.step = boot.firstRun ? kBootStartupPicture : kBootLoaded;
      break;
    case kBootStartupPicture:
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

// The hold of a shown logo: its time runs out (fade out), or a circle press
// ends it at once (hidden). Answers the step that follows.
int32_t HoldLogo(const ModeRecord& record, int32_t fadeOutStep, int32_t skippedStep) {
  BootState& boot = gBootState;
  boot.holdTimer -= record.frameTime;
  if (boot.holdTimer <= 0.0f) return fadeOutStep;
  if (circlePressed()) return skippedStep;
  return record.step;
}

// Each logo's steps: it fades in, is shown, held and faded out; a circle
// press during the hold goes on at `skipped`.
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

// The last logo is gone: a later run leaves; the first run clears its flag
// and would show the notice window, which comes with the UI context; until
// then it ends here too.
void EndLogos(ModeRecord& record) {
  BootState& boot = gBootState;
  if (!boot.firstRun) {
    record.phase = kModeLeave;
    return;
  }
  boot.firstRun = 0;
  record.step = kBootNoticeDone;
}

void RunLogo(ModeRecord& record, size_t logo) {
  BootState& boot = gBootState;
  const LogoSteps& steps = kLogoSteps[logo];
  if (record.step == steps.in) {
    record.step = steps.shown;
  } else if (record.step == steps.shown) {
    boot.holdTimer = kBootLogoHold;
    if (logo == 0) boot.loadedBank = boot.logoSound;
    record.step = steps.hold;
  } else if (record.step == steps.hold) {
    record.step = HoldLogo(record, steps.out, steps.skipped);
  } else if (logo + 1 < std::size(kLogoSteps)) {
    // The fade-out is over: the next logo comes in this call.
    record.step = kLogoSteps[logo + 1].in;
    RunLogo(record, logo + 1);
  } else {
    EndLogos(record);
  }
}

void RunBoot(ModeRecord& record) {
  if (record.step >= kBootLogo0In && record.step <= kBootLogo2Out) {
    RunLogo(record, static_cast<size_t>(record.step / 4));
  } else if (record.step == kBootNoticeDone) {
    record.phase = kModeLeave;
  }
}

void LeaveBoot(ModeRecord& record) {
  // The install scene follows once it exists; until then the record is
  // freed.
  record.active = 0;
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
