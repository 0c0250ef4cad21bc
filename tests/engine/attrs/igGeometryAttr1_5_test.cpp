// Geometry of the older layout: what its application draws, its primitive
// and vertex counts, its bound, ray intersection and transform, and the
// conversion of the older fields. Counts, indices and strip lengths that
// overrun the vertices present stand for hostile files.
#include "engine/attrs/igGeometryAttr1_5.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igRay.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::IG_GFX_DRAW;
using Gfx::RecordingVisualContext;
using Math::igVec3f;

// Holds one context and one geometry for each test. Tests that need a clean geometry release the
// current one and store a new one in the same field, and TearDown releases whichever is there
// last.
class GeometryAttr1_5 : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    RecordingVisualContext::clearAll();
    context = newRecordingContext();
    geometry = igGeometryAttr1_5::instantiateFromPool(nullptr);
  }
  void TearDown() override {
    geometry->release();
    context->release();
  }
  // Gives the geometry arrays (taking the references) and primitives.
  void set(Gfx::igVertexArray1_1* vertices, IG_GFX_DRAW type, unsigned int count, unsigned int offset = 0,
           Gfx::igIndexArray* indices = nullptr, Gfx::igPrimLengthArray* lengths = nullptr) {
    // These are plain assignments that release nothing held before, so the loops over cases put a
    // new geometry in place before they call this again.
    geometry->_vertexArray = vertices;
    geometry->_indexArray = indices;
    geometry->_stripLengths = lengths;
    geometry->_primType = type;
    geometry->_numPrims = count;
    geometry->_offset = offset;
  }
  Gfx::RecordingVisualContext* context = nullptr;
  igGeometryAttr1_5* geometry = nullptr;
};

// Six vertices: a triangle at z = 0 and the same triangle at z = -1.
std::vector<igVec3f> twoLayers() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, -1}, {0, 1, -1}}; }

