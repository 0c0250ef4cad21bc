// The disc's camera scene read back by the scene camera, as the songs bind
// it: each camera, over the whole length of the longest song and under the
// projection its pumps give it, keeps the stage origin and the singers in
// view.
#include "tools/discgen/igDiscCamera.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"
#include "tests/game/stage/CStageManagerFixture.h"
#include "tests/game/stage/CameraSceneBytes.h"
#include "tools/discgen/igDiscStage.h"

namespace stage {
namespace {

namespace disc = Gap::Sg::discgen;
using Gap::Math::igMatrix44f;
using testing::kStageSecond;

// Longer than the longest song: a path that stops or drifts off shows it.
constexpr int64_t kSampledEnd = 130 * kStageSecond;
constexpr int64_t kSampleStep = kStageSecond / 10;

// Where `point` lands after `view` and `projection` (row vectors): x and y
// on the screen from -1 to 1, and its distance in front of the eye.
struct Projected {
  float x, y, depth;
};
Projected Project(const float point[3], const igMatrix44f& view, const igMatrix44f& projection) {
  float eye[4], clip[4];
  for (int c = 0; c < 4; ++c)
    eye[c] = point[0] * view.m[c] + point[1] * view.m[4 + c] + point[2] * view.m[8 + c] + view.m[12 + c];
  for (int c = 0; c < 4; ++c)
    clip[c] = eye[0] * projection.m[c] + eye[1] * projection.m[4 + c] + eye[2] * projection.m[8 + c] +
              eye[3] * projection.m[12 + c];
  return {clip[0] / clip[3], clip[1] / clip[3], -eye[2]};
}

class DiscCameraTest : public testing::StageContentTest {
 protected:
  void TearDown() override {
    camera.UnbindAnimation();
    camera.ReleaseScenes();
    StageContentTest::TearDown();
  }
  CSceneCamera camera{};
};

TEST_F(DiscCameraTest, EveryCameraKeepsTheStageOriginAndTheSingersInViewForTheWholeSong) {
  camera.Init();
  ASSERT_EQ(Drive([&] { return camera.LoadScene(0, disc::kDiscCameraSceneFile) ? 0 : -1; }), 0);
  ASSERT_NE(camera.GetScene(0), nullptr);
  // The stage origin, and the feet and heads of singers at the middle and
  // at either side.
  const float x = disc::kSongCameraFramedX, top = disc::kSongCameraFramedHeight;
  const float points[][3] = {{0, 0, 0}, {-x, 0, 0}, {x, 0, 0}, {0, top, 0}, {-x, top, 0}, {x, top, 0}};
  for (const char* name : {"camera_01Shape", "camera_02Shape"}) {
    SCOPED_TRACE(name);
    igMatrix44f projection;
    ASSERT_TRUE(camera.BindAnimation(nullptr, 0, testing::Pooled(name), projection, 0));
    int outside = 0;
    std::string first;
    for (int64_t t = 0; t <= kSampledEnd; t += kSampleStep) {
      const igMatrix44f& view = camera.Update(t, 0.0f);
      // The pumped field of view of this time, as the layers receive it.
      MakeCameraProjection(*camera.GetBoundCamera(), projection);
      for (const auto& point : points) {
        const Projected p = Project(point, view, projection);
        const bool inView = p.depth > camera.GetBoundCamera()->_nearPlane &&
                            p.depth < camera.GetBoundCamera()->_farPlane && p.x > -1 && p.x < 1 && p.y > -1 && p.y < 1;
        if (inView) continue;
        if (++outside == 1)
          first = "(" + std::to_string(point[0]) + ", " + std::to_string(point[1]) + ", " + std::to_string(point[2]) +
                  ") at " + std::to_string(static_cast<double>(t) / kStageSecond) + " s: screen " +
                  std::to_string(p.x) + ", " + std::to_string(p.y) + ", depth " + std::to_string(p.depth);
      }
    }
    EXPECT_EQ(outside, 0) << "first out of view: " << first;
  }
}

}  // namespace
}  // namespace stage
