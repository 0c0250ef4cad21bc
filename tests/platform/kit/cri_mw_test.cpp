// The kit's movie player on a lock-step display: states, pictures in order
// and on time, the hand-out protocol, stopping, and files that are not
// movies. The fixture is the generator's tiny movie: 64 x 48, 8 pictures at
// 30 a second, 44.1 kHz stereo sound.
#include "platform/kit/cri_mw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/display/display.h"
#include "tests/platform/display/lock_step_display.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruMovieWriter.h"
#include "tools/fuzz/oggPages.h"

namespace {

namespace display = platform::display;

constexpr int kFixtureFrames = 8;
const char kMoviePath[] = "disc0:/PSP_GAME/USRDIR/media/movie/Opening.pmf";
const char kMovieHostPath[] = "disc0/PSP_GAME/USRDIR/media/movie/Opening.pmf";

// Binary mode keeps every byte as it is on disk. A missing file gives an empty string rather than
// an error, and the tests then fail on the player's state.
std::string fixture() {
  std::ifstream in(koru2SourcePath("tests/platform/kit/fixtures/tiny_movie.pmf"), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The generator picks the point from the movie's size, so the size set here must be the fixture's
// own 64 x 48.
koru2::discgen::KruMoviePoint probe() {
  koru2::discgen::KruMovieSettings settings;
  settings.width = 64;
  settings.height = 48;
  return koru2::discgen::kruMovieProbe(settings);
}

// A picture's probe pixel is the background of picture n.
::testing::AssertionResult showsPicture(const void* picture, int n) {
  // The index counts 32-bit pixels, and rows lie kMwPlyFramePitch pixels apart whatever the
  // movie's width, so a step of 64 would land in the wrong row.
  const uint32_t pixel = static_cast<const uint32_t*>(picture)[probe().y * kMwPlyFramePitch + probe().x];
  const uint32_t want = koru2::discgen::kruMovieBackground(n);
  // The two colours run in opposite orders: the picture has its first channel in the low byte, the
  // generator's colour has it in bits 16 to 23. A background of 0x102030 therefore matches a pixel
  // of 0xFF302010.
  const int got[3] = {int(pixel & 0xFF), int(pixel >> 8 & 0xFF), int(pixel >> 16 & 0xFF)};
  const int expected[3] = {int(want >> 16 & 0xFF), int(want >> 8 & 0xFF), int(want & 0xFF)};
  // Each channel may be off by up to 24 because the colours need not survive coding exactly: 124
  // passes for 100, 125 does not.
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - expected[c]) > 24)
      return ::testing::AssertionFailure() << "pixel " << std::hex << pixel << " is not picture " << std::dec << n;
  // The shift binds tighter than the comparison, so this tests the top byte alone. Alpha has no
  // tolerance: it must be fully opaque.
  if (pixel >> 24 != 0xFF) return ::testing::AssertionFailure() << "alpha of " << std::hex << pixel;
  return ::testing::AssertionSuccess();
}

class MoviePlayer : public ::testing::Test {
 protected:
  // The order matters: the movie has to be in the sandbox before a test starts it, and mwPlyInit
  // has to come before create(), since creation is refused while the library is finished.
  void SetUp() override {
    display_test::startLockStepDisplay();
    _sandbox.put(kMovieHostPath, fixture());
    const MwPlyInitPrm init{0, 1, {}};
    mwPlyInit(&init);
    mwPlyAfterInit();
    _player = create();
    ASSERT_NE(_player, nullptr);
  }
  // The player goes before the library it belongs to. After StopAndDestroyMidPlay the handle here
  // is null.
  void TearDown() override {
    mwPlyDestroy(_player);
    mwPlyFinish();
    display::stop();
  }

