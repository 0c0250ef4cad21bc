// The console context's frames: the words of configure's list and of both
// clear paths (a reviewed word file), frames paced by the vertical blank in
// lock step, and cleared frames compared with reviewed pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "platform/display/display.h"
#include "platform/kernel/interrupts.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"

namespace Gap::Gfx {
namespace {

using testing::PSPContextFixture;
using testing::screenDescription;
using testing::shownFrame;

std::string fixturePath(const std::string& name) {
  return koru2SourcePath("tests/engine/gfx/psp/fixtures/" + name).string();
}

const uint32_t* wordsOf(uint32_t address) {
  return reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(address & 0x0FFFFFFFu));
}

// Renders GE words as text, one a line. An address word (vertex address,
// jump, call) is shown after its base word as an offset into one of the
// named blocks, so that the text does not depend on where memory lies.
struct Block {
  const char* name;
  uint32_t start;
  uint32_t bytes;
};

class WordText {
 public:
  explicit WordText(std::vector<Block> blocks) : _blocks(std::move(blocks)) {}

  void title(const std::string& text) { _text += "# " + text + "\n"; }

  void words(const uint32_t* words, size_t count, bool data = false) {
    for (size_t i = 0; i < count; ++i) word(words[i], data);
  }

  // The words from `start` up to and including the end word.
  void list(uint32_t start) {
    const uint32_t* word = wordsOf(start);
    for (; (*word >> 24) != 0x0C; ++word) this->word(*word, false);
    this->word(*word, false);
  }

  const std::string& text() const { return _text; }

 private:
  void word(uint32_t value, bool data) {
    char line[96];
    const uint32_t command = value >> 24;
    if (!data && command == 0x10) _base = (value & 0x000F0000u) << 8;
    const bool address = command == 0x01 || command == 0x08 || command == 0x0A;
    if (!data && address) {
      const uint32_t target = _base | (value & 0x00FFFFFFu);
      for (const Block& block : _blocks) {
        const uint32_t start = block.start & 0x0FFFFFFFu;
        if (target >= start && target < start + block.bytes) {
          std::snprintf(line, sizeof line, "%02x @%s+%u\n", command, block.name, target - start);
          _text += line;
          return;
        }
      }
    }
    std::snprintf(line, sizeof line, data ? "%08x data\n" : "%08x\n", value);
    _text += line;
  }

  std::vector<Block> _blocks;
  uint32_t _base = 0;
  std::string _text;
};

class FrameTest : public PSPContextFixture {
 protected:
  void SetUp() override {}

  // The list configure wrote: the one before the tail.
  FifoList* configureList() {
    FifoList* list = context->fifoTail();
    while (list->next != context->fifoTail()) list = list->next;
    return list;
  }

  void setHalfRate() {
    VideoModeRecord mode{};
    mode.refreshRate = 30.0f;
    mode.swapInterval = 2;
    context->setVideoMode(mode);
  }

