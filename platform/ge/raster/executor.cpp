/*
 * Runs a display list by fetching a word, recording it in regs and dispatching it through
 * kCommands, until a handler stops the machine, the stall address is reached or a fault occurs.
 * Executor only forwards to the Machine it owns. begin sets the start address and clears the flow
 * state; run can then be called repeatedly and picks up at pc after a stall. Handlers steer the
 * loop through shared fields such as pc, stopped and faulted.
 */
#include "platform/ge/raster/executor.h"

#include <cstring>

#include "platform/ge/raster/machine.h"

namespace platform::ge {

Executor::Executor() : machine_(std::make_unique<Machine>()) {}
Executor::~Executor() = default;
void Executor::begin(uint32_t address) { machine_->begin(address); }
ListResult Executor::run(uint32_t stall, const ListHooks& hooks) { return machine_->run(stall, hooks); }
void Executor::setTrace(FILE* out) { machine_->trace = out; }
void Executor::setMemory(const MemoryView& memory) { machine_->memory = memory; }
void Executor::setQuiet(bool quiet) { machine_->quiet = quiet; }
void Executor::setWorkLimit(uint32_t units) { machine_->workLimit = units; }
void Executor::setDrawing(bool drawing) { machine_->drawing = drawing; }
void Executor::reset() { machine_->reset(); }

Machine::Machine() : memory(MemoryView::console()) { reset(); }

void Machine::reset() {
  std::memset(regs, 0, sizeof(regs));
  vertexAddress = indexAddress = 0;
  boxOutside = false;
  std::memset(bones, 0, sizeof(bones));
  std::memset(world, 0, sizeof(world));
  std::memset(view, 0, sizeof(view));
  std::memset(projection, 0, sizeof(projection));
  std::memset(textureMatrix, 0, sizeof(textureMatrix));
  boneIndex = worldIndex = viewIndex = projectionIndex = textureMatrixIndex = 0;
  std::memset(clut, 0, sizeof(clut));
  // Incremented rather than zeroed, so colours looked up under an earlier version do not pass for
  // the cleared palette's.
  ++clutVersion;
  patchReported = false;
  dirty = true;
  begin(0);
}

void Machine::begin(uint32_t address) {
  // Keeps 28 address bits and word alignment: 0x48001236 becomes 0x08001234.
  pc = address & 0x0FFFFFFCu;
  wordAddress = pc;
  offsetAddress = 0;
  callDepth = 0;
  // Command byte 0x10 with a zero argument, so relativeAddress does not inherit the previous
  // list's base.
  regs[0x10] = 0x10000000u;
  stopped = faulted = reported = false;
}

float Machine::float24(int command) const {
  // The shift drops the command byte and leaves the low 8 mantissa bits zero: the word 0x423F8000
  // gives 0x3F800000, which is 1.0.
  uint32_t bits = regs[command] << 8;
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

void Machine::fault(const char* why) {
  stopped = true;
  faulted = true;
  if (!reported && !quiet) std::fprintf(stderr, "ge: list stopped at 0x%08x: %s\n", wordAddress, why);
  reported = true;
}

void Machine::chargeWork(uint32_t units) {
  work += units;
  if (work > workLimit) fault("the list runs away (work limit reached)");
}

ListResult Machine::run(uint32_t stall, const ListHooks& listHooks) {
  hooks = &listHooks;
  work = 0;
  // A fault sticks: later runs return at once with the same word address until begin clears the
  // flag.
  if (faulted) return {ListOutcome::kFaulted, wordAddress};
  stopped = false;
  stall &= 0x0FFFFFFFu;
  while (!stopped) {
    // Tested before the fetch, so the word at the stall address is not executed until a later run.
    if (stall != 0 && pc == stall) return {ListOutcome::kStalled, pc};
    wordAddress = pc;
    const uint8_t* bytes = memory.span(pc, 4);
    if (!bytes) {
      fault("the list leaves console memory");
      break;
    }
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    // Advanced before the step, so that call saves the following word as its return address and
    // jumps can simply overwrite pc.
    pc = (pc + 4) & 0x0FFFFFFFu;
    step(word);
    chargeWork(1);
  }
  hooks = nullptr;
  return {faulted ? ListOutcome::kFaulted : ListOutcome::kEnded, faulted ? wordAddress : pc};
}

void Machine::step(uint32_t word) {
  uint32_t command = word >> 24;
  if (trace) traceWord(word);
  regs[command] = word;
  kCommands[command].handler(*this, word & 0xFFFFFFu);
}

void Machine::traceWord(uint32_t word) const {
  uint32_t command = word >> 24;
  uint32_t argument = word & 0xFFFFFFu;
  std::fprintf(trace, "%08x: %-10s %06x", wordAddress, kCommands[command].name, argument);
  switch (command) {
    case 0x01:
    case 0x02:
    case 0x08:
    case 0x09:
    case 0x0A:
      std::fprintf(trace, " -> %08x", relativeAddress(argument));
      break;
    case 0x04:
      std::fprintf(trace, " type %u count %u", (argument >> 16) & 7, argument & 0xFFFF);
      break;
    default: {
      bool isFloat = (command >= 0x42 && command <= 0x4B) || command == 0x5B || (command >= 0x63 && command <= 0x8E) ||
                     command == 0xCD || command == 0xCE || command == 0xD0 || command == 0x2B || command == 0x3B ||
                     command == 0x3D || command == 0x3F || command == 0x41;
      if (isFloat) {
        uint32_t bits = argument << 8;
        float value;
        std::memcpy(&value, &bits, 4);
        std::fprintf(trace, " = %g", value);
      }
    }
  }
  std::fputc('\n', trace);
}

}  // namespace platform::ge
