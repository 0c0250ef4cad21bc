// The console's built-in controller: button bits and one analog stick,
// sampled by the system and read by polling. In digital sampling mode the
// stick reads as centred.
//
// On this host nothing samples a device by itself: setSample stands for the
// hardware (a test, a headless input script, or the window's keyboard and game
// controllers: host_input.h)
// and sets the state that every following read returns.
#pragma once

#include "platform/psptypes.h"

// Button bits of SceCtrlData::Buttons.
constexpr uint32_t PSP_CTRL_SELECT = 0x000001;
constexpr uint32_t PSP_CTRL_START = 0x000008;
constexpr uint32_t PSP_CTRL_UP = 0x000010;
constexpr uint32_t PSP_CTRL_RIGHT = 0x000020;
constexpr uint32_t PSP_CTRL_DOWN = 0x000040;
constexpr uint32_t PSP_CTRL_LEFT = 0x000080;
constexpr uint32_t PSP_CTRL_LTRIGGER = 0x000100;
constexpr uint32_t PSP_CTRL_RTRIGGER = 0x000200;
constexpr uint32_t PSP_CTRL_TRIANGLE = 0x001000;
constexpr uint32_t PSP_CTRL_CIRCLE = 0x002000;
constexpr uint32_t PSP_CTRL_CROSS = 0x004000;
constexpr uint32_t PSP_CTRL_SQUARE = 0x008000;
// The system has taken the controls (its own screens are up).
constexpr uint32_t PSP_CTRL_INTERCEPTED = 0x010000;
constexpr uint32_t PSP_CTRL_HOLD = 0x020000;

// Sampling modes.
constexpr int PSP_CTRL_MODE_DIGITAL = 0;
constexpr int PSP_CTRL_MODE_ANALOG = 1;

// The centre of each stick axis (0 left/up, 255 right/down).
constexpr uint8_t PSP_CTRL_STICK_CENTRE = 128;

// The most samples one read hands back.
constexpr int PSP_CTRL_MAX_SAMPLES = 64;

// One controller sample (16 bytes).
struct SceCtrlData {
  // Microseconds of the system time (low 32 bits) when it was read.
  SceUInt32 TimeStamp;
  // Bits of the buttons held down.
  SceUInt32 Buttons;
  uint8_t Lx;
  uint8_t Ly;
  uint8_t Rsrv[6];
};

static_assert(sizeof(SceCtrlData) == 16, "the console's sample record");

// Sets the sampling mode (PSP_CTRL_MODE_*): the previous mode, or
// SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT for another value.
int sceCtrlSetSamplingMode(int mode);
// Writes the latest sample, without waiting, to `count` records (1 to 64):
// the number written, or SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT for a null
// buffer or a count outside that range (nothing is written). The host keeps
// no history, so every record holds the same sample.
int sceCtrlPeekBufferPositive(SceCtrlData* data, int count);

namespace platform::ctrl {

// Sets what the controller reports from now on: button bits and the analog
// stick's bytes. Safe from any thread.
void setSample(uint32_t buttons, uint8_t lx, uint8_t ly);
// Back to the state at start-up: no buttons, stick centred, digital mode.
void reset();

}  // namespace platform::ctrl
