// Patches on the console context: the patch and division words the GE
// subdivides with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igBox.h"
#include "engine/math/igVolumeLists.h"
#include "tests/engine/core/object/igMetaFieldTestKit.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

// Fixture for the patch tests. bindControls makes a positions-only array and binds it to the
// context, and patchWords draws one patch and returns a copy of the words that call wrote. The
// tests then compare those words with the expected commands, whose number is in the top byte. The
// fixture keeps its own pointer to the array, so a test can inspect it after the draw.
class PSPPatchTest : public testing::PSPStateTest {
 protected:
  void TearDown() override {
    // Unbind before releasing, so the context is not left pointing at the array once this
    // reference is gone. The base teardown comes last because the context is still used here.
    if (context) context->setVertexArray(nullptr);
    Core::igObject::releaseIfSet(controls_);
    PSPStateTest::TearDown();
  }

  // `count` control points, the first 16 a 4 x 4 grid.
  void bindControls(unsigned int count = 1024) {
    controls_ = static_cast<igVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta()));
    igVertexFormat format;
    format._value = igVertexFormat::kPositions;
    ASSERT_GT(controls_->configureFormat(&format, count, 0), 0);
    // Writes 16 points whatever `count` is, so `count` must be at least 16. Point 6, for example,
    // lands at (2, 1, 0). Points from 16 on are not given positions here.
    for (unsigned int k = 0; k < 16; ++k) {
      controls_->setPosition(k, Math::igVec3f{static_cast<float>(k % 4), static_cast<float>(k / 4), 0.0f});
    }
    context->setVertexArray(controls_);
  }

  // The words one drawPatch writes into the list being written.
  std::vector<uint32_t> patchWords(IG_GFX_DRAW_PATCH type, int uCount, int vCount, unsigned int edgeFlags) {
    // Finish first, so that words it may write fall before `begin` and only those of drawPatch are
    // returned.
    context->finish();
    const uint32_t* begin = context->getWritePointer();
    context->drawPatch(type, uCount, vCount, edgeFlags);
    const uint32_t* end = context->getWritePointer();
    return std::vector<uint32_t>(begin, end);
  }

  igVertexArray1_1* controls_ = nullptr;
};

TEST_F(PSPPatchTest, PatchWordsCarryCountsAndEdgeTypesAfterTheVertexWords) {
  struct Case {
    const char* name;
    IG_GFX_DRAW_PATCH type;
    int uCount, vCount;
    unsigned int edgeFlags;
    bool patchSwitch;
    uint32_t word;
  };
  // The u count sits in bits 0 to 7, the v count in bits 8 to 15 and, for splines only, the two
  // edge types in bits 16 and 18 upwards. The 5 x 6 spline with flags 0x12 thus gives 0x060D0605.
  // The Bezier with flags 0x21 carries no edge bits at all.
  const Case cases[] = {
      {"bezier 4 x 4", IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0x21, false, 0x05000404u},
      {"bezier 3 x 4", IG_GFX_DRAW_PATCH_BEZIER, 3, 4, 0, false, 0x05000403u},
      {"spline edges 3 and 1", IG_GFX_DRAW_PATCH_BSPLINE, 4, 4, 0x21, false, 0x06000404u | 3u << 16 | 1u << 18},
      {"spline edges 1 and 3", IG_GFX_DRAW_PATCH_BSPLINE, 5, 6, 0x12, false, 0x06000605u | 1u << 16 | 3u << 18},
      {"spline edges 2 and 2", IG_GFX_DRAW_PATCH_BSPLINE, 4, 4, 0x44, false, 0x06000404u | 2u << 16 | 2u << 18},
      {"spline unknown edge flags", IG_GFX_DRAW_PATCH_BSPLINE, 4, 4, 0x33, false, 0x06000404u},
      {"spline under the patch switch", IG_GFX_DRAW_PATCH_BSPLINE, 4, 4, 0x21, true, 0x06000404u},
      {"bezier of the largest counts", IG_GFX_DRAW_PATCH_BEZIER, 255, 4, 0, false, 0x050004FFu},
  };
  // The default of 1024 points covers the largest case, 255 x 4 = 1020.
  bindControls();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *igPSPPatchDisableFlag() = c.patchSwitch ? 1 : 0;
    const std::vector<uint32_t> words = patchWords(c.type, c.uCount, c.vCount, c.edgeFlags);
    // Guards the indexing below: with fewer than three words, size() - 3 would wrap round.
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words.back(), c.word);
    // The vertex type and address of the bound array come right before.
    EXPECT_EQ(words[words.size() - 2] >> 24, 0x12u);
    EXPECT_EQ(words[words.size() - 3] >> 24, 0x01u);
    // The patch word stays out of later flushes.
    EXPECT_FALSE(isCommandDirty(c.type == IG_GFX_DRAW_PATCH_BEZIER ? 0x05 : 0x06));
  }
  *igPSPPatchDisableFlag() = 0;
}

