// The console context's draws: the vertex type, address and primitive words
// they leave in the display list, byte for byte, and the bindings they read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathLists.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

// At namespace scope because the report handler is a lambda without captures. SetUp sets it back
// to zero, and tests with several cases reset it themselves where they need to.
int drawWarnings = 0;

class PSPDrawTest : public testing::PSPStateTest {
 protected:
  void SetUp() override {
    PSPStateTest::SetUp();
    drawWarnings = 0;
    // Installed after the base class has set up, so that warnings from its preparations are not
    // counted. Only the warning level counts; other reports pass without effect.
    Core::igSetReportHandler([](int level, const char*) {
      drawWarnings += level == Core::kWarning;
      return 0;
    });
  }

  void TearDown() override {
    Core::igSetReportHandler(nullptr);
    PSPStateTest::TearDown();
  }

  // A bound index array of `count` zero indices; the context holds it.
  igIndexArray* bindIndices(unsigned count, IG_GFX_INDEX_DATA_SIZE size) {
    // The context takes its own reference when the array is bound, so the creating one can be
    // released at once. The pointer returned is borrowed and holds only as long as the array stays
    // bound or the caller adds a reference.
    auto* array = static_cast<igIndexArray*>(Core::igMetaObject::createInstance(igIndexArray::getClassMeta()));
    array->configure(count, 0, size);
    context->setIndexArray(array);
    array->release();
    return array;
  }

  // A stream array over `count` float positions, bound to stream slot 0
  // without being prepared (as a file's array would be).
  igPSPVertexArray2* bindUnpreparedStream(int count) {
    // The general class's meta object creates the console's class here, which is what makes the
    // cast valid.
    auto* array = static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta()));
    // A count of 0 leaves the object list empty, so the array has nothing that a vertex stream
    // could be configured from.
    if (count > 0) {
      auto* data = static_cast<igVertexData*>(Core::igMetaObject::createInstance(igVertexData::getClassMeta()));
      auto* list =
          static_cast<Core::igDataList*>(Core::igMetaObject::createInstance(Math::igVec3fList::getClassMeta()));
      list->setCount(count, list->getElementSize());
      data->_data = list;
      data->_componentType = IG_VERTEX_COMPONENT_POSITION;
      array->_objList->append(data);
      data->release();
    }
    context->setVertexArray2(array, 0);
    array->release();
    return array;
  }

  void bindLengths(const std::vector<unsigned>& lengths) {
    auto* array =
        static_cast<igPrimLengthArray*>(Core::igMetaObject::createInstance(igPrimLengthArray1_1::getClassMeta()));
    // Stored as 32-bit lengths, so that 65536 and 0xFFFFFFFF reach the draw whole and are not cut
    // to 16 bits.
    array->configure(static_cast<unsigned>(lengths.size()), 32);
    for (unsigned i = 0; i < lengths.size(); ++i) array->setLength(i, lengths[i]);
    context->setStripLengthArray(array);
    array->release();
  }

  // The base and address words of `address` (command 0x01 vertices, 0x02
  // indices).
  static std::vector<uint32_t> address(unsigned command, const void* pointer) {
    // The base word carries address bits 24 to 27 in its bits 16 to 19, and the second word the
    // low 24 bits. For 0x08912340 the words are 0x10080000 and, for vertices, 0x01912340.
    const uint32_t a = geAddress(pointer);
    return {0x10000000u | ((a >> 8) & 0xF0000u), command << 24 | (a & 0xFFFFFFu)};
  }
  // The count has 16 bits, so one primitive word draws at most 65535 vertices. The splitting
  // expected in the tests below follows from this.
  static uint32_t prim(uint32_t primitive, uint32_t count) { return 0x04000000u | primitive << 16 | count; }
};

