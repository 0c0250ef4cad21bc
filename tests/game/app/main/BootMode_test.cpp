// The boot mode frame by frame on a generated disc in a sandbox: the
// loading steps, each logo's fades and hold, circle presses that skip a
// hold, the logo sound of each run, a logo set that cannot be loaded, the
// first run's notice window and the hand-over to the install scene.
#include "game/app/main/BootMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/BuiltInSongRows.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/EngineStart.h"
#include "game/app/MainWindow.h"
#include "game/app/Random.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/display/display.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/ui/GeneratedUiSets.h"
#include "tests/platform/display/lock_step_display.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace {

// A 4 x 2 RGBA picture.
const uint8_t kTinyPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                            0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06,
                            0x00, 0x00, 0x00, 0x7F, 0xA8, 0x7D, 0x63, 0x00, 0x00, 0x00, 0x14, 0x49, 0x44,
                            0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x84, 0xA1, 0xD4,
                            0x7F, 0x06, 0x74, 0x01, 0x00, 0x07, 0x29, 0x0F, 0xF1, 0x27, 0xDA, 0x74, 0xA6,
                            0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
const char kLogoText[] = "logo.png\r\n4 x 2\r\n1\r\nall 0 0 4 2\r\n";
constexpr uint32_t kSeed = 4242;
// Frames far beyond any boot run here.
constexpr int kFrameLimit = 200;

