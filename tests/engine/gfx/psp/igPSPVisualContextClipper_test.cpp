// The console context's software clipper hook: the request a draw hands an
// installed clipper, the words each of its answers leaves in the display
// list, when the clipper is left out, and its output ring at endScene.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPSoftwareClipper.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

// Answers every request with `answer`, `listAddress` and `vertexCount`, and
// keeps what it was asked.
class RecordingClipper : public igPSPSoftwareClipper {
 public:
  int clip(igPSPClipperRequest& request) override {
    // Stores a copy before the answers are written, so the tests see the request as the context
    // filled it in, with its answer fields still zero.
    requests.push_back(request);
    request.listAddress = listAddress;
    request.vertexCount = vertexCount;
    return answer;
  }
  void advanceOutputRing() override { ++advances; }

  int answer = 1;
  uint32_t listAddress = 0;
  int32_t vertexCount = 0;
  std::vector<igPSPClipperRequest> requests;
  int advances = 0;
};

// Starts a context with clipping set up, turned on and answered by the recorder. Both switches are
// needed: the registry setting read at the start and the state set on the context.
class PSPClipperTest : public testing::PSPStateTest {
 protected:
  void SetUp() override {
    // The setting has to be given to the context as it starts, which the check of _clippingState
    // confirms.
    startContext("[GFX]\nsetSoftwareClippingState_PSP = true\n");
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->_clippingState);
    context->setClippingState(true);
    // State still waiting to be sent would otherwise add its own words to the first draw and spoil
    // the comparison of words.
    clearDirty();
    context->_clipper = &clipper;
    // A list the clipper "wrote": it returns at once when the GE calls it.
    list = static_cast<uint32_t*>(context->getDriverDataMemoryPool()->mallocAligned(16, 16));
    list[0] = 0x0B000000u;
  }

  void TearDown() override {
    // Waits for the GE before the list is freed, since a display list may still hold a call to it.
    // The clipper is then uninstalled because the context has a bare pointer to a member of this
    // fixture.
    context->finish();
    context->_clipper = nullptr;
    context->getDriverDataMemoryPool()->free(list);
    PSPStateTest::TearDown();
  }

  igPrimLengthArray* bindLengths(const std::vector<unsigned>& lengths) {
    auto* array =
        static_cast<igPrimLengthArray*>(Core::igMetaObject::createInstance(igPrimLengthArray1_1::getClassMeta()));
    array->configure(static_cast<unsigned>(lengths.size()), 32);
    for (unsigned i = 0; i < lengths.size(); ++i) array->setLength(i, lengths[i]);
    context->setStripLengthArray(array);
    array->release();
    // The test's reference is already gone; the array lives on through the context's binding, so
    // the pointer is good only while it stays bound.
    return array;
  }

  RecordingClipper clipper;
  uint32_t* list = nullptr;
};

TEST_F(PSPClipperTest, EachAnswerDropsCallsOrDraws) {
  igPSPVertexArray1_1* array = bindVertices(16);
  // The draw starts at vertex 2, so the address the GE gets is already moved by two strides.
  const uint32_t vertices = geAddress(array->_vbuffer + 2 * array->_stride);  // vertex 2
  const uint32_t listAddress = geAddress(list);
  // The GE words carry a command in the top byte: 0x10 sets the upper address bits, 0x0A calls a
  // list, 0x01 is the vertex address, 0x12 the vertex type and 0x04 the draw. In 0x04040006 the 4
  // is the triangle strip and the 6 its vertices, 4 triangles + 2.
  const struct {
    const char* name;
    int answer;
    uint32_t listAddress;
    std::vector<uint32_t> words;
    int64_t clippedVertices;
    int64_t clippedPrimitives;
  } cases[] = {
      {"0 drops the draw", 0, listAddress, {}, 0, 0},
      {"a list is called in place of the draw",
       1,
       listAddress,
       {0x10000000u | ((listAddress >> 8) & 0xF0000u), 0x0A000000u | (listAddress & 0xFFFFFFu)},
       7,
       4},
      {"no list: the draw goes on",
       1,
       0,
       {0x10000000u | ((vertices >> 8) & 0xF0000u), 0x01000000u | (vertices & 0xFFFFFFu),
        0x12000000u | (array->_type & 0xFFFFFFu), 0x04040006u},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clipper.answer = c.answer;
    clipper.listAddress = c.listAddress;
    // Set for every case, but it must be counted as clipped vertices just when a list is called.
    // The clipped primitives come from the draw, 4, and not from the clipper.
    clipper.vertexCount = 7;
    clipper.requests.clear();
    // The statistics are static running totals, so each case compares the values before and after
    // its draw.
    const int64_t clippedVertices = igPSPVisualContext::statisticValue(60);
    const int64_t clippedPrimitives = igPSPVisualContext::statisticValue(61);
    const int64_t draws = igPSPVisualContext::statisticValue(10);
    const std::vector<uint32_t> words = drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 4, 2); });
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(igPSPVisualContext::statisticValue(60) - clippedVertices, c.clippedVertices);
    EXPECT_EQ(igPSPVisualContext::statisticValue(61) - clippedPrimitives, c.clippedPrimitives);
    // Only a draw the clipper left alone is counted as drawn.
    EXPECT_EQ(igPSPVisualContext::statisticValue(10) - draws, c.listAddress == 0 && c.answer != 0 ? 1 : 0);

    ASSERT_EQ(clipper.requests.size(), 1u);
    const igPSPClipperRequest& r = clipper.requests[0];
    EXPECT_EQ(r.stripLengths, nullptr);
    EXPECT_EQ(r.drawType, static_cast<uint32_t>(IG_GFX_DRAW_TRIANGLE_STRIP));
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.reserved4, 0u);
    // The answer fields reach the clipper as zero, so nothing from the previous case can pass for
    // its answer.
    EXPECT_EQ(r.listAddress, 0u);
    EXPECT_EQ(r.reserved6, 0u);
    EXPECT_EQ(r.vertexCount, 0);
    EXPECT_EQ(r.reserved8, 1u);
  }
}

