/*
 * Ties processor writes to the GE's progress through display list sequence numbers, and maps
 * addresses to their uncached alias. A number taken from currentGESequence can later be passed to
 * waitForGESequence; both go through the default visual context.
 */
#include "engine/gfx/psp/igGESequenceWait.h"

#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/memory/console_memory.h"

namespace Gap::Gfx {

namespace {
// The type check comes before the static_cast, so a default context of another class counts as
// none.
igPSPVisualContext* consoleContext() {
  igVisualContext* context = igVisualContext::getDefault();
  return context && context->isOfType(igPSPVisualContext::getClassMeta()) ? static_cast<igPSPVisualContext*>(context)
                                                                          : nullptr;
}
}  // namespace

void waitForGESequence(uint32_t sequence) {
  if (sequence == 0) return;
  if (igPSPVisualContext* context = consoleContext()) context->waitForSequence(sequence, false);
}

uint32_t currentGESequence() {
  igPSPVisualContext* context = consoleContext();
  return context ? context->_currentFifoTailSequence + 1 : 0;
}

void* uncachedView(void* address, uint32_t bytes) {
  const auto plain = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
  if (!address || (plain & platform::kUncachedBit)) return address;
  const uint32_t uncached = plain | platform::kUncachedBit;
  // A size of 0 is tested as one byte, so the address itself must still lie in console memory.
  if (!platform::inConsoleMemory(uncached, bytes ? bytes : 1)) return address;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(uncached));
}

}  // namespace Gap::Gfx
