// The boot mode: loads what every scene shares, shows the three logos with
// a logo sound (on the first run then a notice window) and hands its record
// over to the install scene. It runs once at start, installed by the root
// task, and again whenever a mode installs it; the first-run flag stays
// cleared after the first run.
//
// The logos are sprites 0 to 2 of sprite group 1, drawn from the sets in
// set slots 0 to 2 of that group; the logo sound is effect 36 + index,
// loaded as its own bank while the mode runs. A logo whose set cannot be
// loaded is skipped (with a message on the error output): its steps pass in
// one call, and logo 0's sound is not played.
//
// The first run's notice window is UI window 0 with the notice banner below
// it; it waits for a circle press, then closes while the screen fades to
// white.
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
// Seconds of a logo's fade in or out.
constexpr float kBootLogoFade = 0.5f;
// The sprite group of the logos (sprite i from set slot i).
constexpr int32_t kBootLogoGroup = 1;
// The first logo sound and sound bank; the index is added.
constexpr int32_t kBootLogoSoundBase = 36;
// The notice window: its id, its size in glyphs, its lines (a text, three
// empty lines, two texts) and the banner message under it.
constexpr int32_t kBootNoticeWindow = 0;
constexpr float kBootNoticeColumns = 15.0f;
constexpr float kBootNoticeRows = 6.0f;
constexpr int32_t kBootNoticeLines = 6;
constexpr int32_t kBootNoticeMessage = 3;
// Seconds of the fade to white as the notice window closes.
constexpr float kBootNoticeFade = 0.5f;

struct BootState {
  // Seconds the shown logo still stays.
  float holdTimer;
  // Logo sound of this run (0 to 5; 0 at the first run); drawn anew once
  // the run's sound has started.
  int8_t logoSound;
  // Index of the sound bank now loaded.
  int8_t loadedBank;
  uint8_t loadDone;
  // 1 until the first run has shown its notice window.
  uint8_t firstRun;
};

// The program-wide boot state.
BootState* GetBootState();

// The mode function. Phase 2 frees what the mode loaded and installs
// InstallScene in the same record.
void BootMode(ModeRecord* record);