  // Asks for 480 x 272, larger than the fixture; the frames still report the movie's own 64 x 48.
  MwPlyCreatePrm prm(void* work, int32_t size) { return {1, 0x30E000, 480, 272, 2, 1, work, size, 0}; }
  // Works in two passes: a record without a work area is enough to learn the size, then the same
  // record is filled in with a buffer of that size. The player keeps its pictures in _work, so the
  // vector must not be resized while a player lives.
  MwPlyHandle create() {
    MwPlyCreatePrm record = prm(nullptr, 0);
    _work.assign(mwPlyCalcWorkSize(&record), 0);
    record = prm(_work.data(), static_cast<int32_t>(_work.size()));
    return mwPlyCreate(&record);
  }
  // Plays up to `blanks` vertical blanks as the game does (state, picture,
  // copy, release), collecting the numbers of the pictures shown.
  int32_t play(int blanks, std::vector<int>& shown) {
    // Read before the loop, so a start that has already failed returns its state at once without a
    // single blank.
    int32_t stat = mwPlyGetStat(_player);
    for (int i = 0; i < blanks && (stat == MWPLY_STAT_PREP || stat == MWPLY_STAT_PLAYING); ++i) {
      display::stepVblank();
      stat = mwPlyGetStat(_player);
      MwPlyFrame frame;
      mwPlyGetCurFrm(_player, &frame);
      // No picture is due on this blank, so there is nothing to release.
      if (!frame.picture) continue;
      EXPECT_TRUE(showsPicture(frame.picture, frame.frameNumber));
      shown.push_back(frame.frameNumber);
      mwPlyRelCurFrm(_player);
    }
    return stat;
  }