  // Clears the tail up to the words written next: flushes the state and
  // answers the write pointer.
  uint32_t* quietPointer() {
    context->flushState();
    return context->getWritePointer();
  }
};

uint32_t addressOf(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

TEST_F(FrameTest, TheClearWordsMatchTheReviewedWordFile) {
  startContext("", screenDescription(), true, platform::ge::Runner::kCaller);
  ASSERT_EQ(configureResult, 0);
  FifoList* first = configureList();
  const uint32_t clearList = addressOf(context->_clearBuffer);
  WordText text({{"list", first->start, static_cast<uint32_t>(context->_fifoSize)},
                 {"clearlist", clearList, 768},
                 {"tail", context->fifoTail()->start, static_cast<uint32_t>(context->_fifoSize)}});
  text.title("configure: the first flush, a colour clear into each colour buffer, the flush");
  text.list(first->start);

  text.title("the prebuilt clear list of type 0: one sprite");
  text.words(static_cast<const uint32_t*>(context->_clearBuffer), 8);
  text.words(static_cast<const uint32_t*>(context->_clearBuffer) + 8, 3, true);
  context->setClearType(IG_GFX_CLEARRENDERDESTINATION_MULTIPLE_PSP);
  text.title("the prebuilt clear list of type 1: eight strips, the last ending at x = 480");
  text.words(static_cast<const uint32_t*>(context->_clearBuffer), 8);
  text.words(static_cast<const uint32_t*>(context->_clearBuffer) + 8, 24, true);
  context->setClearType(IG_GFX_CLEARRENDERDESTINATION_ONE_PSP);

  text.title("clear(3) through the prebuilt list");
  ASSERT_TRUE(context->_clearUseBuiltIn);
  const uint32_t* before = quietPointer();
  context->clear(3);
  text.words(before, static_cast<size_t>(context->getWritePointer() - before));

  text.title("clear(2) at depth 0.5: inline, z = 32767");
  context->setClearDepth(0.5f);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  before = quietPointer();
  context->clear(2);
  const size_t count = static_cast<size_t>(context->getWritePointer() - before);
  text.words(before, count - 3);
  text.words(context->getWritePointer() - 3, 3, true);

  for (int flags : {1, 2, 4}) {
    text.title("clear-mode word of clear(" + std::to_string(flags) + ")");
    before = quietPointer();
    context->clear(flags);
    while ((*before >> 24) != 0xD3) ++before;
    text.words(before, 1);
  }
  EXPECT_TRUE(koru2::testing::matchesGoldenText(fixturePath("clear_words.txt"), text.text()));
}

TEST_F(FrameTest, TheInlineClearClampsDepthsOutsideZeroToOne) {
  startContext();
  for (const auto& [depth, z] : std::vector<std::pair<float, unsigned>>{
           {0.5f, 32767u}, {-1.0f, 65535u}, {2.0f, 0u}, {0.0f, 65535u}, {1.0f, 0u}}) {
    context->setClearDepth(depth);
    context->setClearColorPacked(0xFF123456u);  // keeps the clear inline
    quietPointer();
    context->clear(2);
    const auto* vertices = reinterpret_cast<const uint16_t*>(context->getWritePointer() - 3);
    EXPECT_EQ(vertices[2], z) << depth;
    EXPECT_EQ(vertices[5], z) << depth;
  }
}

TEST_F(FrameTest, ThePrebuiltClearIsUsedOnlyForItsColourDepthStencilAndTheWholeScreen) {
  startContext();
  context->setClearType(IG_GFX_CLEARRENDERDESTINATION_ONE_PSP);  // built for the current colour
  EXPECT_TRUE(context->_clearUseBuiltIn);
  context->setClearColorPacked(0xFF00FF00u);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  context->setClearType(IG_GFX_CLEARRENDERDESTINATION_ONE_PSP);  // rebuilt for the new colour
  EXPECT_TRUE(context->_clearUseBuiltIn);
  context->setClearDepth(0.5f);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  context->setClearDepth(1.0f);
  EXPECT_TRUE(context->_clearUseBuiltIn);
  context->setClearStencil(1);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  context->setClearStencil(0);
  EXPECT_TRUE(context->_clearUseBuiltIn);
  context->setViewport(0, 0, 240, 272, 0.0f, 1.0f);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  context->setViewport(0, 0, 480, 272, 0.0f, 1.0f);
  EXPECT_TRUE(context->_clearUseBuiltIn);
}

// --- Frames in lock step ------------------------------------------------------

uint32_t frameColour(int i) {
  return 0xFF000000u | static_cast<uint32_t>((i * 53) & 0xFF) << 16 | static_cast<uint32_t>(255 - i) << 8 |
         static_cast<uint32_t>(i * 2 + 10);
}

// What the display shows after each vertical blank, recorded around the
// context's own vertical-blank step: before it (the buffer shown until now
// must still hold its frame; the GE has finished what was queued) and after
// it (the buffer shown from now on).
struct ShownFrames {
  struct Blank {
    uint32_t colour;      // of the buffer shown from this blank on
    bool previousIntact;  // the buffer shown until this blank kept its colour meanwhile
  };
  igPSPVisualContext* context = nullptr;
  std::vector<Blank> blanks;
  uint32_t shownAddress = 0;
  uint32_t shownColour = 0;
};

uint32_t colourAt(uint32_t address) {
  const uint32_t* pixels = wordsOf(address);
  const uint32_t corner = pixels[0] & 0x00FFFFFFu;
  const uint32_t far = pixels[271 * 512 + 479] & 0x00FFFFFFu;
  return corner == far ? corner : 0xFFFFFFFFu;  // a buffer of two colours matches no frame
}

// Takes the context's place as vertical-blank handler and runs its step.
int recordShown(int, void* argument) {
  auto* shown = static_cast<ShownFrames*>(argument);
  ShownFrames::Blank blank{};
  blank.previousIntact = shown->shownAddress == 0 || colourAt(shown->shownAddress) == shown->shownColour;
  shown->context->_vblankCount += 1;
  shown->context->dispatchInterrupt(2, 0);
  void* address = nullptr;
  sceDisplayGetFrameBuf(&address, nullptr, nullptr, 0);
  shown->shownAddress = addressOf(address);
  shown->shownColour = address ? colourAt(shown->shownAddress) : 0;
  blank.colour = shown->shownColour;
  shown->blanks.push_back(blank);
  return 0;
}

class LockStepFramesTest : public FrameTest, public ::testing::WithParamInterface<int> {};

TEST_P(LockStepFramesTest, HundredFramesAtThirtyAreEachShownForTwoBlanksInOrder) {
  const int aheadLimit = GetParam();
  const std::string settings = "[GFX]\nmaxFrameAheadCount = " + std::to_string(aheadLimit) + "\n";
  startContext(settings.c_str());
  ASSERT_EQ(configureResult, 0);
  ASSERT_EQ(context->_swapFifoSequenceCount, aheadLimit);
  setHalfRate();
  ShownFrames shown;
  shown.context = context;
  shown.blanks.reserve(1000);
  context->removeVblankHandler();
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 0, &recordShown, &shown), 0);
  sceKernelEnableSubIntr(PSP_VBLANK_INT, 0);