// Joins expected word lists, so that a case reads in the order the words stand in the display
// list.
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(PSPDrawTest, DrawWordsByTypeCountAndRenderMode) {
  // Enough vertices for the longest case, 70,000 points, so no draw here is refused for running
  // past the array.
  igPSPVertexArray1_1* array = bindVertices(70000);
  const uint8_t* b = array->_vbuffer;
  const uint32_t s = array->_stride;
  const uint32_t type = 0x12000000u | (array->_type & 0xFFFFFFu);
  // Address set of vertex v.
  auto at = [&](uint32_t v) { return address(0x01, b + v * s) + std::vector<uint32_t>{type}; };
  // Lists split at the largest count that holds whole primitives, and the next word goes on where
  // the GE stopped: 21846 triangles are 65538 vertices, 65535 + 3. A strip needs a new address,
  // because it repeats vertices: 65536 vertices are 65534 from the start and 4 from 65532. A fan
  // cannot be split this way, since each triangle needs the first vertex, so a longer one is
  // refused.
  const struct {
    const char* name;
    IG_GFX_DRAW type;
    // Primitives, not vertices: a strip of 3 triangles takes 5 vertices, and one line takes 2.
    int count;
    int first;
    // The mode changes only the primitive of the draw: a triangle's three vertices go out as a
    // line strip (2) or as points (0).
    IG_GFX_RENDER_MODE mode;
    std::vector<uint32_t> words;
    // Only the fan that is too long is reported. A count of 0 and an unknown type draw nothing and
    // stay silent.
    int warnings;
  } cases[] = {
      {"strip of 3", IG_GFX_DRAW_TRIANGLE_STRIP, 3, 0, IG_GFX_RENDER_MODE_FILL, at(0) + std::vector{prim(4, 5)}, 0},
      {"from vertex 5", IG_GFX_DRAW_LINES, 1, 5, IG_GFX_RENDER_MODE_FILL, at(5) + std::vector{prim(1, 2)}, 0},
      {"70,000 points", IG_GFX_DRAW_POINTS, 70000, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(0, 65535), prim(0, 4465)}, 0},
      {"triangles", IG_GFX_DRAW_TRIANGLES, 21846, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(3, 65535), prim(3, 3)}, 0},
      {"lines hold whole pairs", IG_GFX_DRAW_LINES, 32768, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(1, 65534), prim(1, 2)}, 0},
      {"sprites hold whole pairs", IG_GFX_DRAW_SPRITE, 32768, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(6, 65534), prim(6, 2)}, 0},
      {"quads are sprites", IG_GFX_DRAW_QUADS, 2, 0, IG_GFX_RENDER_MODE_FILL, at(0) + std::vector{prim(6, 4)}, 0},
      {"65,534 strip vertices are one batch", IG_GFX_DRAW_TRIANGLE_STRIP, 65532, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(4, 65534)}, 0},
      {"long strip steps back 2", IG_GFX_DRAW_TRIANGLE_STRIP, 65534, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(4, 65534)} + at(65532) + std::vector{prim(4, 4)}, 0},
      {"long line strip steps back 1", IG_GFX_DRAW_LINE_STRIP, 65535, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(2, 65534)} + at(65533) + std::vector{prim(2, 3)}, 0},
      {"fan of 65,535", IG_GFX_DRAW_TRIANGLE_FAN, 65533, 0, IG_GFX_RENDER_MODE_FILL,
       at(0) + std::vector{prim(5, 65535)}, 0},
      {"fan of 65,536 refused", IG_GFX_DRAW_TRIANGLE_FAN, 65534, 0, IG_GFX_RENDER_MODE_FILL, {}, 1},
      {"no primitives", IG_GFX_DRAW_TRIANGLES, 0, 0, IG_GFX_RENDER_MODE_FILL, {}, 0},
      {"unknown type", static_cast<IG_GFX_DRAW>(7), 3, 0, IG_GFX_RENDER_MODE_FILL, {}, 0},
      {"render mode lines", IG_GFX_DRAW_TRIANGLES, 1, 0, IG_GFX_RENDER_MODE_LINES, at(0) + std::vector{prim(2, 3)}, 0},
      {"render mode points", IG_GFX_DRAW_TRIANGLES, 1, 0, IG_GFX_RENDER_MODE_POINTS, at(0) + std::vector{prim(0, 3)},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drawWarnings = 0;
    context->setRenderMode(c.mode);
    EXPECT_EQ(drawWords([&] { context->drawPrimitives(c.type, c.count, c.first); }), c.words);
    EXPECT_EQ(drawWarnings, c.warnings);
  }
}