  io_test::DeviceSandbox _sandbox;
  std::vector<uint8_t> _work;
  MwPlyHandle _player = nullptr;
};

// A state is noted when it differs from the last one, so the list holds the changes. A preparing
// state seen between stopped and playing would add an entry and fail the comparison.
TEST_F(MoviePlayer, StatesGoFromStoppedThroughPlayingToFinished) {
  EXPECT_EQ(mwPlyGetStat(_player), MWPLY_STAT_STOP);
  mwPlyStartFname(_player, kMoviePath);
  std::vector<int32_t> states{MWPLY_STAT_STOP};
  for (int i = 0; i < 60 && states.back() != MWPLY_STAT_PLAYEND; ++i) {
    const int32_t stat = mwPlyGetStat(_player);
    if (stat != states.back()) states.push_back(stat);
    MwPlyFrame frame;
    mwPlyGetCurFrm(_player, &frame);
    // A picture left unreleased would be handed out again on each later blank.
    if (frame.picture) mwPlyRelCurFrm(_player);
    display::stepVblank();
  }
  EXPECT_EQ(states, (std::vector<int32_t>{MWPLY_STAT_STOP, MWPLY_STAT_PLAYING, MWPLY_STAT_PLAYEND}));
  // Finished stays finished.
  display::stepVblank();
  EXPECT_EQ(mwPlyGetStat(_player), MWPLY_STAT_PLAYEND);
}

// Spells out the loop of play() to note the blank of each picture as well as its number.
TEST_F(MoviePlayer, PicturesComeInOrderEveryOtherBlank) {
  mwPlyStartFname(_player, kMoviePath);
  EXPECT_EQ(mwPlyGetStat(_player), MWPLY_STAT_PLAYING);
  std::vector<int> shown;
  std::vector<unsigned int> blanks;
  int32_t stat = MWPLY_STAT_PLAYING;
  // Blanks are counted from here, so the display's count need not begin at zero.
  const unsigned int start = sceDisplayGetVcount();
  for (int i = 0; i < 40 && stat == MWPLY_STAT_PLAYING; ++i) {
    display::stepVblank();
    stat = mwPlyGetStat(_player);
    MwPlyFrame frame;
    mwPlyGetCurFrm(_player, &frame);
    if (!frame.picture) continue;
    EXPECT_TRUE(showsPicture(frame.picture, frame.frameNumber));
    EXPECT_EQ(frame.pitch, kMwPlyFramePitch);
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
    EXPECT_EQ(frame.timeUnit, 30);
    // Time is count over unit: picture 3 belongs at 3/30 s.
    EXPECT_EQ(frame.timeCount, frame.frameNumber);
    shown.push_back(frame.frameNumber);
    blanks.push_back(sceDisplayGetVcount() - start);
    mwPlyRelCurFrm(_player);
  }
  // The last picture comes at blank 15, so the bound of 40 is reached only if the movie never
  // ends.
  EXPECT_EQ(stat, MWPLY_STAT_PLAYEND);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // 30 pictures a second on 59.94 blanks: one each second blank from the first.
  EXPECT_EQ(blanks, (std::vector<unsigned int>{1, 3, 5, 7, 9, 11, 13, 15}));
}

TEST_F(MoviePlayer, HeaderRateDrivesTheClock) {
  // The fixture's rate numerator 30 made 60: a picture every blank.
  std::string bytes = fixture();
  // The header packet starts at byte 28 and the numerator is its four big-endian bytes from 22, so
  // + 3 is the lowest one: 00 00 00 1E becomes 00 00 00 3C.
  bytes[28 + 22 + 3] = 60;
  // Without this the changed page would count as damaged and the movie would end in error.
  oggpages::repairChecksums(bytes);
  _sandbox.put(kMovieHostPath, bytes);
  mwPlyStartFname(_player, kMoviePath);
  std::vector<int> shown;
  // At 60 a second pictures are 0.999 blanks apart, so eight blanks show all eight; at the old
  // rate they would show four, at blanks 1, 3, 5 and 7.
  EXPECT_EQ(play(kFixtureFrames, shown), MWPLY_STAT_PLAYING);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MoviePlayer, NoPictureBeforeTheFirstBlankNorAfterRelease) {
  mwPlyStartFname(_player, kMoviePath);
  MwPlyFrame frame;
  mwPlyGetCurFrm(_player, &frame);
  EXPECT_EQ(frame.picture, nullptr);
  // Neither asking for the state nor asking again brings a picture; it takes a blank.
  EXPECT_EQ(mwPlyGetStat(_player), MWPLY_STAT_PLAYING);
  mwPlyGetCurFrm(_player, &frame);
  EXPECT_EQ(frame.picture, nullptr);
  display::stepVblank();
  mwPlyGetCurFrm(_player, &frame);
  ASSERT_NE(frame.picture, nullptr);
  // Held until released: the same picture again, even when the next is due.
  display::stepVblank();
  display::stepVblank();
  MwPlyFrame again;
  // Three blanks have passed and picture 1 fell due at the third, yet picture 0 is still held.
  mwPlyGetCurFrm(_player, &again);
  EXPECT_EQ(again.picture, frame.picture);
  EXPECT_EQ(again.frameNumber, 0);
  EXPECT_TRUE(showsPicture(again.picture, 0));
  // Released: the next due one, in the other buffer.
  mwPlyRelCurFrm(_player);
  // No blank is needed in between, because picture 1 is already due.
  mwPlyGetCurFrm(_player, &again);
  ASSERT_NE(again.picture, nullptr);
  EXPECT_EQ(again.frameNumber, 1);
  EXPECT_NE(again.picture, frame.picture);
  EXPECT_TRUE(showsPicture(again.picture, 1));
  mwPlyRelCurFrm(_player);
  // Picture 2 is due at blank 5 and only three have passed.
  mwPlyGetCurFrm(_player, &again);
  EXPECT_EQ(again.picture, nullptr);
  // The pictures lie in the caller's work area.
  const auto* work = _work.data();
  EXPECT_GE(static_cast<const uint8_t*>(frame.picture), work);
  // The whole buffer must fit, not just the 64 x 48 pixels of this movie.
  EXPECT_LE(static_cast<const uint8_t*>(frame.picture) + kMwPlyFrameBytes, work + _work.size());
}

TEST_F(MoviePlayer, LatePlayerSkipsToTheLatestDuePicture) {
  mwPlyStartFname(_player, kMoviePath);
  for (int i = 0; i < 6; ++i) display::stepVblank();
  MwPlyFrame frame;
  mwPlyGetCurFrm(_player, &frame);
  ASSERT_NE(frame.picture, nullptr);
  // Pictures 0, 1 and 2 fall due at blanks 1, 3 and 5 and picture 3 at blank 7, so after six
  // blanks picture 2 is the latest; the first two are never handed out.
  EXPECT_EQ(frame.frameNumber, 2);
  EXPECT_TRUE(showsPicture(frame.picture, 2));
}

TEST_F(MoviePlayer, StopAndDestroyMidPlay) {
  mwPlyStartFname(_player, kMoviePath);
  std::vector<int> shown;
  // Four blanks show pictures 0 and 1, so the stop comes well before the end.
  EXPECT_EQ(play(4, shown), MWPLY_STAT_PLAYING);
  mwPlyStop(_player);
  EXPECT_EQ(mwPlyGetStat(_player), MWPLY_STAT_STOP);
  display::stepVblank();
  MwPlyFrame frame;
  mwPlyGetCurFrm(_player, &frame);
  EXPECT_EQ(frame.picture, nullptr);
  int16_t sound[64];
  // Stopping also drops the sound decoded ahead. The buffer's 64 samples are 32 stereo frames.
  EXPECT_EQ(platform::kit::pullMovieSound(sound, 32), 0);
  // Started again, from the first picture.
  mwPlyStartFname(_player, kMoviePath);
  shown.clear();
  play(3, shown);
  EXPECT_EQ(shown.front(), 0);
  // Destroyed while a picture is held and the sound is queued.
  display::stepVblank();
  mwPlyGetCurFrm(_player, &frame);
  mwPlyDestroy(_player);
  // Cleared so that TearDown does not destroy the same player again; a null handle reports the
  // error state.
  _player = nullptr;
  EXPECT_EQ(mwPlyGetStat(_player), MWPLY_STAT_ERROR);
  EXPECT_EQ(platform::kit::pullMovieSound(sound, 32), 0);
}

TEST_F(MoviePlayer, SoundIsDecodedAheadForTheMixer) {
  mwPlyStartFname(_player, kMoviePath);
  std::vector<int> shown;
  play(2, shown);
  // Room for one second of stereo, far more than the movie holds, so the count returned shows how
  // much was queued.
  std::vector<int16_t> sound(2 * 44100);
  const int got = platform::kit::pullMovieSound(sound.data(), 44100);
  // Half a second ahead of the clock, at most the whole movie (8/30 s).
  EXPECT_GT(got, 44100 / 5);
  // The whole movie is 8 x 44100 / 30 = 11760 frames; 64 more are allowed for.
  EXPECT_LE(got, 8 * 44100 / 30 + 64);
  int loudest = 0;
  // Counts are in frames and each has two samples, hence 2 * got.
  for (int i = 0; i < 2 * got; ++i) loudest = std::max(loudest, std::abs(int(sound[i])));
  EXPECT_GT(loudest, 3000);
  for (int i = 2 * got; i < 2 * 44100; ++i) ASSERT_EQ(sound[i], 0) << i;
}

// The second render must be silent throughout, so nothing else may be sounding in the mixer while
// this test runs.
TEST_F(MoviePlayer, TheMixerPlaysTheMovieSound) {
  mwPlyStartFname(_player, kMoviePath);
  std::vector<int> shown;
  play(2, shown);
  std::vector<int16_t> mixed(2 * 2048);
  platform::audio::mixer().render(mixed.data(), 2048);
  int loudest = 0;
  for (int16_t sample : mixed) loudest = std::max(loudest, std::abs(int(sample)));
  EXPECT_GT(loudest, 3000);
  mwPlyStop(_player);
  platform::audio::mixer().render(mixed.data(), 2048);
  for (int16_t sample : mixed) ASSERT_EQ(sample, 0);
}

TEST_F(MoviePlayer, WithoutSoundNothingReachesTheMixer) {
  // The fixture's player goes first because the new one takes over the same work area.
  mwPlyDestroy(_player);
  MwPlyCreatePrm record = prm(_work.data(), static_cast<int32_t>(_work.size()));
  record.hasSound = 0;
  _player = mwPlyCreate(&record);
  mwPlyStartFname(_player, kMoviePath);
  std::vector<int> shown;
  // The pictures keep their clock and reach the end without any sound to follow.
  EXPECT_EQ(play(40, shown), MWPLY_STAT_PLAYEND);
  EXPECT_EQ(shown.size(), static_cast<size_t>(kFixtureFrames));
  int16_t sound[64];
  EXPECT_EQ(platform::kit::pullMovieSound(sound, 32), 0);
}

TEST_F(MoviePlayer, FilesThatAreNotWholeMoviesEndInError) {
  const std::string good = fixture();
  // The exclusive or changes the byte whatever its value, and the checksum is left stale so that
  // the page counts as damaged.
  auto flipped = [&](size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The picture header's fields: the coded frame in 16-pixel blocks, the
  // picture in pixels, the rate's numerator.
  auto headerField = [&](size_t offset, std::initializer_list<uint8_t> value) {
    // The checksums are repaired here so that the page itself is accepted and the field's value is
    // what gets the file refused.
    std::string bytes = good;
    constexpr size_t kPacket = 28;  // the first page holds the header alone
    for (uint8_t byte : value) bytes[kPacket + offset++] = static_cast<char>(byte);
    oggpages::repairChecksums(bytes);
    return bytes;
  };
  // Header values are big-endian: {0x10, 0, 0x10, 0} asks for 4096 blocks each way, or 65536
  // pixels.
  const Case cases[] = {
      {"picture wider than the frame", headerField(10, {0, 33, 0, 2, 1})},
      {"coded frame too large", headerField(10, {0x10, 0, 0x10, 0})},
      {"no frame rate", headerField(22, {0, 0, 0, 0})},
      {"empty", ""},
      {"not ogg", std::string(5000, 'x')},
      {"headers only", good.substr(0, 200)},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"cut before the end", good.substr(0, good.size() - 10)},
      {"damaged header page", flipped(60)},
      {"damaged data page", flipped(good.size() / 2)},
      {"damaged last page", flipped(good.size() - 5)},
  };
  for (const Case& c : cases) {
    _sandbox.put(kMovieHostPath, c.bytes);
    mwPlyStartFname(_player, kMoviePath);
    std::vector<int> shown;
    // The error may come at the start or only when playing reaches the bad part, so pictures shown
    // before it are not checked.
    EXPECT_EQ(play(60, shown), MWPLY_STAT_ERROR) << c.name;
    MwPlyFrame frame;
    mwPlyGetCurFrm(_player, &frame);
    EXPECT_EQ(frame.picture, nullptr) << c.name;
  }
  mwPlyStartFname(_player, "disc0:/PSP_GAME/USRDIR/media/movie/Missing.pmf");
  // A missing file is known at the start, without a blank.
  EXPECT_EQ(mwPlyGetStat(_player), MWPLY_STAT_ERROR);
  // The player recovers with a good file.
  _sandbox.put(kMovieHostPath, good);
  mwPlyStartFname(_player, kMoviePath);
  std::vector<int> shown;
  EXPECT_EQ(play(40, shown), MWPLY_STAT_PLAYEND);
}

TEST_F(MoviePlayer, CreationChecksItsRecord) {
  MwPlyCreatePrm record = prm(nullptr, 0);
  // Two picture buffers and 64 bytes more; the size can be asked for before there is a work area.
  EXPECT_EQ(mwPlyCalcWorkSize(&record), static_cast<int32_t>(2 * kMwPlyFrameBytes + 64));
  struct Case {
    const char* name;
    void (*change)(MwPlyCreatePrm&);
  };
  const Case cases[] = {
      {"no work area", [](MwPlyCreatePrm& r) { r.work = nullptr; }},
      {"work area too small", [](MwPlyCreatePrm& r) { r.workSize -= 1; }},
      {"too wide", [](MwPlyCreatePrm& r) { r.width = 513; }},
      {"too high", [](MwPlyCreatePrm& r) { r.height = 273; }},
      {"16-bit pixels", [](MwPlyCreatePrm& r) { r.pixelFormat = 1; }},
  };
  for (const Case& c : cases) {
    // Rebuilt for each case, so that one field alone is wrong.
    record = prm(_work.data(), static_cast<int32_t>(_work.size()));
    c.change(record);
    EXPECT_EQ(mwPlyCreate(&record), nullptr) << c.name;
  }
  record = prm(_work.data(), static_cast<int32_t>(_work.size()));
  // The record is a good one, so the refusal can only come from the library being finished.
  mwPlyFinish();
  EXPECT_EQ(mwPlyCreate(&record), nullptr) << "after mwPlyFinish";
  const MwPlyInitPrm init{0, 1, {}};
  // Initialised again so that TearDown finds the library as SetUp left it.
  mwPlyInit(&init);
}

}  // namespace