std::string tone() {
  std::ifstream in(koru2SourcePath("tests/platform/kit/fixtures/tone.ogg"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The boot record's phase and step after a frame.
struct BootFrame {
  int phase, step;
  bool operator==(const BootFrame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BootFrame& frame) {
  return out << "(" << frame.phase << ", " << frame.step << ")";
}

void append(std::vector<BootFrame>& frames, int phase, int step, int count = 1) {
  for (int i = 0; i < count; ++i) frames.push_back({phase, step});
}

bool contains(const std::vector<BootFrame>& trace, BootFrame frame) {
  for (const BootFrame& f : trace)
    if (f == frame) return true;
  return false;
}

class BootModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override { Gap::Sg::igSgLibraryInit(); }

  // The disc (the UI's sets 21 and 23, the banner's 25 and 27, logo sets
  // 31, 33, 35 but `missingSet`, logo sounds 36 to 41), the file system,
  // the sprite manager, the sound manager, the UI context, the notice banner
  // and the generator, as start-up leaves them.
  void startProgram(int32_t missingSet = 0) {
    discgen::KruArchiveWriter data;
    ui_test::AddGeneratedSets(data, {21, 23, 25, 27});
    ASSERT_FALSE(HasFatalFailure());
    for (int32_t set : kBootLogoSpriteSets) {
      if (set == missingSet) continue;
      data.add(static_cast<uint16_t>(set - 1), "logo" + std::to_string(set) + ".txt", kLogoText);
      data.add(static_cast<uint16_t>(set), "logo.png", std::string(std::begin(kTinyPng), std::end(kTinyPng)));
    }
    for (int32_t id = kBootLogoSoundBase; id < kBootLogoSoundBase + 6; ++id)
      data.add(static_cast<uint16_t>(id), "sound" + std::to_string(id), tone());
    files_test::putDiscArchives(devices, data.bytes(), kit_test::kTinyArchive, kit_test::kTinyArchive);
    ASSERT_EQ(InitFileSystem(), 1);
    ui::GetSpriteManager().Init(nullptr);
    ASSERT_EQ(GetSoundManager().Init(), 0);
    GetRandom().Seed(kSeed);
    ui::GetFontRenderer().SetGlyphMetrics(0);
    ui::CUiContext::Reset();
    ASSERT_EQ(ui::CUiContext::Init(), 1);
    ui::GetNoticeBanner() = ui::CUiNoticeBanner();
    ASSERT_EQ(ui::GetNoticeBanner().Init(), 1);
    setsAtStart = ui::GetSpriteManager().GetSetRecordsInUse();
  }

  // One frame in the frame loop's order: the pad (circle held or not), the
  // modes, the windows (on the frame time) and the banner, the sprites, the
  // loader, the sound and the kit. Answers the phase and step of the record
  // that holds the boot mode, (-1, -1) when none does.
  BootFrame frame(float dt, bool circle = false) {
    CPadState& pad = *GetPadState();
    pad.held = circle ? static_cast<int16_t>(1 << kPadCircle) : int16_t{0};
    pad.Update(dt);
    time += static_cast<uint64_t>(dt * 1e9f);
    RunModeSlots(GetModeSlots(), time, dt);
    ui::CUiContext::Step(dt, dt);
    ui::GetNoticeBanner().Update(dt);
    ui::GetSpriteManager().Tick(dt);
    File::CKruFile::GetInstance()->Update();
    GetSoundManager().Update(dt);
    PumpFileSystem();
    for (int32_t i = 0; i < kModeSlotCount; ++i) {
      const ModeRecord& record = GetModeSlots()[i];
      if (record.active && record.function == &BootMode) return {record.phase, record.step};
    }
    return {-1, -1};
  }
  // Frames of `dt` until `done` holds after one: their trace (the last
  // frame's included). With `closeNotice`, circle goes down in the frame
  // after one that left the notice window waiting.
  std::vector<BootFrame> runUntil(float dt, const std::function<bool(BootFrame)>& done, bool closeNotice = false) {
    std::vector<BootFrame> trace;
    while (trace.size() < kFrameLimit) {
      const bool press = closeNotice && !trace.empty() && trace.back() == BootFrame{kModeRun, kBootNoticeWait};
      trace.push_back(frame(dt, press));
      if (done(trace.back())) return trace;
    }
    ADD_FAILURE() << "no end in " << kFrameLimit << " frames";
    return trace;
  }
  // The first run's notice window is closed as soon as it waits.
  std::vector<BootFrame> runToInstallScene(float dt) {
    return runUntil(
        dt, [](BootFrame f) { return f.phase < 0; }, true);
  }
  std::vector<BootFrame> runToStep(float dt, int phase, int step) {
    return runUntil(dt, [=](BootFrame f) { return f == BootFrame{phase, step}; });
  }
  // Installs the boot mode as a mode would in record `index`.
  static void installBoot(int32_t index) {
    ModeRecord& record = GetModeSlots()[index];
    record.function = &BootMode;
    record.active = 1;
    record.phase = kModeEnter;
    record.step = 0;
  }
  static int32_t drawLogoSound(CRandom& generator) { return ui::RandomRange(generator, 0, 5); }
  static bool logoVisible(int32_t logo) { return ui::GetSpriteManager().IsVisible(kBootLogoGroup, logo) != 0; }
  static int32_t playingSlot() { return GetSoundManager().GetVoiceSlot(0); }

  io_test::DeviceSandbox devices;
  uint64_t time = 0;
  // Sets loaded before the boot mode ran (the UI's and the banner's).
  int32_t setsAtStart = 0;
};

TEST_F(BootModeTest, TheFirstRunEntersWithTheRootTaskShowsEachLogoAndHandsOverToTheInstallScene) {
  startProgram();
  StartRootTask();
  std::vector<BootFrame> expected;
  // Step 1 waits for the loading indicator's set: three polls, then ready.
  append(expected, kModeEnter, 1, 3);
  for (int step : {1, 2, 3, 5, 6}) append(expected, kModeEnter, step);
  append(expected, kModeRun, kBootLogo0In);  // loaded: the logos start
  // A fade of 0.5 s takes three frames of 0.5 s (start colour, target,
  // over); the hold of 2.0 s four.
  for (int logo = 0; logo < 3; ++logo) {
    append(expected, kModeRun, 4 * logo + 1, 3);
    append(expected, kModeRun, 4 * logo + 2, 4);
    append(expected, kModeRun, 4 * logo + 3, 3);  // the next logo comes in with the fade-out's end
  }
  // The notice window opens in the frame after the last logo's fade-out;
  // its opening (0.37 s) runs to its end in the frame's window step and
  // finishes in the next one; then it waits.
  append(expected, kModeRun, kBootNoticeOpen);
  append(expected, kModeRun, kBootNoticeOpening, 2);
  append(expected, kModeRun, kBootNoticeWait);
  EXPECT_EQ(runToStep(0.5f, kModeRun, kBootNoticeWait), expected);
  frame(0.5f);
  frame(0.5f);
  // Circle closes it in as many frames; once it is closed the mode leaves.
  expected.clear();
  append(expected, kModeRun, kBootNoticeClosing, 2);
  append(expected, kModeRun, kBootNoticeDone);
  append(expected, kModeLeave, kBootNoticeDone);
  append(expected, -1, -1);  // the install scene holds the record
  std::vector<BootFrame> trace = {frame(0.5f, true)};
  const std::vector<BootFrame> rest = runToInstallScene(0.5f);
  trace.insert(trace.end(), rest.begin(), rest.end());
  EXPECT_EQ(trace, expected);

  const ModeRecord& record = GetModeSlots()[1];
  EXPECT_EQ(record.function, &InstallScene);
  EXPECT_EQ(record.active, 1);
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(record.step, 0);
  EXPECT_EQ(GetModeSlots()[0].active, 1);  // the root task stays
  EXPECT_EQ(GetBootState()->firstRun, 0);
  EXPECT_EQ(GetBootState()->loadDone, 1);
  EXPECT_TRUE(GetObjectPool().IsInitialised()) << "step 2 starts the effect pool";
  EXPECT_TRUE(ui::GetLoadingIndicator().IsInitialised()) << "step 1 prepares the loading indicator";
  // Everything the mode loaded is gone; the screen is faded to white.
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t logo = 0; logo < 3; ++logo) {
    EXPECT_EQ(sprites.GetSpriteIndex(kBootLogoGroup, logo), -1) << logo;
    EXPECT_EQ(sprites.GetSetSlot(kBootLogoGroup, logo), ui::kFreeSetSlot) << logo;
  }
  EXPECT_EQ(sprites.GetSetRecordsInUse(), setsAtStart);
  EXPECT_EQ(GetSoundManager().FindSlot(kBootLogoSoundBase), -1);
  EXPECT_EQ(sprites.GetFade().current[3], 255.0f);
  EXPECT_FALSE(ui::CUiContext::WindowExists(kBootNoticeWindow));
}

TEST_F(BootModeTest, TheFirstRunsNoticeWindowShowsItsLinesWithTheBannerUntilACirclePress) {
  startProgram();
  installBoot(1);
  runToStep(0.5f, kModeRun, kBootNoticeWait);
  using ui::CUiContext;
  EXPECT_EQ(CUiContext::GetWindowState(kBootNoticeWindow), ui::kWindowOpen);
  const ui::UiWindow* window = CUiContext::FindWindow(kBootNoticeWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->type, ui::kWindowPanel);
  EXPECT_EQ(CUiContext::GetWindowColumnCount(kBootNoticeWindow), 1);
  // 15 glyphs of 16 px and six rows of 20 px, inside the panel's borders.
  EXPECT_EQ(window->width, 15 * 16 + 32);
  EXPECT_EQ(window->height, 6 * 20 - 4 + 53);
  const ui::CUiListMenu* list = CUiContext::GetWindowList(kBootNoticeWindow, 0);
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> lines = {stage::kBootNoticeTexts[0], "", "", "", stage::kBootNoticeTexts[1],
                                          stage::kBootNoticeTexts[2]};
  ASSERT_EQ(list->GetCount(), static_cast<int32_t>(lines.size()));
  for (int32_t i = 0; i < list->GetCount(); ++i) EXPECT_EQ(list->GetItem(i)->text, lines[i]) << i;
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  EXPECT_EQ(banner.GetState(), ui::kBannerShown);
  EXPECT_EQ(banner.GetCount(), 1);
  EXPECT_GE(CUiContext::FindHandleSprite(ui::kBannerLayer, kBootNoticeMessage), 0) << "message 3";

  // Nothing but a fresh circle press closes it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(0.5f), (BootFrame{kModeRun, kBootNoticeWait})) << i;
  SetPadInputGate([] { return false; });
  EXPECT_EQ(frame(0.5f, true), (BootFrame{kModeRun, kBootNoticeWait})) << "a shut pad";
  SetPadInputGate(nullptr);
  frame(0.5f);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, kBootNoticeClosing}));
  EXPECT_EQ(CUiContext::GetWindowState(kBootNoticeWindow), ui::kWindowClosing);
  EXPECT_EQ(banner.GetState(), ui::kBannerSlidingOut);
  EXPECT_TRUE(sprites.IsFading()) << "to white";
  EXPECT_EQ(sprites.GetFade().current[3], 0.0f) << "from clear";

  // Closed: the window is deleted, the banner hidden and the fade clear.
  runToStep(0.5f, kModeRun, kBootNoticeDone);
  EXPECT_FALSE(CUiContext::WindowExists(kBootNoticeWindow));
  EXPECT_EQ(CUiContext::GetFocusedSlot(), -1);
  EXPECT_EQ(banner.GetState(), ui::kBannerHidden);
  EXPECT_EQ(banner.GetCount(), 0) << "reset";
  EXPECT_EQ(sprites.GetFade().current[3], 0.0f);
  EXPECT_EQ(GetBootState()->firstRun, 0);
}

