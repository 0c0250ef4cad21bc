// The drawing benchmark compares equal work: its generated scene drawn by
// the drawing pass and submitted straight to the console context gives the
// same frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tools/bench/sgBenchScene.h"
#include "tools/discgen/igDiscGeneratedScene.h"

namespace Gap::Sg::discgen {
namespace {

class igDiscGeneratedSceneDrawingTest : public Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext();
    igSgLibraryInit();
    info = buildGeneratedScene(bench::kSceneNodes, bench::kSceneGeometries);
    ASSERT_NE(info, nullptr);
    pass = static_cast<igCommonTraversal*>(
        Core::igMetaObject::createInstance(Core::igMetaObject::findMetaObject("igCommonTraversal")));
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(context);
    pass->setViewMatrix(bench::sceneView());
  }
  void TearDown() override {
    if (pass) pass->release();
    if (info) info->release();
    stopContext();
  }

  // The frame `draw` draws after a clear, under the scene's projection.
  template <typename Draw>
  std::vector<uint8_t> frame(Draw draw) {
    return Gfx::testing::shownFrame(context, [&] {
      context->setClearColorPacked(0xFF302010u);
      context->clear(3);
      context->setMatrix(bench::kProjectionStack, bench::sceneProjection());
      draw();
    });
  }

  igSceneInfo* info = nullptr;
  igCommonTraversal* pass = nullptr;
};

TEST_F(igDiscGeneratedSceneDrawingTest, ThePassAndTheStraightSubmissionDrawTheSameFrame) {
  std::vector<bench::DirectDraw> draws;
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  bench::gatherDraws(info->_sceneGraph, identity, nullptr, draws);
  ASSERT_EQ(draws.size(), static_cast<size_t>(bench::kSceneGeometries));

  const std::vector<uint8_t> direct = frame([&] { bench::drawDirect(context, bench::sceneView(), draws); });
  const std::vector<uint8_t> drawn = frame([&] { bench::drawPass(pass, info->_sceneGraph, context); });
  ASSERT_EQ(drawn.size(), 480u * 272u * 3u);
  EXPECT_TRUE(drawn == direct);

  // The boxes cover much of the screen in many colours: the frame is not
  // trivially equal.
  std::set<uint32_t> colours;
  int covered = 0;
  for (size_t i = 0; i < drawn.size(); i += 3) {
    const uint32_t rgb = drawn[i] | drawn[i + 1] << 8 | drawn[i + 2] << 16;
    colours.insert(rgb);
    covered += rgb != 0x302010u;
  }
  EXPECT_GT(covered, 480 * 272 / 4);
  EXPECT_GT(colours.size(), 100u);
}

}  // namespace
}  // namespace Gap::Sg::discgen
