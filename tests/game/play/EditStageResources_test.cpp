// The edit's stage slots loaded into the play scene's stage and prop
// managers from the generated stage content: a stage with its prop list,
// its release, and a prop manager that refuses every prop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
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
    for (int32_t call = 0; call < 200; ++call) {
      if (edit->LoadStageSlot(slot) != 0) return true;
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
  EXPECT_EQ(edit->GetLoadFlag(), 0);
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
  EXPECT_EQ(edit->GetLoadFlag(), 1);
  EXPECT_FALSE(scene->GetStageManager().IsUsed(2));
  EXPECT_EQ(edit->GetStagePropHandle(2, 0), -1);
  EXPECT_EQ(edit->GetChart().slots[kEditStageSlotFirst + 2], kPropStage) << "the slot keeps its id";

  // A later try with the props available loads it.
  scene->GetPropManager().Init(&stage::GetRenderLayers());
  edit->ClearLoadFlag();
  ASSERT_TRUE(LoadSlot(2));
  EXPECT_TRUE(edit->IsStageSlotLoaded(2));
  EXPECT_EQ(edit->GetLoadFlag(), 0);
}

}  // namespace
}  // namespace play::test
