/*
 * Keeps one controller state for the whole process, behind a mutex: setSample() and reset() write
 * it from the host's side, and the sceCtrl calls read it or switch its mode. Each access holds the
 * lock, so a read never mixes the buttons of one sample with the stick of another.
 */
#include "platform/ctrl/ctrl.h"

#include <mutex>

#include "platform/kernel/errors.h"
#include "platform/kernel/time.h"

namespace {

// What the hardware would sample; set by the host, read by the program.
struct ControllerState {
  std::mutex lock;
  int mode = PSP_CTRL_MODE_DIGITAL;
  uint32_t buttons = 0;
  uint8_t lx = PSP_CTRL_STICK_CENTRE;
  uint8_t ly = PSP_CTRL_STICK_CENTRE;
};

// The function-local static is built on first use, which C++ makes thread-safe.
ControllerState& state() {
  static ControllerState controller;
  return controller;
}

}  // namespace

int sceCtrlSetSamplingMode(int mode) {
  if (mode != PSP_CTRL_MODE_DIGITAL && mode != PSP_CTRL_MODE_ANALOG) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  ControllerState& controller = state();
  std::lock_guard guard(controller.lock);
  // Read and replaced under one lock, so two concurrent callers cannot both get the same old mode
  // back.
  const int previous = controller.mode;
  controller.mode = mode;
  return previous;
}

int sceCtrlPeekBufferPositive(SceCtrlData* data, int count) {
  if (!data || count < 1 || count > PSP_CTRL_MAX_SAMPLES) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  SceCtrlData sample{};
  sample.TimeStamp = sceKernelGetSystemTimeLow();
  {
    ControllerState& controller = state();
    std::lock_guard guard(controller.lock);
    sample.Buttons = controller.buttons;
    // The mode only masks the stick here; the stored bytes remain, so switching to analog shows
    // the last ones set without a new setSample().
    const bool analog = controller.mode == PSP_CTRL_MODE_ANALOG;
    sample.Lx = analog ? controller.lx : PSP_CTRL_STICK_CENTRE;
    sample.Ly = analog ? controller.ly : PSP_CTRL_STICK_CENTRE;
  }
  for (int i = 0; i < count; ++i) data[i] = sample;
  return count;
}

namespace platform::ctrl {

void setSample(uint32_t buttons, uint8_t lx, uint8_t ly) {
  ControllerState& controller = state();
  std::lock_guard guard(controller.lock);
  controller.buttons = buttons;
  controller.lx = lx;
  controller.ly = ly;
}

void reset() {
  ControllerState& controller = state();
  std::lock_guard guard(controller.lock);
  controller.mode = PSP_CTRL_MODE_DIGITAL;
  controller.buttons = 0;
  controller.lx = PSP_CTRL_STICK_CENTRE;
  controller.ly = PSP_CTRL_STICK_CENTRE;
}

}  // namespace platform::ctrl