TEST_F(PSPDrawTest, IndexedDrawsAddressTheIndicesAndRefuse32BitIndicesOnceReported) {
  igPSPVertexArray1_1* array = bindVertices(4);
  igIndexArray* indices = bindIndices(70000, IG_GFX_INDEX_SIZE_16_BIT);
  // Bits 11 and 12 of the type word hold the index format. They are cleared in the array's own
  // type and set to 2 for 16-bit indices.
  const uint32_t type = 0x12000000u | (array->_type & 0xFFE7FFu) | 2u << 11;
  // The first element moves the index address, two bytes each, while the vertex address stays at
  // the start of the buffer. The index address goes out before the vertex address.
  auto at = [&](uint32_t index) {
    return address(0x02, indices->_indexData + index * 2) + address(0x01, array->_vbuffer) +
           std::vector<uint32_t>{type};
  };
  EXPECT_EQ(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 2, 4); }),
            at(4) + std::vector{prim(4, 4)});
  // A long strip steps its index address back.
  EXPECT_EQ(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 65534, 0); }),
            at(0) + std::vector{prim(4, 65534)} + at(65532) + std::vector{prim(4, 4)});

  // Without an index array the type word carries no index format, whatever
  // the array's type says.
  context->setIndexArray(nullptr);
  // Puts index bits into the array's type on purpose: the draw has to mask them out, or the GE
  // would read indices from an address that was not set for this draw.
  array->_type |= 0x1800u;
  EXPECT_EQ(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_POINTS, 1, 0); }),
            (address(0x01, array->_vbuffer) + std::vector<uint32_t>{type & ~0x1800u, prim(0, 1)}));
  array->_type &= ~0x1800u;

  igIndexArray* wide = bindIndices(6, IG_GFX_INDEX_SIZE_32_BIT);
  ASSERT_EQ(wide->_dataSize, IG_GFX_INDEX_SIZE_32_BIT);
  for (int draw = 0; draw < 3; ++draw)
    EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 2, 0); }).empty());
  // The report is kept per index array: three refused draws give one warning, and the draw with
  // lengths below adds none. Binding another array of 32-bit indices starts anew and gives the
  // second one.
  EXPECT_EQ(drawWarnings, 1);
  bindLengths({3});
  EXPECT_TRUE(drawWords([&] { context->drawPrimitivesWithLengths(IG_GFX_DRAW_POINTS, 1, 0, 0); }).empty());
  EXPECT_EQ(drawWarnings, 1);
  bindIndices(6, IG_GFX_INDEX_SIZE_32_BIT);
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 2, 0); }).empty());
  EXPECT_EQ(drawWarnings, 2);
}