TEST_F(BootModeTest, EachLogoFadesInIsHeldAndFadesOut) {
  startProgram();
  installBoot(1);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  runToStep(0.5f, kModeRun, kBootLogo0In);
  for (int32_t logo = 0; logo < 3; ++logo) {
    SCOPED_TRACE(logo);
    EXPECT_FALSE(logoVisible(logo)) << "created hidden";
    runToStep(0.5f, kModeRun, 4 * logo + 2);
    EXPECT_TRUE(logoVisible(logo));
    EXPECT_EQ(sprites.GetAlpha(kBootLogoGroup, logo), 255);
    runToStep(0.5f, kModeRun, 4 * logo + 3);
    frame(0.5f);
    frame(0.5f);
    EXPECT_EQ(sprites.GetAlpha(kBootLogoGroup, logo), 0) << "faded out";
  }
}

TEST_F(BootModeTest, TheFirstRunPlaysSound36AndEachRunTheIndexTheRunBeforeDrew) {
  startProgram();
  CRandom expected;
  expected.Seed(kSeed);
  CSoundManager& sound = GetSoundManager();
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const int32_t id = kBootLogoSoundBase + (run == 0 ? 0 : GetBootState()->logoSound);
    installBoot(1);
    runToStep(0.5f, kModeRun, kBootLogo0In);
    EXPECT_GE(sound.FindSlot(id), 0) << "its bank is loaded";
    runToStep(0.5f, kModeRun, kBootLogo0Hold);
    EXPECT_EQ(playingSlot(), sound.FindSlot(id));
    EXPECT_EQ(GetBootState()->loadedBank, id - kBootLogoSoundBase);
    EXPECT_EQ(GetBootState()->logoSound, drawLogoSound(expected)) << "the next run's index, drawn at the start";
    runToInstallScene(0.5f);
    EXPECT_EQ(sound.FindSlot(id), -1) << "unloaded at once";
    EXPECT_EQ(GetBootState()->firstRun, 0);
  }
}

