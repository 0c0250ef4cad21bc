// The frame cycle of the console context: frames begin, are cleared and
// drawn into the back colour buffer, and end by submitting their lists; the
// vertical blank swaps to a frame once the GE has finished it, and the next
// frame's first list waits for that swap, so the GE never draws into the
// buffer on screen.
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/display/display.h"
#include "platform/kernel/interrupts.h"

namespace Gap::Gfx {

namespace {

// The sub-interrupt of the vertical blank the context's handler takes.
constexpr int kVblankSubInterrupt = 0;
// Pixels from one frame-buffer row to the next.
constexpr int kFrameBufferWidth = 512;

int vblankHandler(int, void* context) {
  auto* self = static_cast<igPSPVisualContext*>(context);
  self->_vblankCount += 1;
  self->dispatchInterrupt(2, 0);
  return 0;
}

}  // namespace

void igPSPVisualContext::installVblankHandler() {
  sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, kVblankSubInterrupt, &vblankHandler, this);
  sceKernelEnableSubIntr(PSP_VBLANK_INT, kVblankSubInterrupt);
}

void igPSPVisualContext::removeVblankHandler() { sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, kVblankSubInterrupt); }

void igPSPVisualContext::flip() {
  addStatistic(5, 1);
  auto* entries = static_cast<SwapFifoSequenceEntry*>(_swapFifoSequence);
  if (!entries || _swapFifoSequenceCount <= 0) return;
  SwapFifoSequenceEntry& entry = entries[_swapFifoSequenceHeadIndex];
  if (!entry.pending) return;
  if (entry.sequence > _currentFifoHeadSequence && entry.sequence != SwapFifoSequenceEntry::kNoWait) return;
  sceDisplaySetFrameBuf(_frameBufferAddr[_cBackBufferSwapIndex], kFrameBufferWidth, _pixelFormat,
                        PSP_DISPLAY_SETBUF_IMMEDIATE);
  _cBackBufferSwapIndex ^= 1;
  entry.pending = 0;
  _swapFifoSequenceHeadIndex = (_swapFifoSequenceHeadIndex + 1) % _swapFifoSequenceCount;
}

}  // namespace Gap::Gfx