TEST_F(PSPDrawTest, StripRunsWriteOneAddressSetAndAPrimitiveWordPerStrip) {
  igPSPVertexArray1_1* array = bindVertices(70000);
  const uint32_t type = 0x12000000u | (array->_type & 0xFFFFFFu);
  auto at = [&](uint32_t v) {
    return address(0x01, array->_vbuffer + v * array->_stride) + std::vector<uint32_t>{type};
  };
  const struct {
    const char* name;
    // Numbers of their own, not the values drawPrimitives goes by: 0 draws line strips, 1 triangle
    // strips and 2 fans, while 3 draws nothing.
    int kind;
    std::vector<unsigned> lengths;
    int count;
    // The vertex the first drawn strip begins at. Strips skipped by firstStrip do not move it:
    // starting at strip 1 with first 10 addresses vertex 10, not 10 + 4.
    int first;
    int firstStrip;
    // Strips lie one after another, so one address set serves the run while the GE moves on by
    // itself. A new one is needed where that breaks: inside a split strip, here at 3 + 65532, and
    // after a refused fan, whose 65536 vertices the GE never passed.
    std::vector<uint32_t> words;
    // Vertices repeated by a split are not counted twice: 65536 strip vertices are 65534
    // triangles. A refused fan counts nothing.
    int primitives;
  } cases[] = {
      {"three strips", 1, {4, 5, 6}, 3, 0, 0, at(0) + std::vector{prim(4, 4), prim(4, 5), prim(4, 6)}, 9},
      {"line strips from strip 1", 0, {4, 5, 6}, 2, 10, 1, at(10) + std::vector{prim(2, 5), prim(2, 6)}, 9},
      {"past the array's end", 2, {4, 5}, 5, 0, 1, at(0) + std::vector{prim(5, 5)}, 3},
      {"a long strip in a run",
       1,
       {3, 65536, 3},
       3,
       0,
       0,
       at(0) + std::vector{prim(4, 3), prim(4, 65534)} + at(3 + 65532) + std::vector{prim(4, 4), prim(4, 3)},
       1 + 65534 + 1},
      {"a refused fan readdresses the next", 2, {65536, 3}, 2, 0, 0, at(65536) + std::vector{prim(5, 3)}, 1},
      {"kind 3", 3, {4}, 1, 0, 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bindLengths(c.lengths);
    // The statistic is a running total, so each case compares the growth since this point.
    const int64_t primitives = igPSPVisualContext::statisticValue(1);
    EXPECT_EQ(drawWords([&] {
                context->drawPrimitivesWithLengths(static_cast<IG_GFX_DRAW>(c.kind), c.count, c.first, c.firstStrip);
              }),
              c.words);
    EXPECT_EQ(igPSPVisualContext::statisticValue(1) - primitives, c.primitives);
  }
}

TEST_F(PSPDrawTest, DrawsPastTheVerticesOrIndicesPresentAreRefusedAndReportedOncePerArray) {
  igPSPVertexArray1_1* array = bindVertices(8);
  const uint32_t type = 0x12000000u | (array->_type & 0xFFFFFFu);
  auto at = [&](uint32_t v) {
    return address(0x01, array->_vbuffer + v * array->_stride) + std::vector<uint32_t>{type};
  };
  // Two triangles from vertex 2 end exactly at the eighth vertex, the last draw that fits.
  EXPECT_EQ(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 2, 2); }), at(2) + std::vector{prim(3, 6)});
  EXPECT_EQ(drawWarnings, 0);
  // Triangles (count, first) past the 8 vertices.
  for (const std::pair<int, int>& draw : {std::pair{3, 0}, {1, 6}, {1, -1}, {INT32_MAX, 0}, {1, INT32_MAX}}) {
    SCOPED_TRACE(draw.second);
    EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, draw.first, draw.second); }).empty());
  }
  // Five refused draws, one warning: the report is made once for the vertex array.
  EXPECT_EQ(drawWarnings, 1);

  // Strips from a file: those that fit draw, the first that runs past and
  // every one after it do not, and no sum overflows.
  const struct {
    const char* name;
    // In the first case 4 + 3 = 7 vertices fit and the strip of 5 does not. The last strip of 1
    // would fit by itself, but it begins after the refused one. Twice 0xFFFFFFFF plus 3 would wrap
    // to 1 in 32 bits and look valid, so the sum must be kept wider or stopped early.
    std::vector<unsigned> lengths;
    int first;
    std::vector<uint32_t> words;
  } strips[] = {
      {"sum past the array", {4, 3, 5, 1}, 0, at(0) + std::vector{prim(4, 4), prim(4, 3)}},
      {"two of 2^30", {1u << 30, 1u << 30}, 0, {}},
      {"after two of 2^30", {3, 1u << 30, 1u << 30, 3}, 0, at(0) + std::vector{prim(4, 3)}},
      {"longest length", {0xFFFFFFFFu, 0xFFFFFFFFu, 3}, 0, {}},
      {"from the last int", {3, 3}, INT32_MAX, {}},
  };
  for (const auto& c : strips) {
    SCOPED_TRACE(c.name);
    bindLengths(c.lengths);
    EXPECT_EQ(drawWords([&] {
                context->drawPrimitivesWithLengths(static_cast<IG_GFX_DRAW>(1), static_cast<int>(c.lengths.size()),
                                                   c.first, 0);
              }),
              c.words);
  }
  EXPECT_EQ(drawWarnings, 1);

  // Indexed, the indices present bound the draw.
  igIndexArray* indices = bindIndices(6, IG_GFX_INDEX_SIZE_16_BIT);
  // Three triangles read 9 indices and only 6 are present. The index array is reported by itself,
  // which brings the total to 2 although the vertex array had its warning already.
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 3, 0); }).empty());
  EXPECT_EQ(drawWarnings, 2);
  // Three indices from index 3 are the last ones present; they start 6 bytes into the index data.
  EXPECT_EQ(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 3); }),
            (address(0x02, indices->_indexData + 6) + address(0x01, array->_vbuffer) +
             std::vector<uint32_t>{(type & ~0x1800u) | 2u << 11, prim(3, 3)}));
}

