// Sprite sets loaded by set number through the file loader, over a tiny
// archive on a temporary disc: what each kind of content leaves in the slot,
// the records and the loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrLists.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace ui {
namespace {

using File::CKruFile;
using ui_test::kTinyText;
using ui_test::TinyPngBytes;

// Set n: description n - 1, texture n.
constexpr int32_t kGoodSet = 1;
constexpr int32_t kBadDescriptionSet = 3;   // 65 frames
constexpr int32_t kMissingTextureSet = 5;   // content 5 absent
constexpr int32_t kMissingTextSet = 7;      // content 6 absent
constexpr int32_t kNoPictureSet = 9;        // the texture is no picture
constexpr int32_t kCutDescriptionSet = 11;  // the last frame line is cut

class SpriteSetLoadTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // The archive has to be on the device before the loader's Init, which is asserted to succeed,
  // and the context has to exist before the manager is given it.
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    discgen::KruArchiveWriter writer;
    const std::string png = TinyPngBytes();
    ASSERT_TRUE(writer.add(0, "set0001.txt", kTinyText));
    ASSERT_TRUE(writer.add(1, "set0001.png", png));
    ASSERT_TRUE(writer.add(2, "set0003.txt", "tiny.png\r\n4 x 2\r\n65\r\n"));
    ASSERT_TRUE(writer.add(3, "set0003.png", png));
    // Contents 5 and 6 are never added: set 5 has a description but no texture, and set 7 a
    // texture but no description.
    ASSERT_TRUE(writer.add(4, "set0005.txt", kTinyText));
    ASSERT_TRUE(writer.add(7, "set0007.png", png));
    ASSERT_TRUE(writer.add(8, "set0009.txt", kTinyText));
    ASSERT_TRUE(writer.add(9, "set0009.png", "not a picture"));
    // Six bytes off the end leave the last frame line incomplete, while the lines before it stay
    // readable.
    ASSERT_TRUE(writer.add(10, "set0011.txt", kTinyText.substr(0, kTinyText.size() - 6)));
    ASSERT_TRUE(writer.add(11, "set0011.png", png));
    files_test::putDiscArchives(devices, writer.bytes());
    loader = CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    manager.Init(context);
  }
  void TearDown() override {
    manager.Shutdown();
    PSPContextFixture::TearDown();
  }

  // Polls the load once a frame, pumping the loader between calls as the
  // boot does: the calls it took, or -1 when it did not finish.
  int32_t Drive(int32_t group, int32_t slot, int32_t setNumber) {
    // A return of 1 means that the load is over, not that it succeeded; callers look at the slot
    // for the outcome. The limit of 32 calls turns a load that never ends into a failed assertion
    // instead of a hang.
    for (int32_t call = 1; call <= 32; ++call) {
      if (manager.LoadSpriteSet(group, slot, setNumber) == 1) return call;
      loader->Pump();
    }
    return -1;
  }

  io_test::DeviceSandbox devices;
  CKruFile* loader = nullptr;
  CSpriteManager manager;
};