TEST_F(BootModeTest, ALaterRunSkipsTheStartupPictureAndTheNotice) {
  startProgram();
  GetBootState()->firstRun = 0;
  ASSERT_EQ(AddModeTask(GetModeSlots(), &BootMode), 0);
  const std::vector<BootFrame> loading = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 6}, {1, 0}};
  EXPECT_EQ(runToStep(0.5f, kModeRun, kBootLogo0In), loading);
  const std::vector<BootFrame> trace = runToInstallScene(0.5f);
  EXPECT_EQ(trace[trace.size() - 2], (BootFrame{kModeLeave, kBootLogo2Out})) << "no notice";
  EXPECT_EQ(GetBootState()->firstRun, 0);
  EXPECT_EQ(GetModeSlots()[0].function, &InstallScene);
}

TEST_F(BootModeTest, TheScreenIsClearedBlackDuringTheFirstRunWhiteDuringLaterOnesAndBlackAfter) {
  display_test::startLockStepDisplay();
  ASSERT_EQ(CreateMainWindow("MAIN WINDOW", 480, 272), 1);
  startProgram();
  Gap::Gfx::igVisualContext& context = *GetVisualContext();
  const auto clearColour = [&context] {
    Gap::Math::igVec4f colour;
    context.getClearColor(colour);
    return std::vector<float>{colour.x, colour.y, colour.z, colour.w};
  };
  const std::vector<float> black = {0.0f, 0.0f, 0.0f, 1.0f}, white = {1.0f, 1.0f, 1.0f, 1.0f};
  const std::vector<float> during[] = {black, white};
  for (const std::vector<float>& expected : during) {
    context.setClearColor(Gap::Math::igVec4f(0.5f, 0.0f, 0.0f, 1.0f));
    installBoot(1);
    frame(0.5f);
    EXPECT_EQ(clearColour(), expected);
    runToStep(0.5f, kModeRun, kBootLogo1Hold);
    EXPECT_EQ(clearColour(), expected);
    runToInstallScene(0.5f);
    EXPECT_EQ(clearColour(), black);
  }
  platform::display::stop();
}

