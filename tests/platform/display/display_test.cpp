#include "platform/display/display.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/ctrl/ctrl.h"
#include "platform/display/frame.h"
#include "platform/ge/ge.h"
#include "platform/ge/raster/frame_image.h"
#include "platform/ge/raster/list_builder.h"
#include "platform/ge/raster/memory_view.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/interrupts.h"
#include "platform/kernel/semaphore.h"
#include "platform/kernel/thread.h"
#include "platform/power/exit.h"
#include "tests/platform/ge_test_support.h"
#include "tests/platform/kernel_test_support.h"

namespace {

using ge_test::at;
using ge_test::kScratch;
using ge_test::ListWriter;
namespace display = platform::display;

constexpr uint32_t kBuffers[2] = {platform::kEdramBase, platform::kEdramBase + 0x88000};
constexpr int kStride = 512;

void* buffer(int i) { return at(kBuffers[i]); }

// Each test runs on a lock-step display of its own, without a window.
class Display : public ::testing::Test {
 protected:
  void SetUp() override { start({}, ""); }
  void TearDown() override { display::stop(); }

  static void start(std::vector<unsigned int> captures, const std::string& directory, bool window = false) {
    display::Settings settings;
    settings.pacing = display::Pacing::kLockStep;
    settings.window = window;
    settings.captureFrames = std::move(captures);
    settings.captureDirectory = directory;
    display::start(settings);
  }
};

struct FrameBuf {
  void* address;
  int width;
  int format;
};

FrameBuf frameBuf(int sync) {
  FrameBuf f{};
  EXPECT_EQ(sceDisplayGetFrameBuf(&f.address, &f.width, &f.format, sync), 0);
  return f;
}

TEST_F(Display, SetFrameBufTakesOnlyWholeBuffersInConsoleMemory) {
  const struct {
    uint32_t address;
    int width;
    int format;
    int sync;
    int expected;
  } cases[] = {
      {kBuffers[0], 512, 3, 0, 0},
      {0, 512, 0, 1, 0},
      {kBuffers[1] | platform::kUncachedBit, 512, 1, 1, 0},
      {kBuffers[0], 1024, 2, 0, 0},
      {kBuffers[0], 480, 3, 0, SCE_DISPLAY_ERROR_ARGUMENT},
      {kBuffers[0], 520, 3, 0, SCE_DISPLAY_ERROR_ARGUMENT},
      {kBuffers[0], 1088, 3, 0, SCE_DISPLAY_ERROR_ARGUMENT},
      {kBuffers[0], 512, 4, 0, SCE_DISPLAY_ERROR_ARGUMENT},
      {kBuffers[0], 512, -1, 0, SCE_DISPLAY_ERROR_ARGUMENT},
      {kBuffers[0], 512, 3, 2, SCE_DISPLAY_ERROR_ARGUMENT},
      {kBuffers[0] + 8, 512, 3, 0, SCE_DISPLAY_ERROR_ADDRESS},
      {0x10000000u, 512, 3, 0, SCE_DISPLAY_ERROR_ADDRESS},
      // The last rows would lie past the end of graphics memory.
      {platform::kEdramBase + platform::kEdramSize - 0x80000, 512, 3, 0, SCE_DISPLAY_ERROR_ADDRESS},
      {platform::kEdramBase + platform::kEdramSize - 0x80000, 512, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sceDisplaySetFrameBuf(at(c.address), c.width, c.format, c.sync), c.expected)
        << std::hex << c.address << std::dec << " " << c.width << " " << c.format << " " << c.sync;
  }
  EXPECT_EQ(sceDisplaySetMode(0, 480, 272), 0);
  EXPECT_EQ(sceDisplaySetMode(1, 480, 272), SCE_DISPLAY_ERROR_ARGUMENT);
  EXPECT_EQ(sceDisplaySetMode(0, 512, 272), SCE_DISPLAY_ERROR_ARGUMENT);
  EXPECT_EQ(sceDisplayGetFrameBuf(nullptr, nullptr, nullptr, 2), SCE_DISPLAY_ERROR_ARGUMENT);
}

struct Blanks {
  int seen = 0;
  SceUID sema = 0;
};

// Counts blanks, signals the semaphore, and shows buffer 1 at once from the
// second blank on.
int onBlank(int, void* arg) {
  auto* blanks = static_cast<Blanks*>(arg);
  if (++blanks->seen == 2) sceDisplaySetFrameBuf(buffer(1), kStride, PSP_DISPLAY_PIXEL_FORMAT_8888, 0);
  sceKernelSignalSema(blanks->sema, 1);
  return 0;
}

TEST_F(Display, SteppedBlanksChangeTheBufferRunHandlersAndWakeWaiters) {
  Blanks blanks;
  blanks.sema = sceKernelCreateSema("blank", 0, 0, 10, nullptr);
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 3, &onBlank, &blanks), 0);
  ASSERT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 3), 0);

  EXPECT_EQ(sceDisplayGetVcount(), 0u);
  EXPECT_EQ(frameBuf(0).address, nullptr);
  ASSERT_EQ(sceDisplaySetFrameBuf(buffer(0), kStride, PSP_DISPLAY_PIXEL_FORMAT_5551, 1), 0);
  EXPECT_EQ(frameBuf(0).address, nullptr) << "shown from the next blank on";
  EXPECT_EQ(frameBuf(1).address, buffer(0));

  // A thread that never set a buffer nor waited for a blank parks in its
  // kernel wait until a blank's handler signals it.
  std::atomic<SceUID> waiter{0};
  int waited = -1;
  std::thread thread([&] {
    waiter = sceKernelGetThreadId();
    waited = sceKernelWaitSema(blanks.sema, 1, nullptr);
  });
  while (waiter.load() == 0) std::this_thread::yield();
  kernel_test::waitUntilParked(waiter);
  EXPECT_EQ(sceDisplayGetVcount(), 0u);

  EXPECT_EQ(display::stepVblank(), 1u);
  thread.join();
  EXPECT_EQ(waited, 0);
  EXPECT_EQ(blanks.seen, 1);
  const FrameBuf shown = frameBuf(0);
  EXPECT_EQ(shown.address, buffer(0));
  EXPECT_EQ(shown.width, kStride);
  EXPECT_EQ(shown.format, PSP_DISPLAY_PIXEL_FORMAT_5551);

  EXPECT_EQ(display::stepVblank(), 2u);
  EXPECT_EQ(frameBuf(0).address, buffer(1)) << "set at once by the handler";
  EXPECT_EQ(frameBuf(0).format, PSP_DISPLAY_PIXEL_FORMAT_8888);
  EXPECT_EQ(sceDisplayGetVcount(), 2u);

  ASSERT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 3), 0);
  sceKernelDeleteSema(blanks.sema);
}