// An index naming a vertex the source does not hold refuses every draw of
// the index array, whatever part of it the draw reads: plain, strips,
// patches, recorded into a render list and through a stream.
TEST_F(PSPDrawTest, IndicesPastTheVerticesRefuseEveryDrawOfTheArrayOnceReported) {
  igPSPVertexArray1_1* array = bindVertices(8);
  igIndexArray* indices = bindIndices(6, IG_GFX_INDEX_SIZE_16_BIT);
  // Eight vertices are numbered 0 to 7, so 8 is one too many. The draws below read only the first
  // indices, which are all 0, and are refused all the same, because the check goes by the largest
  // index of the whole array.
  indices->setIndex(5, 8);
  bindLengths({3, 3});
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0); }).empty());
  EXPECT_TRUE(drawWords([&] { context->drawPrimitivesWithLengths(IG_GFX_DRAW_POINTS, 1, 0, 0); }).empty());
  EXPECT_TRUE(drawWords([&] { context->drawPatch(IG_GFX_DRAW_PATCH_BEZIER, 2, 2, 0); }).empty());
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0);
  context->endRenderList();
  ASSERT_NE(context->renderListRecord(handle), nullptr);
  // A recorded draw is refused while it is being recorded, so the list ends up without its
  // vertices.
  EXPECT_EQ(context->renderListRecord(handle)->vertexCount, 0u);
  context->destroyRenderList(handle);
  EXPECT_EQ(drawWarnings, 1);

  // A smaller index over the largest counts from the unlock on.
  indices->setIndex(5, 7);
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0); }).empty());
  indices->unlock(0);
  const uint32_t type = 0x12000000u | (array->_type & 0xFFE7FFu) | 2u << 11;
  EXPECT_EQ(
      drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0); }),
      (address(0x02, indices->_indexData) + address(0x01, array->_vbuffer) + std::vector<uint32_t>{type, prim(3, 3)}));

  // A stream of 7 vertices holds no vertex 7.
  bindUnpreparedStream(7);
  ASSERT_EQ(context->getVertexArray(), nullptr);
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0); }).empty());
  EXPECT_EQ(drawWarnings, 1);
}

