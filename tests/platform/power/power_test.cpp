/*
 * Checks the power callback slots and the delivery of power events to them. A callback is created,
 * put in a slot and notified by raisePowerEvent, which returns how many callbacks it reached. The
 * function record runs later, when the owning thread calls sceKernelCheckCallback, and appends to
 * the vector given at creation. Slots outlive a single test, so the fixture empties them on both
 * sides.
 */
#include "platform/power/power.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/thread.h"

namespace {

struct Call {
  int count;
  uint32_t flags;
  SceUID thread;
};

int record(int count, int arg, void* common) {
  // The argument is signed, so the cast back to uint32_t restores a flag word whose top bit is
  // set; the thread id shows where the callback ran.
  static_cast<std::vector<Call>*>(common)->push_back({count, static_cast<uint32_t>(arg), sceKernelGetThreadId()});
  return 0;
}

// Every slot is free before and after each test; the callbacks a test made
// are deleted.
class PowerCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override { clearSlots(); }
  void TearDown() override {
    // Slots are emptied before the callbacks are deleted, so that no slot is left with the id of a
    // deleted callback.
    clearSlots();
    for (SceUID cbid : _made) sceKernelDeleteCallback(cbid);
  }

  SceUID makeCallback(std::vector<Call>* calls) {
    const SceUID cbid = sceKernelCreateCallback("power test", &record, calls);
    _made.push_back(cbid);
    return cbid;
  }

 private:
  static void clearSlots() {
    // Freeing an empty slot returns an error, which is ignored here.
    for (int slot = 0; slot < PSP_POWER_CALLBACK_SLOTS; ++slot) scePowerUnregisterCallback(slot);
  }
  std::vector<SceUID> _made;
};

TEST_F(PowerCallbackTest, SlotsAreTakenOnceAndFreedOnce) {
  std::vector<Call> calls;
  const SceUID cbid = makeCallback(&calls);
  EXPECT_EQ(scePowerRegisterCallback(15, cbid), 15);
  EXPECT_EQ(scePowerRegisterCallback(15, cbid), SCE_POWER_ERROR_SLOT_TAKEN);
  // -1 takes the first free slot.
  EXPECT_EQ(scePowerRegisterCallback(-1, cbid), 0);
  EXPECT_EQ(scePowerRegisterCallback(-1, cbid), 1);
  EXPECT_EQ(scePowerUnregisterCallback(0), 0);
  EXPECT_EQ(scePowerUnregisterCallback(0), SCE_POWER_ERROR_SLOT_EMPTY);
  // Slot 0 is free again while 1 is taken, so the search must begin at the lowest slot, not after
  // the last one used.
  EXPECT_EQ(scePowerRegisterCallback(-1, cbid), 0);
  // Slots 0, 1 and 15 are taken, which leaves 2 to 14; after these 13 registrations all 16 are
  // full.
  for (int slot = 2; slot < 15; ++slot) ASSERT_EQ(scePowerRegisterCallback(-1, cbid), slot);
  EXPECT_EQ(scePowerRegisterCallback(-1, cbid), SCE_POWER_ERROR_NO_FREE_SLOT);
}

TEST_F(PowerCallbackTest, BadSlotsAndIdsAreRefused) {
  struct Case {
    int slot;
    SceUID cbid;
    int registerAnswer;
  };
  std::vector<Call> calls;
  const SceUID cbid = makeCallback(&calls);
  const Case cases[] = {{16, cbid, SCE_POWER_ERROR_INVALID_SLOT},
                        {-2, cbid, SCE_POWER_ERROR_INVALID_SLOT},
                        {3, 0, SCE_KERNEL_ERROR_UNKNOWN_CBID},
                        {3, -5, SCE_KERNEL_ERROR_UNKNOWN_CBID}};
  for (const Case& c : cases) EXPECT_EQ(scePowerRegisterCallback(c.slot, c.cbid), c.registerAnswer) << c.slot;
  // No callback is reached, so the refused registrations left nothing behind in slot 3.
  EXPECT_EQ(platform::power::raisePowerEvent(PSP_POWER_CB_SUSPENDING), 0);
  // Here -1 has no special meaning and is out of range like 16.
  for (int slot : {-1, 16}) EXPECT_EQ(scePowerUnregisterCallback(slot), SCE_POWER_ERROR_INVALID_SLOT) << slot;
}

TEST_F(PowerCallbackTest, RaisedEventsReachEachRegisteredCallbackOnItsOwnersCheck) {
  std::vector<Call> first;
  std::vector<Call> second;
  std::vector<Call> unregistered;
  ASSERT_EQ(scePowerRegisterCallback(4, makeCallback(&first)), 4);
  ASSERT_EQ(scePowerRegisterCallback(9, makeCallback(&second)), 9);
  makeCallback(&unregistered);
  // The whole word travels, the sign bit included.
  const uint32_t flags = 0x80000000u | PSP_POWER_CB_SUSPENDING;
  EXPECT_EQ(platform::power::raisePowerEvent(flags), 2);
  EXPECT_TRUE(first.empty());  // not before the owner checks
  // One check runs both pending callbacks yet returns 1, so the result isn't the number of
  // callbacks run.
  EXPECT_EQ(sceKernelCheckCallback(), 1);
  const SceUID self = sceKernelGetThreadId();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].flags, flags);
  EXPECT_EQ(first[0].thread, self);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].flags, flags);
  EXPECT_TRUE(unregistered.empty());

  ASSERT_EQ(scePowerUnregisterCallback(4), 0);
  EXPECT_EQ(platform::power::raisePowerEvent(PSP_POWER_CB_RESUME_COMPLETE), 1);
  sceKernelCheckCallback();
  EXPECT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1].flags, PSP_POWER_CB_RESUME_COMPLETE);
}

TEST_F(PowerCallbackTest, ADeletedCallbackIsNotCounted) {
  std::vector<Call> calls;
  const SceUID cbid = makeCallback(&calls);
  ASSERT_EQ(scePowerRegisterCallback(0, cbid), 0);
  // The callback is deleted without freeing slot 0 first, and the event must then reach no one.
  ASSERT_EQ(sceKernelDeleteCallback(cbid), 0);
  EXPECT_EQ(platform::power::raisePowerEvent(PSP_POWER_CB_STANDBY), 0);
}

}  // namespace
