// The room model read back as the room loads it: a model whose scene holds
// the lamp's cord and shade under the root.
#include "tools/discgen/KruRoomModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sg/igGeometry.h"
#include "tests/tools/discgen/KruHubSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

class KruRoomModelTest : public testing::HubSceneTest {
 protected:
  // The room model alone in the archive.
  void SetUp() override {
    StartScene();
    std::vector<DiscSceneFile> files;
    std::string message;
    ASSERT_TRUE(writeRoomModelFile(files, message)) << message;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].id, 2490);
    ::discgen::KruArchiveWriter writer;
    ASSERT_TRUE(writer.add(static_cast<uint16_t>(files[0].id), files[0].name, files[0].bytes));
    BindArchive(writer.bytes());
  }
};

TEST_F(KruRoomModelTest, LoadsAsAModelWithTheLampUnderItsRoot) {
  ASSERT_TRUE(LoadModel(0, kRoomModelFile, stage::kPlayNone));
  EXPECT_NE(Find<igGroup>(models[0], "roomModel"), nullptr);
  for (const char* name : {"lampCord", "lampShade"}) EXPECT_NE(Find<igGeometry>(models[0], name), nullptr) << name;
}

}  // namespace
}  // namespace Gap::Sg::discgen
