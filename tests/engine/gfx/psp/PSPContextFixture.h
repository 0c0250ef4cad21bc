// A configured console rendering context for one test (each test runs in a
// process of its own): the Core started with the given registry text, the
// graphics libraries registered, the context created through
// igVisualContext's meta object, a 480 x 272 double-buffered render
// destination (24 colour, 8 alpha, 16 depth bits) made current, the video
// mode set to 30 frames a second, and configure run. The display runs in
// lock step without a window (vertical blanks only through
// platform::display::stepVblank) and the GE on its own thread unless a test
// chooses otherwise.
//
// Use: derive from PSPContextFixture (SetUp starts the default context), or
// override SetUp and call startContext with other settings.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/display/display.h"
#include "platform/ge/ge.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/platform/display/lock_step_display.h"

namespace Gap::Gfx::testing {

// The main window's screen: type, width, height, colour, alpha, depth and
// stencil bits, the float value.
inline RenderDestinationDesc screenDescription(
    IG_GFX_RENDERDESTINATION_TYPE type = IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL, int colorBits = 24,
    int alphaBits = 8) {
  return RenderDestinationDesc{type, 480, 272, colorBits, alphaBits, 16, 0, 1.0f};
}

class PSPContextFixture : public ::testing::Test {
 protected:
  void SetUp() override { startContext(); }

  void TearDown() override { stopContext(); }

  // Starts the Core with `settings` (registry text), creates the context and
  // a render destination from `screen` (none for std::nullopt), and
  // configures the context when `configure` is set (`configureResult` keeps
  // its answer).
  void startContext(const char* settings = "", const std::optional<RenderDestinationDesc>& screen = screenDescription(),
                    bool configure = true, platform::ge::Runner runner = platform::ge::Runner::kThread) {
    Math::testing::igStartMathTestCore(settings);
    igRegisterGfxLibraries();
    display_test::startLockStepDisplay();
    platform::ge::setRunner(runner);
    Core::igObject* object = Core::igMetaObject::createInstance(igVisualContext::getClassMeta());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->getMeta(), igPSPVisualContext::getClassMeta());
    context = static_cast<igPSPVisualContext*>(object);
    if (screen) destination = context->createRenderDestination(&*screen);
    // As the application does: 30 frames a second, two vertical blanks each.
    VideoModeRecord mode{};
    mode.refreshRate = 30.0f;
    mode.swapInterval = 2;
    context->setVideoMode(mode);
    if (configure) configureResult = context->configure(nullptr);
  }

  // Waits for the GE and releases the context.
  void stopContext() {
    platform::ge::waitSettled();
    if (context) context->release();
    context = nullptr;
    platform::display::stop();
  }

  igPSPVisualContext* context = nullptr;
  int destination = -1;
  int configureResult = -1;
};

}  // namespace Gap::Gfx::testing
