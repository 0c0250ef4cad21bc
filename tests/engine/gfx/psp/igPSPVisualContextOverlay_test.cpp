// The context's services around the frame: the frame-rate text, the
// handle-pool dump, the driver-database step and the texture manager made
// from the registry.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/texture/igTextureManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {
namespace {

using namespace Core;
using testing::PSPContextFixture;

// An initialised context (not configured) whose standard output a test reads.
class PSPVisualContextOverlayTest : public PSPContextFixture {
 protected:
  void SetUp() override { start(""); }
  // Shared by the derived fixtures, which pass other settings from their own SetUp. The assertion
  // leaves just this helper, so SetUp itself goes on after a failure.
  void start(const char* settings) {
    startContext(settings, std::nullopt, false);
    ASSERT_NE(context, nullptr);
  }
  // Takes a plain function pointer, so the lambdas passed in cannot capture and receive the
  // context as an argument. The flush must come before the capture is read, or text still buffered
  // would be missing from the result. Echoing is switched off again for whatever runs next.
  std::string printed(void (*run)(igPSPVisualContext*)) {
    igSetStdOutEcho(true);
    ::testing::internal::CaptureStdout();
    run(context);
    igStdOutFlush();
    std::string text = ::testing::internal::GetCapturedStdout();
    igSetStdOutEcho(false);
    return text;
  }
};

TEST_F(PSPVisualContextOverlayTest, TheFrameRateLineIsPrintedOncePerMeasuringPeriod) {
  context->_commandLineFrameRate = true;
  const std::string text = printed([](igPSPVisualContext* c) {
    // 24 frames of 1/16 s make the first period of 1.5 s; 23 more do not
    // finish the second.
    for (int i = 0; i < 47; ++i) c->updateFrameRate(0.0625f, 0.01f);
  });
  // The line comes from the first period alone: 24 * 0.0625 = 1.5 s, and 1 / 0.0625 = 16 for all
  // three numbers. The remaining 23 frames add up to 1.4375 s, just short of another line.
  EXPECT_EQ(text, "FRAME RATE:       [16:16]  16 fps/f\n");
}

// The three frame times sum to exactly 1.5 s and end the period. The longest, 0.75 s, gives the
// lowest rate, 1.33, shown as 1. The shortest, 0.25 s, gives the highest, 4. Three frames in 1.5 s
// average 2.
TEST_F(PSPVisualContextOverlayTest, TheFrameRateTextNamesTheLowestAndHighestRateThenTheAverage) {
  context->_commandLineFrameRate = true;
  const std::string text = printed([](igPSPVisualContext* c) {
    c->updateFrameRate(0.5f, 0.0f);
    c->updateFrameRate(0.25f, 0.0f);
    c->updateFrameRate(0.75f, 0.0f);
  });
  EXPECT_EQ(text, "FRAME RATE:       [ 1: 4]   2 fps/f\n");
}

// The longest numbers the text can hold (a float's reciprocal runs to 40
// characters) stay within its 100 bytes.
TEST_F(PSPVisualContextOverlayTest, TheFrameRateTextOfExtremeFrameTimesStaysBounded) {
  context->_commandLineFrameRate = true;
  const std::string text = printed([](igPSPVisualContext* c) {
    // The extremes follow the frame times, so the shortest time supplies the "highest" rate even
    // when negative: 1 / -1e-38 is -1e38, a sign and 39 digits. The 3 s frame then ends the period
    // and gives the lowest rate, 0.33, shown as 0.
    c->updateFrameRate(-1e-38f, 0.0f);
    c->updateFrameRate(3.0f, 0.0f);
  });
  ASSERT_EQ(text.rfind("FRAME RATE:       [ 0:-", 0), 0u) << text;
  // The 19 covers the 18 characters of the line's label with its spaces, and the newline.
  EXPECT_LT(text.size(), 100u + 19u);
  EXPECT_NE(text.find("] "), std::string::npos);
}

// Thirty frames last 1.875 s, longer than a measuring period, so the silence is due to the switch
// and not to an unfinished period.
TEST_F(PSPVisualContextOverlayTest, WithoutTheCommandLineSwitchNothingIsPrinted) {
  const std::string text = printed([](igPSPVisualContext* c) {
    for (int i = 0; i < 30; ++i) c->updateFrameRate(0.0625f, 0.01f);
  });
  EXPECT_EQ(text, "");
}

// A null title selects the default heading. A long one is cut to 63 characters before the colon,
// as the 80-character title shows.
TEST_F(PSPVisualContextOverlayTest, DumpHandlesPrintsThePoolSizesUnderTheTitle) {
  EXPECT_EQ(printed([](igPSPVisualContext* c) { c->dumpHandles(nullptr); }),
            "igVisualContext Handles:\n"
            "    IG_GFX_VC_RD_ARRAY_SIZE             = 4\n"
            "    IG_GFX_VC_LIGHT_ARRAY_SIZE          = 8\n"
            "    IG_GFX_VC_TEXTURE_ARRAY_SIZE        = 64\n"
            "    IG_GFX_VC_CLUT_ARRAY_SIZE           = 0\n"
            "    IG_GFX_VC_RENDERLIST_ARRAY_SIZE     = 16\n"
            "    IG_GFX_VC_SHADERCONSTANT_ARRAY_SIZE = 0\n"
            "    IG_GFX_VC_VSHADER_ARRAY_SIZE        = 0\n"
            "    IG_GFX_VC_PSHADER_ARRAY_SIZE        = 0\n");
  const std::string longTitle(80, 't');
  // The title is built again inside the lambda because it cannot capture longTitle. The temporary
  // lives until the call ends, long enough for its c_str.
  const std::string text = printed([](igPSPVisualContext* c) { c->dumpHandles(std::string(80, 't').c_str()); });
  EXPECT_EQ(text.substr(0, 64), longTitle.substr(0, 63) + ":");
}

TEST_F(PSPVisualContextOverlayTest, TheDriverDatabaseIsConsultedAndTheIgnoreKeyAdded) {
  igCoreState* core = igCoreState::getInstance();
  ASSERT_NE(core->_driverDatabase, nullptr);
  context->loadDriverDatabase();
  // Starts as true, so that the false checked below must have come from the registry.
  bool ignore = true;
  EXPECT_TRUE(
      core->_registry->getBoolValue(igVisualContext::kRegistrySection, "ignoreDriverDatabase", ignore, true, false))
      << "the key is added";
  EXPECT_FALSE(ignore);
  EXPECT_STREQ(core->_driverDatabase->getProperty(igDriverDatabase::VENDOR), "sony");
  EXPECT_STREQ(core->_driverDatabase->getProperty(igDriverDatabase::DRIVER), "MW1.0");
}

class IgnoredDriverDatabaseTest : public PSPVisualContextOverlayTest {
 protected:
  // The key is already in the settings when the context starts, so loadDriverDatabase finds it
  // true and skips the database.
  void SetUp() override { start("[GFX]\nignoreDriverDatabase = true\n"); }
};

TEST_F(IgnoredDriverDatabaseTest, AnIgnoredDriverDatabaseIsNotConsulted) {
  context->loadDriverDatabase();
  EXPECT_STREQ(igCoreState::getInstance()->_driverDatabase->getProperty(igDriverDatabase::VENDOR), "");
}

TEST_F(PSPVisualContextOverlayTest, ADisabledTextureManagerIsNotMade) {
  context->initializeTextureManager();
  EXPECT_EQ(context->_textureManager, nullptr);
  EXPECT_FALSE(context->_useGlobalTextureWrap);
  EXPECT_FALSE(context->_useGlobalTextureFilter);
  // Releasing must also be accepted when no manager was made, so shutdown code need not check
  // first.
  context->releaseTextureManager();
}

class EnabledTextureManagerTest : public PSPVisualContextOverlayTest {
 protected:
  void SetUp() override { start("[GFX]\nenableTextureManager = true\n"); }
};

// Making the manager also switches on global wrap and filter, which stay off when it is disabled.
// Releasing it sets the pointer back to null.
TEST_F(EnabledTextureManagerTest, AnEnabledTextureManagerTurnsOnTheGlobalTextureSettings) {
  context->initializeTextureManager();
  ASSERT_NE(context->_textureManager, nullptr);
  EXPECT_TRUE(context->_useGlobalTextureWrap);
  EXPECT_TRUE(context->_useGlobalTextureFilter);
  context->releaseTextureManager();
  EXPECT_EQ(context->_textureManager, nullptr);
}

}  // namespace
}  // namespace Gap::Gfx
