// The edit's stage slots loaded into the play scene's stage and prop
// managers from the generated stage content: a stage with its prop list,
// its release, and a prop manager that refuses every prop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/play/CPlayScene.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/igDiscStage.h"

namespace play::test {
namespace {

namespace disc = Gap::Sg::discgen;

// Stage 3 of the catalogue: file 720 with prop list "props01" (props 1331
// looping and 1332 ONCE, each loaded from its file).
constexpr int32_t kPropStage = 3;
constexpr int32_t kPropStageFile = 720;
// Hand item 1 holds file 1403 in its right hand only; hand item 0 files
// 1400 and 1401, which the disc lacks. Effects 1 (file 2185) and 18 (file
// 2202, an effect that restarts when played again). Each is the looping
// prop's file.
constexpr int32_t kRightHandItem = 1;
constexpr int32_t kRightHandFile = 1403;
constexpr int32_t kMissingHandItem = 0;
constexpr int32_t kRunningEffect = 1;
constexpr int32_t kRestartingEffect = 18;
constexpr int32_t kModelFiles[] = {kRightHandFile, 2185, 2202};
constexpr int64_t kSecond = 1000000000;

class EditStageResourcesTest : public stage::testing::DiscLoadFixture {
 protected:
  void SetUp() override {
    StartScene();
    std::vector<disc::DiscSceneFile> files;
    std::string message;
    ASSERT_TRUE(disc::writeStageFiles(files, message)) << message;
    discgen::KruArchiveWriter writer;
    for (const disc::DiscSceneFile& file : files) {
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes));
      if (file.id == disc::kDiscStageFile) { ASSERT_TRUE(writer.add(kPropStageFile, "stage720.igb", file.bytes)); }
      if (file.id == disc::kDiscPropFile) {
        for (int32_t id : kModelFiles) {
          const std::string name = "model" + std::to_string(id) + ".igb";
          ASSERT_TRUE(writer.add(static_cast<uint16_t>(id), name, file.bytes));
        }
      }
    }
    BindArchive(writer.bytes());
    scene = std::make_unique<CPlayScene>();
    scene->GetStageManager().Init();
    edit = std::make_unique<CKruEditData>();
    edit->SetPlayScene(scene.get());
  }
  void TearDown() override {
    edit->SetPlayScene(nullptr);
    edit.reset();
    scene->GetPropManager().Shutdown();
    scene->GetStageManager().ReleaseAll();
    scene.reset();
    DiscLoadFixture::TearDown();
  }
  // Polls the slot's loader once a frame until it finishes; false when it
  // never does.
  bool LoadSlot(int32_t slot) {
    return Finish([&] { return edit->LoadStageSlot(slot); });
  }
  template <typename Load>
  bool Finish(Load load) {
    for (int32_t call = 0; call < 200; ++call) {
      if (load() != 0) return true;
      loader->Pump();
    }
    return false;
  }

  std::unique_ptr<CPlayScene> scene;
  std::unique_ptr<CKruEditData> edit;
};

TEST_F(EditStageResourcesTest, AStageLoadsWithItsPropsAndGivesThemBackWhenItsSlotChanges) {
  scene->GetPropManager().Init(&stage::GetRenderLayers());
  edit->SetStageSlot(4, kPropStage);
  ASSERT_TRUE(LoadSlot(4));
  EXPECT_TRUE(edit->IsStageSlotLoaded(4));
  EXPECT_FALSE(edit->GetLoadFlag());
  EXPECT_TRUE(scene->GetStageManager().IsUsed(4));
  stage::CPropManager& props = scene->GetPropManager();
  const int32_t first = edit->GetStagePropHandle(4, 0);
  const int32_t second = edit->GetStagePropHandle(4, 1);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(props.GetNode(first), nullptr);
  EXPECT_NE(props.GetNode(second), nullptr);
  EXPECT_EQ(edit->GetStagePropHandle(4, 2), -1) << "the list has two props";
  EXPECT_TRUE(LoadSlot(4)) << "a loaded slot finishes at once";

  edit->SetStageSlot(4, 0);
  EXPECT_FALSE(edit->IsStageSlotLoaded(4));
  EXPECT_FALSE(scene->GetStageManager().IsUsed(4));
  EXPECT_EQ(props.GetNode(first), nullptr);
  EXPECT_EQ(props.GetNode(second), nullptr);
  EXPECT_EQ(edit->GetStagePropHandle(4, 0), -1);
}

