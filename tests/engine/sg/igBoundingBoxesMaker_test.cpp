// A new bounding-boxes maker: its defaults and the volumes it owns.
#include "engine/sg/igBoundingBoxesMaker.h"

#include <gtest/gtest.h>

#include "engine/math/igAABox.h"
#include "engine/math/igSphere.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// The fields are read straight after creation by class name, so the values come from construction
// alone.
TEST(igBoundingBoxesMakerTest, NewMakerOwnsABoxAndTwoSpheresAndWorksOverTheWholeAnimation) {
  startSgCore();
  auto* maker = createByName<igBoundingBoxesMaker>("igBoundingBoxesMaker");
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(maker->_time, -1);
  EXPECT_TRUE(maker->_useWholeAnimation);
  EXPECT_TRUE(maker->_setBoundingBoxes);
  EXPECT_TRUE(maker->_preserveActorBoxes);
  EXPECT_FALSE(maker->_storeUntransformedBound);
  EXPECT_EQ(maker->_volumeType, igBoundingBoxesMaker::VOLUME_TYPE_AABOX);
  // Reads the same value through the registered fields, so the enum's registered name is checked
  // as well as its number.
  EXPECT_EQ(fieldText(maker, "_volumeType"), "VOLUME_TYPE_AABOX");
  const struct {
    const char* field;
    Core::igMetaObject* (*meta)();
  } kOwned[] = {
      {"_skinnedAABox", &Math::igAABox::getClassMeta},
      {"_skinnedSphere", &Math::igSphere::getClassMeta},
      {"_skinnedBox", &Math::igSphere::getClassMeta},  // a sphere, as registered
  };
  for (const auto& c : kOwned) {
    Core::igObject* owned = fieldObject(maker, c.field);
    ASSERT_NE(owned, nullptr) << c.field;
    // Equal class objects mean the exact class; an object of a derived type would fail here.
    EXPECT_EQ(owned->getMeta(), c.meta()) << c.field;
  }
  // These lists start out null, so code that fills them has to create them first, and readers have
  // to allow for null.
  for (const char* none : {"_bboxList", "_exclusionList", "_metaObjectList", "_actorInfoList"})
    EXPECT_EQ(fieldObject(maker, none), nullptr) << none;
  maker->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
