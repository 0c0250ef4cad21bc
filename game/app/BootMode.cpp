#include "game/app/BootMode.h"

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

void RunBoot(ModeRecord& record) {
  BootState& boot = gBootState;
  switch (record.step) {
    case kBootLogo0In:
      record.step = kBootLogo0Shown;
      break;
    case kBootLogo0Shown:
      boot.holdTimer = kBootLogoHold;
      boot.loadedBank = boot.logoSound;
      record.step = kBootLogo0Hold;
      break;
    case kBootLogo0Hold:
      record.step = HoldLogo(record, kBootLogo0Out, kBootLogo1In);
      break;
    case kBootLogo0Out:  // the fade-out is over: logo 1 comes in this call
    case kBootLogo1In:
      record.step = kBootLogo1Shown;
      break;
    case kBootLogo1Shown:
      boot.holdTimer = kBootLogoHold;
      record.step = kBootLogo1Hold;
      break;
    case kBootLogo1Hold:
      record.step = HoldLogo(record, kBootLogo1Out, kBootLogo2In);
      break;
    case kBootLogo1Out:
    case kBootLogo2In:
      record.step = kBootLogo2Shown;
      break;
    case kBootLogo2Shown:
      boot.holdTimer = kBootLogoHold;
      record.step = kBootLogo2Hold;
      break;
    case kBootLogo2Hold:
      record.step = HoldLogo(record, kBootLogo2Out, kBootLogo2Out);
      break;
    case kBootLogo2Out:
      if (!boot.firstRun) {
        record.phase = kModeLeave;
        break;
      }
      boot.firstRun = 0;
      // The notice window comes with the UI context; until then the first
      // run ends here too.
      record.step = kBootNoticeDone;
      break;
    case kBootNoticeDone:
      record.phase = kModeLeave;
      break;
    default:
      break;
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