// Checks the full call sequence: bind the vertices, bind any index array, draw, unbind, then ask
// for the blend state. The order matters, since the whole log is compared.
TEST_F(GeometryAttr1_5, ApplyBindsDrawsAndUnbinds) {
  struct Case {
    const char* name;
    IG_GFX_DRAW type;
    unsigned int count;
    bool indexed;
    std::vector<unsigned int> lengths;  // empty: no strip-length array
    bool withLengths;
    std::vector<std::string> draw;  // between binding the vertices and the blend query; "I"/"L" stand for the arrays
  };
  // A single strip is drawn by primitive count, not through its length array: 5 vertices give 3
  // triangles (5 - 2) or 4 lines (5 - 1). Two or more strips bind the length array and pass the
  // number of strips. The two draw calls number their types differently: a triangle strip is 4 in
  // drawPrimitives but 1 in drawPrimitivesWithLengths. Cases that draw nothing still undo their
  // bindings.
  const Case cases[] = {
      {"triangles", Gfx::IG_GFX_DRAW_TRIANGLES, 4, false, {}, false, {"drawPrimitives(3, 4, 2)"}},
      {"indexed",
       Gfx::IG_GFX_DRAW_TRIANGLES,
       4,
       true,
       {},
       false,
       {"setIndexArray(I)", "drawPrimitives(3, 4, 2)", "setIndexArray(null)"}},
      {"one triangle strip",
       Gfx::IG_GFX_DRAW_TRIANGLE_STRIP,
       1,
       false,
       {5},
       true,
       {"drawPrimitives(4, 3, 2)", "setStripLengthArray(null)"}},
      {"one line strip",
       Gfx::IG_GFX_DRAW_LINE_STRIP,
       1,
       false,
       {5},
       true,
       {"drawPrimitives(2, 4, 2)", "setStripLengthArray(null)"}},
      {"three fans",
       Gfx::IG_GFX_DRAW_TRIANGLE_FAN,
       3,
       false,
       {3, 4, 5},
       true,
       {"setStripLengthArray(L)", "drawPrimitivesWithLengths(2, 3, 2, 0)", "setStripLengthArray(null)"}},
      {"two triangle strips",
       Gfx::IG_GFX_DRAW_TRIANGLE_STRIP,
       2,
       false,
       {3, 4},
       true,
       {"setStripLengthArray(L)", "drawPrimitivesWithLengths(1, 2, 2, 0)", "setStripLengthArray(null)"}},
      {"no strips, arrays still bound and unbound",
       Gfx::IG_GFX_DRAW_TRIANGLE_STRIP,
       0,
       true,
       {5},
       true,
       {"setIndexArray(I)", "setStripLengthArray(null)", "setIndexArray(null)"}},
      {"lengths with a list type draw nothing but unbind",
       Gfx::IG_GFX_DRAW_TRIANGLES,
       2,
       true,
       {5},
       true,
       {"setIndexArray(I)", "setIndexArray(null)"}},
      // From files: a strip shorter than one primitive, an array without strips.
      {"a strip too short", Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, false, {1}, true, {"setStripLengthArray(null)"}},
      {"an empty strip array", Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, false, {}, true, {"setStripLengthArray(null)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingVisualContext::clearAll();
    Gfx::igIndexArray* indices = c.indexed ? makeIndices({0, 1, 2}) : nullptr;
    Gfx::igPrimLengthArray* lengths = c.withLengths ? makeLengths(c.lengths) : nullptr;
    Gfx::igVertexArray1_1* vertices = makeVertices(twoLayers());
    geometry->release();
    geometry = igGeometryAttr1_5::instantiateFromPool(nullptr);
    set(vertices, c.type, c.count, 2, indices, lengths);
    // Read before the call because the counter is shared and keeps what earlier cases added.
    const int64_t draws = *igAttr::statisticCounter(igAttr::kStatGeometryDraws);
    geometry->apply(context);
    std::vector<std::string> expected = {"setVertexArray(" + pointerText(vertices) + ")"};
    for (std::string call : c.draw) {
      // Swaps the one letter after the parenthesis for the address of this round's array, which is
      // known only at run time. The loop works on a copy of the string, so the table keeps its
      // placeholder.
      if (auto at = call.find("(I)"); at != std::string::npos) call.replace(at + 1, 1, pointerText(indices));
      if (auto at = call.find("(L)"); at != std::string::npos) call.replace(at + 1, 1, pointerText(lengths));
      expected.push_back(call);
    }
    expected.push_back("getVertexBlendState()");
    EXPECT_EQ(RecordingVisualContext::log(), expected);
    // One application counts once, even in the cases where no draw call reaches the context.
    EXPECT_EQ(*igAttr::statisticCounter(igAttr::kStatGeometryDraws), draws + 1);
  }
}

// The counter needs two things at once: blending switched on in the context and the statistic
// enabled. The first two rows each lack one of them. The enable flag is shared with other code, so
// it is switched off again at the end.
TEST_F(GeometryAttr1_5, BlendedDrawsCountOnlyWhileTheirStatisticIsEnabled) {
  set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 2);
  bool* enabled = igAttr::geometryStatisticEnable();
  ASSERT_NE(enabled, nullptr);
  // A reference, so later reads see the live counter, while the value saved in the loop stays
  // fixed.
  int64_t& blended = *igAttr::statisticCounter(igAttr::kStatGeometryDrawsWhenEnabled);
  const struct {
    bool blending, enabled;
    int64_t added;
  } cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 1}};
  for (const auto& c : cases) {
    context->setVertexBlendState(c.blending);
    *enabled = c.enabled;
    const int64_t before = blended;
    geometry->apply(context);
    EXPECT_EQ(blended - before, c.added) << c.blending << c.enabled;
  }
  *enabled = false;
}

TEST_F(GeometryAttr1_5, PrimitivesKeepAStripArrayOnlyForStripTypesAndCountTheirVertices) {
  EXPECT_EQ(geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 5, 0), 1);
  ASSERT_NE(geometry->_stripLengths, nullptr);
  EXPECT_EQ(geometry->_stripLengths->_numStrips, 5u);
  // The lengths add up to 22 (4 + 4 + 3 + 5 + 6). The same sum also shows that the write to strip
  // 9 was dropped.
  const unsigned int lengths[] = {4, 4, 3, 5, 6};
  for (unsigned int i = 0; i < 5; ++i) geometry->setStripLength(i, lengths[i]);
  geometry->setStripLength(9, 100);  // past the strips: nothing
  EXPECT_EQ(geometry->getVertexCount(), 22u);
  EXPECT_EQ(geometry->getStripLength(4), 6u);
  // Index 5 is the first one past the five strips. Reading there gives 0.
  EXPECT_EQ(geometry->getStripLength(5), 0u);
  // A count from a file that claims more strips than the array holds.
  geometry->_numPrims = 40;
  // The sum stops at the five strips the array holds, although the geometry now claims 40.
  EXPECT_EQ(geometry->getVertexCount(), 22u);

  geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 7, 0);
  EXPECT_EQ(geometry->_stripLengths, nullptr) << "a list type drops the strip lengths";
  // List types multiply the count by the vertices of one primitive: 1 for points, 2 for lines, 3
  // for triangles and 4 for quads. Sprites count as 0, and so does a strip type with no strips.
  const struct {
    IG_GFX_DRAW type;
    unsigned int count, vertices;
  } cases[] = {{Gfx::IG_GFX_DRAW_POINTS, 10, 10},    {Gfx::IG_GFX_DRAW_LINES, 10, 20},
               {Gfx::IG_GFX_DRAW_TRIANGLES, 10, 30}, {Gfx::IG_GFX_DRAW_QUADS, 10, 40},
               {Gfx::IG_GFX_DRAW_SPRITE, 10, 0},     {Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 0, 0}};
  for (const auto& c : cases) {
    geometry->setPrimitives(c.type, c.count, 0);
    EXPECT_EQ(geometry->getVertexCount(), c.vertices) << c.type;
  }
  // Indexed: the vertices from the offset on, none past the end.
  set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 1, 2, makeIndices({0, 1, 2}));
  // With indices the result comes from the vertex array and not from the three indices or the
  // primitive count: 6 vertices less the offset of 2 leave 4.
  EXPECT_EQ(geometry->getVertexCount(), 4u);
  // An offset beyond the 6 vertices must give 0. A bare unsigned 6 - 9 would wrap to a huge count.
  geometry->_offset = 9;
  EXPECT_EQ(geometry->getVertexCount(), 0u);
}