TEST_F(PSPDrawTest, NothingIsDrawnFromAnArrayOrStreamWithoutAVertexBuffer) {
  // An array whose configuration never ran (or failed).
  auto* bare =
      static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igPSPVertexArray1_1::getClassMeta()));
  context->setVertexArray(bare);
  bare->release();
  // Gives the draws with lengths a strip to work on, so that they are stopped by the absent vertex
  // buffer and not by an absent length array.
  bindLengths({3});
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0); }).empty());
  EXPECT_TRUE(drawWords([&] { context->drawPrimitivesWithLengths(IG_GFX_DRAW_POINTS, 1, 0, 0); }).empty());

  // A stream array with no vertex data to configure from, even one holding a
  // buffer and type word of its own, as read from a file.
  igPSPVertexArray2* empty = bindUnpreparedStream(0);
  auto* stream = static_cast<igPSPVertexStream*>(
      Core::igMetaObject::createInstance(igPSPVertexStream::getClassMeta(), empty->getMemoryPool()));
  // Looks usable in every field, with 5 vertices of 12 bytes in 64 bytes, but _isConfigured is
  // left false. The draw must go by that flag and not by a buffer pointer that happens to be set.
  stream->_vbuffer = static_cast<unsigned char*>(Core::igMalloc(64));
  stream->_type = 0x1800u | 3u << 7;
  stream->_stride = 12;
  stream->_vertexCount = 5;
  empty->_vertexStream = stream;
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0); }).empty());
  EXPECT_TRUE(drawWords([&] { context->drawPrimitivesWithLengths(IG_GFX_DRAW_POINTS, 1, 0, 0); }).empty());
  EXPECT_FALSE(stream->_isConfigured);
  EXPECT_EQ(drawWarnings, 0);
}

TEST_F(PSPDrawTest, AStreamBoundUnpreparedIsConfiguredFromItsDataBeforeItDraws) {
  igPSPVertexArray2* array = bindUnpreparedStream(4);
  EXPECT_EQ(array->_vertexStream, nullptr);
  // The stream does not exist until this draw, which makes and configures it from the position
  // list before writing its words.
  const auto words = drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 2, 0); });
  auto* stream = static_cast<igPSPVertexStream*>(array->_vertexStream);
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->_isConfigured);
  ASSERT_NE(stream->_vbuffer, nullptr);
  EXPECT_EQ(stream->_vertexCount, 4u);
  // The new binding's state goes out first; the draw words close the list.
  const std::vector<uint32_t> draw =
      address(0x01, stream->_vbuffer) + std::vector{0x12000000u | (stream->_type & 0xFFFFFFu), prim(4, 4)};
  // Guards the iterator arithmetic below, which would start before the list if fewer words were
  // written.
  ASSERT_GE(words.size(), draw.size());
  EXPECT_EQ(std::vector<uint32_t>(words.end() - static_cast<std::ptrdiff_t>(draw.size()), words.end()), draw);
  EXPECT_EQ(context->getVertexArray2(0), array);
  // Once configured, it draws as it stands; a stream runs out at its own
  // vertex count.
  EXPECT_EQ(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_POINTS, 1, 3); }),
            (address(0x01, stream->_vbuffer + 3 * stream->_stride) +
             std::vector{0x12000000u | (stream->_type & 0xFFFFFFu), prim(0, 1)}));
  // Two points from vertex 3 need a fifth vertex where the stream has four.
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_POINTS, 2, 3); }).empty());
  EXPECT_EQ(drawWarnings, 1);
}

