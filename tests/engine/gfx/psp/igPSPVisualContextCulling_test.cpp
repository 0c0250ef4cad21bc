// Culling volumes of the console context, drawn through the GE: a pushed
// volume skips every draw up to its pop, a set one only the next draw, and
// the box test's corner points, jump and conditional jump in the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igSphere.h"
#include "engine/math/igVolumeLists.h"
#include "engine/utils/igStacks.h"
#include "tests/engine/gfx/geometry/igVertexDataTestSupport.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {

// A console stream that holds the render list `_listToHold` once configured,
// as a stream recorded while it configures would.
class igListHoldingTestStream : public igPSPVertexStream {
  IG_DECLARE_META(igListHoldingTestStream)

 public:
  int configure(igVertexDataList* data, unsigned int word, igPrimLengthArray* lengths,
                igVisualContext* context) override {
    const int configured = igPSPVertexStream::configure(data, word, lengths, context);
    _renderListHandle = _listToHold;
    return configured;
  }
  static int _listToHold;
};
int igListHoldingTestStream::_listToHold = -1;

IG_DEFINE_META(igListHoldingTestStream, igPSPVertexStream)

namespace {

using Core::igSmartPointer;
using Math::igVec3f;

constexpr uint32_t kClearColour = 0xFF000000u;
constexpr uint32_t kLeftColour = 0xFF0000FFu;   // red
constexpr uint32_t kRightColour = 0xFF00FF00u;  // green
// Screen pixels at the centres of the two quads.
constexpr int kLeftX = 120, kRightX = 360, kCentreY = 136;

// A box of the six axis planes around [low, high].
igSmartPointer<Math::igBox> box(const igVec3f& low, const igVec3f& high) {
  igSmartPointer<Math::igBox> made;
  made.adopt(Math::igBox::instantiateFromPool(nullptr));
  Math::igVolume::makeEmpty(made.get());
  const float offsets[6] = {high.x, -low.x, high.y, -low.y, high.z, -low.z};
  for (int i = 0; i < 6; ++i) made->_planes[i]->_offset = offsets[i];
  return made;
}

igSmartPointer<Math::igVolumeList> volumes(std::initializer_list<Math::igVolume*> members) {
  igSmartPointer<Math::igVolumeList> list;
  list.adopt(Math::igVolumeList::instantiateFromPool(nullptr));
  for (Math::igVolume* volume : members) list->append(volume);
  return list;
}

// In view (identity matrices: the screen spans -1..1) and wholly right of it.
igSmartPointer<Math::igVolumeList> insideView() { return volumes({box({-0.9f, -0.9f, -0.5f}, {0.9f, 0.9f, 0.5f})}); }
igSmartPointer<Math::igVolumeList> outsideView() { return volumes({box({2.0f, -0.5f, -0.5f}, {3.0f, 0.5f, 0.5f})}); }

class CullingTest : public testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    ASSERT_EQ(configureResult, 0);
    // Two quads as triangle strips: vertices 0-3 left of the centre, 4-7
    // right of it.
    quads_.adopt(
        static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta())));
    igVertexFormat format;
    format._value = igVertexFormat::kPositions | igVertexFormat::kColors;
    ASSERT_GT(quads_->configureFormat(&format, 8, igVertexArray::kUsageUncached), 0);
    const float centres[2] = {-0.5f, 0.5f};
    for (unsigned v = 0; v < 8; ++v) {
      const float x = centres[v / 4] + ((v & 1) ? 0.2f : -0.2f);
      const float y = (v & 2) ? 0.2f : -0.2f;
      quads_->setPosition(v, igVec3f(x, y, 0.0f));
      quads_->setColor(v, v < 4 ? kLeftColour : kRightColour);
    }
  }

  void TearDown() override {
    quads_ = nullptr;
    PSPContextFixture::TearDown();
  }

  // Starts a frame: identity matrices, no lighting, the quads bound, the
  // screen cleared.
  void beginFrame() {
    context->beginScene();
    Math::igMatrix44f identity;
    Math::igMatrix44f::makeIdentity(identity);
    context->setMatrix(igPSPVisualContext::kMatrixStackProjection, identity);
    context->setMatrix(igPSPVisualContext::kMatrixStackModelView, identity);
    context->setLightingState(false);
    context->setDepthTestState(false);
    context->setClearColorPacked(kClearColour);
    context->clear(3);
    context->setVertexArray(quads_.get());
  }
  void drawLeft() { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 2, 0); }
  void drawRight() { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 2, 4); }

  // Lets the GE finish the frame: the colours at the two quads' centres.
  std::vector<uint32_t> endFrame() {
    context->finish();
    const auto* pixels = static_cast<const uint32_t*>(context->_frameBufferAddr[context->_cBackBufferDrawIndex]);
    std::vector<uint32_t> seen = {pixels[kCentreY * 512 + kLeftX] | 0xFF000000u,
                                  pixels[kCentreY * 512 + kRightX] | 0xFF000000u};
    context->endScene();
    return seen;
  }

  igSmartPointer<igPSPVertexArray1_1> quads_;
};

