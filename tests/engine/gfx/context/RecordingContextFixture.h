// A fixture that starts the Core with a registry text of the test's choosing
// and makes one recording context, created through its meta object.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx::testing {

class RecordingContextFixture : public ::testing::Test {
 protected:
  void SetUp() override { start(settings()); }
  void TearDown() override { Core::igObject::releaseIfSet(context_); }
  // The registry text the Core starts with (once per test process).
  virtual const char* settings() { return ""; }

  void start(const char* settings) {
    registry_ = Math::testing::igStartMathTestCore(settings);
    igRegisterGfxLibraries();
    context_ = static_cast<RecordingVisualContext*>(
        Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
    ASSERT_NE(context_, nullptr);
    RecordingVisualContext::clearAll();
  }

  Core::igRegistry* registry_ = nullptr;
  RecordingVisualContext* context_ = nullptr;
};

}  // namespace Gap::Gfx::testing
