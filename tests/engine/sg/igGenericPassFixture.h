// A drawing pass with generic managers (no rendering context: every stack
// has its default), reset and ready for a pass.
#pragma once

#include <gtest/gtest.h>

#include "engine/sg/igCommonTraversal.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

class igGenericPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startSgCore();
    pass = createByName<igCommonTraversal>("igCommonTraversal");
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(nullptr);
    pass->reset();
  }
  void TearDown() override { pass->release(); }

  igCommonTraversal* pass = nullptr;
};

}  // namespace Gap::Sg::testing
