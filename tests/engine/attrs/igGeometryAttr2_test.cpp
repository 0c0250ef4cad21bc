// Stream geometry: binding to its stream unit, drawing, calling the
// stream's render list while it still stands for the draw, and its
// display-list record.
#include "engine/attrs/igGeometryAttr2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;

// The geometry draws from one vertex array, which in turn holds the vertex stream. The fixture
// owns a reference to the context, the geometry and the vertices, while stream is only a borrowed
// pointer to what the vertices own.
class GeometryAttr2 : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    RecordingVisualContext::clearAll();
    context = newRecordingContext();
    geometry = igGeometryAttr2::instantiateFromPool(nullptr);
    vertices = Gfx::igVertexArray2::instantiateFromPool(nullptr);
    geometry->setVertexArray(vertices);
  }
  void TearDown() override {
    // The list handle and the stream memory are made up by the tests. Both are cleared before the
    // releases below can destroy the stream.
    if (stream) {
      stream->_renderListHandle = -1;
      stream->_stream = nullptr;
    }
    vertices->release();
    geometry->release();
    context->release();
  }
  // A console stream, configured, whose render list 7 drew `primitives`.
  Gfx::igPSPVertexStream* giveStream(unsigned int primitives) {
    // The defaults describe a stream whose list may be called: configured, write access, a valid
    // handle. Tests then spoil one condition at a time.
    stream = Gfx::igPSPVertexStream::instantiateFromPool(nullptr);
    stream->_isConfigured = true;
    stream->_accessMode = Gfx::IG_VERTEX_ACCESS_WRITE;
    stream->_primitiveCount = primitives;
    stream->_renderListHandle = 7;
    // Drops the stream of the previous round. The new reference then passes to the vertices
    // without being counted again, so the fixture must not release it.
    Core::igObject::releaseIfSet(vertices->_vertexStream);
    vertices->_vertexStream = stream;
    return stream;
  }
  // Binding to a stream unit, which the generic context follows by unbinding the older kind of array.
  std::vector<std::string> bound(int unit, std::vector<std::string> then) {
    // The two binding lines go in front of the expected calls, so the draw or list call is entry 2
    // of the log. Other tests index the log that way.
    then.insert(then.begin(), {"setVertexArray2(" + pointerText(vertices) + ", " + std::to_string(unit) + ")",
                               "setVertexArray(null)"});
    return then;
  }

  RecordingVisualContext* context = nullptr;
  igGeometryAttr2* geometry = nullptr;
  Gfx::igVertexArray2* vertices = nullptr;
  Gfx::igPSPVertexStream* stream = nullptr;
};

// Switching the draw state off removes only the draw call and its count. The stream is still bound
// and the blend state still queried.
TEST_F(GeometryAttr2, ItBindsToItsStreamUnitAndDrawsUnlessItsDrawStateIsOff) {
  geometry->setUnitID(2);
  geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 4, 6);
  // A reference to the live counter, while before holds a copy to compare it with.
  const int64_t& draws = *igAttr::statisticCounter(igAttr::kStatGeometryDraws);
  int64_t before = draws;
  geometry->apply(context);
  EXPECT_EQ(RecordingVisualContext::log(), bound(2, {"drawPrimitives(3, 4, 6)", "getVertexBlendState()"}));
  EXPECT_EQ(draws, before + 1);
  RecordingVisualContext::clearAll();
  geometry->_drawState = false;
  before = draws;
  geometry->apply(context);
  EXPECT_EQ(RecordingVisualContext::log(), bound(2, {"getVertexBlendState()"}));
  EXPECT_EQ(draws, before) << "nothing drawn, nothing counted";
}

