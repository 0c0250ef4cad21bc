// The generator's reference scene prepared once by the setup pass, then
// drawn frame by frame by the drawing pass, its display list applied to the
// console context and rasterised; each frame is compared with a picture
// reviewed once by eye. The culling pass and the scene read back from its
// file draw the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igFrustCullTraversal.h"
#include "engine/sg/igGraphSetupHelper.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSorter.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"
#include "tests/tools/discgen/igDiscPassFrame.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscReferenceScene.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

std::string goldenPath(const std::string& name) {
  return koru2SourcePath("tests/tools/discgen/fixtures/" + name).string();
}

// Where a frame is seen from: the eye looks at the origin, y up, through
// `fov` degrees across the picture's height.
struct Camera {
  igVec3f eye;
  float fov;
};
// The scene's own view; the LOD is at middle distance from it.
constexpr Camera kFront = {{0, 2, 12}, 60};
// From the right, near the LOD: both billboards turn to face it.
constexpr Camera kRight = {{8, 1, 4}, 60};
// Far off, narrow: the LOD is at far distance.
constexpr Camera kFar = {{0, 12, 40}, 22};

// Sorter settings: walk order, and the sorted mode with the transparent
// packages drawn far to near without depth writes.
struct Sorting {
  int mode;
  int transparencyDrawMode;
};
constexpr Sorting kWalkOrder = {0, 0};
constexpr Sorting kSorted = {0x16, 1};

constexpr int64_t kNanoseconds = 1000000000;

class igDiscReferenceGoldenTest : public Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext();
    igSgLibraryInit();
  }
  void TearDown() override {
    // Compiled lists give their render lists back to the context.
    Core::igObject::releaseIfSet(pass);
    Core::igObject::releaseIfSet(built);
    stopContext();
  }

  // A pass of the named class (the drawing pass or the culling pass) over
  // the context, at the test's times, with its projection in its lists.
  void makePass(const char* className) {
    pass = static_cast<igCommonTraversal*>(
        Core::igMetaObject::createInstance(Core::igMetaObject::findMetaObject(className)));
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(context);
    pass->_userTimeState = true;
    pass->_displayListInProjection = true;
  }

  // The setup pass over the scene, once before its first frame (as a model
  // is attached to a layer: after the pass's last frame, without a reset).
  void prepare(igSceneInfo* scene) {
    look(kFront);
    pass->setTime(0);
    igGraphSetupHelper::setupGraph(pass, scene->_sceneGraph);
  }

  void look(const Camera& camera) {
    igMatrix44f view;
    igMatrix44f::makeLookAt(view, camera.eye, igVec3f(0, 0, 0), igVec3f(0, 1, 0));
    pass->setViewMatrix(view);
    pass->setPerspective(-1.0f, camera.fov, 480.0f / 272.0f, 0.5f, 100.0f);
  }

  // One frame of the scene: the pass at `seconds`, its whole list applied
  // after a clear.
  std::vector<uint8_t> frame(igSceneInfo* scene, const Camera& camera, double seconds, Sorting sorting = kWalkOrder) {
    look(camera);
    pass->_sorter->_mode = sorting.mode;
    pass->_sorter->_transparencyDrawMode = sorting.transparencyDrawMode;
    pass->setTime(static_cast<int64_t>(seconds * kNanoseconds));
    return testing::passFrame(context, pass, scene->_sceneGraph, 0xFF403020u);
  }

  igCommonTraversal* pass = nullptr;
  igSceneInfo* built = nullptr;
};

constexpr const char* kWalkOrderPicture = "reference_walk_order.png";

TEST_F(igDiscReferenceGoldenTest, EachFrameOfTheSceneMatchesItsPicture) {
  ASSERT_EQ(configureResult, 0);
  built = buildReferenceScene();
  makePass("igCommonTraversal");
  prepare(built);
  // The time switch shows red before 1 s, green before 2 s, blue before
  // 3 s; the moving part stands at x = 0 until the last two frames move it.
  const struct {
    const char* picture;
    Camera camera;
    double seconds;
    Sorting sorting;
    int movingFrame;  // -1: not moved
  } kFrames[] = {
      {kWalkOrderPicture, kFront, 1.5, kWalkOrder, -1},
      {"reference_sorted.png", kFront, 1.5, kSorted, -1},
      {"reference_billboards.png", kRight, 1.5, kWalkOrder, -1},
      {"reference_far.png", kFar, 1.5, kWalkOrder, -1},
      {"reference_moving_frame_0.png", kFront, 0.0, kWalkOrder, 0},
      {"reference_moving_frame_10.png", kFront, 2.5, kWalkOrder, 10},
  };
  for (const auto& f : kFrames) {
    SCOPED_TRACE(f.picture);
    if (f.movingFrame >= 0) { ASSERT_TRUE(moveReferenceScene(built, f.movingFrame)); }
    const std::vector<uint8_t> rgb = frame(built, f.camera, f.seconds, f.sorting);
    EXPECT_TRUE(koru2::testing::matchesGoldenRgb(goldenPath(f.picture), rgb, 480, 272));
  }
}

int64_t counter(int id) { return *igTraversal::statisticCounter(id); }

TEST_F(igDiscReferenceGoldenTest, TheCullingPassDrawsTheWalkOrderPixelsAndCountsItsTests) {
  ASSERT_EQ(configureResult, 0);
  built = buildReferenceScene();
  makePass("igFrustCullTraversal");
  prepare(built);
  const int kCounters[] = {igFrustCullTraversal::kStatTested, igFrustCullTraversal::kStatVisible,
                           igFrustCullTraversal::kStatWhollyInside};
  int64_t before[3];
  for (int i = 0; i < 3; ++i) before[i] = counter(kCounters[i]);
  const std::vector<uint8_t> rgb = frame(built, kFront, 1.5);
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(goldenPath(kWalkOrderPicture), rgb, 480, 272));
  // Tested: the bounded nodes the walk reaches, the ten geometries drawn
  // (floor, crate, wall, switchOn, timeGreen, lodMiddle, the two billboard
  // quads, the two glasses) and outsideView. Visible: the 23 nodes reached
  // (root, lights, lightStates, textured, floor, crateTransform, crate,
  // wall, switch, switchOn, timeSwitch, timeGreen, lod, lodMiddle, two
  // billboards with their quads, staticGraph, blended, two glasses,
  // outsideView) but outsideView. Wholly inside: the ten geometries.
  const int64_t kCounted[3] = {11, 22, 10};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(counter(kCounters[i]) - before[i], kCounted[i]) << "counter " << kCounters[i];
}

TEST_F(igDiscReferenceGoldenTest, TheSceneReadFromItsFileDrawsTheBuiltScenesPixels) {
  ASSERT_EQ(configureResult, 0);
  built = buildReferenceScene();
  int written = 0;
  const std::string bytes = writeInfoBytes(built, &written);
  ASSERT_GT(written, 0);
  igSceneInfo* read = testing::loadScene("reference.igb", bytes);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->_sceneGraph, built->_sceneGraph);
  makePass("igCommonTraversal");
  prepare(built);
  const std::vector<uint8_t> fromMemory = frame(built, kFront, 1.5);
  prepare(read);
  const std::vector<uint8_t> fromFile = frame(read, kFront, 1.5);
  EXPECT_TRUE(fromFile == fromMemory);
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(goldenPath(kWalkOrderPicture), fromFile, 480, 272));
}

}  // namespace
}  // namespace Gap::Sg::discgen