  constexpr int kFrames = 100;
  const int64_t framesEnded = igPSPVisualContext::statisticValue(4);
  const int64_t blanksCounted = igPSPVisualContext::statisticValue(5);
  for (int i = 0; i < kFrames; ++i) {
    context->beginScene();
    context->setClearColorPacked(frameColour(i));
    context->clear(1);
    context->endScene();
    // Frames ended but not yet shown never exceed the limit.
    int pending = 0;
    {
      platform::kernel::InterruptsMasked masked;
      const auto* entries = static_cast<const SwapFifoSequenceEntry*>(context->_swapFifoSequence);
      for (int e = 0; e < aheadLimit; ++e) pending += entries[e].pending;
    }
    EXPECT_LE(pending, aheadLimit);
  }
  // Let the last frame be shown for its two blanks.
  const uint32_t last = frameColour(kFrames - 1) & 0x00FFFFFFu;
  int lastShown = 0;
  for (int guard = 0; guard < 20 && lastShown < 2; ++guard) {
    sceDisplayWaitVblankStart();
    platform::kernel::InterruptsMasked masked;
    lastShown = static_cast<int>(std::count_if(shown.blanks.begin(), shown.blanks.end(),
                                               [&](const ShownFrames::Blank& b) { return b.colour == last; }));
  }
  sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 0);
  EXPECT_EQ(igPSPVisualContext::statisticValue(4) - framesEnded, kFrames);
  EXPECT_EQ(igPSPVisualContext::statisticValue(5) - blanksCounted, static_cast<int64_t>(shown.blanks.size()));

  std::vector<uint32_t> expected;
  for (int i = 0; i < kFrames; ++i) expected.insert(expected.end(), 2, frameColour(i) & 0x00FFFFFFu);
  std::vector<uint32_t> seen;
  bool started = false;
  for (const ShownFrames::Blank& blank : shown.blanks) {
    started = started || blank.colour == expected.front();
    if (!started) continue;
    EXPECT_TRUE(blank.previousIntact) << "a shown buffer was drawn into, blank " << seen.size();
    seen.push_back(blank.colour);
  }
  EXPECT_EQ(seen, expected);
}

TEST_P(LockStepFramesTest, AHeldGeStopsTheProcessorAtTheFramesAheadLimit) {
  const int aheadLimit = GetParam();
  // Lists enough that the ring itself never stops the frames.
  const std::string settings =
      "[GFX]\nIG_GFX_VC_FIFO_ARRAY_SIZE = 6\nmaxFrameAheadCount = " + std::to_string(aheadLimit) + "\n";
  startContext(settings.c_str());
  ASSERT_EQ(configureResult, 0);
  setHalfRate();
  // A list of its own that waits at its first word holds every list after it.
  auto* stall = static_cast<uint32_t*>(context->getDriverDataMemoryPool()->mallocAligned(16, 16));
  stall[0] = 0x0C000000u;
  const int stallId = sceGeListEnQueue(stall, stall, -1, nullptr);
  ASSERT_GT(stallId, 0);

  std::atomic<int> ended{0};
  std::thread drawer([&] {
    for (int i = 0; i < aheadLimit + 2; ++i) {
      context->beginScene();
      context->setClearColorPacked(frameColour(i));
      context->clear(1);
      context->endScene();
      ++ended;
    }
  });
  // The drawer waits through vertical blanks for a frame the GE cannot finish.
  const volatile int32_t& blanks = context->_vblankCount;
  while (blanks < 60) std::this_thread::yield();
  EXPECT_EQ(ended.load(), aheadLimit);
  // No frame is shown before the GE has finished it: the screen still shows
  // the colour buffer configure showed first.
  void* shownWhileHeld = nullptr;
  sceDisplayGetFrameBuf(&shownWhileHeld, nullptr, nullptr, 0);
  EXPECT_EQ(shownWhileHeld, context->_frameBufferAddr[0]);
  sceGeListUpdateStallAddr(stallId, nullptr);
  drawer.join();
  EXPECT_EQ(ended.load(), aheadLimit + 2);
  platform::ge::waitSettled();
  Core::igFree(stall);
}

