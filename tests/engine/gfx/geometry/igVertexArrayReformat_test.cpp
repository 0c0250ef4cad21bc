// Vertex arrays of the platform class through the generic interface:
// configuring by component mask, rebuilding in a new layout, and records
// whose blocks do not hold what their counts claim.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

Math::igVec3f positionAt(unsigned int v) { return Math::igVec3f(1.0f * v, 2.0f * v, 0.5f); }
Math::igVec2f coordAt(unsigned int v) { return Math::igVec2f(0.25f * v, 1.0f); }
std::array<float, 3> xyz(const Math::igVec3f& p) { return {p.x, p.y, p.z}; }

class VertexArrayReformat : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
  // A configured array: positions, normals, colours, 3 weights, 1 index and 1
  // texture set for `count` vertices, every component set from the vertex.
  static igVertexArray1_1* makeFilled(unsigned int count) {
    igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
    const igVertexFormat format{0x10137};
    EXPECT_GT(array->configureFormat(&format, count, 0), 0);
    for (unsigned int v = 0; v < count; ++v) {
      array->setPosition(v, positionAt(v));
      array->setNormal(v, Math::igVec3f(0, 1, 0));
      array->setColor(v, 0xFF000000u + v);
      array->setBlendWeight(0, v, 0.5f);
      array->setBlendWeight(1, v, 0.25f);
      array->setBlendWeight(2, v, 0.25f);
      array->setBlendIndex(0, v, static_cast<unsigned char>(v));
      array->setTextureCoord(0, v, coordAt(v));
    }
    array->_blendIndex = 42;
    return array;
  }
};

TEST_F(VertexArrayReformat, ConfiguringByMaskConfiguresItsFormatOnce) {
  igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
  EXPECT_GT(array->configure(0x3, 12, 0), 0);
  EXPECT_EQ(array->getVertexFormat()->_value, 0x1u);
  EXPECT_EQ(array->_numVerts, 12u);
  // A second configuration changes nothing.
  EXPECT_EQ(array->configure(0xF, 5, 0), 0);
  EXPECT_EQ(array->getVertexFormat()->_value, 0x1u);
  EXPECT_EQ(array->_numVerts, 12u);
  array->release();
}

TEST_F(VertexArrayReformat, ReformatKeepsTheFirstVerticesAndTheSharedComponents) {
  const struct {
    unsigned int count;
    unsigned int kept;
  } cases[] = {{4, 4}, {9, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    igVertexArray1_1* array = makeFilled(6);
    // Positions, 2 weights, 1 texture set: normals, colours and indices go.
    const igVertexFormat format{0x10021};
    EXPECT_GT(array->reformat(&format, c.count, 0), 0);
    // The platform may add index slots for the weights it carries.
    const igVertexFormat* now = array->getVertexFormat();
    EXPECT_EQ(now->_value & 0xFFFF00FFu, 0x10021u);
    EXPECT_EQ(array->_numVerts, c.count);
    EXPECT_EQ(array->_blendIndex, 42u);
    EXPECT_EQ(array->_vtype, 0u);
    for (unsigned int v = 0; v < c.kept; ++v) {
      SCOPED_TRACE(v);
      Math::igVec3f p;
      array->getPosition(v, &p);
      EXPECT_EQ(xyz(p), xyz(positionAt(v)));
      Math::igVec2f t;
      array->getTextureCoord(0, v, &t);
      EXPECT_EQ(t.x, coordAt(v).x);
      // The first weight is copied, the last renormalised.
      EXPECT_EQ(array->getBlendWeight(0, v), 0.5f);
      EXPECT_EQ(array->getBlendWeight(1, v), 0.5f);
    }
    array->release();
  }
}

TEST_F(VertexArrayReformat, AFailedConfigurationLeavesTheArrayAsItWas) {
  igVertexArray1_1* array = makeFilled(6);
  const igVertexFormat format{0x1};
  // No vertices, and more vertices than memory holds: nothing is built.
  for (unsigned int count : {0u, 0x7FFFFFF0u}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(array->reformat(&format, count, 0), 0);
    EXPECT_EQ(array->getVertexFormat()->_value, 0x10137u);
    EXPECT_EQ(array->_numVerts, 6u);
    Math::igVec3f p;
    array->getPosition(5, &p);
    EXPECT_EQ(xyz(p), xyz(positionAt(5)));
    EXPECT_EQ(array->getBlendWeight(1, 5), 0.25f);
  }
  array->release();
}

// A record whose blend blocks hold fewer vertices than it counts fails the
// read.
TEST_F(VertexArrayReformat, ARecordWithShortBlendBlocksFailsTheRead) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
    array->_numVerts = 4;
    array->_vertexFormat._value = 0x121;  // positions, 2 weights, 1 index
    array->_vdata = static_cast<void**>(igMalloc(80));
    std::memset(array->_vdata, 0, 80);
    array->_vdata[0] = igMalloc(4 * 12);
    std::memset(array->_vdata[0], 0, 4 * 12);
    array->_blendWeights = static_cast<float*>(igMalloc(3 * 2 * 4));  // three vertices' worth
    std::memset(array->_blendWeights, 0, 3 * 2 * 4);
    array->_blendIndices = static_cast<unsigned char*>(igMalloc(4));
    std::memset(array->_blendIndices, 0, 4);
    int written = 0;
    const std::string bytes = igbgen::writeObjectBytes(array, "vertices", swap, &written);
    EXPECT_GT(written, 0);
    int read = 0;
    igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "vertices.igb", &read);
    EXPECT_LE(read, 0);
    igObject::releaseIfSet(directory);
    array->release();
  }
}

}  // namespace
}  // namespace Gap::Gfx