TEST_F(PSPDrawTest, ADrawCountsItsStatisticsAndMarksTheArrayItReads) {
  igPSPVertexArray1_1* array = bindVertices(8);
  array->_usageFlags |= 0x4;
  // Values are read before the draw and compared by their growth, since the totals run on from
  // earlier draws. Two triangles add 1 draw, 6 vertices and 2 primitives. Value 52 counts indices
  // and must stay still for a draw without an index array.
  const int64_t draws = igPSPVisualContext::statisticValue(10);
  const int64_t vertices = igPSPVisualContext::statisticValue(0);
  const int64_t primitives = igPSPVisualContext::statisticValue(1);
  const int64_t indexed = igPSPVisualContext::statisticValue(52);
  drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 2, 0); });
  EXPECT_EQ(igPSPVisualContext::statisticValue(10) - draws, 1);
  EXPECT_EQ(igPSPVisualContext::statisticValue(0) - vertices, 6);
  EXPECT_EQ(igPSPVisualContext::statisticValue(1) - primitives, 2);
  EXPECT_EQ(igPSPVisualContext::statisticValue(52), indexed);
  // The array is stamped with the number after the current tail, which ties it to the work that is
  // still to be sent and has not yet been finished by the GE.
  EXPECT_EQ(array->_iSequence, static_cast<int>(context->_currentFifoTailSequence + 1));

  bindIndices(6, IG_GFX_INDEX_SIZE_8_BIT);
  drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 2, 0); });
  EXPECT_EQ(igPSPVisualContext::statisticValue(52) - indexed, 6);
}

TEST_F(PSPDrawTest, BindingAVertexArrayMarksTheFormatAndEmptiesStreamSlotZero) {
  // Cleared first, because the comparison below is for equality: binding may mark the vertex
  // format and nothing else.
  clearDirty();
  igPSPVertexArray1_1* array = bindVertices(3);
  EXPECT_EQ(context->getVertexArray(), array);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyVertexFormat);

  // Software skinning also marks vertex blending.
  clearDirty();
  array->_softwareSkinning = true;
  // Binding the array that is already bound must mark the state again, because the array itself
  // may have changed in between, as its skinning does here.
  context->setVertexArray(array);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyVertexFormat | igPSPVisualContext::kDirtyVertexBlend);
  array->_softwareSkinning = false;

  // Null unbinds and marks nothing; without an array or stream nothing draws.
  clearDirty();
  context->setVertexArray(nullptr);
  EXPECT_EQ(context->getVertexArray(), nullptr);
  EXPECT_EQ(context->_dirtyState, 0u);
  EXPECT_TRUE(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0); }).empty());
}