TEST_F(BootModeTest, TheHoldEndsWhenItsTimeReachesZero) {
  startProgram();
  // Frames in the hold of logo 0, including the one that ends it.
  const struct {
    float dt;
    int frames;
  } cases[] = {{0.5f, 4}, {0.7f, 3}, {2.0f, 1}, {3.0f, 1}, {0.25f, 8}};
  for (const auto& entry : cases) {
    ModeRecord* slots = GetModeSlots();
    std::memset(slots, 0, sizeof(ModeRecord) * kModeSlotCount);
    AddModeTask(slots, &BootMode);
    slots[0].phase = kModeRun;
    slots[0].step = kBootLogo0Shown;
    frame(entry.dt);
    int held = 0;
    while (slots[0].step == kBootLogo0Hold && held < 100) {
      frame(entry.dt);
      ++held;
    }
    EXPECT_EQ(held, entry.frames) << entry.dt;
    EXPECT_EQ(slots[0].step, kBootLogo0Out) << entry.dt;
  }
}

TEST_F(BootModeTest, ACirclePressDuringAHoldHidesThatLogoAndLogo0sSoundStops) {
  const struct {
    int32_t hold, next;
  } cases[] = {{kBootLogo0Hold, kBootLogo1In}, {kBootLogo1Hold, kBootLogo2In}, {kBootLogo2Hold, kBootLogo2Out}};
  startProgram();
  installBoot(1);
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.hold);
    const int32_t logo = entry.hold / 4;
    runToStep(0.5f, kModeRun, entry.hold);
    ASSERT_TRUE(logoVisible(logo));
    if (logo == 0) { EXPECT_EQ(GetSoundManager().AreSeVoicesIdle(), 0); }
    const BootFrame next = frame(0.5f, true);
    EXPECT_EQ(next.step, entry.next);
    EXPECT_FALSE(logoVisible(logo));
    if (logo == 0) { EXPECT_EQ(GetSoundManager().AreSeVoicesIdle(), 1) << "silenced"; }
    frame(0.5f);  // let go
  }
}

TEST_F(BootModeTest, OnlyAFreshPressCountsAndAPausedClockHoldsTheLogo) {
  startProgram();
  installBoot(1);
  runToStep(0.5f, kModeRun, kBootLogo0In);
  // Circle goes down while the logo fades in and stays down into the hold.
  for (int i = 0; i < kFrameLimit && GetModeSlots()[1].step != kBootLogo0Hold; ++i) frame(0.5f, true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, kBootLogo0Hold})) << i;
  frame(0.0f);                                                        // let go
  EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, kBootLogo1In}));  // a new press
  EXPECT_EQ(GetBootState()->holdTimer, kBootLogoHold);                // time never ran
}

TEST_F(BootModeTest, AShutPadDoesNotSkip) {
  startProgram();
  SetPadInputGate([] { return false; });
  ModeRecord* slots = GetModeSlots();
  AddModeTask(slots, &BootMode);
  slots[0].phase = kModeRun;
  slots[0].step = kBootLogo0Shown;
  frame(0.0f);
  EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, kBootLogo0Hold}));
  SetPadInputGate(nullptr);
}

// Each case in a program of its own: the disc lacks one logo's set.
class BootModeMissingLogoTest : public BootModeTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(BootModeMissingLogoTest, ALogoWhoseSetCannotBeLoadedIsSkippedWithAMessage) {
  const int32_t missing = GetParam();
  startProgram(kBootLogoSpriteSets[missing]);
  installBoot(1);
  ::testing::internal::CaptureStderr();
  const std::vector<BootFrame> trace = runToInstallScene(0.5f);
  EXPECT_NE(
      ::testing::internal::GetCapturedStderr().find("logo sprite set " + std::to_string(kBootLogoSpriteSets[missing])),
      std::string::npos);
  for (int32_t logo = 0; logo < 3; ++logo) {
    EXPECT_EQ(contains(trace, {kModeRun, 4 * logo + 2}), logo != missing) << "logo " << logo << " held";
  }
  // Logo 0's bank is this run's whether or not the logo showed, and is
  // unloaded at the end.
  EXPECT_EQ(GetBootState()->loadedBank, 0);
  EXPECT_EQ(GetSoundManager().FindSlot(kBootLogoSoundBase), -1);
  if (missing == 0) { EXPECT_EQ(GetSoundManager().GetVoiceSlot(0), -1) << "no sound without its logo"; }
}

INSTANTIATE_TEST_SUITE_P(EachLogo, BootModeMissingLogoTest, ::testing::Values(0, 1, 2));

}  // namespace
