// The movie player on a lock-step display with the generator's tiny movie
// (64 x 48, 8 pictures at 30 a second): the frame sequence, a picture
// reaching the shown buffer, the two flags, stopping and bad files.
#include "game/app/CMoviePlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/ge/edram.h"
#include "platform/power/suspend.h"
#include "platform/utility/module.h"
#include "tests/game/app/movie_fixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruMovieWriter.h"

namespace {

using movie_test::kFrameLimit;

const int kCodecModules[] = {PSP_MODULE_AV_AVCODEC, PSP_MODULE_AV_ATRAC3PLUS, PSP_MODULE_AV_MPEGBASE};

const void* shownBuffer() {
  void* address = nullptr;
  sceDisplayGetFrameBuf(&address, nullptr, nullptr, PSP_DISPLAY_SETBUF_IMMEDIATE);
  return address;
}

// The shown buffer's probe pixel is the background of one of the movie's
// pictures (colours come back through the decoder only approximately).
::testing::AssertionResult showsAPicture(const void* buffer) {
  if (!buffer) return ::testing::AssertionFailure() << "no buffer shown";
  koru2::discgen::KruMovieSettings settings;
  settings.width = 64;
  settings.height = 48;
  const koru2::discgen::KruMoviePoint probe = koru2::discgen::kruMovieProbe(settings);
  const uint32_t pixel = static_cast<const uint32_t*>(buffer)[probe.y * kMwPlyFramePitch + probe.x];
  for (int n = 0; n < 4; ++n) {
    const uint32_t want = koru2::discgen::kruMovieBackground(n);
    const int got[3] = {int(pixel & 0xFF), int(pixel >> 8 & 0xFF), int(pixel >> 16 & 0xFF)};
    const int expected[3] = {int(want >> 16 & 0xFF), int(want >> 8 & 0xFF), int(want & 0xFF)};
    bool close = pixel >> 24 == 0xFF;
    for (int c = 0; c < 3; ++c) close = close && std::abs(got[c] - expected[c]) <= 24;
    if (close) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel " << std::hex << pixel << " is no picture's background";
}

class MoviePlayerTest : public movie_test::LockStepMovieTest {
 protected:
  void SetUp() override {
    LockStepMovieTest::SetUp();
    platform::utility::unloadAllModules();
    putOpening();
  }
  void TearDown() override {
    // Whatever a failed test left playing ends here, so the next starts closed.
    CMoviePlayer::Stop();
    for (int i = 0; i < kFrameLimit && CMoviePlayer::IsMoviePlaying(); ++i) frame();
    CMoviePlayer::Close();
    LockStepMovieTest::TearDown();
  }
  static void frame() {
    CMoviePlayer::Update();
    CMoviePlayer::Draw();
  }
  // Runs frames until the playing flag drops: the frames run, or -1.
  static int playToEnd() {
    for (int i = 1; i <= kFrameLimit; ++i) {
      frame();
      if (!CMoviePlayer::IsMoviePlaying()) return i;
    }
    return -1;
  }
};

TEST_F(MoviePlayerTest, OpenStartPlayToTheEndAndClose) {
  EXPECT_EQ(CMoviePlayer::Start(kMovieOpening), 0);  // not open
  EXPECT_EQ(CMoviePlayer::Close(), 0);
  ASSERT_EQ(CMoviePlayer::Open(), 1);
  EXPECT_EQ(CMoviePlayer::Open(), 0);
  for (int module : kCodecModules) EXPECT_TRUE(platform::utility::isModuleLoaded(module)) << module;
  EXPECT_EQ(CMoviePlayer::IsPlaying(), 1);
  EXPECT_EQ(CMoviePlayer::IsMoviePlaying(), 0);
  EXPECT_EQ(CMoviePlayer::Stop(), 0);  // nothing plays
  EXPECT_EQ(shownBuffer(), nullptr);

  EXPECT_EQ(CMoviePlayer::Start(kMovieCount), 0);
  ASSERT_EQ(CMoviePlayer::Start(kMovieOpening), 1);
  EXPECT_EQ(CMoviePlayer::Start(kMovieOpening), 0);
  EXPECT_EQ(CMoviePlayer::IsMoviePlaying(), 1);
  EXPECT_EQ(CMoviePlayer::Close(), 0);  // while playing

  // Each frame keeps the console awake and, but for the one that finds the
  // movie ended, moves the display one blank on; the pictures reach the
  // shown buffer.
  const int ticks = platform::power::powerTickCount();
  const unsigned int vcount = sceDisplayGetVcount();
  int frames = 0, picturesShown = 0;
  while (CMoviePlayer::IsMoviePlaying() && frames < kFrameLimit) {
    frame();
    ++frames;
    if (CMoviePlayer::IsMoviePlaying()) { EXPECT_EQ(sceDisplayGetVcount(), vcount + frames); }
    if (shownBuffer() && showsAPicture(shownBuffer())) ++picturesShown;
  }
  ASSERT_LT(frames, kFrameLimit);
  EXPECT_GE(frames, 16);  // 8 pictures at 30 a second on 60 blanks a second
  EXPECT_EQ(platform::power::powerTickCount() - ticks, frames);
  EXPECT_GT(picturesShown, 0);
  EXPECT_EQ(sceDisplayGetVcount(), vcount + frames - 1);
  EXPECT_TRUE(showsAPicture(shownBuffer()));

  // The end drops only the playing flag; frames do nothing until Close.
  EXPECT_EQ(CMoviePlayer::IsPlaying(), 1);
  const unsigned int ended = sceDisplayGetVcount();
  frame();
  EXPECT_EQ(sceDisplayGetVcount(), ended);
  EXPECT_EQ(CMoviePlayer::Close(), 1);
  EXPECT_EQ(CMoviePlayer::IsPlaying(), 0);
  for (int module : kCodecModules) EXPECT_FALSE(platform::utility::isModuleLoaded(module)) << module;
  EXPECT_EQ(CMoviePlayer::Close(), 0);
}

TEST_F(MoviePlayerTest, AFrameIsCopiedIntoTheBackBufferAndFlippedOnTheBlank) {
  ASSERT_EQ(CMoviePlayer::Open(), 1);
  ASSERT_EQ(CMoviePlayer::Start(kMovieOpening), 1);
  // Frames with no picture yet copy nothing; the screen stays dark.
  int frames = 0;
  while (!shownBuffer() && frames < kFrameLimit) {
    frame();
    ++frames;
  }
  ASSERT_LT(frames, kFrameLimit);
  const uint8_t* edram = static_cast<const uint8_t*>(sceGeEdramGetAddr());
  // The first copy went into the buffer one frame into video memory, which
  // is now shown; the next copy goes into the other.
  EXPECT_EQ(shownBuffer(), edram + kMwPlyFrameBytes);
  EXPECT_TRUE(showsAPicture(shownBuffer()));
  while (shownBuffer() == edram + kMwPlyFrameBytes && frames < kFrameLimit) {
    frame();
    ++frames;
  }
  EXPECT_EQ(shownBuffer(), edram + 2 * kMwPlyFrameBytes);
  EXPECT_TRUE(showsAPicture(shownBuffer()));
}

TEST_F(MoviePlayerTest, StopEndsThePlayAtTheNextUpdate) {
  ASSERT_EQ(CMoviePlayer::Open(), 1);
  ASSERT_EQ(CMoviePlayer::Start(kMovieOpening), 1);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(CMoviePlayer::Stop(), 1);
  EXPECT_EQ(CMoviePlayer::Stop(), 1);
  EXPECT_EQ(CMoviePlayer::IsMoviePlaying(), 1);
  CMoviePlayer::Update();
  EXPECT_EQ(CMoviePlayer::IsMoviePlaying(), 0);
  EXPECT_EQ(CMoviePlayer::Stop(), 0);
  // The player can start again.
  ASSERT_EQ(CMoviePlayer::Start(kMovieOpening), 1);
  EXPECT_GT(playToEnd(), 0);
}

TEST_F(MoviePlayerTest, ABadFileStopsOnTheErrorAndEnds) {
  const struct {
    const char* name;
    bool present;
    std::string bytes;
    int frames;  // until the playing flag drops; 0: some
  } cases[] = {{"missing", false, "", 2},
               {"not a movie", true, std::string(4096, 'x'), 0},
               {"cut short", true, movie_test::tinyMovie().substr(0, 2000), 0}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    io_test::DeviceSandbox sandbox;
    if (entry.present) sandbox.put(movie_test::kOpeningHostPath, entry.bytes);
    ASSERT_EQ(CMoviePlayer::Open(), 1);
    ASSERT_EQ(CMoviePlayer::Start(kMovieOpening), 1);
    // The update that sees the error asks for the stop and keeps playing;
    // the next sees the player stopped and ends the play.
    int frames = 0;
    while (CMoviePlayer::IsMoviePlaying() && frames < kFrameLimit) {
      frame();
      ++frames;
    }
    if (entry.frames > 0)
      EXPECT_EQ(frames, entry.frames);
    else
      EXPECT_LT(frames, kFrameLimit);
    EXPECT_EQ(CMoviePlayer::IsPlaying(), 1);
    EXPECT_EQ(CMoviePlayer::Close(), 1);
  }
}

}  // namespace
