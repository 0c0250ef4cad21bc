/*
 * Holds the two mode records and calls the active ones in order each time RunModeSlots runs.
 * StartRootTask puts RootTask in record 0, and its first call adds the boot mode to the other
 * record. From then on a mode steers itself by writing to its own record.
 */
#include "game/app/ModeSlots.h"

#include "game/app/ModeId.h"

namespace {

ModeRecord gModeSlots[kModeSlotCount];

}  // namespace

ModeRecord* GetModeSlots() { return gModeSlots; }

void RunModeSlots(ModeRecord* table, uint64_t absoluteTime, float frameTime) {
  for (int32_t i = 0; i < kModeSlotCount; ++i) {
    ModeRecord& record = table[i];
    // Tested as the loop arrives, not beforehand, so a record filled by the one before it still
    // runs in this pass.
    if (!record.active) continue;
    record.absoluteTime = absoluteTime;
    record.frameTime = frameTime;
    CallModeFunction(&record);
  }
}

void CallModeFunction(ModeRecord* record) {
  if (record->function) record->function(record);
}

int32_t FindFreeModeSlot(const ModeRecord* table) {
  for (int32_t i = 0; i < kModeSlotCount; ++i) {
    if (!table[i].active) return i;
  }
  return -1;
}

int32_t AddModeTask(ModeRecord* table, ModeFunction function) {
  const int32_t index = FindFreeModeSlot(table);
  if (index < 0) return -1;
  ModeRecord& record = table[index];
  record.kind = kModeTask;
  record.phase = kModeEnter;
  record.active = 1;
  // A freed record may still hold the step of its last mode.
  record.step = 0;
  record.function = function;
  return index;
}

void SetRootModeTask(ModeRecord* table, ModeFunction function) {
  // Record 0 is taken without asking whether it is active.
  ModeRecord& record = table[0];
  record.kind = kModeRoot;
  record.phase = kModeEnter;
  record.active = 1;
  record.function = function;
}

void StartRootTask() { SetRootModeTask(GetModeSlots(), &RootTask); }

void RootTask(ModeRecord* record) {
  switch (record->phase) {
    case kModeRun:
      break;
    case kModeLeave:
      record->active = 0;
      break;
    // Record 0 is active during this call, so the boot mode can only land in record 1. Moving on
    // to kModeRun keeps it from being added again.
    default:
      AddModeTask(GetModeSlots(), GetModeFunction(ModeId::kBoot));
      record->phase = kModeRun;
      break;
  }
}
