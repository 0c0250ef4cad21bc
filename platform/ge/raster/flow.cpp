// Flow commands: addresses, jumps, calls, the box test's branch and the list's end.
#include <cstring>

#include "platform/ge/raster/machine.h"

namespace platform::ge {

void Machine::nop(Machine&, uint32_t) {}
// A render-state word: the pipeline is rebuilt before the next draw.
void Machine::state(Machine& m, uint32_t) { m.dirty = true; }
void Machine::ignored(Machine&, uint32_t) {}
void Machine::unknown(Machine&, uint32_t) {}

void Machine::setVertexAddress(Machine& m, uint32_t argument) { m.vertexAddress = m.relativeAddress(argument); }
void Machine::setIndexAddress(Machine& m, uint32_t argument) { m.indexAddress = m.relativeAddress(argument); }

void Machine::jump(Machine& m, uint32_t argument) { m.pc = m.relativeAddress(argument & ~3u); }

// When the box was not outside, pc already points at the next word and the list carries on there.
void Machine::branch(Machine& m, uint32_t argument) {
  if (m.boxOutside) m.pc = m.relativeAddress(argument & ~3u);
}

void Machine::call(Machine& m, uint32_t argument) {
  // callDepth is also the next free slot: eight calls may be open, and a ninth faults before
  // anything is written past the arrays.
  if (m.callDepth == kCallDepth) return m.fault("calls nested too deep");
  m.callStack[m.callDepth] = m.pc;
  // Saved with the return address because the called list may change the offset; ret puts both
  // back.
  m.callOffsets[m.callDepth] = m.offsetAddress;
  ++m.callDepth;
  m.pc = m.relativeAddress(argument & ~3u);
}

void Machine::ret(Machine& m, uint32_t) {
  if (m.callDepth == 0) return m.fault("return without a call");
  --m.callDepth;
  m.pc = m.callStack[m.callDepth];
  m.offsetAddress = m.callOffsets[m.callDepth];
}

// Only raises the flag; run leaves its loop after this word, with pc just past it.
void Machine::end(Machine& m, uint32_t) { m.stopped = true; }

void Machine::signal(Machine& m, uint32_t argument) {
  if (m.hooks->signal) m.hooks->signal(m.hooks->user, static_cast<int>(argument & 0xFFFF));
}

void Machine::finish(Machine& m, uint32_t argument) {
  if (m.hooks->finish) m.hooks->finish(m.hooks->user, static_cast<int>(argument & 0xFFFF));
}

// The argument fills the bits from 8 up: 0x012345 gives 0x01234500. relativeAddress later cuts the
// sum to 28 bits.
void Machine::offset(Machine& m, uint32_t argument) { m.offsetAddress = argument << 8; }
// Later relative addresses count from this command's own word, so a list can refer to data by
// distance.
void Machine::origin(Machine& m, uint32_t) { m.offsetAddress = m.wordAddress; }

}  // namespace platform::ge