TEST_F(GeometryAttr1_5, TheBoundFoldsTheDrawnPositionsPresent) {
  igVec3f min, max;
  geometry->getBound(min, max);
  // Without points the box stays inside out, with the minimum at 1e20 and the maximum at -1e20.
  // Any ordinary point folded in later then replaces both.
  EXPECT_EQ(min.x, 1e20f);
  EXPECT_EQ(max.z, -1e20f) << "no vertices";
  const std::vector<igVec3f> points = {{5, 5, 5}, {-1, 2, 3}, {4, -6, 0}, {1, 1, 9}};
  // With indices, the offset here skips entries of the index list and is not added to their
  // values. Offset 1 with {0, 1, 60000, 3} leaves 1, 60000 and 3; 60000 is past the vertices, so
  // points 1 and 3 give the box from (-1, 1, 3) to (1, 2, 9). With offset 0 the index list is not
  // consulted, so the last row covers all four points although its only index is 0.
  const struct {
    const char* name;
    unsigned int offset;
    std::vector<unsigned int> indices;  // empty: none
    igVec3f min, max;
  } cases[] = {
      {"every vertex", 0, {}, {-1, -6, 0}, {5, 5, 9}},
      {"from the offset", 2, {}, {1, -6, 0}, {4, 1, 9}},
      {"an offset past the vertices", 7, {}, {1e20f, 1e20f, 1e20f}, {-1e20f, -1e20f, -1e20f}},
      {"indices from the offset, one past the vertices left out", 1, {0, 1, 60000, 3}, {-1, 1, 3}, {1, 2, 9}},
      {"indices without an offset read the vertices", 0, {0}, {-1, -6, 0}, {5, 5, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    geometry->release();
    geometry = igGeometryAttr1_5::instantiateFromPool(nullptr);
    set(makeVertices(points), Gfx::IG_GFX_DRAW_POINTS, 4, c.offset,
        c.indices.empty() ? nullptr : makeIndices(c.indices));
    geometry->getBound(min, max);
    // Exact comparison is fine here, because the bounds are copied from the points and involve no
    // arithmetic.
    EXPECT_EQ(min.x, c.min.x);
    EXPECT_EQ(min.y, c.min.y);
    EXPECT_EQ(min.z, c.min.z);
    EXPECT_EQ(max.x, c.max.x);
    EXPECT_EQ(max.y, c.max.y);
    EXPECT_EQ(max.z, c.max.z);
  }
}

TEST_F(GeometryAttr1_5, ARayFindsTrianglesOneAfterAnotherAndStopsWithTheVerticesPresent) {
  // The ray starts at z = 10 and points down the z axis. The layers lie 10 and 11 away, well
  // within its length of 100, so both can be hit.
  auto* ray = Math::igRay::instantiateFromPool(nullptr);
  ray->_len = 100;
  ray->_dir.set(0, 0, -1);
  // Square strips: (0, 1, 2) covers the lower left half, (1, 3, 2) the upper right.
  const std::vector<igVec3f> squares = {{0, 0, 0},  {1, 0, 0},  {0, 1, 0},  {1, 1, 0},
                                        {0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {1, 1, -1}};
  // The result is 1 for a hit and 0 when the search has run out. The last entry of each row also
  // fixes the position at which a failed search leaves prim and vertex.
  struct Hit {
    int result, prim, vertex;
  };
  // Lists and strips report a hit differently. In a list, prim is the triangle and vertex its
  // first corner counted from the start, so the second triangle gives 1 and 3. In a strip, prim is
  // the strip and vertex the last corner counted within that strip, so triangle (1, 3, 2) gives 3
  // in both squares. For the ray the offset is added to each index: offset 3 with {0, 1, 2} tests
  // the lower layer. A strip length of 100000 is cut to the 4 vertices left.
  const struct {
    const char* name;
    std::function<void()> build;
    float x, y;
    std::vector<Hit> hits;  // successive resumed searches
  } cases[] = {
      {"a list",
       [&] { set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 2); },
       0.2f,
       0.2f,
       {{1, 0, 0}, {1, 1, 3}, {0, 2, 6}}},
      {"a list with a count past its vertices",
       [&] { set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 1000); },
       0.2f,
       0.2f,
       {{1, 0, 0}, {1, 1, 3}, {0, 2, 6}}},
      {"indices past the vertices skip their triangle",
       [&] {
         set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 9, 0, makeIndices({0, 1, 999, 3, 4, 5}));
       },
       0.2f,
       0.2f,
       {{1, 1, 3}, {0, 2, 6}}},
      {"indices count from the offset",
       [&] {
         set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 1, 3, makeIndices({0, 1, 2}));
       },
       0.2f,
       0.2f,
       {{1, 0, 0}, {0, 1, 3}}},
      {"strips, odd triangles turned",
       [&] {
         set(makeVertices(squares), Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 2, 0, nullptr, makeLengths({4, 4}));
       },
       0.8f,
       0.8f,
       {{1, 0, 3}, {1, 1, 3}, {0, 2, 0}}},
      {"strip lengths past the vertices",
       [&] {
         set(makeVertices(squares), Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 9, 0, nullptr, makeLengths({4, 100000, 7}));
       },
       0.2f,
       0.2f,
       {{1, 0, 2}, {1, 1, 2}, {0, 2, 0}}},
      {"other types find nothing",
       [&] { set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_LINES, 2); },
       0.2f,
       0.2f,
       {{0, -1, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    geometry->release();
    geometry = igGeometryAttr1_5::instantiateFromPool(nullptr);
    c.build();
    ray->_pos.set(c.x, c.y, 10);
    // Both start at -1 and are carried from call to call. They are results and also the place from
    // which the next search resumes, so they must not be reset between the expected hits.
    int prim = -1, vertex = -1;
    igVec3f hit, normal;
    for (const Hit& expected : c.hits) {
      // The final true asks for a resumed search. Both sides of a triangle count, so the expected
      // hits do not depend on its winding.
      EXPECT_EQ(geometry->findIntersection(ray, hit, normal, prim, vertex, Math::igRay::kBothSides, true),
                expected.result);
      EXPECT_EQ(prim, expected.prim);
      EXPECT_EQ(vertex, expected.vertex);
    }
  }
  // intersect always starts over.
  geometry->release();
  geometry = igGeometryAttr1_5::instantiateFromPool(nullptr);
  set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 2);
  igVec3f hit, normal;
  ray->_pos.set(0.2f, 0.2f, 10);
  // The second call must find the layer at z = 0 again. A search that resumed would go on to the
  // layer at z = -1.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(geometry->intersect(ray, hit, normal, Math::igRay::kBothSides), 1);
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
  }
  ray->release();
}

