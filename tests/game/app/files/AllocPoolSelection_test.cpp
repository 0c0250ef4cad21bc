// The pool selector (which pool images, vertex data and resources go to)
// and the animation context pool.
#include "game/app/files/AllocPoolSelection.h"

#include <gtest/gtest.h>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/sg/igSgLibrary.h"
#include "game/ui/AnimContextPool.h"
#include "tests/engine/math/igMathTestCore.h"

namespace ui {
namespace {

using Gap::Core::igGetMemoryPool;
using Gap::Core::igMemoryPool;

// The math test core has to be started before the graphics classes are registered, since the pools
// and igImage come from the engine.
class AllocPoolSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gap::Math::testing::igStartMathTestCore();
    Gap::Gfx::igRegisterGfxLibraries();
  }
  // Resolves the handle at the time of the call, so calls before and after a selection show
  // whether the handle was bound to another pool.
  static igMemoryPool* Bound(int handle) { return igGetMemoryPool(handle); }
};

TEST_F(AllocPoolSelectionTest, SelectorsBindTheirPoolOrOnlyChooseTheImagePool) {
  struct Case {
    int32_t selector;
    int handle;  // the pool of the selector; -1 none
    bool binds;
  } cases[] = {
      {1, Gap::Core::kIGMemoryPoolHandleUser0, true},
      {2, Gap::Core::kIGMemoryPoolHandleUser1, true},
      {4, Gap::Core::kIGMemoryPoolHandleUser2, true},
      {32, Gap::Core::kIGMemoryPoolHandleUser5, true},
      {8, Gap::Core::kIGMemoryPoolHandleUser3, false},
      {16, Gap::Core::kIGMemoryPoolHandleUser4, false},
      {3, -1, false},
  };
  // Has to stand before the loop, whose last case leaves the selector at 3.
  EXPECT_EQ(GetAllocPoolSelector(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    igMemoryPool* imageBefore = Bound(Gap::Core::kIGMemoryPoolHandleImage);
    SelectAllocPool(c.selector);
    EXPECT_EQ(GetAllocPoolSelector(), c.selector);
    if (c.binds) {
      EXPECT_EQ(Bound(Gap::Core::kIGMemoryPoolHandleImage), igGetMemoryPool(c.handle));
      EXPECT_EQ(Bound(Gap::Core::kIGMemoryPoolHandleVertex), igGetMemoryPool(c.handle));
      if (Gap::Core::igResource* resource = Gap::Core::igResource::getInstance()) {
        EXPECT_EQ(resource->_dataMemoryPool, igGetMemoryPool(c.handle));
        EXPECT_EQ(resource->_objectMemoryPool, igGetMemoryPool(c.handle));
      }
    } else {
      // Selector 8 follows 32, so the image handle still resolves to the User5 pool here, while
      // the image made below comes from User3.
      EXPECT_EQ(Bound(Gap::Core::kIGMemoryPoolHandleImage), imageBefore);
    }
    Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
    CreateImageInSelectedPool(image);
    if (c.handle < 0) {
      // A selector without a pool, such as 3, gives a null image and not one from the pool bound
      // last.
      EXPECT_EQ(image.get(), nullptr);
    } else {
      ASSERT_NE(image.get(), nullptr);
      // Holds for the binding and the non-binding selectors alike: creation goes by the selector,
      // not by the image handle.
      EXPECT_EQ(image->getMemoryPool(), igGetMemoryPool(c.handle));
    }
  }
}

// The main pool is User0, the one selector 1 binds in the test above. The getter returns null both
// before the creation and after the release.
TEST_F(AllocPoolSelectionTest, TheAnimationContextPoolLivesInTheMainPoolUntilReleased) {
  Gap::Attrs::igRegisterAttrsClasses();
  Gap::Sg::igRegisterSgClasses();
  EXPECT_EQ(GetAnimContextPool(), nullptr);
  CreateAnimContextPool();
  ASSERT_NE(GetAnimContextPool(), nullptr);
  EXPECT_EQ(GetAnimContextPool()->getMemoryPool(), igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0));
  ReleaseAnimContextPool();
  EXPECT_EQ(GetAnimContextPool(), nullptr);
}

}  // namespace
}  // namespace ui
