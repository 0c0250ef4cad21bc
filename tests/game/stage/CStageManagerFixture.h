// The generated disc's stage content on a temporary disc, with the render
// layers, the program's sprite manager and the file loader started: the 3D
// stage (714, and a copy at 1330), the two props (934 looping, 935 ONCE),
// the picture stage (sprite set 937, and a copy as set 1329) and the camera
// scene (2308). Polling helpers drive the staged loads as frames do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/discgen/igDiscStage.h"

namespace stage::testing {

namespace disc = Gap::Sg::discgen;

inline constexpr int32_t kCopiedStageFile = 1330;
inline constexpr int32_t kCopiedPictureStage = 1329;
inline constexpr int32_t kMissingStageFile = 800;
inline constexpr int64_t kStageSecond = 1000000000;

class StageContentTest : public DiscLoadFixture {
 protected:
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    StartScene();
    ui::GetSpriteManager().Init(context);

    std::vector<disc::DiscSceneFile> files;
    std::string message;
    ASSERT_TRUE(disc::writeStageFiles(files, message)) << message;
    koru2::discgen::SpriteSetFiles picture;
    ASSERT_TRUE(
        koru2::discgen::WriteSpriteSetFile(koru2SourcePath("data/sprites/set937_stage.txt").string(), picture, message))
        << message;
    discgen::KruArchiveWriter writer;
    for (const disc::DiscSceneFile& file : files) {
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes));
      if (file.id == disc::kDiscStageFile) { ASSERT_TRUE(writer.add(kCopiedStageFile, "stage1330.igb", file.bytes)); }
    }
    for (int32_t set : {disc::kDiscPictureStage, kCopiedPictureStage}) {
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(set - 1), "picture.txt", picture.description));
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(set), "picture.png", picture.texture));
    }
    // The sprite writer maps host0: for its own scratch folder: the sandbox
    // comes after it.
    BindArchive(writer.bytes());
  }
  // Everything drops what it holds while the context still lives.
  void TearDown() override {
    stages.ReleaseAll();
    props.Shutdown();
    ui::GetSpriteManager().Shutdown();
    DiscLoadFixture::TearDown();
  }

  int32_t LoadStage(int32_t file, int32_t slot) {
    return Drive([&] { return stages.Load(file, slot); });
  }
  int32_t LoadProp(int32_t file, int32_t slot, int32_t mode) {
    return Drive([&] { return props.Load(file, slot, mode, true, false); });
  }
  // Slots 0 and 1: the 3D stage and the picture; the stage manager started.
  void LoadBothStages() {
    stages.Init();
    ASSERT_EQ(LoadStage(disc::kDiscStageFile, 0), 0);
    ASSERT_EQ(LoadStage(disc::kDiscPictureStage, 1), 1);
  }

  static ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
  static bool PictureVisible(int32_t slot) { return Sprites().IsVisible(kStagePictureGroup, slot) != 0; }
  // Whether the node hangs under layer target 0.
  static bool OnStageTarget(Gap::Sg::igNode* node) {
    Gap::Sg::igGroup* target = GetRenderLayers().GetTargetGroup(0);
    return node && target->_childList->indexOf(node, 0) >= 0;
  }

  CStageManager stages;
  CPropManager props;
};

}  // namespace stage::testing
