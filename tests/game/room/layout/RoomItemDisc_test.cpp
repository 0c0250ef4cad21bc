// The test save's items loaded as the room loads them: records read from
// the saved slots, each model loaded by the room loader's item job from its
// catalogue file on an archive of the generated item models, the fire items
// with clones of a fire model under their named nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/sg/igTransform.h"
#include "game/app/save/CKruSaveData.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"
#include "game/room/support/CKruVRLoader.h"
#include "tests/game/room/layout/RoomTestSave.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruRoomItems.h"
#include "tools/discgen/KruRoomShell.h"

namespace LumisongRoom {
namespace {

class RoomItemDisc : public stage::testing::DiscLoadFixture {
 protected:
  void SetUp() override {
    StartScene();
    std::vector<Gap::Sg::discgen::RoomSceneFile> files;
    std::string message;
    ASSERT_TRUE(Gap::Sg::discgen::writeRoomItemFiles(files, message)) << message;
    discgen::KruArchiveWriter writer;
    for (const auto& file : files) ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes));
    BindArchive(writer.bytes());
    save->SetDefaults();
    room_test::PlaceTestRoomItems(*save, 3);
  }
  void TearDown() override {
    fire.Release();
    for (tagDerivedItemInfo& record : records) {
      for (stage::CModelObject& model : record.fires) model.Release();
      record.model.Release();
    }
    DiscLoadFixture::TearDown();
  }
  // The loader's item job for record `slot` until it is idle; false when it
  // does not end.
  bool LoadRecord(int32_t slot, int32_t kind) {
    tagDerivedItemInfo& record = records[slot];
    roomLoader.SetItemJob(GetItemModelFile(kind, record.itemId), &record.model, stage::kPlayNone, 0, 0, 0);
    const ItemSubModelSet& set = GetItemSubModelSet(record.fireVariant);
    roomLoader.subModels = record.fires;
    roomLoader.subModelCount = set.count;
    roomLoader.subModelNames[0] = set.names[0];
    roomLoader.subModelNames[1] = set.names[1];
    roomLoader.masterSubModel = &fire;
    for (int32_t frame = 0; frame < 64 && roomLoader.IsBusy(); ++frame) {
      roomLoader.Update();
      loader->Pump();
    }
    return !roomLoader.IsBusy();
  }
  // The fire model the built-in fire items clone: here floor item 0's model.
  bool LoadFire() {
    return Drive([&] {
             stage::CModelObject::NodeRef node;
             stage::CModelObject::Load(node, &fire, GetItemModelFile(1, 0), stage::kPlayNone, false, true);
             return node ? 1 : -1;
           }) == 1;
  }

  std::unique_ptr<CKruSaveData> save = std::make_unique<CKruSaveData>();
  tagDerivedItemInfo records[kItemRecordCount];
  stage::CModelObject fire;
  CKruVRLoader roomLoader;
};

TEST_F(RoomItemDisc, EveryItemOfTheTestSaveLoadsItsModelAndItsFires) {
  ASSERT_TRUE(LoadFire());
  LoadItemRecords(*save, 3, records);
  int32_t loaded = 0;
  for (const room_test::TestRoomItem& item : room_test::kTestRoomItems) {
    SCOPED_TRACE("slot " + std::to_string(item.slot));
    tagDerivedItemInfo& record = records[item.slot];
    ASSERT_EQ(record.itemId, item.id);
    ASSERT_TRUE(LoadRecord(item.slot, item.kind));
    ASSERT_TRUE(record.model.GetNode());
    EXPECT_TRUE(loader->IsLoadOk());
    const ItemSubModelSet& set = GetItemSubModelSet(record.fireVariant);
    for (int32_t i = 0; i < set.count; ++i) {
      auto* holder = static_cast<Gap::Sg::igTransform*>(
          Gap::Sg::igNode::findNamedNode(record.model.GetNode(), set.names[i], Gap::Sg::igTransform::getClassMeta()));
      ASSERT_NE(holder, nullptr) << set.names[i];
      EXPECT_EQ(holder->getChildCount(), 1) << "the fire clone under " << set.names[i];
      EXPECT_TRUE(record.fires[i].GetNode());
    }
    ++loaded;
  }
  EXPECT_EQ(loaded, room_test::kTestRoomItemCount);
  EXPECT_EQ(records[2].fireVariant, 1);
  EXPECT_EQ(records[3].fireVariant, 2);
  // Every placed item of the save stands on its surface; the present has no place.
  PlacementVec position{}, rotation{};
  for (const room_test::TestRoomItem& item : room_test::kTestRoomItems) {
    SCOPED_TRACE("slot " + std::to_string(item.slot));
    ASSERT_EQ(GetItemRecordPlacement(records[item.slot], kHeightStanding, position, rotation), item.slot < 8);
    if (item.kind != 1) continue;
    // Floor items stand on a piece of the generated room's floor.
    const auto& pieces = Gap::Sg::discgen::roomShell().pieces;
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Gap::Sg::discgen::RoomShellPiece& piece) {
      return piece.kind == Gap::Sg::discgen::RoomPieceKind::kFloor && piece.box.y1 == position.y &&
             position.x > piece.box.x0 && position.x < piece.box.x1 && position.z > piece.box.z0 &&
             position.z < piece.box.z1;
    }));
  }
}

}  // namespace
}  // namespace LumisongRoom
