// The note model file and the trail images read back as the game reads them:
// the scene through the engine's resource manager, the images through the
// game's image reader.
#include "tools/discgen/igDiscNotes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/core/io/igResource.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSource.h"
#include "game/app/files/CKruFile.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

// The first geometry attribute of the geometry node `name` below `model`.
Attrs::igGeometryAttr1_5* GeometryOf(igNode* model, const char* name) {
  auto* geometry = static_cast<igGeometry*>(igNode::findNamedNode(model, name, igGeometry::getClassMeta()));
  if (!geometry || !geometry->_attributes || geometry->_attributes->getCount() < 1) return nullptr;
  return static_cast<Attrs::igGeometryAttr1_5*>(geometry->_attributes->get(0));
}

// The matrix of the animated transform `name` below `model` at `time`.
bool MatrixAt(igNode* model, const char* name, int64_t time, Math::igMatrix44f& out) {
  auto* transform = static_cast<igTransform*>(igNode::findNamedNode(model, name, igTransform::getClassMeta()));
  if (!transform || !transform->_transformInput) return false;
  transform->_transformInput->getMatrix(out, time);
  return true;
}

// The kinds' colours as bytes (0.949 x 255 rounded, ...).
constexpr uint32_t kKindColours[4][3] = {{242, 255, 176}, {239, 69, 74}, {181, 255, 255}, {255, 207, 255}};

TEST(DiscNotes, TheModelFileHoldsTheAppearEffectTwelveTargetsAndTwelveFlyingModels) {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
  EXPECT_EQ(kNoteModelFile, 74);
  const std::string bytes = writeNoteModelBytes();
  ASSERT_FALSE(bytes.empty());
  igSceneInfo* scene = testing::loadScene(noteModelName(), bytes);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->_sceneGraph->isOfType(igGroup::getClassMeta()));
  auto* root = static_cast<igGroup*>(scene->_sceneGraph);
  ASSERT_EQ(root->getChildCount(), 25);

  struct Child {
    int index;
    const char* name;
  };
  for (const Child& c : {Child{0, "appear"}, Child{1, "target00"}, Child{12, "target11"}, Child{13, "flying00"},
                         Child{20, "flying07"}, Child{24, "flying11"}})
    EXPECT_STREQ(root->getChild(c.index)->getName(), c.name) << c.index;

  // The appear effect grows from half size and is gone at its end.
  Math::igMatrix44f m;
  ASSERT_TRUE(MatrixAt(root->getChild(0), "grow", 0, m));
  EXPECT_NEAR(m(0, 0), 0.5f, 1e-5f);
  ASSERT_TRUE(MatrixAt(root->getChild(0), "grow", 633333325, m));
  EXPECT_LT(m(0, 0), 0.01f) << "shrunk to nothing by the end the container gives it";

  for (int kind = 0; kind < 12; ++kind) {
    SCOPED_TRACE(kind);
    // The target's hand turns a quarter clockwise in a quarter of the one
    // second its model spans, and a whole turn at the end.
    igNode* target = root->getChild(1 + kind);
    ASSERT_TRUE(MatrixAt(target, "hand", 250000000, m));
    EXPECT_NEAR(m(0, 1), -1.0f, 1e-4f) << "x turns to -y";
    ASSERT_TRUE(MatrixAt(target, "hand", 1000000000, m));
    EXPECT_NEAR(m(0, 0), 1.0f, 1e-4f);
    ASSERT_TRUE(MatrixAt(target, "hand", 1500000000, m));
    EXPECT_NEAR(m(0, 0), 1.0f, 1e-4f) << "held after the end";

    // The flying model is still, in its kind's colour, and small.
    igNode* flying = root->getChild(13 + kind);
    EXPECT_FALSE(MatrixAt(flying, "hand", 0, m));
    Attrs::igGeometryAttr1_5* symbol = GeometryOf(flying, "symbol");
    ASSERT_NE(symbol, nullptr);
    const unsigned int vertices = symbol->_vertexArray->_numVerts;
    EXPECT_GT(vertices, 0u);
    EXPECT_LE(vertices, 180u);
    const uint32_t colour = static_cast<Gfx::igVertexArray1_1*>(symbol->_vertexArray)->getColor(0);
    EXPECT_EQ(colour & 0xFF, kKindColours[kind % 4][0]);
    EXPECT_EQ(colour >> 8 & 0xFF, kKindColours[kind % 4][1]);
    EXPECT_EQ(colour >> 16 & 0xFF, kKindColours[kind % 4][2]);
    // Double and hold notes carry an arrow, holds a ring as well.
    const unsigned int single = GeometryOf(root->getChild(13 + kind % 4), "symbol")->_vertexArray->_numVerts;
    const unsigned int lower = GeometryOf(root->getChild(9 + kind), "symbol")->_vertexArray->_numVerts;
    if (kind >= 4) { EXPECT_GT(vertices, single); }
    if (kind >= 8) { EXPECT_GT(vertices, lower); }
  }
  Core::igResource::getInstance()->unloadDirectory(noteModelName());
}

class DiscTrailImages : public Gfx::testing::PSPContextFixture {};

// Image rows are bottom-up, as texture v runs: rows 0-15 are v 0 to 0.5.
TEST_F(DiscTrailImages, FiveStripsWithTheirRowsOpaqueInTheMiddle) {
  struct Row {
    int set;
    uint32_t firstRow[3];   // v 0 to 0.5: hold kinds and the other play variants
    uint32_t secondRow[3];  // v 0.5 to 1: the kinds' colours multiply it
  };
  const Row rows[] = {
      {0, {153, 204, 255}, {255, 255, 255}}, {1, {242, 255, 176}, {242, 255, 176}}, {2, {239, 69, 74}, {239, 69, 74}},
      {3, {181, 255, 255}, {181, 255, 255}}, {4, {255, 207, 255}, {255, 207, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    EXPECT_EQ(trailImageName(row.set), "trail" + std::to_string(row.set) + ".png");
    std::string png, message;
    ASSERT_TRUE(writeTrailImageBytes(row.set, png, message)) << message;
    Core::igSmartPointer<Gfx::igImage> image;
    File::CKruFile::DecodeImage(image, png.data(), png.size(), "Texture.png");
    ASSERT_NE(image.get(), nullptr);
    ASSERT_EQ(image->_px, 64u);
    ASSERT_EQ(image->_py, 32u);
    ASSERT_EQ(image->_pfmt, Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    auto pixel = [&](int x, int y) { return image->_pImage + 4 * (y * 64 + x); };
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(pixel(0, 8)[c], row.firstRow[c]);
      EXPECT_EQ(pixel(0, 24)[c], row.secondRow[c]);
    }
    for (int half = 0; half < 2; ++half) {
      EXPECT_GE(pixel(3, 16 * half + 7)[3], 240) << "opaque along the middle";
      EXPECT_LE(pixel(3, 16 * half)[3], 20) << "clear at the edge";
      EXPECT_LE(pixel(3, 16 * half + 15)[3], 20);
      EXPECT_LT(pixel(12, 16 * half + 8)[0], pixel(3, 16 * half + 8)[0]) << "darker bands";
    }
  }
  std::string png, message;
  EXPECT_FALSE(writeTrailImageBytes(5, png, message));
  EXPECT_FALSE(message.empty());
}

}  // namespace
}  // namespace Gap::Sg::discgen
