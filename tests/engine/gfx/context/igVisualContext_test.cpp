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

TEST(igVisualContextTest, TheDefaultIsTheFirstContextInitialisedWhileThereIsNone) {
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
  EXPECT_EQ(igVisualContext::getDefault(), third) << "the record was empty again";
  third->release();
}

}  // namespace
