// Scene and tool infos: what a new one holds, and how a scene info answers
// for references by name.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/attrs/igAttrLists.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igToolInfo.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

TEST(igInfosTest, NewSceneInfoHoldsEmptyListsTheYAxisAndNoSceneOrSpan) {
  startSgCore();
  auto* info = createByName<igSceneInfo>("igSceneInfo");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->_sceneGraph, nullptr);
  // The three lists must exist from the start, since callers append to them without creating them
  // first.
  ASSERT_NE(info->_textures, nullptr);
  ASSERT_NE(info->_cameras, nullptr);
  ASSERT_NE(info->_sceneGraphList, nullptr);
  EXPECT_EQ(info->_textures->getCount(), 0);
  EXPECT_EQ(info->_cameras->getCount(), 0);
  EXPECT_EQ(info->_sceneGraphList->getCount(), 0);
  EXPECT_EQ(info->_animationBegin, 0);
  EXPECT_EQ(info->_animationEnd, 0);
  EXPECT_EQ(info->_upVector.x, 0.0f);
  EXPECT_EQ(info->_upVector.y, 1.0f);
  EXPECT_EQ(info->_upVector.z, 0.0f);
  EXPECT_TRUE(info->_resolveState);
  info->release();
}

TEST(igInfosTest, TheSceneInfosOwnNameFindsTheSceneGraph) {
  startSgCore();
  auto* info = createByName<igSceneInfo>("igSceneInfo");
  auto* root = createByName<igGroup>("igGroup");
  info->setName("scene");
  // Hands root's creation reference to the info, so releasing the info at the end is enough for
  // both.
  info->_sceneGraph = root;
  // Two keys lead to the root: the info's own name and the name of the field that holds it. Other
  // object fields answer to their field names too, as _cameras shows, and an unknown or null key
  // gives null.
  const struct {
    const char* key;
    Core::igObject* found;
  } kCases[] = {
      {"scene", root},       {"__this_scene", info},  // the info itself, as for every info
      {"_sceneGraph", root}, {"_cameras", info->_cameras}, {"other", nullptr}, {nullptr, nullptr},
  };
  for (const auto& c : kCases) EXPECT_EQ(info->findReference(c.key, nullptr), c.found) << (c.key ? c.key : "(null)");
  info->release();
}

// The info holds its root: a replaced root is dropped, the own name finds the new one.
TEST(igInfosTest, SetSceneGraphHoldsTheRootWhichTheOwnNameFinds) {
  startSgCore();
  auto* info = createByName<igSceneInfo>("igSceneInfo");
  auto* first = createByName<igGroup>("igGroup");
  auto* second = createByName<igGroup>("igGroup");
  info->setName("scene");
  info->setSceneGraph(first);
  // One reference is the test's and one the info's. Unlike a plain assignment to the field,
  // setSceneGraph adds its own, so the test still has to release both groups.
  EXPECT_EQ(first->getRefCount(), 2);
  info->setSceneGraph(second);
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(second->getRefCount(), 2);
  EXPECT_EQ(info->findReference("scene", nullptr), second);
  // With the same root, the reference taken and the one given up must cancel out, so 2 stays 2.
  info->setSceneGraph(second);
  EXPECT_EQ(second->getRefCount(), 2) << "setting the same root again keeps one reference";
  info->release();
  // The info gave its reference back when it went, which leaves the test's own.
  EXPECT_EQ(second->getRefCount(), 1);
  first->release();
  second->release();
}

TEST(igInfosTest, SceneInfoSurvivesAFileInBothByteOrders) {
  startSgCore();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    auto* info = createByName<igSceneInfo>("igSceneInfo");
    info->setName("scene");
    info->_sceneGraph = createByName<igGroup>("igGroup");
    info->_sceneGraph->setName("root");
    auto* path = createByName<igGraphPath>("igGraphPath");
    // The path and the info now point at the same group. This sharing has to survive the file,
    // which the check of the path's first node tests below.
    path->_path->append(info->_sceneGraph);
    path->_length = 2.5f;
    info->_cameras->append(path);
    path->release();
    // The begin time tests the sign. The end time needs more than 32 bits, so it would be lost if
    // the field were written, swapped or read as a 32-bit number.
    info->_animationBegin = -5;
    info->_animationEnd = int64_t{1} << 40;
    // Differs from the default Y axis, so a vector that was never read cannot pass.
    info->_upVector = Math::igVec3f(0.0f, 0.0f, 1.0f);

    igSgRoundTrip trip(info, swap);
    ASSERT_GT(trip.read, 0);
    auto* read = trip.get<igSceneInfo>();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->_sceneGraph, nullptr);
    EXPECT_STREQ(read->_sceneGraph->getName(), "root");
    EXPECT_EQ(read->findReference("scene", nullptr), read->_sceneGraph);
    ASSERT_EQ(read->_cameras->getCount(), 1);
    igGraphPath* readPath = read->_cameras->getPath(0);
    EXPECT_EQ(readPath->_length, 2.5f);
    ASSERT_EQ(readPath->_path->getCount(), 1);
    // Compares pointers: a second copy of the group, even with the same name, would fail.
    EXPECT_EQ(readPath->_path->get(0), read->_sceneGraph);
    EXPECT_EQ(read->_animationBegin, -5);
    EXPECT_EQ(read->_animationEnd, int64_t{1} << 40);
    EXPECT_EQ(read->_upVector.z, 1.0f);
    info->release();
  }
}

TEST(igInfosTest, NewToolInfoAndSplineHelperOwnTheirObjects) {
  startSgCore();
  auto* helper = createByName<igToolInfoSplineHelper>("igToolInfoSplineHelper");
  ASSERT_NE(helper, nullptr);
  ASSERT_NE(helper->_source, nullptr);
  // Checked step by step, because the helper creates its source and the source creates its list.
  ASSERT_NE(helper->_source->_objects, nullptr);
  EXPECT_EQ(helper->_source->_objects->getCount(), 0);
  EXPECT_EQ(helper->_wrapBehavoir, igToolInfoSplineHelper::CLAMP);
  // Reads the value through the registered field, so the enum's text names are tested along with
  // the number behind them.
  EXPECT_EQ(fieldText(helper, "_wrapBehavoir"), "CLAMP");
  helper->_wrapBehavoir = igToolInfoSplineHelper::WRAP;
  EXPECT_EQ(fieldText(helper, "_wrapBehavoir"), "WRAP");
  helper->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
