/*
 * Checks how drawPatch turns a grid of 16 control points into an indexed triangle mesh. The
 * fixture binds a control grid, drawPatch builds temporary arrays and calls the virtual
 * drawPrimitives, and the override there copies the mesh into a static list. Tests then compare
 * that list, and the base class's call log, with values worked out by hand. Both records are
 * static and outlive a single test, so they have to be cleared before each measurement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"
#include "tests/engine/gfx/context/RecordingContextFixture.h"

namespace Gap::Gfx {

// The mesh bound when a draw was asked for.
struct PatchDrawSnapshot {
  // Positions and normals get one entry per vertex, in vertex order, so the same index addresses
  // both.
  std::vector<Math::igVec3f> positions;
  std::vector<Math::igVec3f> normals;
  // Stays empty when the bound format has no colours. The texture coordinates below likewise need
  // at least one texture set.
  std::vector<uint32_t> colors;
  std::vector<Math::igVec2f> coords;
  std::vector<unsigned int> indices;
};

// A recording context that also copies out the bound temporary mesh at each
// draw, before the patch code releases it.
class PatchRecordingContext : public RecordingVisualContext {
  // Pairs with IG_DEFINE_META below. The fixture creates the context through the meta object this
  // provides.
  IG_DECLARE_META(PatchRecordingContext)

 public:
  // One list shared by all instances, built on first use. It survives from test to test, which is
  // why SetUp empties it.
  static std::vector<PatchDrawSnapshot>& draws() {
    static std::vector<PatchDrawSnapshot> snapshots;
    return snapshots;
  }

  void drawPrimitives(IG_GFX_DRAW type, int count, int offset) override {
    PatchDrawSnapshot snapshot;
    // The downcast is unchecked: the bound array must be an igVertexArray1_1. Neither it nor the
    // index array is tested for null.
    auto* vertices = static_cast<igVertexArray1_1*>(getVertexArray());
    const igVertexFormat format = *vertices->getVertexFormat();
    for (unsigned int v = 0; v < vertices->_numVerts; ++v) {
      Math::igVec3f point;
      vertices->getPosition(v, &point);
      snapshot.positions.push_back(point);
      vertices->getNormal(v, &point);
      snapshot.normals.push_back(point);
      if (format.hasColors()) snapshot.colors.push_back(vertices->getColor(v));
      if (format.getTextureSetCount()) {
        Math::igVec2f coord;
        vertices->getTextureCoord(0, v, &coord);
        snapshot.coords.push_back(coord);
      }
    }
    igIndexArray* indices = getIndexArray();
    // Copies the whole index array, whatever count and offset the draw was given.
    for (unsigned int i = 0; i < indices->_numIndices; ++i) snapshot.indices.push_back(indices->getIndex(i));
    draws().push_back(snapshot);
    // Forwarded so that the draw still appears in the base class's log.
    RecordingVisualContext::drawPrimitives(type, count, offset);
  }
};

IG_DEFINE_META(PatchRecordingContext, RecordingVisualContext)

namespace {

using Math::igVec3f;

class VisualContextPatchTest : public testing::RecordingContextFixture {
 protected:
  void SetUp() override {
    RecordingContextFixture::SetUp();
    // The base fixture has already made a plain recording context. It is released before the
    // pointer is overwritten, or it would leak.
    Core::igObject::releaseIfSet(context_);
    context_ =
        static_cast<RecordingVisualContext*>(Core::igMetaObject::createInstance(PatchRecordingContext::getClassMeta()));
    // A fatal failure here makes googletest skip the test body, though TearDown still runs.
    ASSERT_NE(context_, nullptr);
    RecordingVisualContext::clearAll();
    PatchRecordingContext::draws().clear();
    context_->setPatchDivision(2, 2);
  }
  void TearDown() override {
    // Still null in a test that never binds controls.
    Core::igObject::releaseIfSet(controls_);
    RecordingContextFixture::TearDown();
  }

  // Binds `count` control points in a 4-wide grid: point 4r + c at
  // (c, r, height(c, r)), colour `color`, texture coordinate (c / 3, r / 3).
  template <class Height>
  void bindControls(Height height, uint32_t color = 0xFFFFFFFFu, unsigned int count = 16) {
    // Overwrites controls_ without releasing it, so a test that binds twice must release the old
    // array first.
    controls_ = static_cast<igVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta()));
    igVertexFormat format;
    format._value = igVertexFormat::kPositions | igVertexFormat::kColors;
    format.setTextureSetCount(1);
    ASSERT_GT(controls_->configureFormat(&format, count, 0), 0);
    for (unsigned int k = 0; k < count; ++k) {
      // The integer remainder and quotient are taken before the cast. Point 6 gives c = 2 and r =
      // 1, hence texture coordinate (2/3, 1/3).
      const float c = static_cast<float>(k % 4);
      const float r = static_cast<float>(k / 4);
      controls_->setPosition(k, igVec3f{c, r, height(c, r)});
      controls_->setColor(k, color);
      controls_->setTextureCoord(0, k, Math::igVec2f{c / 3.0f, r / 3.0f});
    }
    context_->setVertexArray(controls_);
    // Drops the entries made by the binding itself, so the log starts with the draw under test.
    RecordingVisualContext::log().clear();
  }

  igVertexArray1_1* controls_ = nullptr;
};

float flat(float, float) { return 0.0f; }

TEST_F(VisualContextPatchTest, DefaultDivisionDrawsNineVerticesAndEightTriangles) {
  // Evenly spaced controls with height c * r make a bilinear surface. At the centre c and r are
  // both 1.5, so the height is 2.25.
  bindControls([](float c, float r) { return c * r; });
  context_->drawPatch(IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0);

  ASSERT_EQ(PatchRecordingContext::draws().size(), 1u);
  const PatchDrawSnapshot& mesh = PatchRecordingContext::draws()[0];
  ASSERT_EQ(mesh.positions.size(), 9u);
  ASSERT_EQ(mesh.indices.size(), 24u);
  // With 3 vertices to a row, the cell at vertex i yields (i, i+3, i+1) and (i+3, i+4, i+1), for i
  // = 0, 1, 3 and 4.
  const std::vector<unsigned int> expected = {0, 3, 1, 3, 4, 1, 1, 4, 2, 4, 5, 2, 3, 6, 4, 6, 7, 4, 4, 7, 5, 7, 8, 5};
  EXPECT_EQ(mesh.indices, expected);
  // The corners are control points 0, 3, 12 and 15.
  struct Corner {
    unsigned int vertex, control;
  };
  for (Corner corner : {Corner{0, 0}, Corner{2, 3}, Corner{6, 12}, Corner{8, 15}}) {
    igVec3f control;
    controls_->getPosition(corner.control, &control);
    EXPECT_FLOAT_EQ(mesh.positions[corner.vertex].x, control.x) << corner.vertex;
    EXPECT_FLOAT_EQ(mesh.positions[corner.vertex].y, control.y) << corner.vertex;
    EXPECT_FLOAT_EQ(mesh.positions[corner.vertex].z, control.z) << corner.vertex;
  }
  // The centre of a bilinear surface lies on it; texture coordinates follow.
  EXPECT_NEAR(mesh.positions[4].z, 1.5f * 1.5f, 1e-5f);
  EXPECT_NEAR(mesh.coords[4].x, 0.5f, 1e-6f);
  EXPECT_NEAR(mesh.coords[4].y, 0.5f, 1e-6f);

  // The temporary arrays are drawn, then the caller's binding comes back and
  // the context is flushed.
  const std::vector<std::string>& log = RecordingVisualContext::log();
  size_t draw = 0;
  while (draw < log.size() && log[draw].rfind("drawPrimitives(", 0) != 0) ++draw;
  // Fails if no draw was logged, and also guarantees that the three entries after it can be read.
  ASSERT_LT(draw + 3, log.size());
  EXPECT_EQ(log[draw], "drawPrimitives(3, 8, 0)");
  // Only the prefix is compared, because the logged address changes from run to run.
  EXPECT_EQ(log[draw + 1].rfind("setVertexArray(0x", 0), 0u) << log[draw + 1];
  EXPECT_EQ(log[draw + 2], "setIndexArray(null)");
  EXPECT_EQ(log[draw + 3], "flush()");
  EXPECT_EQ(context_->getVertexArray(), controls_);
  EXPECT_EQ(context_->getIndexArray(), nullptr);
}

TEST_F(VisualContextPatchTest, PlanarPatchGetsThePlaneNormalEverywhere) {
  struct Case {
    float dx, dy;
  };
  for (Case plane : {Case{0.0f, 0.0f}, Case{0.5f, 0.25f}, Case{-2.0f, 1.0f}}) {
    SCOPED_TRACE(plane.dx);
    // Without this the previous plane's mesh would still be entry 0 and the size check would fail.
    PatchRecordingContext::draws().clear();
    Core::igObject::releaseIfSet(controls_);
    bindControls([&](float c, float r) { return plane.dx * c + plane.dy * r; });
    context_->setPatchDivision(3, 2);
    context_->drawPatch(IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0);
    ASSERT_EQ(PatchRecordingContext::draws().size(), 1u);
    const PatchDrawSnapshot& mesh = PatchRecordingContext::draws()[0];
    // Division 3 by 2 gives 4 * 3 = 12 vertices and 3 * 2 * 2 = 12 triangles, hence 36 indices.
    ASSERT_EQ(mesh.normals.size(), 12u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    // (0, 1, dy) x (1, 0, dx), normalised.
    const float length = std::sqrt(plane.dx * plane.dx + plane.dy * plane.dy + 1.0f);
    // For slopes 0.5 and 0.25 the length is about 1.146 and the normal about (0.436, 0.218,
    // -0.873).
    for (const igVec3f& n : mesh.normals) {
      EXPECT_NEAR(n.x, plane.dx / length, 1e-5f);
      EXPECT_NEAR(n.y, plane.dy / length, 1e-5f);
      EXPECT_NEAR(n.z, -1.0f / length, 1e-5f);
    }
  }
}

TEST_F(VisualContextPatchTest, FullColourChannelsStayWithinAByte) {
  bindControls(flat, 0xFFFFFFFFu);
  context_->setPatchDivision(5, 7);
  context_->drawPatch(IG_GFX_DRAW_PATCH_BEZIER, 4, 4, 0);
  ASSERT_EQ(PatchRecordingContext::draws().size(), 1u);
  const PatchDrawSnapshot& mesh = PatchRecordingContext::draws()[0];
  // Division 5 by 7 gives 6 * 8 vertices, so the last corner is vertex 47.
  ASSERT_EQ(mesh.colors.size(), 48u);
  // Truncated terms never carry into the next channel and lose at most one
  // unit each of the 16.
  for (uint32_t color : mesh.colors) {
    // Each of the four bytes must be at least 223. A channel that wrapped round to a small value
    // would fail.
    for (int shift = 0; shift < 32; shift += 8) EXPECT_GE((color >> shift) & 0xFFu, 255u - 32u) << std::hex << color;
  }
  // The corners take the control colour whole.
  EXPECT_EQ(mesh.colors[0], 0xFFFFFFFFu);
  EXPECT_EQ(mesh.colors[47], 0xFFFFFFFFu);
}

TEST_F(VisualContextPatchTest, UnusablePatchesDrawNothing) {
  struct Case {
    const char* name;
    int uCount, vCount, divU, divV;
    unsigned int controls;
  };
  // Each row spoils one condition and keeps the others usable. In the last, 257 * 257 = 66049
  // vertices exceed the 65536 that 16-bit indices can address.
  const Case cases[] = {
      {"3 x 4 counts", 3, 4, 2, 2, 16},           {"4 x 5 counts", 4, 5, 2, 2, 16},
      {"too few control points", 4, 4, 2, 2, 12}, {"zero division", 4, 4, 0, 2, 16},
      {"negative division", 4, 4, 2, -1, 16},     {"grid past 16-bit indices", 4, 4, 256, 256, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::igObject::releaseIfSet(controls_);
    bindControls(flat, 0xFFFFFFFFu, c.controls);
    context_->setPatchDivision(c.divU, c.divV);
    context_->drawPatch(IG_GFX_DRAW_PATCH_BEZIER, c.uCount, c.vCount, 0);
    // The list is not cleared between passes, so one unexpected draw also fails the cases after
    // it.
    EXPECT_TRUE(PatchRecordingContext::draws().empty());
  }
  context_->setVertexArray(nullptr);
  // Restores a usable division after the 256 by 256 case, leaving the missing vertex array as the
  // reason for drawing nothing.
  context_->setPatchDivision(2, 2);
  context_->drawPatch(IG_GFX_DRAW_PATCH_BSPLINE, 4, 4, 0);
  EXPECT_TRUE(PatchRecordingContext::draws().empty());
}

TEST_F(VisualContextPatchTest, DivisionIsStoredAndAnswered) {
  // The values differ from each other and from the fixture's 2 by 2, so a swapped or ignored
  // argument shows.
  context_->setPatchDivision(7, 3);
  int u = 0;
  int v = 0;
  context_->getPatchDivision(u, v);
  EXPECT_EQ(u, 7);
  EXPECT_EQ(v, 3);
}

}  // namespace
}  // namespace Gap::Gfx