TEST_F(PSPClipperTest, StripRunsAskWithTheirKindStripCountAndFirstStrip) {
  // Strip kind 1: triangle strips.
  constexpr IG_GFX_DRAW kTriangleStrips = static_cast<IG_GFX_DRAW>(1);
  bindVertices(32);
  igPrimLengthArray* lengths = bindLengths({4, 5, 6});
  clipper.answer = 0;
  // Two strips beginning with strip 1, so lengths 5 and 6. The answer 0 drops the draw and no
  // words may be left in the list.
  EXPECT_TRUE(drawWords([&] { context->drawPrimitivesWithLengths(kTriangleStrips, 2, 0, 1); }).empty());
  ASSERT_EQ(clipper.requests.size(), 1u);
  const igPSPClipperRequest& r = clipper.requests[0];
  EXPECT_EQ(r.stripLengths, lengths);
  // 0x2001 is the multiple type 0x2000 plus strip kind 1.
  EXPECT_EQ(r.drawType, 0x2001u);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.first, 1);
}

TEST_F(PSPClipperTest, LeftOutUnlessInstalledSetUpOnAndNotRecording) {
  bindVertices(16);
  clipper.answer = 0;
  const struct {
    const char* name;
    bool installed;
    bool setUp;
    bool clipping;
    int32_t recording;
    bool asked;
  } cases[] = {
      {"installed, set up, on, not recording", true, true, true, -1, true},
      {"none installed", false, true, true, -1, false},
      {"registry setting off", true, false, true, -1, false},
      {"clipping off", true, true, false, -1, false},
      {"recording a render list", true, true, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clipper.requests.clear();
    context->_clipper = c.installed ? &clipper : nullptr;
    context->_clippingState = c.setUp;
    context->setClippingState(c.clipping);
    // -1 means that no render list is being recorded. Handle 0 is a real list, so it must already
    // keep the clipper out.
    context->_currentDListHandle = c.recording;
    // True means the clipper has dealt with the draw, here by dropping it, and the caller must not
    // draw. When the clipper is left out the result is false and the draw goes on as usual.
    EXPECT_EQ(context->clipDraw(IG_GFX_DRAW_TRIANGLES, 1, 0), c.asked);
    EXPECT_EQ(clipper.requests.size(), c.asked ? 1u : 0u);
    // Put back at once so that neither the next case nor the teardown runs as though a list were
    // being recorded.
    context->_currentDListHandle = -1;
  }
}

TEST_F(PSPClipperTest, EndSceneMovesTheOutputRingOncePerFrame) {
  context->endScene();  // outside a frame: nothing
  EXPECT_EQ(clipper.advances, 0);
  for (int frame = 1; frame <= 2; ++frame) {
    // The ring moves at the end of a scene that was begun, once for each, so the count equals the
    // number of frames so far.
    context->beginScene();
    context->endScene();
    EXPECT_EQ(clipper.advances, frame);
  }
}

}  // namespace
}  // namespace Gap::Gfx