INSTANTIATE_TEST_SUITE_P(FramesAhead, LockStepFramesTest, ::testing::Values(1, 2));

std::atomic<int> gFrameWarnings{0};
int countFrameWarnings(int level, const char* text) {
  if (level == Core::kWarning && std::string(text).find("not shown after 5 seconds") != std::string::npos)
    ++gFrameWarnings;
  return 0;
}

TEST_F(FrameTest, AFrameTheGeNeverFinishesIsWarnedAboutAfterFiveSecondsAndWaitedFor) {
  // Lists enough that the ring itself never stops the frames.
  startContext("[GFX]\nIG_GFX_VC_FIFO_ARRAY_SIZE = 6\n");
  setHalfRate();
  Core::igSetReportHandler(&countFrameWarnings);
  auto* stall = static_cast<uint32_t*>(context->getDriverDataMemoryPool()->mallocAligned(16, 16));
  stall[0] = 0x0C000000u;
  const int stallId = sceGeListEnQueue(stall, stall, -1, nullptr);
  ASSERT_GT(stallId, 0);
  std::atomic<int> ended{0};
  std::thread drawer([&] {
    for (int i = 0; i < 2; ++i) {
      context->beginScene();
      context->clear(1);
      context->endScene();
      ++ended;
    }
  });
  while (gFrameWarnings.load() == 0) std::this_thread::yield();
  // Warned once, and still waiting for the first frame to be shown.
  EXPECT_EQ(ended.load(), 1);
  sceGeListUpdateStallAddr(stallId, nullptr);
  drawer.join();
  EXPECT_EQ(ended.load(), 2);
  EXPECT_EQ(gFrameWarnings.load(), 1);
  platform::ge::waitSettled();
  Core::igFree(stall);
}

// --- Pictures ---------------------------------------------------------------------

void clearWithInlineRectangle(igPSPVisualContext* context) {
  context->setClearColorPacked(0xFF804020u);
  context->clear(3);
  context->setViewport(120, 68, 240, 136, 0.0f, 1.0f);
  context->setClearColorPacked(0xFF20C0F0u);
  context->setClearDepth(0.5f);
  context->clear(3);
  context->setViewport(0, 0, 480, 272, 0.0f, 1.0f);
  context->setClearDepth(1.0f);
}

// The statistics context reads the counters themselves: what a frame
// flushed is there once the frame has ended.
TEST_F(FrameTest, AFramesFlushesReachTheCountersTheStatisticsContextReadsByItsEnd) {
  startContext();
  const int64_t& flushes = igPSPVisualContext::_statisticCounters[igPSPVisualContext::kStatFlushes];
  const int64_t before = flushes;
  context->beginScene();
  for (int i = 0; i < 3; ++i) {
    // A blend change leaves state for each clear's flush to build.
    context->setBlendFunction(i & 1 ? IG_GFX_BLENDING_FUNCTION_ONE : IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA,
                              IG_GFX_BLENDING_FUNCTION_ZERO);
    context->clear(1);
  }
  context->endScene();
  EXPECT_GE(flushes - before, 3);
}

TEST_F(FrameTest, AClearedFrameMatchesItsPicture) {
  startContext();
  setHalfRate();
  const std::vector<uint8_t> rgb = shownFrame(context, [&] {
    context->setClearColorPacked(0xFF804020u);
    context->clear(3);
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath("cleared_frame.png"), rgb, 480, 272));
}

struct PictureCase {
  const char* name;
  int colorBits;
  int alphaBits;
};

class FramePictureTest : public FrameTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(FramePictureTest, AFullClearAndAnInlineClearOfASmallerViewportMatchTheirPicture) {
  startContext("", screenDescription(IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL, GetParam().colorBits,
                                     GetParam().alphaBits));
  ASSERT_EQ(configureResult, 0);
  setHalfRate();
  const std::vector<uint8_t> rgb = shownFrame(context, [&] { clearWithInlineRectangle(context); });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(fixturePath(std::string(GetParam().name) + ".png"), rgb, 480, 272));
}

INSTANTIATE_TEST_SUITE_P(Screens, FramePictureTest,
                         ::testing::Values(PictureCase{"inline_clear_32bit", 24, 8},
                                           PictureCase{"inline_clear_16bit", 16, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Gap::Gfx