// A prop manager that answers -2 (not started, no free slot) would be asked
// again for ever: the stage fails instead, its slot given back.
TEST_F(EditStageResourcesTest, APropThatIsRefusedFailsTheStage) {
  edit->SetStageSlot(2, kPropStage);
  ASSERT_TRUE(LoadSlot(2)) << "the loader must not retry a refused prop for ever";
  EXPECT_FALSE(edit->IsStageSlotLoaded(2));
  EXPECT_TRUE(edit->GetLoadFlag());
  EXPECT_FALSE(scene->GetStageManager().IsUsed(2));
  EXPECT_EQ(edit->GetStagePropHandle(2, 0), -1);
  EXPECT_EQ(edit->GetChart().slots[kEditStageSlotFirst + 2], kPropStage) << "the slot keeps its id";

  // A later try with the props available loads it.
  scene->GetPropManager().Init(&stage::GetRenderLayers());
  edit->ClearLoadFlag();
  ASSERT_TRUE(LoadSlot(2));
  EXPECT_TRUE(edit->IsStageSlotLoaded(2));
  EXPECT_FALSE(edit->GetLoadFlag());
}

TEST_F(EditStageResourcesTest, AHandItemLoadsTheModelsOfTheHandsItHoldsForBothSingers) {
  edit->SetHandItemSlot(3, kRightHandItem);
  ASSERT_TRUE(Finish([&] { return edit->LoadHandItemSlot(3); }));
  EXPECT_FALSE(edit->GetLoadFlag());
  for (int32_t singer = 0; singer < 2; ++singer) {
    SCOPED_TRACE(singer);
    EXPECT_EQ(edit->HandItemModel(singer, 0, 3)->GetNode(), nullptr) << "no left-hand model";
    EXPECT_NE(edit->HandItemModel(singer, 1, 3)->GetSceneInfo(), nullptr) << "the right hand's is loaded";
  }
  EXPECT_EQ(edit->HandItemModel(2, 0, 3), nullptr);

  // A file the disc lacks ends the load with the flag set.
  edit->SetHandItemSlot(5, kMissingHandItem);
  ASSERT_TRUE(Finish([&] { return edit->LoadHandItemSlot(5); }));
  EXPECT_TRUE(edit->GetLoadFlag());
  EXPECT_EQ(edit->HandItemModel(0, 1, 5)->GetSceneInfo(), nullptr);

  // Loading every slot releases what was loaded first.
  edit->ClearLoadFlag();
  edit->SetHandItemSlot(5, -1);
  ASSERT_TRUE(Finish([&] { return edit->LoadHandItemSlots(); }));
  EXPECT_FALSE(edit->GetLoadFlag());
  EXPECT_NE(edit->HandItemModel(1, 1, 3)->GetSceneInfo(), nullptr);
  edit->ReleaseHandItems();
  EXPECT_EQ(edit->HandItemModel(1, 1, 3)->GetNode(), nullptr);
}

// Played again, a running effect runs on; one of the restarting kind starts
// over, and another slot's effect takes the place of the one playing.
TEST_F(EditStageResourcesTest, AStageEffectPlayedAgainRestartsOnlyWhenItsKindDoes) {
  CObjectPool& pool = GetObjectPool();
  ASSERT_EQ(pool.Init(&stage::GetRenderLayers()), 1);
  edit->SetEffectSlot(0, kRunningEffect);
  edit->SetEffectSlot(1, kRestartingEffect);
  ASSERT_TRUE(Finish([&] { return edit->LoadEffectSlots(); }));
  EXPECT_FALSE(edit->GetLoadFlag());
  ASSERT_EQ(pool.GetCount(0), 1);
  ASSERT_EQ(pool.GetCount(1), 1);

  const struct {
    int32_t slot;
    int64_t start;
    int64_t anchor;  // of the copy playing afterwards
  } plays[] = {{0, 1 * kSecond, 1 * kSecond},
               {0, 2 * kSecond, 1 * kSecond},
               {1, 3 * kSecond, 3 * kSecond},
               {1, 4 * kSecond, 4 * kSecond}};
  for (const auto& p : plays) {
    SCOPED_TRACE(p.start);
    edit->PlayStageEffect(p.slot, p.start, 1.0f);
    EXPECT_EQ(edit->GetEffectSlot(), p.slot);
    const stage::CModelObject* model = pool.GetModel(edit->GetEffectHandle());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetAnchor(), p.anchor);
    EXPECT_TRUE(pool.IsShown(p.slot, 0));
    EXPECT_FALSE(pool.IsShown(1 - p.slot, 0));
  }
  edit->PlayStageEffect(-1, 0, 1.0f);
  EXPECT_EQ(edit->GetEffectHandle(), -1);
  EXPECT_FALSE(pool.IsShown(1, 0));
  edit->ClearEffects();
  EXPECT_EQ(pool.GetCount(0), 0);
}

}  // namespace
}  // namespace play::test