const std::vector<uint32_t> kBothDrawn = {kLeftColour, kRightColour};
const std::vector<uint32_t> kNoneDrawn = {kClearColour, kClearColour};

TEST_F(CullingTest, APushedVolumeSkipsBothDrawsUpToItsPopOnlyWhenOutsideTheView) {
  struct Case {
    bool inside;
    std::vector<uint32_t> seen;
  };
  for (const Case& c : {Case{true, kBothDrawn}, Case{false, kNoneDrawn}}) {
    beginFrame();
    igSmartPointer<Math::igVolumeList> list = c.inside ? insideView() : outsideView();
    context->pushVolumeList(list.get());
    drawLeft();
    drawRight();
    context->popVolumeList();
    EXPECT_EQ(endFrame(), c.seen) << c.inside;
    EXPECT_EQ(context->_volumePopAddrStack->_count, 0);
    EXPECT_EQ(context->_volumeList, nullptr);
  }
  // What follows the pop draws again.
  beginFrame();
  igSmartPointer<Math::igVolumeList> outside = outsideView();
  context->pushVolumeList(outside.get());
  drawLeft();
  context->popVolumeList();
  drawRight();
  EXPECT_EQ(endFrame(), (std::vector<uint32_t>{kClearColour, kRightColour}));
}

// State sent inside a culled stretch is skipped with its draws: after the
// pop it goes out again, so later draws see what the context holds.
TEST_F(CullingTest, StateSentInsideACulledPushGoesOutAgainAfterItsPop) {
  beginFrame();
  igSmartPointer<Math::igVolumeList> outside = outsideView();
  context->pushVolumeList(outside.get());
  context->setColorMask(true, false, true, true);  // green kept from the clear
  drawLeft();
  context->popVolumeList();
  EXPECT_TRUE(isCommandDirty(0xE8));
  drawRight();
  EXPECT_EQ(endFrame(), kNoneDrawn);

  // The same from a command-mode list replayed into the frame: the state
  // lies in the blocks the frame calls.
  context->setColorMask(true, true, true, true);
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  context->setTransformBufferCount(3);
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  context->setVertexArray(quads_.get());
  context->pushVolumeList(outside.get());
  context->setColorMask(true, false, true, true);
  drawLeft();
  context->popVolumeList();
  ASSERT_EQ(context->endRenderList(), 1);
  beginFrame();
  context->callRenderList(handle);
  EXPECT_TRUE(isCommandDirty(0xE8));
  drawRight();
  EXPECT_EQ(endFrame(), kNoneDrawn);
  context->destroyRenderList(handle);
}

TEST_F(CullingTest, ASetVolumeCullsTheNextDrawOnly) {
  beginFrame();
  igSmartPointer<Math::igVolumeList> outside = outsideView();
  context->setVolumeList(outside.get());
  EXPECT_NE(context->_dirtyState & igPSPVisualContext::kDirtyCullingVolume, 0u);
  drawLeft();
  EXPECT_EQ(context->_dirtyState & igPSPVisualContext::kDirtyCullingVolume, 0u);
  EXPECT_EQ(context->_volumeList, nullptr);
  drawRight();
  EXPECT_EQ(endFrame(), (std::vector<uint32_t>{kClearColour, kRightColour}));

  beginFrame();
  igSmartPointer<Math::igVolumeList> inside = insideView();
  context->setVolumeList(inside.get());
  drawLeft();
  drawRight();
  EXPECT_EQ(endFrame(), kBothDrawn);
  // One left waiting goes with the context.
  context->setVolumeList(outside.get());
}

