// The scene camera's staged load of a camera-scene file through the file
// loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/io/igResource.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CSceneCamera.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/stage/CameraSceneBytes.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace stage {
namespace {

using File::CKruFile;
using testing::Pooled;

constexpr int32_t kCameraFile = 7;
// This content is in the archive but is plain text, so there is a file to read and no scene to
// take from it.
constexpr int32_t kNotAScene = 8;
constexpr int32_t kMissing = 99;

// Each test gets its own sandbox and camera, while the loader is the shared instance and is
// initialised again on the archives just written.
class SceneCameraLoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startEngineCore());
    Gap::Gfx::igRegisterGfxLibraries();
    Gap::Attrs::igRegisterAttrsClasses();
    Gap::Sg::igRegisterSgClasses();
    Gap::Utils::igRegisterUtilsClasses();
    Gap::Sg::igSgLibraryInit();
  }
  void SetUp() override {
    const std::string scene = testing::WriteCameraSceneBytes();
    ASSERT_FALSE(scene.empty());
    discgen::KruArchiveWriter writer;
    ASSERT_TRUE(writer.add(kCameraFile, "camera.igb", scene));
    ASSERT_TRUE(writer.add(kNotAScene, "text.txt", "no scene"));
    // The archives must be on the sandbox before Init, which is expected to answer 1 with them in
    // place.
    files_test::putDiscArchives(devices, writer.bytes());
    loader = CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    camera.Init();
  }

  // Polls the load until it reports completion; the number of calls.
  int Load(int32_t index, int32_t file) {
    // LoadScene answers true once the load is over, even when it failed, so tests look at GetScene
    // for the outcome. The limit of 16 calls keeps a stuck load from hanging the run.
    for (int calls = 1; calls <= 16; ++calls) {
      if (camera.LoadScene(index, file)) return calls;
    }
    // ADD_FAILURE is used because the fatal ASSERT macros compile only in functions that return
    // void.
    ADD_FAILURE() << "the load did not finish";
    return 0;
  }

  io_test::DeviceSandbox devices;
  CKruFile* loader = nullptr;
  CSceneCamera camera{};
};

TEST_F(SceneCameraLoadTest, ALoadedSceneKeepsItsCamerasAndPumpsAndFreesTheFile) {
  // A count above 1 shows that the load is staged: the first call starts it and does not complete
  // it.
  EXPECT_GT(Load(1, kCameraFile), 1);
  ASSERT_NE(camera.GetScene(1), nullptr);
  EXPECT_EQ(camera.GetPumpList(1).count, 1);
  EXPECT_EQ(camera.GetScene(0), nullptr);
  // The loader's buffer and the resource manager's directory are gone; the
  // camera holds what it took.
  EXPECT_TRUE(loader->IsIdle());
  EXPECT_EQ(loader->GetNameEntryCount(), 0);
  EXPECT_EQ(Gap::Core::igResource::getInstance()->getInfo("camera.igb", "igSceneInfo", 0), nullptr);
  Gap::Math::igMatrix44f projection;
  ASSERT_TRUE(camera.BindAnimation(nullptr, 1, Pooled("camera_01Shape"), projection, 0));
  EXPECT_NE(camera.GetBoundPumps(), nullptr);
  // The binding started the clock at 0, so the pump is sampled at 5 s.
  camera.Update(5 * testing::kSecond);
  EXPECT_NEAR(camera.GetBoundCamera()->_horizontalFieldOfView, 60.0f, 1e-3f);
}

TEST_F(SceneCameraLoadTest, LoadingIntoAnOccupiedSlotReleasesBothSlotsFirst) {
  Load(0, kCameraFile);
  Load(1, kCameraFile);
  ASSERT_NE(camera.GetScene(0), nullptr);
  // The target is slot 1, yet slot 0 is emptied too, and the load then refills slot 1 alone.
  Load(1, kCameraFile);
  EXPECT_EQ(camera.GetScene(0), nullptr);
  EXPECT_EQ(camera.GetPumpList(0).count, 0);
  EXPECT_NE(camera.GetScene(1), nullptr);
}

TEST_F(SceneCameraLoadTest, AFailedLoadEmptiesBothSlotsAndLeavesTheAnimatedCamera) {
  // A missing file and a file that is no scene both finish the load.
  for (int32_t file : {kMissing, kNotAScene}) {
    SCOPED_TRACE(file);
    // Slot 0 is filled and bound first, so the failing load into slot 1 has a scene and a binding
    // to drop.
    Load(0, kCameraFile);
    Gap::Math::igMatrix44f projection;
    ASSERT_TRUE(camera.BindAnimation(nullptr, 0, Pooled("camera_01Shape"), projection, 0));
    Load(1, file);
    EXPECT_EQ(camera.GetScene(1), nullptr);
    EXPECT_EQ(camera.GetPumpList(1).count, 0);
    if (file == kMissing) {
      EXPECT_EQ(camera.GetScene(0), nullptr);
      EXPECT_FALSE(camera.IsAnimated());
    }
    EXPECT_TRUE(loader->IsIdle());
    // The camera is shared by both passes, so scenes and binding are cleared before the next file.
    camera.ReleaseScenes();
    camera.UnbindAnimation();
  }
}

}  // namespace
}  // namespace stage
