// The frame cycle of the console context: frames begin, are cleared and
// drawn into the back colour buffer, and end by submitting their lists; the
// vertical blank swaps to a frame once the GE has finished it, and the next
// frame's first list waits for that swap, so the GE never draws into the
// buffer on screen.
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igTimer.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/display/display.h"
#include "platform/kernel/interrupts.h"

namespace Gap::Gfx {

namespace {

using platform::kernel::InterruptsMasked;

// The sub-interrupt of the vertical blank the context's handler takes.
constexpr int kVblankSubInterrupt = 0;
// Pixels from one frame-buffer row to the next.
constexpr int kFlipBufferWidth = 512;
constexpr int kClearScreenWidth = 480;
constexpr int kClearScreenHeight = 272;

// GE words of the clears.
constexpr unsigned kClearModeCommand = 0xD3;
constexpr uint32_t kClearModeOnBit = 0x1;
constexpr uint32_t kClearColorBits = 0x300;  // colour, alpha and stencil
constexpr uint32_t kClearDepthBit = 0x400;
constexpr uint32_t kClearStencilBit = 0x200;  // alpha and stencil
constexpr uint32_t kClearModeOffWord = 0xD3000000u;
constexpr uint32_t kClearAmbientWord = 0x55000000u;
constexpr uint32_t kClearAlphaWord = 0x58000000u;
constexpr uint32_t kClearVertexType = 0x12800100u;  // 16-bit positions, through mode
constexpr uint32_t kClearVertexAddressWord = 0x01000000u;
constexpr uint32_t kClearJumpWord = 0x08000000u;
constexpr uint32_t kClearCallWord = 0x0A000000u;
constexpr uint32_t kClearReturnWord = 0x0B000000u;
constexpr uint32_t kClearSpritesWord = 0x04060000u;  // | vertex count
constexpr uint32_t kFlushTextureSyncWord = 0xCC000000u;
// The prebuilt clear list: eight words, then the sprites' vertices.
constexpr unsigned kClearListBytes = 768;
constexpr int kClearListVertexWord = 8;
constexpr int kClearStripWidth = 64;
constexpr int kClearStrips = 8;
// How long endScene waits for a free frames-ahead entry before it warns.
constexpr int64_t kFrameWaitWarningMicroseconds = 5000000;

// When the frame began (microseconds), and the vertical-blank count at the
// previous endScene.
int64_t gFrameStartTime = 0;
int32_t gPreviousEndSceneVblank = 0;

int contextVblankHandler(int, void* context) {
  auto* self = static_cast<igPSPVisualContext*>(context);
  self->_vblankCount += 1;
  self->dispatchInterrupt(2, 0);
  return 0;
}

// Agrees once the frame of `argument` (a frames-ahead entry) is on screen.
int frameSwapDone(igPSPVisualContext* context, void* argument) {
  const auto* entry = static_cast<const SwapFifoSequenceEntry*>(argument);
  return context->_currentFifoHeadSequence >= entry->sequence && entry->pending == 0;
}

int64_t frameClockNow() {
  int64_t time = 0;
  Core::igStatisticContext::getTime(time);
  return time;
}

void writeClearVertex(uint32_t* words, int index, int x, int y, int z) {
  auto* halves = reinterpret_cast<uint16_t*>(words) + index * 3;
  halves[0] = static_cast<uint16_t>(x);
  halves[1] = static_cast<uint16_t>(y);
  halves[2] = static_cast<uint16_t>(z);
}

}  // namespace

// --- Frames ------------------------------------------------------------------

void igPSPVisualContext::beginScene() {
  gFrameStartTime = frameClockNow();
  _bInsideDrawingFrame = true;
}

void igPSPVisualContext::endScene() {
  // Before configure there is no ring to submit to.
  if (!_bInsideDrawingFrame || !fifoTail() || !_swapFifoSequence) return;
  float frameSeconds = 0.0f;
  if (_showFrameRate && _timer) {
    frameSeconds = static_cast<float>(_timer->getElapsedTimeSeconds());
    _timer->resetAndStart();
  }
  const int64_t started = frameClockNow();
  const uint32_t sequence = submit();

  // The frames-ahead limit: wait until the vertical blank has shown the
  // frame that last used this entry.
  auto* entries = static_cast<SwapFifoSequenceEntry*>(_swapFifoSequence);
  SwapFifoSequenceEntry& entry = entries[_swapFifoSequenceTailIndex];
  const volatile uint8_t& pending = entry.pending;
  bool warned = false;
  while (pending) {
    sceDisplayWaitVblankStartCB();
    if (!warned && pending && frameClockNow() - started >= kFrameWaitWarningMicroseconds) {
      Core::igReportWarning("Frame of display list %u not shown after 5 seconds; still waiting\n", entry.sequence);
      warned = true;
    }
  }
  // Two vertical blanks per frame also when the frames-ahead ring let this
  // frame through at once: wait until the second blank since the last one.
  while (_iVideoSwapInterval == 2 && _vblankCount <= gPreviousEndSceneVblank + 1) sceDisplayWaitVblankStartCB();
  gPreviousEndSceneVblank = _vblankCount;

  {
    InterruptsMasked masked;
    entry.sequence = sequence;
    entry.pending = 1;
  }
  if (FifoCallback* check = allocateCallbackRecord()) {
    check->function = &frameSwapDone;
    check->argument = &entry;
    addPreEnqueueCallback(fifoTail(), check);
  }
  _swapFifoSequenceTailIndex = (_swapFifoSequenceTailIndex + 1) % _swapFifoSequenceCount;

  _cBackBufferDrawIndex ^= 1;
  setCommandArgument(0x9C, static_cast<uint32_t>(_vramAddr[_cBackBufferDrawIndex]));
  _dirtyState |= kDirtyCommands;
  advanceClipperRing();
  _bInsideDrawingFrame = false;

  const int64_t ended = frameClockNow();
  if (_showFrameRate) {
    const float renderSeconds = static_cast<float>(ended - gFrameStartTime) / 1e6f;
    updateFrameRate(frameSeconds, renderSeconds);
    updateFrameStatistics(frameSeconds);
    _primitiveCount = 0;
  }
  notifyExtensions();
  publishStatistics();
  addStatistic(kStatFramesEnded, 1);
  addStatistic(kStatEndSceneMicroseconds, ended - started);
  addStatistic(kStatFrameMicroseconds, ended - gFrameStartTime);
}

void igPSPVisualContext::flush() {
  if (!fifoTail()) return;
  uint32_t* words = getWritePointer();
  *words++ = kFlushTextureSyncWord;
  setWritePointer(words);
  finish();
}

// --- Clears --------------------------------------------------------------------

void igPSPVisualContext::clear(int flags) {
  if (!fifoTail()) return;
  uint32_t bits = 0;
  if (flags & 1) bits |= kClearColorBits;
  if (flags & 2) bits |= kClearDepthBit;
  if (flags & 4) bits |= kClearStencilBit;
  // The clear-mode word goes out with the clear itself, never with the flush.
  GeCommandShadow[kClearModeCommand] = (GeCommandShadow[kClearModeCommand] & ~0x700u) | bits;
  flushState();
  GeCommandShadow[kClearModeCommand] |= kClearModeOnBit;

  uint32_t* words = getWritePointer();
  *words++ = GeCommandShadow[kClearModeCommand];
  if (_clearUseBuiltIn && _clearBuffer) {
    const uint32_t list = geAddress(_clearBuffer);
    *words++ = geBaseWord(list);
    *words++ = kClearCallWord | (list & 0x00FFFFFFu);
  } else {
    // Depths outside 0..1 (and NaN) are clamped; the conversion is defined
    // only inside.
    float depth = _clearDepth;
    if (!(depth > 0.0f)) depth = 0.0f;
    if (depth > 1.0f) depth = 1.0f;
    const int z = static_cast<int>(static_cast<unsigned>((1.0f - depth) * 65535.0f));
    uint32_t* vertices = words + 9;
    uint32_t* after = vertices + 3;
    *words++ = kClearAmbientWord | (_clearColor & 0x00FFFFFFu);
    *words++ = kClearAlphaWord | (_clearColor >> 24);
    *words++ = kClearVertexType;
    *words++ = geBaseWord(geAddress(vertices));
    *words++ = kClearVertexAddressWord | (geAddress(vertices) & 0x00FFFFFFu);
    *words++ = kClearSpritesWord | 2;
    *words++ = kClearModeOffWord;
    *words++ = geBaseWord(geAddress(after));
    *words++ = kClearJumpWord | (geAddress(after) & 0x00FFFFFFu);
    writeClearVertex(vertices, 0, static_cast<int>(_viewportX), static_cast<int>(_viewportY), z);
    writeClearVertex(vertices, 1, static_cast<int>(_viewportX + _viewportW), static_cast<int>(_viewportY + _viewportH),
                     z);
    words = after;
  }
  setWritePointer(words);
}

void igPSPVisualContext::setClearType(IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP type) {
  _clearType = type;
  _clearUseBuiltInColor = _clearColor;
  buildClearList();
  if (currentRenderDestinationRecord()) updateClearUseBuiltIn();
}

void igPSPVisualContext::buildClearList() {
  if (!_clearBuffer) {
    _clearBuffer = getDriverDataMemoryPool()->mallocAligned(kClearListBytes, 4);
    if (!_clearBuffer) {
      Core::igReportError("No memory for the clear list\n");
      return;
    }
  }
  auto* words = static_cast<uint32_t*>(_clearBuffer);
  std::memset(words, 0, kClearListBytes);
  uint32_t* vertices = words + kClearListVertexWord;
  const bool strips = _clearType == IG_GFX_CLEARRENDERDESTINATION_MULTIPLE_PSP;
  words[0] = kClearAmbientWord | (_clearUseBuiltInColor & 0x00FFFFFFu);
  words[1] = kClearAlphaWord | (_clearUseBuiltInColor >> 24);
  words[2] = kClearVertexType;
  words[3] = geBaseWord(geAddress(vertices));
  words[4] = kClearVertexAddressWord | (geAddress(vertices) & 0x00FFFFFFu);
  words[5] = kClearSpritesWord | (strips ? 2 * kClearStrips : 2);
  words[6] = kClearModeOffWord;
  words[7] = kClearReturnWord;
  if (!strips) {
    writeClearVertex(vertices, 0, 0, 0, 0);
    writeClearVertex(vertices, 1, kClearScreenWidth, kClearScreenHeight, 0);
    return;
  }
  for (int i = 0; i < kClearStrips; ++i) {
    const int right = i == kClearStrips - 1 ? kClearScreenWidth : kClearStripWidth * (i + 1);
    writeClearVertex(vertices, 2 * i, kClearStripWidth * i, 0, 0);
    writeClearVertex(vertices, 2 * i + 1, right, kClearScreenHeight, 0);
  }
}

void igPSPVisualContext::updateClearUseBuiltIn() {
  const RenderDestinationRecord* destination = currentRenderDestinationRecord();
  _clearUseBuiltIn = destination && _clearColor == _clearUseBuiltInColor && _clearDepth == 1.0f && _clearStencil == 0 &&
                     destination->type != IG_GFX_RENDERDESTINATION_TEXTURE && _viewportX == 0 && _viewportY == 0 &&
                     _viewportW == static_cast<uint32_t>(destination->width) &&
                     _viewportH == static_cast<uint32_t>(destination->height);
}

// --- Vertical blank ---------------------------------------------------------------

void igPSPVisualContext::installVblankHandler() {
  sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, kVblankSubInterrupt, &contextVblankHandler, this);
  sceKernelEnableSubIntr(PSP_VBLANK_INT, kVblankSubInterrupt);
}

void igPSPVisualContext::removeVblankHandler() { sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, kVblankSubInterrupt); }

void igPSPVisualContext::flip() {
  addStatistic(kStatVerticalBlanks, 1);
  auto* entries = static_cast<SwapFifoSequenceEntry*>(_swapFifoSequence);
  if (!entries || _swapFifoSequenceCount <= 0) return;
  SwapFifoSequenceEntry& entry = entries[_swapFifoSequenceHeadIndex];
  if (!entry.pending) return;
  if (entry.sequence > _currentFifoHeadSequence && entry.sequence != SwapFifoSequenceEntry::kNoWait) return;
  sceDisplaySetFrameBuf(_frameBufferAddr[_cBackBufferSwapIndex], kFlipBufferWidth, _pixelFormat,
                        PSP_DISPLAY_SETBUF_IMMEDIATE);
  _cBackBufferSwapIndex ^= 1;
  entry.pending = 0;
  _swapFifoSequenceHeadIndex = (_swapFifoSequenceHeadIndex + 1) % _swapFifoSequenceCount;
}

}  // namespace Gap::Gfx