TEST_F(GeometryAttr1_5, ATransformMovesPositionsFromTheOffsetAndKeepsNormalsUnit) {
  set(makeVertices({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), Gfx::IG_GFX_DRAW_POINTS, 3,
      1);
  Math::igMatrix44f m;
  Math::igMatrix44f::makeIdentity(m);
  // The scale sits on the diagonal and the translation in element 12, and the scale applies first:
  // (0, 1, 0) becomes (10, 2, 0).
  m.m[0] = m.m[5] = m.m[10] = 2;  // scale 2
  m.m[12] = 10;                   // then x + 10
  geometry->applyTransform(m);
  igVec3f p, n;
  auto* vertices = static_cast<Gfx::igVertexArray1_1*>(geometry->_vertexArray);
  // The offset is 1, so point 0 keeps x = 1. Transformed, it would have moved to 12.
  vertices->getPosition(0, &p);
  EXPECT_EQ(p.x, 1.0f) << "before the offset: untouched";
  vertices->getPosition(1, &p);
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.y, 2.0f);
  // Scaling alone would give the normal a length of 2. The result of 1 also shows that the
  // translation is left out, since adding 10 to x before normalising would shrink z to about 0.2.
  vertices->getNormal(2, &n);
  EXPECT_FLOAT_EQ(n.z, 1.0f) << "renormalised";
  geometry->_offset = 50;  // from a file: past the vertices
  geometry->applyTransform(m);
  vertices->getPosition(2, &p);
  // The first transform took z from 1 to 2. A second one would have made it 4, so the value shows
  // that an offset past the end changes nothing.
  EXPECT_EQ(p.z, 2.0f);
}

