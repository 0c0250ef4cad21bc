// Tests that play the kit's tiny movie (64 x 48, 8 pictures at 30 a second)
// as the disc's opening movie, frame by frame on a lock-step display.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/EngineStart.h"
#include "platform/display/display.h"
#include "tests/platform/display/lock_step_display.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/kit_fixture.h"

namespace movie_test {

// Where the opening movie lies in a device sandbox.
inline constexpr char kOpeningHostPath[] = "disc0/PSP_GAME/USRDIR/media/movie/Opening.pmf";
// Far more frames than the tiny movie's 8 pictures at 30 a second take.
inline constexpr int kFrameLimit = 120;

inline std::string tinyMovie() { return kit_test::readFixture("tiny_movie.pmf"); }

// The engine core started once a suite; each test on a lock-step display,
// stopped at its end, and a fresh disc that holds nothing until a test puts
// the movie there.
class LockStepMovieTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override { display_test::startLockStepDisplay(); }
  void TearDown() override { platform::display::stop(); }

  void putOpening() const { disc.put(kOpeningHostPath, tinyMovie()); }

  io_test::DeviceSandbox disc;
};

}  // namespace movie_test