// The first draw has no vertex array bound. The second has one but passes type 2, which is neither
// patch type. Each leaves one report and no words.
TEST_F(PSPPatchTest, MissingArrayOrUnknownTypeWarnsAndDrawsNothing) {
  Core::testing::igReportCapture reports;
  EXPECT_TRUE(patchWords(IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0).empty());
  bindControls();
  EXPECT_TRUE(patchWords(static_cast<IG_GFX_DRAW_PATCH>(2), 4, 4, 0).empty());
  const std::vector<std::string> texts = reports.take();
  ASSERT_EQ(texts.size(), 2u);
  for (const std::string& text : texts)
    EXPECT_NE(text.find("igPSPVisualContext not implemented yet"), std::string::npos);
}

// 4 x 4 needs exactly the 16 points bound and is drawn, while 5 x 4 needs 20 and is refused.
TEST_F(PSPPatchTest, APatchOfMoreControlPointsThanTheArrayHoldsIsNotDrawn) {
  Core::testing::igReportCapture reports;
  bindControls(16);
  EXPECT_FALSE(patchWords(IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0).empty());
  const std::vector<uint32_t> words = patchWords(IG_GFX_DRAW_PATCH_BSPLINE, 5, 4, 0);
  // The refused draw may still write other words, so only the absence of the spline command is
  // checked.
  EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](uint32_t word) { return word >> 24 == 0x06; }));
  EXPECT_EQ(reports.take().size(), 1u);
}

// Counts from a file that are not positive, or that the patch words cannot
// hold (300 would reach into the v count), or whose control points run past
// the indices bound, draw nothing; each array is reported once.
TEST_F(PSPPatchTest, CountsTheGECannotReadDrawNothing) {
  Core::testing::igReportCapture reports;
  bindControls();
  // 256 is the first count too big for eight bits: as a u count it would set the lowest bit of the
  // v count. INT32_MAX x 2 has a product that overflows a 32-bit int, so a plain int
  // multiplication could not be trusted to reject it.
  const std::pair<int, int> counts[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -3}, {256, 2}, {2, 300}, {INT32_MAX, 2}};
  for (const auto& [u, v] : counts) {
    SCOPED_TRACE(std::to_string(u) + " x " + std::to_string(v));
    for (IG_GFX_DRAW_PATCH type : {IG_GFX_DRAW_PATCH_BEZIER, IG_GFX_DRAW_PATCH_BSPLINE})
      EXPECT_TRUE(patchWords(type, u, v, 0).empty());
  }
  // Nine indices hold no 4 x 3 patch, though the array has the points.
  Core::igSmartPointer<igIndexArray> indices;
  indices.adopt(static_cast<igIndexArray*>(Core::igMetaObject::createInstance(igIndexArray::getClassMeta())));
  indices->configure(9, 0, IG_GFX_INDEX_SIZE_16_BIT);
  context->setIndexArray(indices.get());
  // With indices bound, their number is the limit: 4 x 3 needs 12 and fails, 3 x 3 needs exactly 9
  // and passes.
  EXPECT_TRUE(patchWords(IG_GFX_DRAW_PATCH_BEZIER, 4, 3, 0).empty());
  EXPECT_FALSE(patchWords(IG_GFX_DRAW_PATCH_BEZIER, 3, 3, 0).empty());
  context->setIndexArray(nullptr);
  // Once for the vertex array, once for the index array.
  EXPECT_EQ(reports.take().size(), 2u);
}

