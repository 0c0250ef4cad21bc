/*
 * Connects the kernel's exit, power and disc events to the program, with one shared SystemState
 * behind them. Handlers run when their thread serves callbacks, which SystemTick does after the
 * readiness test and before storing the time. PowerCallback turns suspend and resume notices into
 * the suspending flag and the play-time marks. IsUmdReady advances its timing only when called, so
 * it depends on the regular tick.
 */
#include "game/app/SystemCallbacks.h"

#include "game/app/CGameData.h"
#include "platform/io/umd.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/time.h"
#include "platform/power/clock.h"
#include "platform/power/exit.h"
#include "platform/power/power.h"
#include "platform/power/suspend.h"
#include "platform/rtc/rtc.h"

namespace {

// The drive state of a disc that can be read.
constexpr int kDriveSettled = PSP_UMD_PRESENT | PSP_UMD_INITED | PSP_UMD_READY;
// Compared with a 32-bit difference: from 0xFFFFFF00 to 0x00000100 counts as 512 microseconds
// despite the wrap.
constexpr uint32_t kSettleMicroseconds = 2500000;

struct SystemState {
  bool discReady = true;
  bool readyTiming = false;
  int64_t readySince = 0;
  bool suspending = false;
  int64_t tickMark = 0;
};

SystemState& State() {
  static SystemState state;
  return state;
}

// The accumulated time in microseconds, which the manual clock drives in
// tests and headless runs.
int64_t AccumulatedTime() { return static_cast<int64_t>(sceRtcGetAccumulativeTime()); }

int ExitHandler(int, int, void*) { sceKernelExitGame(); }

// Nothing to do on the event: IsUmdReady polls the drive's state instead.
int UmdHandler(int, int, void*) { return 0; }

int PowerHandler(int, int flags, void*) { return PowerCallback(static_cast<uint32_t>(flags)); }

}  // namespace

int32_t RegisterExitCallback() {
  const SceUID cb = sceKernelCreateCallback("APPLICATION_EXIT", &ExitHandler, nullptr);
  if (cb < 0) return -1;
  return sceKernelRegisterExitCallback(cb) < 0 ? -1 : 0;
}

int32_t RegisterPowerCallback() {
  const SceUID cb = sceKernelCreateCallback("PowerCallBack", &PowerHandler, nullptr);
  if (cb < 0) return -1;
  // -1 lets the library pick a free slot. Success answers the slot number, so only a negative
  // result is a failure.
  return scePowerRegisterCallback(-1, cb) < 0 ? -1 : 0;
}

int32_t RegisterUmdCallback() {
  const SceUID cb = sceKernelCreateCallback("UMD_OPEN", &UmdHandler, nullptr);
  if (cb < 0) return -1;
  return sceUmdRegisterUMDCallBack(cb) < 0 ? -1 : 0;
}

int32_t PowerCallback(uint32_t flags) {
  SystemState& state = State();
  if (flags & PSP_POWER_CB_SUSPENDING) {
    // Once until the resume: the time played so far is booked before the
    // pause, and counting starts again from here.
    if (!state.suspending) {
      state.suspending = true;
      CGameData& data = GetGameData();
      data.SetSuspended(true);
      // Needs the old mark, so it must come before MarkPlayTime replaces it.
      data.GetSaveData().BookPlayTime(data.GetPlayTimeMark());
      data.MarkPlayTime();
    }
  } else if (flags & PSP_POWER_CB_RESUME_COMPLETE) {
    state.suspending = false;
    CGameData& data = GetGameData();
    data.SetSuspended(false);
    // A null tick cancels the platform alarm only; the tick kept in RtcAlarm.cpp stays, so
    // GetRtcAlarmState still answers from it.
    sceRtcSetAlarmTick(nullptr);
    // The time spent suspended is not play time.
    data.MarkPlayTime();
  }
  // Outside the chain above, since the standby bit may come alone or beside another notice.
  if (flags & PSP_POWER_CB_STANDBY) sceRtcSetAlarmTick(nullptr);
  return 0;
}

bool IsSuspending() { return State().suspending; }

void SystemTick() {
  // Called for its effect on the readiness state; the answer is dropped.
  IsUmdReady();
  sceKernelCheckCallback();
  State().tickMark = AccumulatedTime();
}

int64_t GetTickMark() { return State().tickMark; }

bool IsUmdReady() {
  SystemState& state = State();
  const int drive = sceUmdGetDriveStat();
  if (state.discReady) {
    // An exact comparison, not a mask: an extra status bit also counts as not settled.
    if (drive != kDriveSettled) {
      state.discReady = false;
      state.readyTiming = false;
      state.readySince = 0;
    }
  } else if (drive == kDriveSettled && !state.readyTiming) {
    state.readyTiming = true;
    state.readySince = AccumulatedTime();
  }
  // Low 32 bits compared, as the wrap of the count allows.
  if (state.readyTiming &&
      static_cast<uint32_t>(AccumulatedTime()) - static_cast<uint32_t>(state.readySince) >= kSettleMicroseconds) {
    state.readyTiming = false;
    state.discReady = true;
  }
  return state.discReady;
}

void ActivateDisc() {
  sceUmdActivate(1, "disc0:");
  // Blocks with no time limit.
  sceUmdWaitDriveStat(PSP_UMD_READY);
}

int32_t SetClockFrequency(int32_t megahertz) {
  switch (megahertz) {
    case 190:
    case 222:
    case 266:
    case 333:
      // Whole-number halves: 333 gives a bus of 166, 222 gives 111.
      return scePowerSetClockFrequency(megahertz, megahertz, megahertz / 2);
    default:
      return -1;
  }
}

void RequestSuspend() { scePowerRequestSuspend(); }

void ResetSystemState() { State() = SystemState{}; }
