// The graphics engine's display-list executor: runs lists of command words in
// place in console memory and draws what they say with the software rasteriser.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/ge/raster/memory_view.h"

namespace platform::ge {

// What a list reports to its owner while it runs; called on the running thread.
struct ListHooks {
  void (*finish)(void* user, int argument) = nullptr;  // FINISH (0x0F), with its 16-bit argument
  void (*signal)(void* user, int argument) = nullptr;  // SIGNAL (0x0E), with its 16-bit argument
  void* user = nullptr;
};

enum class ListOutcome { kEnded, kStalled, kFaulted };

struct ListResult {
  ListOutcome outcome;
  uint32_t address;  // the word where the run stopped (the stall word, the faulting word, or after END)
};

class Machine;

// Executes display lists in place in console memory; render state persists across lists.
class Executor {
 public:
  Executor();
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // Starts a new list at `address`: program counter, call stack and base are the list's own;
  // the render state (matrices, buffers, textures, tests...) persists.
  void begin(uint32_t address);
  // Runs from the current word until END (kEnded), the word at `stall` (kStalled; 0 = no stall
  // address), or a fault (kFaulted: outside mapped console memory, calls nested too deep, runaway;
  // reported once on stderr with the word's address). Can be called again after kStalled with a
  // new stall address to continue.
  ListResult run(uint32_t stall, const ListHooks& hooks);
  // Prints every executed word as text (address, command name, decoded argument); null stops.
  void setTrace(FILE* out);

  // The memory the executor may read and write; by default the console's ranges at their own
  // addresses (host pointer = console address). Tests and tools lend buffers of their own.
  void setMemory(const MemoryView& memory);
  // Silences the fault report on stderr (the result still says kFaulted); for fuzzing.
  void setQuiet(bool quiet);
  // Bounds the work of one run (words, vertices and pixels); a run that exceeds it faults as a
  // runaway list.
  void setWorkLimit(uint32_t units);
  // Off: primitives still read their indices and vertices (faulting as ever) and move the
  // vertex and index addresses, but cover no pixels; everything else in a list runs as ever.
  // For runs that keep only some of their frames. On until set off.
  void setDrawing(bool drawing);
  // Forgets all render state, as after power-on.
  void reset();

 private:
  std::unique_ptr<Machine> machine_;
};

}  // namespace platform::ge