TEST_F(PSPDrawTest, BindsDuringAGeometryModeRecordingLeaveTheFormatToTheListsCall) {
  igPSPVertexArray1_1* vertices = bindVertices(3);
  vertices->addRef();  // the stream binds let go of it
  auto* streams = static_cast<igVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  // The mode the recording was begun in counts, not the field: a state
  // reset puts the field back to geometry mode halfway through a recording.
  const struct {
    const char* name;
    IG_GFX_RENDERLIST_MODE_PSP begunIn;
    IG_GFX_RENDERLIST_MODE_PSP fieldAfterwards;
    bool marks;
  } cases[] = {
      {"command mode", IG_RENDERLIST_MODE_COMMAND_PSP, IG_RENDERLIST_MODE_COMMAND_PSP, true},
      {"command mode, field reset", IG_RENDERLIST_MODE_COMMAND_PSP, IG_RENDERLIST_MODE_GEOMETRY_PSP, true},
      {"geometry mode", IG_RENDERLIST_MODE_GEOMETRY_PSP, IG_RENDERLIST_MODE_GEOMETRY_PSP, false},
      {"geometry mode, field changed", IG_RENDERLIST_MODE_GEOMETRY_PSP, IG_RENDERLIST_MODE_COMMAND_PSP, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    context->_renderlistMode = c.begunIn;
    // The mode is taken over when the recording begins, so the field must be set before this and
    // may change afterwards without effect on the binds.
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    context->_renderlistMode = c.fieldAfterwards;
    clearDirty();
    context->setVertexArray2(streams, 0);
    EXPECT_EQ((context->_dirtyState & igPSPVisualContext::kDirtyVertexFormat) != 0, c.marks) << "stream slot";
    clearDirty();
    // Comes after the stream bind, since each bind empties the other's place. Both ways of binding
    // must follow the same rule about the mark.
    context->setVertexArray(vertices);
    EXPECT_EQ((context->_dirtyState & igPSPVisualContext::kDirtyVertexFormat) != 0, c.marks) << "vertex array";
    context->endRenderList();
    context->destroyRenderList(handle);
  }
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  streams->release();
  vertices->release();
}

TEST_F(PSPDrawTest, WithoutAVertexArrayTheStreamOfSlotZeroDraws) {
  // A compiled stream over the GE buffer of a vertex array of 16 positions.
  igPSPVertexArray1_1* vertices = bindVertices(16);
  // Binding the stream makes the context let go of the vertex array, but the stream borrows its
  // buffer and type. The extra reference keeps them alive until the end of the test.
  vertices->addRef();
  auto* array = static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  auto* stream = static_cast<igPSPVertexStream*>(Core::igMetaObject::createInstance(igPSPVertexStream::getClassMeta()));
  stream->_type = vertices->_type;
  stream->_stride = vertices->_stride;
  stream->_vbuffer = vertices->_vbuffer;
  stream->_vertexCount = 16;
  // Marked as configured, so the draw takes the fields as they stand and does not try to build the
  // stream from vertex data, which this array does not have.
  stream->_isConfigured = true;
  array->_vertexStream = stream;
  context->setVertexArray2(array, 0);
  EXPECT_EQ(context->getVertexArray(), nullptr);
  EXPECT_EQ(context->_dirtyState & igPSPVisualContext::kDirtyVertexFormat, igPSPVisualContext::kDirtyVertexFormat);

  const std::vector<uint32_t> type = {0x12000000u | (vertices->_type & 0xFFFFFFu)};
  auto at = [&](uint32_t v) { return address(0x01, vertices->_vbuffer + v * vertices->_stride) + type; };
  EXPECT_EQ(drawWords([&] { context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 2); }), at(2) + std::vector{prim(3, 3)});
  // The stamp goes on the stream here, as the stream holds the buffer that the GE reads.
  EXPECT_EQ(stream->_iSequence, context->_currentFifoTailSequence + 1);
  bindLengths({4, 5});
  EXPECT_EQ(drawWords([&] { context->drawPrimitivesWithLengths(static_cast<IG_GFX_DRAW>(1), 2, 0, 0); }),
            (at(0) + std::vector{prim(4, 4), prim(4, 5)}));
  // Render modes apply to draws with lengths as well: the triangle strip of 4 vertices goes out as
  // a line strip of the same 4.
  context->setRenderMode(IG_GFX_RENDER_MODE_LINES);
  EXPECT_EQ(drawWords([&] { context->drawPrimitivesWithLengths(static_cast<IG_GFX_DRAW>(1), 1, 0, 0); }),
            at(0) + std::vector{prim(2, 4)});

  // Binding a vertex array empties the slot.
  context->finish();
  context->setVertexArray(vertices);
  EXPECT_EQ(context->getVertexArray(), vertices);
  EXPECT_EQ(context->getVertexArray2(0), nullptr);
  // The stream must not free a buffer it only borrowed, so the pointer is cleared before the
  // release of the array that holds the stream.
  stream->_vbuffer = nullptr;  // the vertex array's
  array->release();
  vertices->release();
}

TEST_F(PSPDrawTest, ResetScaleOffsetsMakesTheNextDrawWriteTheTextureScaleAgain) {
  context->setTextureScale(0, {1.0f, 1.0f});
  context->setTextureOffset(0, {0.0f, 0.0f});
  // The remembered scale becomes 0 and the remembered offset a huge number. Neither equals the
  // scale of 1 and offset of 0 set above, so a comparison with the remembered values finds a
  // difference even when the same ones are set again.
  context->resetScaleOffsets();
  EXPECT_EQ(context->_currentTexStageScale.x, 0.0f);
  EXPECT_EQ(context->_currentTexStageScale.y, 0.0f);
  EXPECT_GT(context->_currentTexStageOffset.x, 1e38f);
  EXPECT_GT(context->_currentTexStageOffset.y, 1e38f);
}

}  // namespace
}  // namespace Gap::Gfx
