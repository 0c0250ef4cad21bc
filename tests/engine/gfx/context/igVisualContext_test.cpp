#include "engine/gfx/context/igVisualContext.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using Gfx::igVisualContext;

igVisualContext* makeContext() {
  return static_cast<igVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
}

TEST(igVisualContextTest, TheDefaultIsTheFirstContextUntilItIsReleased) {
  Math::testing::igStartMathTestCore();
  EXPECT_EQ(igVisualContext::getDefault(), nullptr);
  igVisualContext* first = makeContext();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getMeta(), Gfx::igPSPVisualContext::getClassMeta());
  EXPECT_EQ(igVisualContext::getDefault(), first);
  igVisualContext* second = makeContext();
  EXPECT_EQ(igVisualContext::getDefault(), first);
  second->release();
  EXPECT_EQ(igVisualContext::getDefault(), first) << "releasing another context keeps the default";
  first->release();
  EXPECT_EQ(igVisualContext::getDefault(), nullptr);
  igVisualContext* third = makeContext();
  EXPECT_EQ(igVisualContext::getDefault(), nullptr) << "a later context does not take the released one's place";
  third->release();
}

TEST(igVisualContextTest, TheConsoleContextHasNoRenderDestinationYet) {
  Math::testing::igStartMathTestCore();
  igVisualContext* context = makeContext();
  ASSERT_NE(context, nullptr);
  const Gfx::RenderDestinationDesc description{};
  EXPECT_EQ(context->createRenderDestination(&description), -1);
  EXPECT_EQ(context->getRenderDestination(), -1);
  EXPECT_EQ(context->configure(nullptr), 1) << "no render destination exists";
  int width = 480, height = 272;
  context->getRenderDestinationSize(-1, &width, &height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 272);
  context->release();
}

}  // namespace