// Builds a list from the values and hands its reference to the caller. The count is set before the
// writes, because the elements must exist before they are filled.
Math::igVec3fList* vectorList(const std::vector<igVec3f>& values) {
  auto* list = Math::igVec3fList::instantiateFromPool(nullptr);
  list->setCount(static_cast<int>(values.size()), 12);
  for (size_t i = 0; i < values.size(); ++i) static_cast<igVec3f*>(list->getData())[i] = values[i];
  return list;
}

TEST_F(GeometryAttr1_5, TangentAndBinormalListsFitTheVerticesOrChangeNothing) {
  set(makeVertices(twoLayers()), Gfx::IG_GFX_DRAW_TRIANGLES, 2);
  // The tangents are later read through this same pointer, so the test also relies on the setters
  // extending the array in place.
  auto* vertices = static_cast<Gfx::igVertexArray1_1*>(geometry->_vertexArray);
  // Seven vectors for six vertices are refused with 1, and the vertex format gains no tangents.
  // The setters return 0 on success.
  Math::igVec3fList* tooMany = vectorList(std::vector<igVec3f>(7, igVec3f(1, 0, 0)));
  EXPECT_EQ(geometry->setDPdsList(tooMany), 1);
  EXPECT_FALSE(vertices->getVertexFormat()->hasTangents());
  // A list shorter than the vertex array is accepted. The same list serves for tangents and
  // binormals, and the test keeps its own reference, which it releases at the end.
  Math::igVec3fList* two = vectorList({{0, 0, 1}, {0, 1, 0}});
  EXPECT_EQ(geometry->setDPdsList(two), 0);
  EXPECT_EQ(geometry->setDPdtList(two), 0);
  EXPECT_TRUE(vertices->getVertexFormat()->hasTangents());
  EXPECT_TRUE(vertices->getVertexFormat()->hasBinormals());
  igVec3f t;
  vertices->getTangent(1, &t);
  EXPECT_EQ(t.y, 1.0f);
  vertices->getBinormal(0, &t);
  EXPECT_EQ(t.z, 1.0f);
  tooMany->release();
  two->release();
}

TEST_F(GeometryAttr1_5, ResolvingTheOlderLayoutConvertsItsLists) {
  set(makeVertices({{0, 0, 0}, {1, 0, 0}}), Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 2);
  // The older layout keeps strip lengths in a plain integer list. The geometry has no strip-length
  // array at this point, so the one found after userResolve must come from this list.
  geometry->_primLengths = Core::igUnsignedIntList::instantiateFromPool(nullptr);
  geometry->_primLengths->setCount(2);
  static_cast<unsigned int*>(geometry->_primLengths->getData())[0] = 3;
  static_cast<unsigned int*>(geometry->_primLengths->getData())[1] = 4;
  // More binormals than vertices, as a hostile file may hold.
  geometry->_dPdt = vectorList({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  geometry->userResolve();
  ASSERT_NE(geometry->_stripLengths, nullptr);
  EXPECT_EQ(geometry->getStripLength(0), 3u);
  EXPECT_EQ(geometry->getStripLength(1), 4u);
  // The binormals now live in the vertex array and the old list is gone. Four binormals for two
  // vertices do not stop the conversion, whereas setDPdsList refuses a list that is too long.
  EXPECT_EQ(geometry->_dPdt, nullptr);
  auto* vertices = static_cast<Gfx::igVertexArray1_1*>(geometry->_vertexArray);
  EXPECT_TRUE(vertices->getVertexFormat()->hasBinormals());
  // No tangent list was given, so the format gains binormals only.
  EXPECT_FALSE(vertices->getVertexFormat()->hasTangents());
  igVec3f b;
  vertices->getBinormal(1, &b);
  EXPECT_EQ(b.z, 1.0f);
  geometry->releaseResources();
  EXPECT_EQ(geometry->_primLengths, nullptr);
}

}  // namespace
}  // namespace Gap::Attrs::testing
