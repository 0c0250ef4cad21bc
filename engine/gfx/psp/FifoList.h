// The records of the console context's display-list ring: the lists the
// processor writes GE commands into, the callback records hung on them, and
// the entries of the frames-ahead ring that pace the display.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Gap::Gfx {

class igPSPVisualContext;

// A function called with the context and the record's argument. As a
// pre-enqueue check it answers 0 to hold its list back; as a finish
// function its answer is ignored.
using FifoCallbackFunction = int (*)(igPSPVisualContext* context, void* argument);

struct FifoCallback {
  void* argument;
  FifoCallback* blockBase;  // first record of the block it was allocated in
  FifoCallback* next;       // next record of its chain or of the free list
  FifoCallbackFunction function;
};
static_assert(sizeof(FifoCallback) == 16);

struct FifoList {
  // Bits of `flags`.
  static constexpr uint8_t kSubmitted = 0x1;
  static constexpr uint8_t kEnqueued = 0x2;
  // `sequence` of a free list.
  static constexpr uint32_t kNoSequence = 0xFFFFFFFFu;
  // Bytes kept free behind `limit` for the closing words and for writers
  // that write a few words before storing the pointer.
  static constexpr uint32_t kLimitRoom = 140;

  uint32_t sequence;  // given at submission; kNoSequence while free
  int32_t geListId;   // sceGeListEnQueue's id; -1 while free
  FifoList* next;     // next list of the ring
  uint32_t start;     // command buffer, uncached view (bit 30 set)
  uint32_t end;       // start + the buffer's size
  uint32_t limit;     // end - kLimitRoom: storing the pointer here submits
  uint32_t write;     // next free word
  FifoCallback* finishHead;
  FifoCallback* finishTail;
  FifoCallback* preEnqueueHead;
  FifoCallback* preEnqueueTail;
  FifoList* blockBase;  // first record of the block it was allocated in
  uint8_t flags;
};
static_assert(sizeof(FifoList) == 52);
static_assert(offsetof(FifoList, flags) == 48);

// One frame waiting to be shown: endScene fills it, the vertical-blank
// handler swaps to it once the GE has finished `sequence`.
struct SwapFifoSequenceEntry {
  // `sequence` of a frame shown without waiting for the GE.
  static constexpr uint32_t kNoWait = 0xFFFFFFFFu;

  uint32_t sequence;  // the frame's last display list
  uint8_t pending;    // 1 from endScene until the swap to this frame
};
static_assert(sizeof(SwapFifoSequenceEntry) == 8);

// The application's handler of GE signals (a SIGNAL command's nonzero
// argument); null: signals are ignored.
extern void (*gPSPSignalHandler)(int id);

}  // namespace Gap::Gfx