int countCall(int, int, void* common) {
  ++*static_cast<int*>(common);
  return 0;
}

TEST_F(Display, WaitingForABlankRaisesOneAndTheCbFormRunsCallbacks) {
  int calls = 0;
  const SceUID cb = sceKernelCreateCallback("blank wait", &countCall, &calls);
  ASSERT_EQ(sceKernelNotifyCallback(cb, 1), 0);
  EXPECT_EQ(sceDisplayWaitVblankStart(), 0);
  EXPECT_EQ(sceDisplayGetVcount(), 1u);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sceDisplayWaitVblankStartCB(), 0);
  EXPECT_EQ(sceDisplayGetVcount(), 2u);
  EXPECT_EQ(calls, 1);
  sceKernelDeleteCallback(cb);
}

TEST_F(Display, AStoppedDisplayStartsAgainWithTheSettingsOfItsLastStart) {
  EXPECT_EQ(display::stepVblank(), 1u);
  display::stop();
  // In lock step without a window again: afresh, and no blank comes by itself.
  EXPECT_EQ(sceDisplayGetVcount(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(sceDisplayGetVcount(), 0u);
  EXPECT_FALSE(display::hasWindow());
}

int stopDisplay(int, void* stopped) {
  display::stop();
  static_cast<std::atomic<bool>*>(stopped)->store(true);
  return 0;
}

// As sceKernelExitGame does when a handler calls it.
TEST_F(Display, AHandlerOfARealTimeBlankMayStopTheDisplay) {
  display::Settings settings;
  settings.window = false;
  display::start(settings);
  std::atomic<bool> stopped{false};
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 5, &stopDisplay, &stopped), 0);
  ASSERT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 5), 0);
  for (int waited = 0; !stopped.load() && waited < 5000; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 5), 0);
  EXPECT_TRUE(stopped.load());
}