// The words of one culled draw, from the write pointer before it.
std::vector<uint32_t> wordsSince(igPSPVisualContext* context, const uint32_t* from) {
  const uint32_t* to = context->getWritePointer();
  return std::vector<uint32_t>(from, to);
}

TEST_F(CullingTest, AVolumeThatIsNotABoxWritesTheEightCornersOfTheBoxAroundIt) {
  igSmartPointer<Math::igSphere> sphere;
  sphere.adopt(Math::igSphere::instantiateFromPool(nullptr));
  sphere->_center = igVec3f(0.25f, -0.5f, 1.0f);
  sphere->_radius = 0.5f;
  struct Case {
    std::vector<Math::igVolume*> members;
    uint32_t points;
  };
  igSmartPointer<Math::igBox> other = box({0, 0, 0}, {1, 1, 1});
  for (const Case& c : {Case{{sphere.get()}, 8}, Case{{sphere.get(), nullptr, other.get()}, 16}}) {
    beginFrame();
    igSmartPointer<Math::igVolumeList> list;
    list.adopt(Math::igVolumeList::instantiateFromPool(nullptr));
    for (Math::igVolume* volume : c.members) list->append(volume);
    context->setVolumeList(list.get());
    context->flushState();
    const uint32_t* from = context->getWritePointer();
    drawLeft();
    const std::vector<uint32_t> words = wordsSince(context, from);
    endFrame();

    // Base and jump over the points, the points, base, their address, a
    // float position type and the test of c.points points.
    const uint32_t points = c.points * 3;
    ASSERT_GT(words.size(), 2 + points + 6);
    const uint32_t after = geAddress(from + 2 + points);
    EXPECT_EQ(words[0], geBaseWord(after));
    EXPECT_EQ(words[1], 0x08000000u | (after & 0xFFFFFF));
    EXPECT_EQ(words[2 + points + 1], 0x01000000u | (geAddress(from + 2) & 0xFFFFFF));
    EXPECT_EQ(words[2 + points + 2], 0x12000180u);
    EXPECT_EQ(words[2 + points + 3], 0x07000000u | c.points);
    // The sphere's box: corner k takes the high x for bit 2, y for bit 1, z
    // for bit 0.
    for (int k = 0; k < 8; ++k) {
      float corner[3];
      std::memcpy(corner, &words[2 + 3 * k], sizeof corner);
      EXPECT_FLOAT_EQ(corner[0], (k & 4) ? -0.25f : 0.75f) << k;
      EXPECT_FLOAT_EQ(corner[1], (k & 2) ? -1.0f : 0.0f) << k;
      EXPECT_FLOAT_EQ(corner[2], (k & 1) ? 0.5f : 1.5f) << k;
    }
    // The conditional jump, aimed past the draw words.
    const uint32_t end = geAddress(from + words.size());
    EXPECT_EQ(words[2 + points + 4], geBaseWord(end));
    EXPECT_EQ(words[2 + points + 5], 0x09000000u | (end & 0xFFFFFF));
  }
}

