/*
 * Checks how the room's loader turns singers, modules and motion sets into file ids, and what it
 * does when extra content is missing. The tests set a job on a loader of their own and step it by
 * calling Update, either just far enough to read the chosen file ids or until it is idle. Missing
 * extra content is expected to raise a notice, fall back to a default module or an unloaded item,
 * and leave the alternative archive deselected. Cases in a table share one loader and one save, so
 * each case runs its job out and sets the state it depends on.
 */
#include "game/room/support/CKruVRLoader.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/CGameData.h"
#include "game/app/files/CKruFile.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/support/VRMotionSetList.h"
#include "tests/game/room/core/RoomFixture.h"

namespace {

using namespace LumisongRoom;

class RoomLoader : public room_test::RoomFixture {
 protected:
  // The base set-up comes first because it makes the room. If that check fails, loader is still
  // null and the delete in TearDown does nothing.
  void SetUp() override {
    RoomFixture::SetUp();
    ASSERT_NE(CVRRoom::GetInstance(), nullptr);
    loader = new CKruVRLoader();
    ASSERT_NE(loader, nullptr);
  }
  void TearDown() override {
    // The loader goes before the base fixture takes the room down.
    delete loader;
    RoomFixture::TearDown();
  }
  // Updates until the loader is idle again; the number of updates.
  int32_t RunJob() {
    int32_t updates = 0;
    // The limit of 100 ends the loop for a job that never finishes, so callers that need a
    // finished job check IsBusy or the results afterwards.
    while (loader->IsBusy() && updates < 100) {
      loader->Update();
      ++updates;
    }
    return updates;
  }
  // The character job's first three steps: the module settled and the file
  // ids worked out, before the character is touched.
  void RunToFiles() {
    // Stops at step 3, where the file ids can be read. It also stops if the job ends early or
    // after 30 updates, and the assertion then reports the step it reached.
    for (int32_t step = 0; step < 30 && loader->jobStep < 3 && loader->IsBusy(); ++step) loader->Update();
    ASSERT_EQ(loader->jobStep, 3);
  }

  CKruVRLoader* loader = nullptr;
};

TEST_F(RoomLoader, MotionAndModuleFileIds) {
  struct MotionCase {
    int32_t motion, variant, body, head;
  };
  // The body file is 2335 + 4 * motion and the head file is the body plus 1 plus the variant:
  // motion 3, variant 2 gives 2347 and 2350. Variants run from 0 to 2, so 3 and -1 have no head
  // file but keep the body. Motions outside 0 to 8 have neither.
  constexpr MotionCase kMotions[] = {{0, 0, 2335, 2336},
                                     {3, 2, 2347, 2350},
                                     {3, 3, 2347, -1},
                                     {8, 1, 2367, 2369},
                                     {5, -1, 2355, -1},
                                     // Sets a script names past the nine (found by fuzzing: 4 * set overflowed).
                                     {9, 0, -1, -1},
                                     {-1, 1, -1, -1},
                                     {1332146946, 0, -1, -1},
                                     {INT32_MIN, 2, -1, -1}};
  for (const MotionCase& c : kMotions) {
    EXPECT_EQ(MotionFileOf(c.motion), c.body) << c.motion;
    EXPECT_EQ(HeadMotionFileOf(c.motion, c.variant), c.head) << c.motion << " " << c.variant;
  }
  struct InverseCase {
    int32_t file, motion;
  };
  // Only body files map back to a motion: 2339 is 2335 + 4, so motion 1. Head files such as 2336,
  // and ids before or past the range, give 9, which stands for no motion set.
  constexpr InverseCase kInverse[] = {{2335, 0}, {2339, 1}, {2367, 8}, {2336, 9}, {2334, 9}, {2371, 9}, {-1, 9}};
  for (const InverseCase& c : kInverse) EXPECT_EQ(MotionIndexOfFile(c.file), c.motion) << c.file;
  struct ModuleCase {
    int32_t module, singer;
  };
  // The pairs sit on the edges of the singers' module ranges, such as 60 and 61. Module 106 is the
  // first number past the built-in ones and has no singer.
  constexpr ModuleCase kModules[] = {{0, 0},  {60, 0}, {61, 1},  {68, 1},  {69, 2},  {75, 3},   {89, 4},
                                     {90, 5}, {99, 6}, {100, 7}, {103, 8}, {105, 8}, {106, -1}, {-1, -1}};
  for (const ModuleCase& c : kModules) {
    EXPECT_EQ(GetBuiltInModuleSinger(c.module), c.singer) << c.module;
    // A singer's default module is the lowest of its range, so it can't exceed any module of that
    // singer. The guard skips the rows without a singer.
    if (c.singer >= 0) { EXPECT_LE(GetDefaultModule(c.singer), c.module); }
  }
  constexpr int32_t kDefaults[] = {0, 61, 69, 75, 83, 90, 97, 100, 103};
  for (int32_t singer = 0; singer < 9; ++singer) EXPECT_EQ(GetDefaultModule(singer), kDefaults[singer]);
}

TEST_F(RoomLoader, ABuiltInModuleLoadsItsOwnFiles) {
  struct Case {
    int32_t singer, module, motion, body, head, motionFile, headMotion;
  };
  // Module 2's motion variant is 2, module 105's 0 (data/catalogues/modules.tsv).
  constexpr Case kCases[] = {{8, 105, 0, 262, 669, 2335, 2336},
                             {0, 2, 3, 159, 566, 2347, 2350},
                             {0, 0, 12, 157, 564, 2335, 2336}};  // no such motion set: the first
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.module);
    // Null character and motion list are enough here, as the ids are worked out before the
    // character is touched. Body is module + 157 and head is module + 564, so module 105 gives 262
    // and 669.
    loader->SetCharacterJob(nullptr, nullptr, c.singer, c.module, c.motion, 0);
    RunToFiles();
    EXPECT_EQ(loader->bodyFile, c.body);
    EXPECT_EQ(loader->headFile, c.head);
    EXPECT_EQ(loader->motionFile, c.motionFile);
    EXPECT_EQ(loader->headMotionFile, c.headMotion);
    EXPECT_EQ(loader->extraFlag, 0);
    // Runs the job out so that the next case starts on an idle loader.
    RunJob();
    EXPECT_FALSE(GetRoomNotice1());
  }
}

