#include "game/app/main/FrameLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "game/app/CGameData.h"
#include "game/app/MainWindow.h"
#include "game/app/main/AppInit.h"
#include "game/app/main/AppRender.h"
#include "game/app/main/AppUpdate.h"
#include "game/app/main/DiscCheck.h"
#include "game/app/main/FaultDialog.h"
#include "game/app/save/CKruSaveData.h"
#include "game/play/PlayModeEntry.h"
#include "platform/audio/output.h"
#include "platform/ctrl/padScript.h"
#include "platform/ctrl/window_script_input.h"
#include "platform/display/display.h"
#include "platform/ge/ge.h"
#include "platform/io/memory_stick.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/interrupts.h"
#include "platform/kernel/time.h"
#include "platform/net/adhoc_link.h"
#include "platform/net/adhocctl.h"
#include "platform/power/exit.h"
#include "platform/power/suspend.h"
#include "platform/rtc/rtc.h"
#include "platform/utility/dialog_script.h"
#include "platform/wlan/wlan.h"

namespace {

// The vertical-blank sub-interrupt that moves the headless clock (the
// rendering context uses 0).
constexpr int kClockSubInterrupt = 15;
// The manual clock's reading when a headless run starts.
constexpr int64_t kHeadlessStartMicroseconds = 1000000;
// Blanks after the last frame until it is shown (and captured).
constexpr int kBlanksToShowLastFrame = 4;
// How long the frames wait for a delivered exit request to end the program.
constexpr auto kExitWait = std::chrono::seconds(10);

int MoveHeadlessClock(int, void*) {
  platform::kernel::advanceManualClock(kHeadlessBlankMicroseconds);
  return 0;
}

void FinishSound() { platform::audio::stopOutput(); }

// An exit request the frame delivered ends the program from the exit
// callback, on this thread (run here) or on its owner's. Meanwhile nothing
// more runs here, and the wait is no kernel wait, which could let a
// vertical blank come; a callback that never ends the program lets the
// frames go on after kExitWait.
void AwaitExit() {
  sceKernelCheckCallback();
  const auto end = std::chrono::steady_clock::now() + kExitWait;
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::fprintf(stderr, "koru2: the exit callback has not ended the program; the frames go on\n");
}

void startDisplay(const CommandLine& line) {
  platform::display::Settings settings;
  if (line.headless) {
    settings.pacing = platform::display::Pacing::kLockStep;
    settings.window = line.padRoute != PadRoute::kController;
    settings.captureFrames = line.captureBlanks;
    settings.drawOnlyCaptured = line.drawCapturedOnly;
  }
  platform::display::start(settings);
}

void makeRepeatable() {
  // The GE runs each list as it is queued, on this thread: whether a list
  // has finished when the frame looks never depends on how far another
  // thread has got.
  platform::ge::setRunner(platform::ge::Runner::kCaller);
  platform::kernel::setManualClock(kHeadlessStartMicroseconds);
  sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, kClockSubInterrupt, &MoveHeadlessClock, nullptr);
  sceKernelEnableSubIntr(PSP_VBLANK_INT, kClockSubInterrupt);
  platform::rtc::fixStartTime(kHeadlessStartTime);
  platform::wlan::setEtherAddr(kHeadlessEtherAddr);
  platform::power::holdExitRequests();
}

// The disc's fault on the standard error and, at a window, in the system's
// message dialog until the player closes it: 1, the status any end of the
// program reports from now on.
int reportDiscFault(const CommandLine& line) {
  std::fprintf(stderr, "koru2: %s\n", GetDiscFault().c_str());
  platform::power::setExitStatus(1);
  if (!line.headless) ShowFaultDialog(GetDiscFault());
  return 1;
}

// Nothing else wakes a headless console that was asked to suspend: it
// sleeps through the frame in which the program hears of the suspension
// and wakes after the next.
void WakeHeadlessConsole(unsigned int frame) {
  static std::optional<unsigned int> asleepSince;
  if (!platform::power::isSuspended()) {
    asleepSince.reset();
    return;
  }
  if (!asleepSince) {
    asleepSince = frame;
    std::fprintf(stderr, "koru2: the console suspends at frame %u\n", frame);
  } else if (frame > *asleepSince) {
    asleepSince.reset();
    platform::power::resumeFromSuspend();
    std::fprintf(stderr, "koru2: the console resumes at frame %u\n", frame);
  }
}

}  // namespace