// A set volume is in model space: the corners are mapped into the
// quantised space of the bound vertices, whose scale the world matrix
// carries.
TEST_F(CullingTest, ASetVolumeIsMappedIntoTheQuantisedSpaceOfTheBoundVertices) {
  auto* scale = static_cast<Math::igMatrix44f*>(
      Core::igMallocAlignedFromPool(sizeof(Math::igMatrix44f), 16, quads_->getMemoryPool()));
  ASSERT_NE(scale, nullptr);
  Math::igMatrix44f::makeIdentity(*scale);
  scale->m[0] = scale->m[5] = scale->m[10] = 0.5f;
  quads_->_vertScale = 0.5f;
  quads_->_vertScaleOffsetMatrix = scale;  // the array frees it
  // The left quad now lies around x = -0.25 (pixel 180).
  struct Case {
    float low, high;
    uint32_t seen;
  };
  // Right of the view in model space; unmapped, scaled by 0.5, it would be
  // in view.
  for (const Case& c : {Case{1.2f, 1.5f, kClearColour}, Case{-0.4f, -0.1f, kLeftColour}}) {
    beginFrame();
    igSmartPointer<Math::igBox> bounds = box({c.low, -0.5f, -0.5f}, {c.high, 0.5f, 0.5f});
    igSmartPointer<Math::igVolumeList> list = volumes({bounds.get()});
    context->setVolumeList(list.get());
    drawLeft();
    context->finish();
    const auto* pixels = static_cast<const uint32_t*>(context->_frameBufferAddr[context->_cBackBufferDrawIndex]);
    EXPECT_EQ(pixels[kCentreY * 512 + 180] | 0xFF000000u, c.seen) << c.low;
    endFrame();
  }
}

// Recorded into a geometry-mode list, whose call applies the recorded
// vertices' scale, the corners are mapped with that scale.
TEST_F(CullingTest, ASetVolumeRecordedFromScaledVerticesIsMappedWithTheirScale) {
  auto* scale = static_cast<Math::igMatrix44f*>(
      Core::igMallocAlignedFromPool(sizeof(Math::igMatrix44f), 16, quads_->getMemoryPool()));
  ASSERT_NE(scale, nullptr);
  Math::igMatrix44f::makeIdentity(*scale);
  scale->m[0] = scale->m[5] = scale->m[10] = 0.5f;
  quads_->_vertScale = 0.5f;
  quads_->_vertScaleOffsetMatrix = scale;  // the array frees it
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  const int handle = context->createRenderList();
  context->setVertexArray(quads_.get());
  context->beginRenderList(handle);
  // The vertex-format group rebuilt while recording keeps no scale matrix.
  context->_dirtyState |= igPSPVisualContext::kDirtyVertexFormat;
  igSmartPointer<Math::igBox> bounds = box({1.2f, -0.5f, -0.25f}, {1.5f, 0.5f, 0.25f});
  igSmartPointer<Math::igVolumeList> list = volumes({bounds.get()});
  context->setVolumeList(list.get());
  drawLeft();
  EXPECT_EQ(context->_currentVertScaleOffsetMatrix, nullptr);
  // The list opens with the jump over the points; corner 0 is the high one.
  const auto* words = reinterpret_cast<const uint32_t*>(context->renderListRecord(handle)->buffer);
  float corner[3];
  std::memcpy(corner, words + 2, sizeof corner);
  EXPECT_EQ(std::vector<float>(corner, corner + 3), (std::vector<float>{3.0f, 1.0f, 0.5f}));
  EXPECT_EQ(words[2 + 24 + 2], 0x12000180u);
  context->endRenderList();
  context->destroyRenderList(handle);
}

// While a render list is recorded from a stream of 16-bit positions under a
// scale, the corners of a set volume take the stream's format, mapped and
// held to its range; a push's corners, not mapped, stay floats.
TEST_F(CullingTest, RecordedFromAQuantisedStreamASetVolumeTakesTheStreamsPositionFormat) {
  igSmartPointer<igPSPVertexArray2> array;
  array.adopt(static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta())));
  auto* stream = static_cast<igPSPVertexStream*>(Core::igMetaObject::createInstance(igVertexStream::getClassMeta()));
  stream->_type = 0x100;
  array->_vertexStream = stream;
  context->setVertexArray2(array.get(), 0);
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  Math::igMatrix44f scale;
  Math::igMatrix44f::makeIdentity(scale);
  context->_currentVertScaleOffsetMatrix = &scale;
  context->_currentVertexScale = igVec3f(2.0f, 2.0f, 2.0f);
  context->_currentVertexOffset = igVec3f(1.0f, 0.0f, 0.0f);

  igSmartPointer<Math::igBox> bounds = box({0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 1.0f});
  igSmartPointer<Math::igVolumeList> list = volumes({bounds.get()});
  context->setVolumeList(list.get());
  const uint32_t* from = context->getWritePointer();
  context->writeCullingVolumes(true);
  // 8 points of three 16-bit values: 12 words.
  EXPECT_EQ(from[2 + 12 + 2], 0x12000100u);
  const auto* point = reinterpret_cast<const int16_t*>(from + 2);
  // Corner 0: (3, 3, 1) -> (1, 1.5, 0.5); corner 7: (0, 0, 0) -> (-0.5, 0, 0).
  EXPECT_EQ(std::vector<int16_t>(point, point + 3), (std::vector<int16_t>{32767, 32767, 16383}));
  EXPECT_EQ(std::vector<int16_t>(point + 21, point + 24), (std::vector<int16_t>{-16383, 0, 0}));
  context->endCulledDraw();

  from = context->getWritePointer();
  context->pushVolumeList(list.get());
  EXPECT_EQ(from[2 + 24 + 2], 0x12000180u);
  float corner[3];
  std::memcpy(corner, from + 2, sizeof corner);
  EXPECT_EQ(corner[0], 3.0f);
  context->popVolumeList();
  context->_currentVertScaleOffsetMatrix = nullptr;
  context->endRenderList();
  context->destroyRenderList(handle);
}