// A list held back until the next blank, as the engine holds back a frame's
// first list until the previous frame is shown.
struct HeldBack {
  const void* list = nullptr;
  int cbid = -1;
  SceUID done = 0;
  unsigned int enqueuedAt = 0;
};

int enqueueHeldBack(int, void* arg) {
  auto* held = static_cast<HeldBack*>(arg);
  if (held->list) {
    sceGeListEnQueue(held->list, nullptr, held->cbid, nullptr);
    held->list = nullptr;
    held->enqueuedAt = sceDisplayGetVcount();
  }
  return 0;
}

void signalDone(int, void* arg) { sceKernelSignalSema(static_cast<HeldBack*>(arg)->done, 1); }

TEST_F(Display, AWaitThatWouldBlockWithTheGeIdleLetsABlankCome) {
  HeldBack held;
  held.done = sceKernelCreateSema("held back", 0, 0, 1, nullptr);
  const SceGeCallbackData callbacks{nullptr, nullptr, &signalDone, &held};
  held.cbid = sceGeSetCallback(&callbacks);
  ASSERT_GE(held.cbid, 0);
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 4, &enqueueHeldBack, &held), 0);
  ASSERT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 4), 0);
  // Setting a buffer makes this thread the one that paces the display.
  ASSERT_EQ(sceDisplaySetFrameBuf(buffer(0), kStride, PSP_DISPLAY_PIXEL_FORMAT_8888, 0), 0);

  ListWriter list(kScratch + 0x20000);
  list.finish(0);
  list.end();
  held.list = list.list();
  SceUInt timeout = 5000000;  // a stuck wait fails the test instead of hanging it
  EXPECT_EQ(sceKernelWaitSema(held.done, 1, &timeout), 0);
  EXPECT_EQ(held.enqueuedAt, 1u);
  EXPECT_EQ(sceDisplayGetVcount(), 1u) << "one blank was enough";

  // Nothing held back: a wait that nothing satisfies times out, with at
  // most a single blank that gave the GE nothing to do (whether that blank
  // comes before the timeout depends on the machine's load).
  timeout = 1000;
  EXPECT_EQ(sceKernelWaitSema(held.done, 1, &timeout), SCE_KERNEL_ERROR_WAIT_TIMEOUT);
  EXPECT_LE(sceDisplayGetVcount(), 2u);

  ASSERT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 4), 0);
  sceGeUnsetCallback(held.cbid);
  sceKernelDeleteSema(held.done);
}

// Draws one green sprite over the whole of buffer 0 when released by the
// blank that opens the lead of blank kLeadCapture's capture.
constexpr unsigned int kLeadCapture = 20;
constexpr uint32_t kGreen = 0xFF00FF00u;

int releaseAtLeadStart(int, void* arg) {
  auto* held = static_cast<HeldBack*>(arg);
  if (sceDisplayGetVcount() == kLeadCapture - display::kDrawLeadBlanks) enqueueHeldBack(0, held);
  return 0;
}