// All six loads share one manager and take consecutive slots of group 2, so a record or a loader
// buffer kept by a failed load would show up in the cases after it.
TEST_F(SpriteSetLoadTest, EachKindOfContentEndsTheLoadWithItsOutcome) {
  struct Case {
    int32_t setNumber;
    bool loaded;
    bool picture;
    int32_t lastRequest;  // the content the loader read last
  };
  // The last request shows where each load stopped. A bad description ends it before the texture
  // is asked for, so set 3 stops at content 2 and set 11 at content 10. Set 5 gets as far as its
  // absent texture, content 5. Set 9 counts as loaded, because its description is good and only
  // the picture is missing.
  const Case cases[] = {
      {kGoodSet, true, true, 1},          {kBadDescriptionSet, false, false, 2}, {kMissingTextureSet, false, false, 5},
      {kMissingTextSet, false, false, 6}, {kNoPictureSet, true, false, 9},       {kCutDescriptionSet, false, false, 10},
  };
  int32_t slot = 0;
  int32_t loadedSets = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setNumber);
    ASSERT_GT(Drive(2, slot, c.setNumber), 0);
    // The slot map holds the index of a set record, or kFreeSetSlot when nothing was loaded there.
    const uint8_t index = manager.GetSetSlot(2, slot);
    loadedSets += c.loaded;
    EXPECT_EQ(index != kFreeSetSlot, c.loaded);
    EXPECT_EQ(manager.GetSetRecordsInUse(), loadedSets) << "a failed load keeps no record";
    EXPECT_EQ(loader->GetRequestId(), c.lastRequest);
    EXPECT_TRUE(loader->IsIdle());
    EXPECT_EQ(loader->GetData(), nullptr) << "the loader's buffer is released";
    if (c.loaded) {
      const SpriteSetRecord& set = manager.GetSetRecord(index);
      EXPECT_STREQ(set.name, "sprite/tiny.png");
      EXPECT_EQ(set.frameCount, 2);
      EXPECT_EQ(set.frames[1].x, 2);
      EXPECT_EQ(set.textureHeight, 2);
      EXPECT_EQ(set.image.get() != nullptr, c.picture);
      EXPECT_EQ(set.textureAttr.get() != nullptr, c.picture);
      if (c.picture) { EXPECT_EQ(set.image->_px, 4); }
    }
    ++slot;
  }
  // Counting the flags of the records one by one checks them independently of the manager's own
  // counter.
  int32_t marked = 0;
  for (int32_t i = 0; i < kSpriteSetRecordCount; ++i) marked += manager.GetSetRecord(i).inUse;
  EXPECT_EQ(marked, loadedSets);
  // Two sets are loaded by now, but only the one with a decoded picture adds a texture attribute.
  EXPECT_EQ(manager.GetSpriteAttrSet()->_attributes->getCount(), 1);
}

TEST_F(SpriteSetLoadTest, ALoadIntoAnOccupiedSlotWaitsUntilTheSlotIsFreed) {
  ASSERT_GT(Drive(4, 9, kGoodSet), 0);
  const uint8_t first = manager.GetSetSlot(4, 9);
  ASSERT_NE(first, kFreeSetSlot);
  loader->RequestData(7);  // another reader's request, read to the end
  loader->Pump();
  // An occupied slot makes the call answer 0, "not finished", however often it is repeated. The
  // loader still belongs to the other reader, so its request number must stay at 7.
  for (int32_t call = 0; call < 5; ++call) EXPECT_EQ(manager.LoadSpriteSet(4, 9, kNoPictureSet), 0);
  EXPECT_EQ(loader->GetRequestId(), 7) << "no request while the slot is taken";
  EXPECT_EQ(manager.GetSetRecordsInUse(), 1);
  manager.FreeSpriteSet(4, 9);
  // Once the slot is free the same call goes through. Set 9 has no usable picture but still
  // occupies the slot, and its texture, content 9, is the last request.
  ASSERT_GT(Drive(4, 9, kNoPictureSet), 0);
  EXPECT_NE(manager.GetSetSlot(4, 9), kFreeSetSlot);
  EXPECT_EQ(loader->GetRequestId(), 9);
}

TEST_F(SpriteSetLoadTest, TheLoadWaitsForTheLoaderToFinishAnotherRead) {
  // The request stays open until the loader is pumped, which keeps it busy for the two calls
  // below.
  ASSERT_EQ(loader->RequestData(7), 0);
  ASSERT_FALSE(loader->IsIdle());
  EXPECT_EQ(manager.LoadSpriteSet(0, 0, kGoodSet), 0);
  // The second call checks that the first left nothing half started: the slot is still free and
  // the request is still 7.
  EXPECT_EQ(manager.LoadSpriteSet(0, 0, kGoodSet), 0);
  EXPECT_EQ(manager.GetSetSlot(0, 0), kFreeSetSlot);
  EXPECT_EQ(loader->GetRequestId(), 7);
  loader->Pump();
  ASSERT_GT(Drive(0, 0, kGoodSet), 0);
  EXPECT_NE(manager.GetSetSlot(0, 0), kFreeSetSlot);
}