bool startHost(const CommandLine& line) {
  startDisplay(line);
  if (!line.headless && (!platform::display::hasWindow() || platform::display::windowUnseen())) {
    std::fprintf(stderr,
                 "koru2: no window could be made: no display to show it on (no X server or Wayland compositor at "
                 "DISPLAY or WAYLAND_DISPLAY). To run without a window: koru2 --headless --frames N "
                 "[--capture LIST]\n");
    return false;
  }
  if (line.headless) makeRepeatable();
  platform::audio::OutputSettings sound;
  sound.device = !line.headless;
  sound.wavPath = line.wavPath;
  platform::audio::startOutput(sound);
  if (!line.wavPath.empty()) std::at_quick_exit(&FinishSound);
  return true;
}

int runAppFrames(const CommandLine& line, platform::ctrl::PadScriptPlayer* pad,
                 platform::utility::DialogScriptPlayer* dialogs) {
  if (!GetVisualContext()) {
    std::fprintf(stderr, "koru2: the main window could not be made; there is nothing to draw on\n");
    return 1;
  }
  std::optional<platform::ctrl::WindowScriptInput> windowInput;
  if (pad && line.padRoute != PadRoute::kController) {
    if (!platform::display::hasWindow()) {
      std::fprintf(stderr, "koru2: --window-input needs a window, and none could be opened\n");
      return 1;
    }
    windowInput.emplace(line.padRoute == PadRoute::kWindowKeys ? platform::ctrl::WindowInputDevice::kKeys
                                                               : platform::ctrl::WindowInputDevice::kController);
  }
  for (unsigned int frame = 0; line.frames == 0 || frame < line.frames; ++frame) {
    SetRunFrame(frame);
    // Through the window the buttons reach the game a frame later, when the
    // window has read its events.
    if (windowInput && !windowInput->send(pad->advance(frame))) return 1;
    if (pad && !windowInput) pad->playFrame(frame);
    if (dialogs) dialogs->playFrame(frame);
    if (line.pullStickFrame != 0 && frame == line.pullStickFrame) {
      platform::io::pullMemoryStick();
      std::fprintf(stderr, "koru2: the memory stick is taken out at frame %u\n", frame);
    }
    if (line.adhocErrorFrame != 0 && frame == line.adhocErrorFrame) {
      platform::net::adhocctlPostError(SCE_NET_ADHOCCTL_ERROR_NO_LINK);
      std::fprintf(stderr, "koru2: the ad-hoc link fails at frame %u\n", frame);
    }
    AppUpdate();
    AppRender();
    platform::net::linkStepFrame();
    if (line.headless) WakeHeadlessConsole(frame);
    if (platform::power::deliverHeldExit()) AwaitExit();
  }
  platform::net::linkEndFrames();
  if (line.headless) {
    for (int blank = 0; blank < kBlanksToShowLastFrame; ++blank) sceDisplayWaitVblankStart();
  }
  FinishSound();
  return 0;
}

int runFrames(const CommandLine& line) {
  platform::ctrl::PadScript script;
  if (!line.padScript.empty()) {
    std::string error;
    if (!platform::ctrl::loadPadScript(line.padScript, script, error)) {
      std::fprintf(stderr, "koru2: pad script %s\n", error.c_str());
      return 2;
    }
  }
  platform::utility::DialogScript answers;
  if (!line.dialogScript.empty()) {
    std::string error;
    if (!platform::utility::loadDialogScript(line.dialogScript, answers, error)) {
      std::fprintf(stderr, "koru2: dialog script %s\n", error.c_str());
      return 2;
    }
  }
  if (line.play) play::RequestPlayAfterBoot({line.playSong, line.playDifficulty, line.playType});
  if (AppInit() == kAppInitDiscFault) return reportDiscFault(line);
  if (line.saveRecord) {
    std::memcpy(static_cast<void*>(&GetGameData().GetSaveData()), line.saveRecord.get(), sizeof(CKruSaveData));
    if (line.saveRepaired) {
      std::fprintf(stderr, "koru2: --save %s: values out of their ranges were repaired, as a load repairs them\n",
                   line.saveFile.c_str());
    }
  }
  platform::ctrl::PadScriptPlayer pad(std::move(script));
  platform::utility::DialogScriptPlayer dialogs(std::move(answers));
  return runAppFrames(line, line.padScript.empty() ? nullptr : &pad, line.dialogScript.empty() ? nullptr : &dialogs);
}