TEST_F(Display, AListReleasedByTheBlankThatOpensACapturesLeadIsDrawnHoweverSoonItRuns) {
  // The GE runs a list inside sceGeListEnQueue, that is, inside the handler
  // of the blank: as soon as it can.
  platform::ge::setRunner(platform::ge::Runner::kCaller);
  display::Settings settings;
  settings.pacing = display::Pacing::kLockStep;
  settings.window = false;
  settings.captureFrames = {kLeadCapture};
  settings.captureDirectory = ::testing::TempDir();
  settings.drawOnlyCaptured = true;
  display::start(settings);
  std::memset(buffer(0), 0, 4 * kStride * 272);
  platform::ge::ListBuilder list(platform::ge::MemoryView::console(), kScratch + 0x40000, 0x1000);
  list.emitScreen(PSP_DISPLAY_PIXEL_FORMAT_8888, 0, 0x110000);
  struct ThroughVertex {
    uint16_t u, v;
    uint32_t color;
    int16_t x, y;
    uint16_t z, pad;
  };
  const ThroughVertex corners[2] = {{0, 0, kGreen, 0, 0, 0, 0}, {0, 0, kGreen, 480, 272, 0, 0}};
  const uint32_t vertices = list.emitData(corners, sizeof corners);
  list.emit(0x12, 1u << 23 | 2u << 7 | 7u << 2 | 2u);  // through mode, 16-bit positions, 8888 colour
  list.emitAddress(0x01, vertices);
  list.emit(0x04, 6u << 16 | 2u);  // one sprite
  list.emitEnd();
  ASSERT_TRUE(list.ok());
  HeldBack held;
  held.list = at(list.start());
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 6, &releaseAtLeadStart, &held), 0);
  ASSERT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 6), 0);
  while (sceDisplayGetVcount() < kLeadCapture - display::kDrawLeadBlanks) display::stepVblank();
  EXPECT_EQ(held.enqueuedAt, kLeadCapture - display::kDrawLeadBlanks);
  EXPECT_EQ(*at(kBuffers[0] + 4 * (100 * kStride + 100)), kGreen);
  ASSERT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 6), 0);
  platform::ge::setRunner(platform::ge::Runner::kThread);
}

// A deterministic picture of 480 x 300 pixels (32-bit, rows 512 apart) that
// each frame copies from a row further down.
constexpr uint32_t kPattern = kScratch + 0x100000;
constexpr int kPatternRows = 300;

uint32_t patternPixel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>((x * 7 + y * 13) & 0xFF) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF);
}

// Draws four frames the way the engine does (list, buffer for the next
// frame, wait for the blank) and captures the frames shown after blanks 2
// and 3 into `directory`.
void drawFrames(const std::string& directory) {
  for (int y = 0; y < kPatternRows; ++y)
    for (int x = 0; x < kStride; ++x) *at(kPattern + 4 * (y * kStride + x)) = patternPixel(x, y);
  display::Settings settings;
  settings.pacing = display::Pacing::kLockStep;
  settings.window = false;
  settings.captureFrames = {2, 3};
  settings.captureDirectory = directory;
  display::start(settings);
  ASSERT_EQ(sceDisplaySetFrameBuf(buffer(0), kStride, PSP_DISPLAY_PIXEL_FORMAT_8888, 1), 0);
  for (int frame = 0; frame < 4; ++frame) {
    const int back = (frame + 1) % 2;
    ListWriter list(kScratch + 0x30000 + 0x100 * frame);
    list.copy(kPattern + 4 * kStride * frame, kStride, kBuffers[back], kStride, 480, 272);
    list.finish(0);
    list.end();
    ASSERT_GT(sceGeListEnQueue(list.list(), nullptr, -1, nullptr), 0);
    ASSERT_EQ(sceDisplaySetFrameBuf(buffer(back), kStride, PSP_DISPLAY_PIXEL_FORMAT_8888, 1), 0);
    ASSERT_EQ(sceDisplayWaitVblankStart(), 0);
  }
  display::stop();
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Display, LockStepRunsWriteTheSameFramesTwice) {
  const std::string root = ::testing::TempDir() + "display_frames_" + std::to_string(getpid());
  const std::string first = root + "/first";
  const std::string second = root + "/second";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  drawFrames(first);
  drawFrames(second);
  for (const char* name : {"/frame-000002.png", "/frame-000003.png"}) {
    const std::string bytes = slurp(first + name);
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes, slurp(second + name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(first + "/frame-000001.png"));
  EXPECT_FALSE(std::filesystem::exists(first + "/frame-000004.png"));

  // After blank 2 the screen shows frame 1, copied from pattern row 1 on.
  std::vector<uint8_t> rgb;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(platform::ge::readRgbPng((first + "/frame-000002.png").c_str(), rgb, width, height));
  ASSERT_EQ(width, 480);
  ASSERT_EQ(height, 272);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{479, 0}, std::pair{17, 200}, std::pair{479, 271}}) {
    const uint32_t expected = patternPixel(x, y + 1);
    const uint8_t* got = &rgb[3 * (y * 480 + x)];
    EXPECT_EQ(got[0], expected & 0xFF) << x << "," << y;
    EXPECT_EQ(got[1], (expected >> 8) & 0xFF) << x << "," << y;
    EXPECT_EQ(got[2], (expected >> 16) & 0xFF) << x << "," << y;
  }
  std::filesystem::remove_all(root);
}