TEST_F(SpriteSetLoadTest, TheAlternateArchiveServesTheLoadWhileItsFlagIsSet) {
  // The extra archive reuses contents 0 and 1, the numbers of the good set, so one set number
  // names different sprites in the two archives and the set's name tells which one was read.
  discgen::KruArchiveWriter extra;
  ASSERT_TRUE(extra.add(0, "alt.txt", "alt.png\r\n4 x 2\r\n1\r\nall 0 0 4 2\r\n"));
  ASSERT_TRUE(extra.add(1, "alt.png", TinyPngBytes()));
  devices.put("ms0/extra.cpk", extra.bytes());
  // The path is set before the archive is bound, since binding opens what the path names.
  loader->SetArchivePath(3, "ms0:/extra.cpk");
  ASSERT_EQ(loader->BindExtraArchive(), 1);
  loader->SetLoaderExtraArchive(true);
  ASSERT_GT(Drive(1, 0, kGoodSet), 0);
  // With the flag cleared, the same set number is read from the main archive again, although the
  // extra one was bound earlier.
  loader->SetLoaderExtraArchive(false);
  ASSERT_GT(Drive(1, 1, kGoodSet), 0);
  ASSERT_NE(manager.GetSetSlot(1, 0), kFreeSetSlot);
  ASSERT_NE(manager.GetSetSlot(1, 1), kFreeSetSlot);
  EXPECT_STREQ(manager.GetSetRecord(manager.GetSetSlot(1, 0)).name, "sprite/alt.png");
  EXPECT_EQ(manager.GetSetRecord(manager.GetSetSlot(1, 0)).frameCount, 1);
  EXPECT_STREQ(manager.GetSetRecord(manager.GetSetSlot(1, 1)).name, "sprite/tiny.png");
}

// Every record claimed, set number 0 (no content) and a slot outside the
// maps: each finishes without a request, a record or a slot.
TEST_F(SpriteSetLoadTest, RefusedStartsFinishWithoutARequest) {
  const std::string png = TinyPngBytes();
  // The remainder picks the group and the quotient the slot, so no pair repeats; record 1, for
  // example, goes to group 1, slot 0. Each load answers the index of the record it took.
  for (int32_t i = 0; i < kSpriteSetRecordCount; ++i) {
    ASSERT_EQ(manager.LoadSpriteSetFromData(i % kSpriteGroupCount, i / kSpriteGroupCount,
                                            reinterpret_cast<const uint8_t*>(kTinyText.data()), kTinyText.size(),
                                            reinterpret_cast<const uint8_t*>(png.data()), png.size()),
              i);
  }
  // With no record left the load still reports that it is over, so a caller polling it does not
  // wait for ever; only the free slot shows the refusal.
  ASSERT_GT(Drive(19, 63, kGoodSet), 0);
  EXPECT_EQ(manager.GetSetSlot(19, 63), kFreeSetSlot);
  EXPECT_EQ(manager.GetSetRecordsInUse(), kSpriteSetRecordCount);
  EXPECT_EQ(loader->GetState(), CKruFile::kIdle);
  // One record is freed first, so that set number 0 is refused for its number and not because the
  // records ran out.
  manager.FreeSpriteSet(0, 0);
  ASSERT_GT(Drive(19, 62, 0), 0);
  EXPECT_EQ(manager.GetSetSlot(19, 62), kFreeSetSlot);
  EXPECT_EQ(manager.GetSetRecordsInUse(), kSpriteSetRecordCount - 1);
  EXPECT_EQ(loader->GetState(), CKruFile::kIdle);
  // The first call already answers 1 for a group or slot just past the end, with no pumping
  // needed.
  EXPECT_EQ(manager.LoadSpriteSet(kSpriteGroupCount, 0, kGoodSet), 1);
  EXPECT_EQ(manager.LoadSpriteSet(0, kSetSlotCount, kGoodSet), 1);
  ASSERT_GT(Drive(19, 63, kGoodSet), 0) << "the freed record serves the next load";
  // Record 0 was the one freed from group 0, slot 0, and the new load takes it over.
  EXPECT_EQ(manager.GetSetSlot(19, 63), 0);
}

}  // namespace
}  // namespace ui