TEST_F(PSPPatchTest, APatchIsCulledByAVolumeSetForTheNextDrawAndMarksItsControlPointsRead) {
  bindControls();
  controls_->_usageFlags |= 0x4;
  Core::igSmartPointer<Math::igBox> box;
  box.adopt(Math::igBox::instantiateFromPool(nullptr));
  Math::igVolume::makeEmpty(box.get());
  Core::igSmartPointer<Math::igVolumeList> volumes;
  volumes.adopt(Math::igVolumeList::instantiateFromPool(nullptr));
  volumes->append(box.get());
  context->setVolumeList(volumes.get());
  const std::vector<uint32_t> words = patchWords(IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0);
  // The box test of the 8 corners comes before the patch word.
  const auto boxTest = std::find(words.begin(), words.end(), 0x07000008u);
  const auto patch = std::find(words.begin(), words.end(), 0x05000404u);
  // This also proves the box test was found, since a missing one would equal end() and could not
  // be below `patch`.
  EXPECT_TRUE(boxTest < patch && patch != words.end());
  // The draw uses the volume up: its dirty bit is clear afterwards.
  EXPECT_EQ(context->_dirtyState & igPSPVisualContext::kDirtyCullingVolume, 0u);
  EXPECT_EQ(static_cast<igPSPVertexArray1_1*>(controls_)->_iSequence,
            static_cast<int>(context->_currentFifoTailSequence + 1));
}

TEST_F(PSPPatchTest, APatchRecordedIntoARenderListGoesIntoTheListNotTheFrame) {
  bindControls();
  // Flush pending state before the list opens, so it is not left for the draw being recorded.
  context->flushState();
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  const uint32_t* frameBegin = context->getWritePointer();
  context->drawPatch(IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0);
  // Copied before endRenderList, so whatever closing the list adds to the frame is not counted.
  const std::vector<uint32_t> frameWords(frameBegin, static_cast<const uint32_t*>(context->getWritePointer()));
  ASSERT_EQ(context->endRenderList(), 1);
  EXPECT_EQ(std::count(frameWords.begin(), frameWords.end(), 0x05000404u), 0);
  const RenderListRecord* record = context->renderListRecord(handle);
  ASSERT_NE(record, nullptr);
  const auto* listBegin = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(record->buffer));
  // `used` is in bytes, hence the division by 4 to get words.
  const std::vector<uint32_t> listWords(listBegin, listBegin + record->used / 4);
  EXPECT_EQ(std::count(listWords.begin(), listWords.end(), 0x05000404u), 1);
  context->destroyRenderList(handle);
}

TEST_F(PSPPatchTest, DivisionIsStoredAndSentMaskedToSevenBits) {
  int u = 0;
  int v = 0;
  context->getPatchDivision(u, v);
  EXPECT_EQ(u, 2);
  EXPECT_EQ(v, 2);
  context->setPatchDivision(5, 200);
  context->getPatchDivision(u, v);
  EXPECT_EQ(u, 5);
  EXPECT_EQ(v, 200);
  // The getter returns 200 unchanged, but the command keeps seven bits of it: 200 & 0x7F is 0x48,
  // so the word is 0x36004805.
  EXPECT_EQ(GeCommandShadow[0x36], 0x36000000u | 5u | (200u & 0x7Fu) << 8);
  EXPECT_TRUE(isCommandDirty(0x36));
  EXPECT_NE(context->_dirtyState & igPSPVisualContext::kDirtyCommands, 0u);
  // Setting the division only updates the shadow and marks it dirty; the flush is what puts the
  // word into the list.
  const std::vector<uint32_t> words = flushWords();
  EXPECT_NE(std::find(words.begin(), words.end(), GeCommandShadow[0x36]), words.end());
}

}  // namespace
}  // namespace Gap::Gfx