TEST(DisplayDrawing, OnlyTheFramesOfTheLeadBeforeACapturedBlankAreDrawn) {
  const std::vector<unsigned int> captures = {20, 24, 100};
  const struct {
    unsigned int blank;
    bool drawn;
  } cases[] = {
      {0, false},  {11, false}, {12, true}, {19, true}, {20, true},   {23, true},
      {24, false}, {91, false}, {92, true}, {99, true}, {100, false}, {5000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(display::drawsBeforeCapture(captures, c.blank), c.drawn) << c.blank;
  EXPECT_FALSE(display::drawsBeforeCapture({}, 0));
  static_assert(display::kDrawLeadBlanks == 8);
}

TEST_F(Display, AWindowOpensOffscreenTakesKeysAndClosingItAsksToExit) {
  // Off screen the window draws in plain memory, without a GL stack.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  start({}, "", true);
  ASSERT_TRUE(display::hasWindow());
  int exits = 0;
  const SceUID cb = sceKernelCreateCallback("exit", &countCall, &exits);
  ASSERT_EQ(sceKernelRegisterExitCallback(cb), 0);
  ASSERT_EQ(sceDisplaySetFrameBuf(buffer(0), kStride, PSP_DISPLAY_PIXEL_FORMAT_565, 0), 0);
  display::stepVblank();
  EXPECT_EQ(sceKernelCheckCallback(), 0);

  // The window's keys are the controller's sample from the next frame on.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_D;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  display::stepVblank();
  SceCtrlData sample{};
  ASSERT_EQ(sceCtrlPeekBufferPositive(&sample, 1), 1);
  EXPECT_EQ(sample.Buttons, PSP_CTRL_CIRCLE);
  key.type = SDL_KEYUP;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  display::stepVblank();
  ASSERT_EQ(sceCtrlPeekBufferPositive(&sample, 1), 1);
  EXPECT_EQ(sample.Buttons, 0u);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  display::stepVblank();
  EXPECT_EQ(sceKernelCheckCallback(), 1);
  EXPECT_EQ(exits, 1);
  display::stop();
  EXPECT_FALSE(display::hasWindow());
  sceKernelDeleteCallback(cb);
}

// Bytes that differ from pixel to pixel and channel to channel.
void fillPattern(uint32_t address, size_t bytes, uint32_t seed) {
  auto* at8 = reinterpret_cast<uint8_t*>(at(address));
  for (size_t i = 0; i < bytes; ++i) {
    seed = seed * 1664525u + 1013904223u;
    at8[i] = static_cast<uint8_t>(seed >> 24);
  }
}

// The pictures SDL's off-screen window saved, one a present, in order.
std::vector<std::filesystem::path> savedPictures(const std::string& folder) {
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".bmp") pictures.push_back(entry.path());
  std::sort(pictures.begin(), pictures.end());
  return pictures;
}

// Pixels of the saved picture that differ from the frame scaled twice (each
// screen pixel a square of 2 x 2); -1 when it cannot be read.
long differingPixels(const std::filesystem::path& picture, const display::Frame& frame) {
  std::vector<uint8_t> rgb;
  display::frameToRgb(frame, rgb);
  SDL_Surface* loaded = SDL_LoadBMP(picture.c_str());
  if (!loaded) return -1;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return -1;
  long differing = -1;
  if (surface->w == display::kScreenWidth * 2 && surface->h == display::kScreenHeight * 2) {
    differing = 0;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        const uint8_t* want = &rgb[(static_cast<size_t>(y / 2) * display::kScreenWidth + x / 2) * 3];
        if (std::memcmp(row + x * 3, want, 3) != 0) ++differing;
      }
    }
  }
  SDL_FreeSurface(surface);
  return differing;
}

