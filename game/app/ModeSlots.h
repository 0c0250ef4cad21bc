// The program's top-level control flow: two mode records run once a frame.
// A mode is a plain function that receives its record; it enters (creates
// and loads), runs and leaves (tears down) in three phases and, when done,
// writes its successor into its own record or frees it. Record 0 holds the
// root task for the whole run; record 1 the current mode.
#pragma once

#include <cstddef>
#include <cstdint>

enum ModePhase : uint8_t { kModeEnter = 0, kModeRun = 1, kModeLeave = 2 };

enum ModeKind : uint16_t { kModeRoot = 0, kModeTask = 1 };

struct ModeRecord;
using ModeFunction = void (*)(ModeRecord* record);

struct ModeRecord {
  uint16_t kind;
  // A ModePhase.
  uint8_t phase;
  // 1 while the record holds a mode; 0 marks it free.
  uint8_t active;
  // Application time in nanoseconds and seconds since the previous frame,
  // written before each call.
  alignas(8) uint64_t absoluteTime;
  float frameTime;
  // The mode's own sub-state within a phase; 0 when installed.
  int32_t step;
  ModeFunction function;
};

static_assert(sizeof(ModeRecord) == 32, "the record's layout");
static_assert(offsetof(ModeRecord, absoluteTime) == 8 && offsetof(ModeRecord, step) == 20 &&
                  offsetof(ModeRecord, function) == 24,
              "the record's offsets");

constexpr int32_t kModeSlotCount = 2;

// The table of two records (zero at start).
ModeRecord* GetModeSlots();

// Record 0, then record 1, when active: stores both times, then calls the
// record's function. A mode added during record 0's call is called in the
// same frame.
void RunModeSlots(ModeRecord* table, uint64_t absoluteTime, float frameTime);
// Calls the record's function when it has one.
void CallModeFunction(ModeRecord* record);
// The first record whose active byte is 0; -1 when both are active.
int32_t FindFreeModeSlot(const ModeRecord* table);
// Installs `function` in the first free record: kind 1, phase 0, active 1,
// step 0. Answers the record's index, or -1 (nothing changed) when both
// records are busy.
int32_t AddModeTask(ModeRecord* table, ModeFunction function);
// Installs `function` as the root task in record 0: kind 0, phase 0,
// active 1; the step is left as it is.
void SetRootModeTask(ModeRecord* table, ModeFunction function);

// SetRootModeTask(GetModeSlots(), RootTask).
void StartRootTask();
// Phase 0: adds the boot mode as a task and runs; phase 1: nothing;
// phase 2: frees its record.
void RootTask(ModeRecord* record);