TEST_F(RoomLoader, AMissingExtraModuleLoadsTheDefaultModuleAndCorrectsTheSaveOfAnotherSinger) {
  struct Case {
    int32_t singer;
    int32_t roomSinger;
    bool pending;        // the room base updates its own singer's module
    int32_t savedAfter;  // the singer's saved module afterwards
  };
  // Extra modules are numbered from 106 upwards by content id, so content 7 is module 113.
  constexpr int32_t kExtraModule = 106 + 7;
  // When the loaded singer is not the room's own, the save is corrected at once to the default, 90
  // for singer 5. When it is, the save keeps 113 and the update is left pending.
  constexpr Case kCases[] = {{5, 2, false, 90}, {5, 5, true, kExtraModule}, {0, 1, false, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.singer);
    CKruSaveData& save = GetGameData().GetSaveData();
    save.SetRoomModuleAt(c.singer, kExtraModule);
    SaveEntry entry{};
    entry.Reset();
    entry.contentId = 7;
    entry.values[1] = c.singer;
    save.SetRoomEntry(c.singer, entry);
    GetGameData().SetRoomCharacter(c.roomSinger);
    SetRoomNotice1(false);
    // Starts the flag at the opposite of the expected value, so the check below passes only if the
    // job really wrote it, in both directions.
    SetModuleUpdatePending(!c.pending);

    loader->SetCharacterJob(nullptr, nullptr, c.singer, kExtraModule, 1, 0);
    RunToFiles();
    EXPECT_TRUE(GetRoomNotice1());
    EXPECT_EQ(IsModuleUpdatePending(), c.pending);
    EXPECT_EQ(save.GetRoomModule(c.singer), c.savedAfter);
    const int32_t module = GetDefaultModule(c.singer);
    EXPECT_EQ(loader->module, module);
    EXPECT_EQ(loader->extraFlag, 0);
    // From here on the ids follow the default module, not the requested one: singer 5 loads module
    // 90, so body 247 and head 654.
    EXPECT_EQ(loader->bodyFile, module + 157);
    EXPECT_EQ(loader->headFile, module + 564);
    EXPECT_EQ(loader->motionFile, 2339);
    EXPECT_FALSE(GetKruFile().IsAltArchive());
    RunJob();
  }
}

TEST_F(RoomLoader, AMissingExtraItemSetsNotice2AndEndsWithTheItemUnloaded) {
  stage::CModelObject model;
  // A value no load would produce, so that finding it unchanged at the end shows the job never
  // wrote the count.
  int32_t count = -5;
  loader->SetItemJob(12, &model, 3, 0, 0, 1);
  // These fields are set after SetItemJob to turn the plain item job into one for extra content.
  loader->extraFlag = 1;
  loader->extraList = GetRoomDlcList();
  loader->extraCategory = 6;
  loader->countOut = &count;
  EXPECT_GT(RunJob(), 0);
  EXPECT_FALSE(loader->IsBusy());
  EXPECT_TRUE(GetRoomNotice2());
  EXPECT_FALSE(GetRoomNotice1());
  EXPECT_FALSE(model.GetNode());
  EXPECT_EQ(count, -5);
  EXPECT_EQ(loader->attachFlag, 0);
  EXPECT_EQ(loader->extraFlag, 0);
  EXPECT_FALSE(GetKruFile().IsAltArchive());
}

TEST_F(RoomLoader, TheMotionSetListHoldsEightEntriesAndIgnoresANinth) {
  VRMotionSetList list{};
  list.Reset();
  for (const VRMotionSetEntry& entry : list.entries) {
    EXPECT_EQ(entry.tag, 255);
    // Motion 0 is a real set, so empty entries hold 9 instead, the same answer MotionIndexOfFile
    // gives for a file that is no motion set.
    EXPECT_EQ(entry.motionIndex, 9);
  }
  for (int32_t i = 0; i < 8; ++i) EXPECT_TRUE(list.Append(static_cast<uint8_t>(i), 10, i));
  // The refused entry must leave the count at 8 and the last entry as it was, which the lines
  // below check.
  EXPECT_FALSE(list.Append(99, 99, 99));
  EXPECT_EQ(list.count, 8);
  EXPECT_EQ(list.entries[7].tag, 7);
  EXPECT_EQ(list.entries[7].motionIndex, 7);
}

TEST_F(RoomLoader, AnIdleLoaderDoesNothingAndExitClearsAJob) {
  EXPECT_EQ(loader->Update(), 0);
  EXPECT_FALSE(loader->IsBusy());
  EXPECT_EQ(loader->id, kTaskLoader);
  EXPECT_EQ(loader->priority, 6);
  EXPECT_EQ(loader->deleteFlag, 1);
  EXPECT_TRUE(loader->IsInitialized());
  // Gives the loader a job that is never updated, so Exit is what clears it and puts the effect
  // group back to -1.
  loader->SetEffectGroupJob(1, 0);
  EXPECT_TRUE(loader->IsBusy());
  loader->Exit();
  EXPECT_FALSE(loader->IsBusy());
  EXPECT_EQ(loader->effectGroup, -1);
  EXPECT_EQ(loader->Update(), 0);
}

}  // namespace