TEST_F(Display, AWindowShowsEachNewFrameOnceScaledTwice) {
  const std::string folder = ::testing::TempDir() + "window_frames_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  // The off-screen window saves each present as a picture in the working folder.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
  fillPattern(kBuffers[0], display::frameBytes(kStride, PSP_DISPLAY_PIXEL_FORMAT_8888), 1);
  fillPattern(kBuffers[1], display::frameBytes(kStride, PSP_DISPLAY_PIXEL_FORMAT_565), 2);
  start({}, "", true);
  ASSERT_TRUE(display::hasWindow());

  // Each frame set is followed by a blank that sets none.
  const struct {
    uint32_t address;
    int format;
    int sync;
  } frames[] = {
      {kBuffers[0], PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_IMMEDIATE},
      {kBuffers[1], PSP_DISPLAY_PIXEL_FORMAT_565, PSP_DISPLAY_SETBUF_NEXTFRAME},
      {0, PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_NEXTFRAME},
      {kBuffers[1], PSP_DISPLAY_PIXEL_FORMAT_5551, PSP_DISPLAY_SETBUF_IMMEDIATE},
      {kBuffers[1], PSP_DISPLAY_PIXEL_FORMAT_4444, PSP_DISPLAY_SETBUF_IMMEDIATE},
  };
  for (const auto& f : frames) {
    ASSERT_EQ(sceDisplaySetFrameBuf(f.address ? at(f.address) : nullptr, kStride, f.format, f.sync), 0);
    display::stepVblank();
    display::stepVblank();
  }
  display::stop();

  const std::vector<std::filesystem::path> pictures = savedPictures(folder);
  ASSERT_EQ(pictures.size(), std::size(frames)) << "one present per new frame";
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i].filename().string());
    const display::Frame frame{frames[i].address, kStride, frames[i].format};
    EXPECT_EQ(differingPixels(pictures[i], frame), 0);
  }
}

// Counts its draws into the frame's first pixel: each draw changes the
// picture, so any present after one would show.
std::atomic<uint32_t> gOverlayDraws{0};
void countDraws(const display::Frame& frame) { at(frame.address)[0] = ++gOverlayDraws; }

TEST_F(Display, AWindowShowsAFrameTheOverlayIsSetOverOnceNotAtEveryBlank) {
  const std::string folder = ::testing::TempDir() + "overlay_frames_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
  fillPattern(kBuffers[0], display::frameBytes(kStride, PSP_DISPLAY_PIXEL_FORMAT_8888), 3);
  start({}, "", true);
  ASSERT_TRUE(display::hasWindow());
  ASSERT_EQ(sceDisplaySetFrameBuf(buffer(0), kStride, PSP_DISPLAY_PIXEL_FORMAT_8888, 0), 0);
  display::stepVblank();
  display::stepVblank();
  display::setOverlay(&countDraws);
  for (int blank = 0; blank < 3; ++blank) display::stepVblank();
  display::setOverlay(nullptr);
  display::stop();

  EXPECT_EQ(gOverlayDraws, 3u) << "the overlay draws at every blank";
  const std::vector<std::filesystem::path> pictures = savedPictures(folder);
  ASSERT_EQ(pictures.size(), 2u) << "the frame, then the frame under its first overlay draw";
  at(kBuffers[0])[0] = 1;
  EXPECT_EQ(differingPixels(pictures[1], {kBuffers[0], kStride, PSP_DISPLAY_PIXEL_FORMAT_8888}), 0);
}

}  // namespace
