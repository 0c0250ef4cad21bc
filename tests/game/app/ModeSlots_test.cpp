// The two mode records: finding and filling a free record, the order and
// times of each frame's calls, and successors entering in the next frame.
#include "game/app/ModeSlots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Mode functions are plain function pointers and can't capture anything, so they log to this
// global: 0 for modeA, 1 for modeB. The contents show both who ran and in what order, provided the
// list is cleared before each run.
std::vector<int> gCalls;

void modeA(ModeRecord*) { gCalls.push_back(0); }
void modeB(ModeRecord*) { gCalls.push_back(1); }

TEST(ModeSlotsTest, AddModeTaskFillsTheFirstFreeRecordOrAnswersMinusOne) {
  const struct {
    uint8_t active0, active1;
    int32_t index;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, -1}};
  for (const auto& entry : cases) {
    ModeRecord table[kModeSlotCount] = {};
    // Every field starts with a value that AddModeTask would not write, so a record it filled can
    // be told from one it left alone.
    for (ModeRecord& record : table) {
      record.kind = 7;
      record.phase = kModeLeave;
      record.step = 9;
      record.function = &modeB;
    }
    table[0].active = entry.active0;
    table[1].active = entry.active1;
    EXPECT_EQ(FindFreeModeSlot(table), entry.index);
    EXPECT_EQ(AddModeTask(table, &modeA), entry.index);
    for (int32_t i = 0; i < kModeSlotCount; ++i) {
      // For the full table the index is -1 and no i matches it, so both records must still hold
      // kind 7, step 9 and modeB.
      const bool filled = i == entry.index;
      EXPECT_EQ(table[i].kind, filled ? kModeTask : 7) << i;
      EXPECT_EQ(table[i].phase, filled ? kModeEnter : kModeLeave) << i;
      EXPECT_EQ(table[i].step, filled ? 0 : 9) << i;
      EXPECT_EQ(table[i].function, filled ? &modeA : &modeB) << i;
      EXPECT_EQ(table[i].active, filled ? 1 : (i == 0 ? entry.active0 : entry.active1)) << i;
    }
  }
}

TEST(ModeSlotsTest, TheRootTaskTakesRecordZeroAndKeepsItsStep) {
  ModeRecord table[kModeSlotCount] = {};
  // Step 5 is planted to show that the root setter, unlike AddModeTask, does not reset the step to
  // 0.
  table[0] = {kModeTask, kModeLeave, 0, 0, 0.0f, 5, nullptr};
  SetRootModeTask(table, &modeA);
  EXPECT_EQ(table[0].kind, kModeRoot);
  EXPECT_EQ(table[0].phase, kModeEnter);
  EXPECT_EQ(table[0].active, 1);
  EXPECT_EQ(table[0].step, 5);
  EXPECT_EQ(table[0].function, &modeA);
  EXPECT_EQ(table[1].active, 0);
}

TEST(ModeSlotsTest, ActiveRecordsAreCalledInOrderWithTheFrameTimes) {
  const struct {
    uint8_t active0, active1;
    std::vector<int> calls;
  } cases[] = {{1, 1, {0, 1}}, {0, 1, {1}}, {1, 0, {0}}, {0, 0, {}}};
  for (const auto& entry : cases) {
    ModeRecord table[kModeSlotCount] = {};
    table[0].function = &modeA;
    table[1].function = &modeB;
    table[0].active = entry.active0;
    table[1].active = entry.active1;
    gCalls.clear();
    // The time is wider than 32 bits (above 4294967295), so a cut to a 32-bit word would show in
    // absoluteTime.
    RunModeSlots(table, 123456789012ull, 0.25f);
    EXPECT_EQ(gCalls, entry.calls);
    for (const ModeRecord& record : table) {
      EXPECT_EQ(record.absoluteTime, record.active ? 123456789012ull : 0u);
      EXPECT_EQ(record.frameTime, record.active ? 0.25f : 0.0f);
    }
  }
  ModeRecord empty[kModeSlotCount] = {};
  empty[1].active = 1;  // active without a function: nothing to call
  RunModeSlots(empty, 1, 1.0f);
  // The times are stamped because the record is active, even though it has no function to call.
  EXPECT_EQ(empty[1].absoluteTime, 1u);
}

// A mode in its leaving phase that installs modeSuccessor in its place.
ModeRecord* gSuccessorRecord = nullptr;
int gSuccessorCalls = 0;

void modeSuccessor(ModeRecord* record) {
  ++gSuccessorCalls;
  EXPECT_EQ(record->phase, kModeEnter);
  EXPECT_EQ(record->step, 0);
  gSuccessorRecord = record;
}

void modeLeaving(ModeRecord* record) {
  // ASSERT_EQ returns from this function only, so on a wrong phase the record would stay as it was
  // and the test body would go on.
  ASSERT_EQ(record->phase, kModeLeave);
  record->function = &modeSuccessor;
  record->active = 1;
  record->phase = kModeEnter;
  record->step = 0;
}

TEST(ModeSlotsTest, ASuccessorInstalledWhileLeavingEntersInTheNextFrame) {
  ModeRecord table[kModeSlotCount] = {};
  // The old mode starts at step 3, so the step 0 seen by modeSuccessor must come from the reset in
  // modeLeaving.
  table[1] = {kModeTask, kModeLeave, 1, 0, 0.0f, 3, &modeLeaving};
  gSuccessorCalls = 0;
  RunModeSlots(table, 1, 0.0f);
  // The swap is made inside the record's own call, and the new function is not called again in
  // that pass. The second pass then finds it in its enter phase.
  EXPECT_EQ(gSuccessorCalls, 0);
  RunModeSlots(table, 2, 0.0f);
  EXPECT_EQ(gSuccessorCalls, 1);
  EXPECT_EQ(gSuccessorRecord, &table[1]);
}

// These tests use the program's shared table, not a local one, so it is zeroed before and after
// each test to keep modes from leaking between them.
class RootTaskTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(GetModeSlots(), 0, sizeof(ModeRecord) * kModeSlotCount); }
  void TearDown() override { std::memset(GetModeSlots(), 0, sizeof(ModeRecord) * kModeSlotCount); }
};

TEST_F(RootTaskTest, TheRootTaskAddsTheBootModeWhichEntersInTheSameFrame) {
  StartRootTask();
  ModeRecord* slots = GetModeSlots();
  EXPECT_EQ(slots[0].kind, kModeRoot);
  EXPECT_EQ(slots[0].function, &RootTask);
  // Record 0 runs before record 1. The root task adds the boot mode to record 1, the first free
  // one, so the same pass still reaches it.
  RunModeSlots(slots, 0, 0.0f);
  EXPECT_EQ(slots[0].phase, kModeRun);
  EXPECT_EQ(slots[1].kind, kModeTask);
  EXPECT_EQ(slots[1].active, 1);
  EXPECT_EQ(slots[1].phase, kModeEnter);
  EXPECT_EQ(slots[1].step, 1);   // the boot mode's first step ran
  RunModeSlots(slots, 0, 0.0f);  // the root task now does nothing
  EXPECT_EQ(slots[0].phase, kModeRun);
  EXPECT_EQ(slots[0].active, 1);
  slots[0].phase = kModeLeave;
  RootTask(&slots[0]);
  EXPECT_EQ(slots[0].active, 0);
}

}  // namespace