TEST_F(GeometryAttr2, TheStreamsRenderListStandsForTheDrawOnlyWhileItMatches) {
  // The list is called only if the stream is write-only, is not skinned in software, has a handle
  // other than -1 and drew the same number of primitives. One strip of 5 vertices counts as 3
  // primitives (5 - 2). Several strips count as their number, so lengths 3 and 4 need a stream
  // count of 2, not the 3 triangles they contain.
  const struct {
    const char* name;
    unsigned int streamPrimitives;
    std::function<void(igGeometryAttr2*, Gfx::igPSPVertexStream*)> setUp;
    bool called;  // the second application calls the list
  } cases[] = {
      {"matching primitives", 4, [](auto*, auto*) {}, true},
      {"another primitive count", 5, [](auto*, auto*) {}, false},
      {"a read-write stream", 4, [](auto*, auto* s) { s->_accessMode = Gfx::IG_VERTEX_ACCESS_READ_WRITE; }, false},
      {"a read stream", 4, [](auto*, auto* s) { s->_accessMode = Gfx::IG_VERTEX_ACCESS_READ; }, false},
      {"software skinning", 4, [](auto*, auto* s) { s->_softwareSkinning = true; }, false},
      {"no render list recorded", 4, [](auto*, auto* s) { s->_renderListHandle = -1; }, false},
      {"one strip: its length less two", 3,
       [](auto* g, auto*) {
         g->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, 0);
         g->_stripLengths->setLength(0, 5);
       },
       true},
      {"several strips: their number", 2,
       [](auto* g, auto*) {
         g->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 2, 0);
         g->_stripLengths->setLength(0, 3);
         g->_stripLengths->setLength(1, 4);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 4, 0);
    giveStream(c.streamPrimitives);
    c.setUp(geometry, stream);
    // The first application after a change draws directly and clears the stale mark. Only the
    // second can call the list, so the log is cleared in between.
    geometry->apply(context);
    RecordingVisualContext::clearAll();
    geometry->apply(context);
    const auto& log = RecordingVisualContext::log();
    // The rows that expect no call leave the geometry at four triangles from offset 0, so one draw
    // line fits them all.
    if (c.called)
      EXPECT_EQ(log, bound(0, {"callRenderList(7)", "getVertexBlendState()"}));
    else
      EXPECT_EQ(log[2], "drawPrimitives(3, 4, 0)");
    // No real list stands behind the handle, so it is dropped before the next round replaces this
    // stream.
    stream->_renderListHandle = -1;
  }
}

TEST_F(GeometryAttr2, ChangingTheDrawMakesTheListStale) {
  // The first two changes pass the values already in place. They must still mark the list stale,
  // because the setters do not compare old with new.
  const std::vector<std::function<void()>> changes = {
      [&] { geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 4, 0); },
      [&] { geometry->setVertexArray(vertices); },
      [&] { geometry->setStripLengths(nullptr); },
      [&] { geometry->releaseResources(); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 4, 0);
    giveStream(4);
    geometry->apply(context);
    EXPECT_FALSE(geometry->_cacheDirty);
    changes[i]();
    EXPECT_TRUE(geometry->_cacheDirty);
    RecordingVisualContext::clearAll();
    // The stream still matches in every respect, so the stale mark alone forces the direct draw.
    geometry->apply(context);
    EXPECT_EQ(RecordingVisualContext::log()[2], "drawPrimitives(3, 4, 0)");
    stream->_renderListHandle = -1;
  }
}

