// The boot mode: loads what every scene shares, shows the three logos (on
// the first run then a notice window) and hands over to the install scene.
// It runs once at start, installed by the root task, and again whenever a
// mode installs it; the first-run flag stays cleared after the first run.
//
// What the mode draws, plays and loads goes through the sprite manager, the
// loading indicator, the effect-model pool, the sound manager and the UI
// context; until those exist the steps that call them only advance, and a
// tween that was never started counts as over.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"

// Steps of the loading phase.
enum BootLoadStep : int32_t {
  kBootClear = 0,
  kBootLoadingIndicator = 1,
  kBootEffectPool = 2,
  kBootLoadLogos = 3,
  kBootStartupPicture = 5,
  kBootLoaded = 6,
};

// Steps of the logo phase: logo i fades in at 4 i, is shown at 4 i + 1,
// held at 4 i + 2 and fades out at 4 i + 3; then the notice window.
enum BootLogoStep : int32_t {
  kBootLogo0In = 0,
  kBootLogo0Shown = 1,
  kBootLogo0Hold = 2,
  kBootLogo0Out = 3,
  kBootLogo1In = 4,
  kBootLogo1Shown = 5,
  kBootLogo1Hold = 6,
  kBootLogo1Out = 7,
  kBootLogo2In = 8,
  kBootLogo2Shown = 9,
  kBootLogo2Hold = 10,
  kBootLogo2Out = 11,
  kBootNoticeOpen = 12,
  kBootNoticeOpening = 13,
  kBootNoticeWait = 14,
  kBootNoticeClosing = 15,
  kBootNoticeDone = 16,
};

// The logos' sprite sets, logo 0 first.
constexpr int32_t kBootLogoSpriteSets[] = {31, 33, 35};
// Seconds each logo stays before it fades out.
constexpr float kBootLogoHold = 2.0f;
// The first logo sound and sound bank; the index is added.
constexpr int32_t kBootLogoSoundBase = 36;

struct BootState {
  // Seconds the shown logo still stays.
  float holdTimer;
  // Logo sound of this run (0 to 5; 0 at the first run).
  int8_t logoSound;
  // Index of the sound bank now loaded.
  int8_t loadedBank;
  uint8_t loadDone;
  // 1 until the first run has shown its notice window.
  uint8_t firstRun;
};

// The program-wide boot state.
BootState* GetBootState();

// The mode function.
void BootMode(ModeRecord* record);