// Corners a display list cannot hold are not written: the draw goes
// unculled rather than past the list's end.
TEST_F(CullingTest, AVolumeListTooLargeForADisplayListCullsNothing) {
  igSmartPointer<Math::igBox> outside = box({2.0f, -0.5f, -0.5f}, {3.0f, 0.5f, 0.5f});
  struct Case {
    int volumes;
    std::vector<uint32_t> seen;
  };
  const int fitting = (context->_fifoSize - 256) / 96;
  for (const Case& c : {Case{fitting, {kClearColour, kRightColour}}, Case{2 * context->_fifoSize / 96, kBothDrawn}}) {
    beginFrame();
    igSmartPointer<Math::igVolumeList> list = volumes({});
    for (int i = 0; i < c.volumes; ++i) list->append(outside.get());
    context->setVolumeList(list.get());
    drawLeft();
    drawRight();
    EXPECT_EQ(endFrame(), c.seen) << c.volumes;
  }

  // Recording a geometry-mode list, a push still goes to the frame's list:
  // the same bound holds there.
  igSmartPointer<Math::igVolumeList> list = volumes({});
  for (int i = 0; i < 200; ++i) list->append(outside.get());
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  const FifoList* tail = context->fifoTail();
  context->pushVolumeList(list.get());
  EXPECT_EQ(context->fifoTail(), tail);
  EXPECT_LE(tail->write, tail->end);
  EXPECT_EQ(context->_volumePopAddrStack->top(), 0);
  context->popVolumeList();
  context->endRenderList();
  context->destroyRenderList(handle);
}

// A push without a list still pairs with its pop, so an outer push goes on
// culling after it; a pop without a push does nothing.
TEST_F(CullingTest, APushWithoutVolumesPairsWithItsPopAndAPopWithoutAPushDoesNothing) {
  beginFrame();
  context->popVolumeList();
  igSmartPointer<Math::igVolumeList> outside = outsideView();
  igSmartPointer<Math::igVolumeList> empty = volumes({});
  context->pushVolumeList(outside.get());
  context->pushVolumeList(nullptr);
  context->pushVolumeList(empty.get());
  context->popVolumeList();
  context->popVolumeList();
  drawLeft();
  context->popVolumeList();
  drawRight();
  EXPECT_EQ(endFrame(), (std::vector<uint32_t>{kClearColour, kRightColour}));
}

// The list holding a push's jump can go to the GE before the pop: the jump,
// never aimed, skips nothing, and the pop leaves that list alone.
TEST_F(CullingTest, APushWhoseListWentToTheGeBeforeItsPopCullsNothingThere) {
  beginFrame();
  igSmartPointer<Math::igVolumeList> outside = outsideView();
  context->pushVolumeList(outside.get());
  drawLeft();
  const uint32_t address = static_cast<uint32_t>(context->_volumePopAddrStack->top());
  ASSERT_NE(address, 0u);
  const uint32_t pair[2] = {reinterpret_cast<uint32_t*>(address)[0], reinterpret_cast<uint32_t*>(address)[1]};
  context->finish();
  drawRight();
  context->popVolumeList();
  EXPECT_EQ(reinterpret_cast<uint32_t*>(address)[0], pair[0]);
  EXPECT_EQ(reinterpret_cast<uint32_t*>(address)[1], pair[1]);
  EXPECT_EQ(endFrame(), kBothDrawn);
}