TEST_F(GeometryAttr2, ItRecordsAPointerWhenItsStreamIsPreparedAndCountsItsRecord) {
  // Stands for prepared stream memory. Only its address matters here.
  char block[4];
  // In attribute mode a pointer is recorded even without a stream. In visual context mode the
  // geometry declines until the stream has its memory. The rows without a stream must come first,
  // since a stream once given stays with the vertices for later rows.
  const struct {
    IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode;
    bool withStream, prepared;
    bool handled, pointer;
  } cases[] = {
      {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, false, false, true, true},
      {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT, false, false, false, false},
      {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT, true, false, false, false},
      {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT, true, true, true, true},
      {IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << c.withStream << c.prepared);
    if (c.withStream) giveStream(0)->_stream = c.prepared ? block : nullptr;
    char* data = nullptr;
    int capacity = 0;
    int32_t counts[4] = {};
    igDisplayListWriter writer;
    writer.reset();
    writer._mode = c.mode;
    writer._buffer = &data;
    writer._capacity = &capacity;
    writer._statistics = counts;
    EXPECT_EQ(geometry->recordToDisplayList(&writer), c.handled);
    EXPECT_EQ(writer._pointerRecorded, c.pointer);
    // The count also rises in the rows where recording is declined.
    EXPECT_EQ(counts[0], 1) << "the geometry count comes first";
    if (c.pointer) {
      ASSERT_NE(data, nullptr);
      // The write position is just past the four-byte pointer, so stepping back 4 finds its start,
      // and the byte before that is the opcode.
      const int at = static_cast<int>(writer._writePosition - data) - 4;
      EXPECT_EQ(static_cast<uint8_t>(data[at - 1]), kDLOpPointer);
      igAttr* recorded;
      // Copied bytewise because the pointer may lie unaligned in the stream. The fixed size of 4
      // assumes 32-bit pointers.
      std::memcpy(&recorded, data + at, 4);
      EXPECT_EQ(recorded, geometry);
    }
    Core::igFree(data);
  }
}

TEST_F(GeometryAttr2, ItsUnitIsItsStreamSlot) {
  // The unit is stored unsigned, so -2 becomes 0xFFFFFFFE, while the cached copy keeps the sign.
  geometry->setUnitID(-2);
  EXPECT_EQ(geometry->_unitID, 0xFFFFFFFEu);
  EXPECT_EQ(geometry->_cachedUnitID, -2);
  // Writing the field directly bypasses setUnitID, so the cached copy stays at -2 until
  // userResolve brings it into line.
  geometry->_unitID = 3;
  geometry->userResolve();
  EXPECT_EQ(geometry->_cachedUnitID, 3) << "a file's unit is restored";

  RecordingVisualContext::capabilities()[Gfx::IG_GFX_CAPABILITY_MAX_VERTEX_STREAM] = 6;
  auto* capabilities = Gfx::igVisualContextCapabilityManager::instantiateFromPool(nullptr);
  capabilities->_visualContext = context;
  // The assignment above takes no reference of its own. This one is for the manager, so the
  // fixture's reference remains for TearDown.
  context->addRef();
  EXPECT_EQ(geometry->getUnitCount(capabilities), 6);
  capabilities->release();
}

TEST_F(GeometryAttr2, ItsVertexCountIsBoundedByTheVerticesAndStripsPresent) {
  geometry->setPrimitives(Gfx::IG_GFX_DRAW_LINE_STRIP, 2, 0);
  geometry->_stripLengths->setLength(0, 4);
  geometry->_stripLengths->setLength(1, 5);
  // The two strips add up to 9 vertices (4 + 5). The same total must hold below when the count
  // claims 900 strips, because only two lengths exist.
  EXPECT_EQ(geometry->getVertexCount(), 9u);
  geometry->_numPrims = 900;  // a file's count past the strips held
  EXPECT_EQ(geometry->getVertexCount(), 9u);
  geometry->setPrimitives(Gfx::IG_GFX_DRAW_QUADS, 10, 0);
  // Without indices a list type simply multiplies, 10 quads by 4, although the vertex array holds
  // no positions.
  EXPECT_EQ(geometry->getVertexCount(), 40u);
  EXPECT_EQ(geometry->getStripLengths(), nullptr);
  // With an index array the count follows the vertices present from the offset on, so it drops
  // from 40 to 0.
  geometry->_indexArray = makeIndices({0, 1});
  EXPECT_EQ(geometry->getVertexCount(), 0u) << "no positions, offset 0";
}

}  // namespace
}  // namespace Gap::Attrs::testing