// While a command-mode list is recorded a push is a map entry whose block
// holds the box test and ends with a return (the replay writes the jump),
// and its pop another entry.
TEST_F(CullingTest, WhileACommandListIsRecordedPushAndPopBecomeMapEntries) {
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  const int handle = context->createRenderList();
  ASSERT_GE(handle, 0);
  context->beginRenderList(handle);
  ASSERT_TRUE(context->recordingCommandList());
  auto entries = [&] {
    igRenderListMapList* map = context->renderListRecord(handle)->map;
    const RenderListPatch* patches = igPSPVisualContext::renderListPatches(map);
    return std::vector<RenderListPatch>(patches, patches + map->getCount());
  };
  const size_t before = entries().size();

  igSmartPointer<Math::igVolumeList> outside = outsideView();
  context->pushVolumeList(outside.get());
  std::vector<RenderListPatch> map = entries();
  ASSERT_EQ(map.size(), before + 1);
  EXPECT_EQ(map.back().type, RenderListPatch::kVolumePush);
  EXPECT_EQ(map.back().bConditionalJump, 1);
  const auto* block = reinterpret_cast<const uint32_t*>(map.back().addr);
  EXPECT_EQ(block[1] >> 24, 0x08u);
  EXPECT_EQ(block[2 + 24 + 3], 0x07000008u);
  EXPECT_EQ(block[2 + 24 + 4], 0x0B000000u);
  EXPECT_EQ(context->_volumePopAddrStack->_count, 1);
  EXPECT_EQ(context->_volumeList, nullptr);

  context->popVolumeList();
  map = entries();
  ASSERT_EQ(map.size(), before + 2);
  EXPECT_EQ(map.back().type, RenderListPatch::kVolumePop);
  EXPECT_EQ(map.back().addr, geAddress(context->getWritePointer()));
  EXPECT_EQ(context->_volumePopAddrStack->_count, 0);
  context->endRenderList();
  context->destroyRenderList(handle);
}

// A push recorded in a command-mode list culls its draws when the list is
// called: as a block of its own, or as the end of the state block its
// flush recorded; through the list's call sequence, or replayed into the
// frame (three matrix copies).
TEST_F(CullingTest, APushRecordedInACommandListCullsItsDrawsWhenTheListIsCalled) {
  struct Case {
    bool stateDirty;
    bool inside;
    unsigned copies;
    std::vector<uint32_t> seen;
  };
  const std::vector<uint32_t> rightOnly = {kClearColour, kRightColour};
  for (const Case& c :
       {Case{false, false, 1, rightOnly}, Case{true, false, 1, rightOnly}, Case{false, true, 1, kBothDrawn},
        Case{true, true, 1, kBothDrawn}, Case{false, false, 3, rightOnly}, Case{true, false, 3, rightOnly}}) {
    context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
    context->setTransformBufferCount(c.copies);
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    context->setVertexArray(quads_.get());
    if (!c.stateDirty) context->flushState();
    igSmartPointer<Math::igVolumeList> list = c.inside ? insideView() : outsideView();
    context->pushVolumeList(list.get());
    const RenderListRecord* record = context->renderListRecord(handle);
    const RenderListPatch& last = igPSPVisualContext::renderListPatches(record->map)[record->map->getCount() - 1];
    EXPECT_EQ(last.type, c.stateDirty ? RenderListPatch::kState : RenderListPatch::kVolumePush);
    EXPECT_EQ(last.bConditionalJump, 1);
    drawLeft();
    context->popVolumeList();
    drawRight();
    EXPECT_EQ(context->endRenderList(), 1);

    beginFrame();
    context->callRenderList(handle);
    EXPECT_EQ(endFrame(), c.seen) << c.stateDirty << c.inside << c.copies;
    EXPECT_EQ(context->_volumePopAddrStack->_count, 0);
    context->destroyRenderList(handle);
  }
}

// A set volume recorded with a draw into a geometry-mode list goes into
// the list: the call culls the draw.
TEST_F(CullingTest, ASetVolumeRecordedIntoAGeometryListCullsTheDrawWhenCalled) {
  for (const bool inside : {false, true}) {
    context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
    const int handle = context->createRenderList();
    context->setVertexArray(quads_.get());
    context->beginRenderList(handle);
    igSmartPointer<Math::igVolumeList> list = inside ? insideView() : outsideView();
    context->setVolumeList(list.get());
    drawLeft();
    ASSERT_EQ(context->endRenderList(), 1);
    beginFrame();
    context->callRenderList(handle);
    drawRight();
    EXPECT_EQ(endFrame(), (std::vector<uint32_t>{inside ? kLeftColour : kClearColour, kRightColour})) << inside;
    context->destroyRenderList(handle);
  }
}

using testing::addVertexData;

// A stream array whose objects hold a volume list culls its draws with it,
// unless the stream is only read.
TEST_F(CullingTest, AStreamArrayHandsTheVolumeListAmongItsObjectsToItsDraws) {
  const float positions[12] = {-0.7f, -0.2f, 0, -0.3f, -0.2f, 0, -0.7f, 0.2f, 0, -0.3f, 0.2f, 0};
  const uint32_t colours[4] = {kLeftColour, kLeftColour, kLeftColour, kLeftColour};
  struct Case {
    IG_VERTEX_ACCESS_MODE mode;
    bool cached;
    std::vector<uint32_t> seen;
  };
  for (const Case& c : {Case{IG_VERTEX_ACCESS_READ_WRITE, true, kNoneDrawn},
                        Case{IG_VERTEX_ACCESS_READ, false, {kLeftColour, kClearColour}}}) {
    igSmartPointer<igPSPVertexArray2> array;
    array.adopt(static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta())));
    addVertexData(array.get(), IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 4);
    addVertexData(array.get(), IG_VERTEX_COMPONENT_COLOR, Core::igUnsignedIntList::getClassMeta(), colours, 4);
    igSmartPointer<Math::igVolumeList> outside = outsideView();
    array->_objList->append(outside.get());
    array->_vertexStream =
        static_cast<igVertexStream*>(Core::igMetaObject::createInstance(igVertexStream::getClassMeta()));
    array->_vertexStream->_accessMode = c.mode;

    beginFrame();
    ASSERT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0, nullptr, context), 1);
    auto* stream = static_cast<igPSPVertexStream*>(array->_vertexStream);
    EXPECT_EQ(stream->_cacheVolumeList, c.cached ? outside.get() : nullptr) << c.mode;
    EXPECT_EQ(context->_volumeList, c.cached ? outside.get() : nullptr);
    context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 2, 0);
    EXPECT_EQ(endFrame(), c.seen) << c.mode;
    context->setVertexArray2(nullptr, 0);
  }

  // A stream that then holds a render list drops the volume list from
  // itself, the context and the array's objects.
  igSmartPointer<igPSPVertexArray2> array;
  array.adopt(static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta())));
  addVertexData(array.get(), IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 4);
  igSmartPointer<Math::igVolumeList> outside = outsideView();
  array->_objList->append(outside.get());
  igListHoldingTestStream::_listToHold = context->createRenderList();
  array->_vertexStream =
      static_cast<igVertexStream*>(Core::igMetaObject::createInstance(igListHoldingTestStream::getClassMeta()));
  ASSERT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0, nullptr, context), 1);
  EXPECT_EQ(static_cast<igPSPVertexStream*>(array->_vertexStream)->_cacheVolumeList, nullptr);
  EXPECT_EQ(context->_volumeList, nullptr);
  EXPECT_EQ(context->_dirtyState & igPSPVisualContext::kDirtyCullingVolume, 0u);
  EXPECT_EQ(array->_objList->_count, 1);
  EXPECT_EQ(outside->getRefCount(), 1);
  context->setVertexArray2(nullptr, 0);
}

}  // namespace
}  // namespace Gap::Gfx
