// The console's vertex array: configuration into GE vertices, accessors and
// locks over them, the blend data the GE does not carry, and the trip
// through IGB files in the component form.
#include "engine/gfx/psp/igPSPVertexArray1_1.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/fuzz/enginePools.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

constexpr uint32_t kPositions = igVertexFormat::kPositions;
constexpr uint32_t kNormals = igVertexFormat::kNormals;
constexpr uint32_t kColors = igVertexFormat::kColors;
// Counts sit in fields of the format word: blend weights from bit 4, blend indices from bit 8,
// texture sets from bit 16. So 2u << 4 | 1u << 8 | 2u << 16 asks for two weights, one index and
// two texture sets per vertex, and 1u << 20 adds the point sprite size.
constexpr uint32_t kOneTextureSet = 1u << 16;

igVertexFormat formatOf(uint32_t value) {
  igVertexFormat format;
  format._value = value;
  return format;
}

// These four generators give each vertex values of its own, so a wrong stride or vertex number
// shows up as a mismatch. Vertex 3 gets position (3, 6.5, -3) and texture coordinate (0.375,
// 0.8125). The same call produces the written and the expected value, so the floats can be
// compared exactly.
Math::igVec3f positionOf(unsigned int v) { return Math::igVec3f(v * 1.0f, v * 2.0f + 0.5f, -1.0f * v); }
Math::igVec3f normalOf(unsigned int v) { return Math::igVec3f(0.0f, 1.0f / (v + 1), 0.25f); }
// Adds v to each of the four bytes: vertex 1 gets 0x81412111. The bytes of one colour stay
// different from each other, so swapped channels are noticed. The top byte starts at 0x80, so the
// sum wraps only from v = 128, far above the counts used here.
uint32_t colourOf(unsigned int v) { return 0x80402010u + v * 0x01010101u; }
Math::igVec2f texOf(unsigned int v) { return Math::igVec2f(v * 0.125f, 1.0f - v * 0.0625f); }
// Vectors as arrays, which compare and print.
std::array<float, 3> xyz(const Math::igVec3f& v) { return {v.x, v.y, v.z}; }
std::array<float, 2> uv(const Math::igVec2f& v) { return {v.x, v.y}; }

class PSPVertexArray1_1 : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
  // Releases whatever is still listed in arrays_. A test that releases an array itself must erase
  // it from the list first, or it would be released twice.
  void TearDown() override {
    for (igPSPVertexArray1_1* array : arrays_) array->release();
  }

  // Asks for the general igVertexArray1_1 and expects the console class back, which is what makes
  // the static_cast valid. The checks are EXPECT because ASSERT cannot be used in a function that
  // returns a value. The fixture keeps the reference, so callers don't release the result.
  igPSPVertexArray1_1* newArray() {
    igObject* object = igMetaObject::createInstance(igVertexArray1_1::getClassMeta());
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(object->getMeta(), igPSPVertexArray1_1::getClassMeta());
    arrays_.push_back(static_cast<igPSPVertexArray1_1*>(object));
    return arrays_.back();
  }
  // Configures through configureFormat, which returns the bytes it allocated, or 0 when it did
  // nothing. Tests that need scales, a pool or usage flags in place beforehand call newArray and
  // configure the array themselves.
  igPSPVertexArray1_1* configured(uint32_t format, unsigned int count, unsigned int usage = 0) {
    igPSPVertexArray1_1* array = newArray();
    const igVertexFormat word = formatOf(format);
    EXPECT_GT(array->configureFormat(&word, count, usage), 0);
    return array;
  }
  // Writes only the components the format has, and only texture set 0. Weights, indices, sprite
  // sizes, tangents and further texture sets are left for the tests to set.
  static void fill(igPSPVertexArray1_1* array) {
    for (unsigned int v = 0; v < array->_numVerts; ++v) {
      array->setPosition(v, positionOf(v));
      if (array->_vertexFormat.hasNormals()) array->setNormal(v, normalOf(v));
      if (array->_vertexFormat.hasColors()) array->setColor(v, colourOf(v));
      if (array->_vertexFormat.getTextureSetCount()) array->setTextureCoord(0, v, texOf(v));
    }
  }
  // The counterpart of fill: it reads back the same components through the getters. The count is
  // passed in so that a copy or a loaded array is held to the expected size. A failed ASSERT here
  // leaves only this helper, and the calling test goes on.
  static void expectFilled(igPSPVertexArray1_1* array, unsigned int count) {
    ASSERT_EQ(array->_numVerts, count);
    for (unsigned int v = 0; v < count; ++v) {
      SCOPED_TRACE(v);
      Math::igVec3f p, n;
      array->getPosition(v, &p);
      EXPECT_EQ(xyz(p), xyz(positionOf(v)));
      if (array->_vertexFormat.hasNormals()) {
        array->getNormal(v, &n);
        EXPECT_EQ(xyz(n), xyz(normalOf(v)));
      }
      if (array->_vertexFormat.hasColors()) { EXPECT_EQ(array->getColor(v), colourOf(v)); }
      if (array->_vertexFormat.getTextureSetCount()) {
        Math::igVec2f t;
        array->getTextureCoord(0, v, &t);
        EXPECT_EQ(uv(t), uv(texOf(v)));
      }
    }
  }

  // Holds one reference for each array the fixture must still release, in the order they were
  // added. Tests that make copies push them here too.
  std::vector<igPSPVertexArray1_1*> arrays_;
};

TEST_F(PSPVertexArray1_1, ConfigureLaysOutGEVerticesOnce) {
  igPSPVertexArray1_1* array = newArray();
  const igVertexFormat format = formatOf(kPositions | kNormals | kColors | kOneTextureSet | 2u << 4);
  // 44-byte vertices, the 80-byte component table.
  EXPECT_EQ(array->configureFormat(&format, 10, 0), 10 * 44 + 80);
  EXPECT_EQ(array->_stride, 44);
  // The order in the vertex is weights, texture coordinate, colour, normal, position. Two float
  // weights take 8 bytes, the coordinate 8, the colour 4 and the normal 12, which puts the
  // position at 32, and its 12 bytes end the vertex at 44.
  const uint16_t offsets[5] = {0, 8, 16, 20, 32};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(array->_offset[i], offsets[i]);
  EXPECT_EQ(geWeightCount(array->_type), 2u);
  EXPECT_FALSE(array->_softwareSkinning);
  EXPECT_EQ(array->_blendWeights, nullptr);
  ASSERT_NE(array->_vdata, nullptr);
  EXPECT_EQ(igGetSize(array->_vdata), 80u);
  EXPECT_EQ(array->_memPool, igGetMemoryPool(kIGMemoryPoolHandleVertex));
  // Configured once: a second configuration changes nothing.
  uint8_t* buffer = array->_vbuffer;
  const igVertexFormat other = formatOf(kPositions);
  // The return value of 0 stands for "nothing allocated". The second request differs in both
  // format and count, so any part of it taking effect would show in the checks below.
  EXPECT_EQ(array->configureFormat(&other, 4, 0), 0);
  EXPECT_EQ(array->_numVerts, 10u);
  EXPECT_EQ(array->_vbuffer, buffer);
  EXPECT_EQ(array->_vertexFormat._value, format._value);
  // The mask form: both position bits give positions.
  igPSPVertexArray1_1* masked = newArray();
  EXPECT_EQ(masked->configure(0x3, 4, 0), 4 * 12 + 80);
  EXPECT_EQ(masked->_vertexFormat._value, kPositions);
}

TEST_F(PSPVertexArray1_1, AFailedConfigurationLeavesTheArrayUnchanged) {
  const igVertexFormat format = formatOf(kPositions | kNormals | kColors | kOneTextureSet);
  // Vertices are 36 bytes here. 0x08000000 of them need 4831838208 bytes, which no longer fits in
  // 32 bits and would wrap to 0x20000000, so the size must be rejected before it is used. 40000000
  // need 1440000000 bytes, which does fit, so that case reaches the pool and fails there.
  struct Case {
    const char* name;
    unsigned int count;
  } cases[] = {
      {"no vertices", 0},
      {"more bytes than a block holds", 0x08000000},
      {"more than the pool gives", 40000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    igPSPVertexArray1_1* array = newArray();
    // A value other than the 4 passed to configureFormat, so the check below can tell whether the
    // failed call stored its usage argument.
    array->_usageFlags = 9;
    EXPECT_EQ(array->configureFormat(&format, c.count, 4), 0);
    EXPECT_EQ(array->_numVerts, 0u);
    EXPECT_EQ(array->_vertexFormat._value, 0u);
    EXPECT_EQ(array->_usageFlags, 9u);
    EXPECT_EQ(array->_vdata, nullptr);
    EXPECT_EQ(array->_vbuffer, nullptr);
    EXPECT_EQ(array->_type, 0u);
    // Still unconfigured: a configuration that fits works.
    EXPECT_EQ(array->configureFormat(&format, 3, 4), 3 * 36 + 80);
  }
}

TEST_F(PSPVertexArray1_1, ScalesOtherThanOneGetTheirMatrices) {
  igPSPVertexArray1_1* array = newArray();
  // The scales are set before configuring because configureFormat is what builds the matrices from
  // them.
  array->_vertScale = 2.0f;
  array->_texScale = 0.5f;
  const igVertexFormat format = formatOf(kPositions | kOneTextureSet);
  ASSERT_GT(array->configureFormat(&format, 2, 0), 0);
  ASSERT_NE(array->_vertScaleOffsetMatrix, nullptr);
  ASSERT_NE(array->_texScaleOffsetMatrix, nullptr);
  // The vertex scale applies to x, y and z, the texture scale only to the first two axes; the rest
  // of each diagonal stays 1.
  const float vertDiagonal[4] = {2, 2, 2, 1};
  const float texDiagonal[4] = {0.5f, 0.5f, 1, 1};
  for (int i = 0; i < 16; ++i) {
    // In a 4x4 matrix stored as 16 floats the diagonal elements are 0, 5, 10 and 15, the multiples
    // of 5, and i / 5 gives the row.
    const bool diagonal = i % 5 == 0;
    EXPECT_EQ(array->_vertScaleOffsetMatrix->m[i], diagonal ? vertDiagonal[i / 5] : 0.0f) << i;
    EXPECT_EQ(array->_texScaleOffsetMatrix->m[i], diagonal ? texDiagonal[i / 5] : 0.0f) << i;
  }
  // The matrix must start on a 16-byte boundary, so its allocation has to ask for that alignment.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(array->_vertScaleOffsetMatrix) % 16, 0u);
  // Copies hold matrices of their own.
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    auto* copy = static_cast<igPSPVertexArray1_1*>(array->createCopy(mode));
    ASSERT_NE(copy, nullptr);
    arrays_.push_back(copy);
    ASSERT_NE(copy->_vertScaleOffsetMatrix, nullptr);
    EXPECT_NE(copy->_vertScaleOffsetMatrix, array->_vertScaleOffsetMatrix);
    EXPECT_NE(copy->_texScaleOffsetMatrix, array->_texScaleOffsetMatrix);
    // 64 bytes are the 16 floats of one matrix.
    EXPECT_EQ(std::memcmp(copy->_vertScaleOffsetMatrix, array->_vertScaleOffsetMatrix, 64), 0);
    EXPECT_EQ(std::memcmp(copy->_texScaleOffsetMatrix, array->_texScaleOffsetMatrix, 64), 0);
  }
  // Unit scales need none.
  igPSPVertexArray1_1* unit = configured(kPositions | kOneTextureSet, 2);
  EXPECT_EQ(unit->_vertScaleOffsetMatrix, nullptr);
  EXPECT_EQ(unit->_texScaleOffsetMatrix, nullptr);
}

TEST_F(PSPVertexArray1_1, AccessorsReachTheGEVertices) {
  // Two texture sets, so that set 1 is a valid set number and the checks below show it resolving
  // to set 0 rather than being out of range.
  igPSPVertexArray1_1* array = configured(kPositions | kNormals | kColors | 2u << 16, 6);
  fill(array);
  expectFilled(array, 6);
  // Texture coordinates reach set 0 whatever the set.
  Math::igVec2f t;
  array->getTextureCoord(1, 3, &t);
  EXPECT_EQ(uv(t), uv(texOf(3)));
  // Writing through set 1 changes what set 0 returns, so callers can't use this setter to fill the
  // second set.
  array->setTextureCoord(1, 2, Math::igVec2f(7, 8));
  array->getTextureCoord(0, 2, &t);
  EXPECT_EQ(uv(t), uv(Math::igVec2f(7, 8)));
  EXPECT_EQ(array->getTextureCoordPointer(1, 4), array->getTextureCoordPointer(0, 4));
  // Pointers lie in the GE vertex: vertex x stride + the component's offset.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(array->getPositionPointer(4)),
            array->_vbuffer + 4 * array->_stride + array->_offset[kGEPosition]);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(array->getNormalPointer(5)),
            array->_vbuffer + 5 * array->_stride + array->_offset[kGENormal]);
  // Colours pack with layout 1 and unpack by 1/255.
  array->setColorVec4(1, Math::igVec4f(1.0f, 0.5f, 0.0f, 0.25f));
  // x goes to the lowest byte and w to the highest, each scaled by 255 and rounded to nearest: 1.0
  // gives 0xFF, 0.5 gives 127.5 and so 0x80, 0 stays 0, and 0.25 gives 63.75 and so 0x40. Together
  // that is 0x400080FF.
  EXPECT_EQ(array->getColor(1), 0x40008000u | 0xFFu);
  Math::igVec4f colour;
  array->getColorVec4(1, &colour);
  // The expected values multiply by 1.0f / 255.0f instead of dividing by 255, because the two can
  // differ in the last bit and the comparison is exact. Unpacking does not return the original 0.5
  // but 128/255.
  EXPECT_EQ(colour.x, 255 * (1.0f / 255.0f));
  EXPECT_EQ(colour.y, 128 * (1.0f / 255.0f));
  EXPECT_EQ(colour.z, 0.0f);
  EXPECT_EQ(colour.w, 64 * (1.0f / 255.0f));
}

TEST_F(PSPVertexArray1_1, WeightsTheGECarriesAndTheProcessorSkins) {
  // Two weights: in the GE vertex, weight k applied to matrix k.
  igPSPVertexArray1_1* ge = configured(kPositions | 2u << 4 | 2u << 8, 5);
  EXPECT_FALSE(ge->_softwareSkinning);
  EXPECT_EQ(ge->_blendIndices, nullptr);
  ge->setBlendWeight(1, 3, 0.75f);
  EXPECT_EQ(ge->getBlendWeight(1, 3), 0.75f);
  float stored;
  // Reads the raw vertex to prove where the weight lies: weight 1 is the second float of the
  // weight component, hence the + 4.
  std::memcpy(&stored, ge->_vbuffer + 3 * ge->_stride + ge->_offset[kGEWeight] + 4, 4);
  EXPECT_EQ(stored, 0.75f);
  // The index 9 is not kept. While the GE blends, a weight's matrix is fixed by its position, so
  // getBlendIndex answers with the weight's own number for each vertex.
  ge->setBlendIndex(1, 3, 9);
  for (unsigned int v = 0; v < 5; ++v) {
    EXPECT_EQ(ge->getBlendIndex(1, v), 1);
    EXPECT_EQ(ge->getBlendIndex(0, v), 0);
  }
  // Nine weights are more than the GE blends: the blend blocks hold them.
  igPSPVertexArray1_1* cpu = configured(kPositions | 9u << 4 | 1u << 8, 4);
  EXPECT_TRUE(cpu->_softwareSkinning);
  EXPECT_EQ(geWeightCount(cpu->_type), 0u);
  // Only the position remains in the GE vertex; the nine weights add nothing to its stride.
  EXPECT_EQ(cpu->_stride, 12);
  ASSERT_NE(cpu->_blendWeights, nullptr);
  ASSERT_NE(cpu->_blendIndices, nullptr);
  cpu->setBlendWeight(8, 2, 0.5f);
  // The block is grouped by vertex: weight w of vertex v is at v * 9 + w, so weight 8 of vertex 2
  // is float 26.
  EXPECT_EQ(cpu->_blendWeights[2 * 9 + 8], 0.5f);
  cpu->setBlendIndex(0, 3, 12);
  EXPECT_EQ(cpu->getBlendIndex(0, 3), 12);
}

// Locks each component at vertex 5 and compares the address, stride and remaining count with what
// the accessors and raw offsets give, then checks that writing through a lock reaches the
// vertices.
TEST_F(PSPVertexArray1_1, LocksHandOutPlainAddresses) {
  igPSPVertexArray1_1* array =
      configured(kPositions | kNormals | kColors | kOneTextureSet | 2u << 4 | igVertexFormat::kBinormals, 12);
  // Components in the GE vertex step by the whole vertex stride, while binormals and tangents come
  // from separate arrays of 12-byte vectors, so binormal 5 is 60 bytes into its block. The texture
  // lock asks for set 2 and still gets set 0. The format has no tangents: the data pointer becomes
  // null but the stride is still 12, so a caller must test the pointer.
  struct Case {
    uint32_t type;
    uint32_t index;
    void* data;
    uint32_t stride;
  } cases[] = {
      {igVertexComponentAccess::kPosition, 0, array->getPositionPointer(5), array->_stride},
      {igVertexComponentAccess::kNormal, 0, array->getNormalPointer(5), array->_stride},
      {igVertexComponentAccess::kColor, 0, array->_vbuffer + 5 * array->_stride + array->_offset[kGEColour],
       array->_stride},
      {igVertexComponentAccess::kTextureCoord, 2, array->getTextureCoordPointer(0, 5), array->_stride},
      {igVertexComponentAccess::kBlendWeight, 1, array->_vbuffer + 5 * array->_stride + 4, array->_stride},
      {igVertexComponentAccess::kBinormal, 0, static_cast<uint8_t*>(array->getComponentEntry(17)) + 60, 12},
      {igVertexComponentAccess::kTangent, 0, nullptr, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    igVertexComponentAccess access;
    access._componentType = c.type;
    access._componentIndex = c.index;
    access._firstVertex = 5;
    // Given a nonzero value so that the check below proves the lock clears it.
    access._spare = 77;
    array->lockComponent(&access, 1);
    // The count is what remains from the first vertex on: 12 - 5 = 7.
    EXPECT_EQ(access._vertexCount, 7u);
    EXPECT_EQ(access._data, c.data);
    EXPECT_EQ(access._stride, c.stride);
    EXPECT_EQ(access._spare, 0u);
    array->unlockComponent(&access, 0);
  }
  // A code outside the table leaves the data pointer as it was.
  igVertexComponentAccess other;
  // The address of a local serves as a recognisable pointer; together with the count of 3 it shows
  // that an unknown component type leaves both fields alone.
  int mark = 0;
  other._componentType = 6;
  other._data = &mark;
  other._vertexCount = 3;
  array->lockComponent(&other, 0);
  EXPECT_EQ(other._data, &mark);
  EXPECT_EQ(other._vertexCount, 3u);
  // Writes through one lock read back through the accessors.
  igVertexComponentAccess positions;
  // Relies on the default access meaning positions from vertex 0, so the lock covers all 12
  // vertices.
  array->lockComponent(&positions, 1);
  for (unsigned int i = 0; i < positions._vertexCount; ++i) {
    const Math::igVec3f p = positionOf(i);
    // getElement steps by the lock's stride. Exactly 12 bytes are copied, the size of one
    // position, so the neighbouring components of the interleaved vertex are not touched.
    std::memcpy(positions.getElement(i), &p, 12);
  }
  array->unlockComponent(&positions, 0);
  for (unsigned int v = 0; v < 12; ++v) {
    Math::igVec3f p;
    array->getPosition(v, &p);
    EXPECT_EQ(xyz(p), xyz(positionOf(v)));
  }
}

TEST_F(PSPVertexArray1_1, BlendBlockLocksReachWeightAndIndexOfTheFirstVertex) {
  igPSPVertexArray1_1* array = configured(kPositions | 10u << 4 | 3u << 8, 6);
  ASSERT_TRUE(array->_softwareSkinning);
  igVertexComponentAccess weights;
  weights._componentType = igVertexComponentAccess::kBlendWeight;
  weights._componentIndex = 2;
  weights._firstVertex = 4;
  array->lockComponent(&weights, 1);
  // With ten weights per vertex, weight 2 of vertex 4 is float 42. The stride is one vertex's
  // worth of weights, 10 * 4 = 40 bytes, and two of the six vertices remain.
  EXPECT_EQ(weights._data, array->_blendWeights + 4 * 10 + 2);
  EXPECT_EQ(weights._stride, 40u);
  EXPECT_EQ(weights._vertexCount, 2u);
  igVertexComponentAccess indices;
  indices._componentType = igVertexComponentAccess::kBlendIndex;
  indices._componentIndex = 1;
  indices._firstVertex = 4;
  array->lockComponent(&indices, 1);
  // Indices are single bytes, three per vertex, so index 1 of vertex 4 is byte 13 and the stride
  // is 3.
  EXPECT_EQ(indices._data, array->_blendIndices + 4 * 3 + 1);
  EXPECT_EQ(indices._stride, 3u);
}

TEST_F(PSPVertexArray1_1, CopiesOwnEveryBlockTheyHold) {
  // Nine weights and an index a vertex go to the blend blocks; sprite sizes,
  // binormals and tangents to the component table; texture set 1 to a buffer
  // of its own.
  constexpr unsigned int kCount = 4;
  igPSPVertexArray1_1* source = configured(
      kPositions | 2u << 16 | 9u << 4 | 1u << 8 | 1u << 20 | igVertexFormat::kBinormals | igVertexFormat::kTangents,
      kCount);
  fill(source);
  source->setBlendWeight(8, 2, 0.5f);
  source->setBlendIndex(0, 3, 12);
  ASSERT_NE(source->_vdata, nullptr);
  ASSERT_NE(source->_blendWeights, nullptr);
  ASSERT_NE(source->_blendIndices, nullptr);
  std::vector<unsigned int> entries;
  // Marks each allocated component block with a byte of its own, for example 0x51 for entry 17, so
  // that a copy which confused two entries would be caught. The numbers of the filled entries are
  // kept for the check after the source is gone.
  for (unsigned int entry = 0; entry < igVertexArray1_1::kComponentTableEntries; ++entry)
    if (void* block = source->_vdata[entry]) {
      std::memset(block, static_cast<int>(0x40 + entry), igGetSize(block));
      entries.push_back(entry);
    }
  ASSERT_GE(entries.size(), 3u);
  // Blocks of the source and its copy: distinct, of one size, holding the
  // same bytes (the tables differ in the entries they point to).
  auto expectOwnCopy = [](void* mine, void* theirs, const char* what, bool sameBytes = true) {
    // The sizes are compared before the bytes, so the memcmp never reads past the shorter block.
    SCOPED_TRACE(what);
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, theirs);
    ASSERT_EQ(igGetSize(mine), igGetSize(theirs));
    if (sameBytes) { EXPECT_EQ(std::memcmp(mine, theirs, igGetSize(theirs)), 0); }
  };
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    auto* copy = static_cast<igPSPVertexArray1_1*>(source->createCopy(mode));
    ASSERT_NE(copy, nullptr);
    arrays_.push_back(copy);
    expectOwnCopy(copy->_vdata, source->_vdata, "table", false);
    for (unsigned int entry = 0; entry < igVertexArray1_1::kComponentTableEntries; ++entry) {
      SCOPED_TRACE(entry);
      if (source->_vdata[entry]) {
        expectOwnCopy(copy->_vdata[entry], source->_vdata[entry], "entry");
      } else {
        // An entry the source leaves empty must be empty in the copy as well, not point at a block
        // of its own or of the source.
        EXPECT_EQ(copy->_vdata[entry], nullptr);
      }
    }
    expectOwnCopy(copy->_blendWeights, source->_blendWeights, "weights");
    expectOwnCopy(copy->_blendIndices, source->_blendIndices, "indices");
    expectOwnCopy(copy->_vbuffer, source->_vbuffer, "GE vertices");
    expectOwnCopy(copy->_extraTexCoordBuffer, source->_extraTexCoordBuffer, "texture sets after the first");
  }
  // The copies outlive their source and are released on their own.
  std::erase(arrays_, source);
  // The source goes first, so any block still shared with it would be freed under the copies and
  // show in the reads below. It was taken out of arrays_ just before, so TearDown does not release
  // it again.
  source->release();
  // The loop above pushed one copy per mode, so the last two entries are the copies.
  for (size_t i = arrays_.size() - 2; i < arrays_.size(); ++i) {
    igPSPVertexArray1_1* copy = arrays_[i];
    expectFilled(copy, kCount);
    EXPECT_EQ(copy->getBlendWeight(8, 2), 0.5f);
    EXPECT_EQ(copy->getBlendIndex(0, 3), 12);
    for (unsigned int entry : entries) EXPECT_EQ(static_cast<uint8_t*>(copy->_vdata[entry])[0], 0x40 + entry) << entry;
  }
}

// A copy onto a configured array gives back the component arrays, blend
// blocks, GE buffers and scale matrices the array held before: configuring,
// copying onto and releasing an array leaves every pool as it was.
TEST_F(PSPVertexArray1_1, ACopyOntoAConfiguredArrayGivesBackWhatItHeld) {
  // The source is deliberately small: it has no blend blocks, extra texture sets or scale
  // matrices, so the target has to give up each of these and cannot simply refill them.
  constexpr unsigned int kCount = 4;
  igPSPVertexArray1_1* source = configured(kPositions | kNormals | kColors | kOneTextureSet, kCount);
  fill(source);
  const uint32_t heldFormat = kPositions | 2u << 16 | 9u << 4 | 1u << 8 | 1u << 20 | igVertexFormat::kBinormals |
                              igVertexFormat::kTangents | igVertexFormat::kVertexScalar;
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // Taken after the source is built and before the target exists, so the difference at the end
    // of the pass is the target's alone.
    const uint64_t before = fuzzpools::liveBytes();
    igPSPVertexArray1_1* target = newArray();
    // The target is released inside the loop, before the live bytes are compared, so the fixture
    // must not hold it.
    std::erase(arrays_, target);
    target->_vertScale = 2.0f;
    target->_texScale = 0.5f;
    const igVertexFormat word = formatOf(heldFormat);
    // Seven vertices against the source's four, so the old buffers also have the wrong size.
    ASSERT_GT(target->configureFormat(&word, 7, 0), 0);
    ASSERT_NE(target->_vertScaleOffsetMatrix, nullptr);
    target->copy(source, mode);
    expectFilled(target, kCount);
    // The source has unit scales and no matrices, so the target's own must be dropped by the copy.
    EXPECT_EQ(target->_vertScaleOffsetMatrix, nullptr);
    EXPECT_EQ(target->_texScaleOffsetMatrix, nullptr);
    for (unsigned int entry = 0; entry < igVertexArray1_1::kComponentTableEntries; ++entry)
      EXPECT_EQ(target->_vdata[entry] != nullptr, source->_vdata[entry] != nullptr) << entry;
    target->release();
    EXPECT_EQ(fuzzpools::liveBytes(), before);
    // checkHeap is expected to return false for each pool, which covers heap damage that a
    // matching byte total would not reveal.
    for (igMemoryPool* pool : fuzzpools::pools()) EXPECT_FALSE(pool->checkHeap()) << pool->getName();
  }
}

// A copy takes its source's pool, counted, and gives back the one it held:
// copying across pools and releasing every array leaves each pool's count
// as it was.
TEST_F(PSPVertexArray1_1, ACopyHoldsTheSourcesPoolCounted) {
  igMemoryPool* vertexPool = igGetMemoryPool(kIGMemoryPoolHandleVertex);
  igMemoryPool* otherPool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  ASSERT_NE(vertexPool, otherPool);
  // Both counts are taken before any array exists in this test, so the later checks are relative
  // to the pools' own references.
  const int vertexCount = vertexPool->getRefCount();
  const int otherCount = otherPool->getRefCount();
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    igPSPVertexArray1_1* source = newArray();
    // The pool is replaced before configuring, so the source's buffers are allocated from it.
    source->setMemPool(otherPool);
    const igVertexFormat word = formatOf(kPositions);
    ASSERT_GT(source->configureFormat(&word, 3, 0), 0);
    igPSPVertexArray1_1* target = configured(kPositions, 2);
    EXPECT_EQ(otherPool->getRefCount(), otherCount + 1);
    target->copy(source, mode);
    EXPECT_EQ(target->_memPool, otherPool);
    // Source and target now hold one reference each on the other pool, and the vertex pool is back
    // at its starting count because the target gave up the one it had.
    EXPECT_EQ(otherPool->getRefCount(), otherCount + 2);
    EXPECT_EQ(vertexPool->getRefCount(), vertexCount);
    // Released here rather than in TearDown, because the counts must be checked once both arrays
    // are gone.
    for (igPSPVertexArray1_1* array : {target, source}) {
      std::erase(arrays_, array);
      array->release();
    }
    EXPECT_EQ(otherPool->getRefCount(), otherCount);
    EXPECT_EQ(vertexPool->getRefCount(), vertexCount);
  }
}

// --- Files ------------------------------------------------------------------------------

class PSPVertexArrayIGB : public PSPVertexArray1_1, public ::testing::WithParamInterface<bool> {
 protected:
  // Writes `object` alone and reads the file back: the vertex array read, in
  // `*directory` (released by the caller).
  igPSPVertexArray1_1* roundTrip(igObject* object, const char* writtenClass, igIGBFile** directory,
                                 bool mustRead = true) {
    *directory = nullptr;
    int written = 0;
    // The test parameter selects the byte order of the file: true writes it swapped, false in the
    // machine's own order.
    const std::string bytes = igbgen::writeObjectBytes(object, "vertices", GetParam(), &written);
    EXPECT_GT(written, 0);
    // The file must carry the general class name only, so the console class never appears in
    // stored data.
    EXPECT_EQ(bytes.find("igPSPVertexArray1_1"), std::string::npos);
    EXPECT_NE(bytes.find(writtenClass), std::string::npos);
    int read = 0;
    *directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "vertices.igb", &read);
    // Tests that write damaged data pass mustRead as false, since for them a failed read is an
    // accepted result. Null is then returned, and the caller must still release the directory.
    if (mustRead) { EXPECT_GT(read, 0); }
    if (!*directory || read <= 0) return nullptr;
    for (int i = 0; i < (*directory)->getEntryCount(); ++i) {
      // A directory also lists entries that are not objects; they are skipped before the reference
      // is cast to igObject.
      if (!(*directory)->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
      auto* found = static_cast<igObject*>((*directory)->getRef(i));
      // Rejects the written object itself, so the result is sure to be an array built from the
      // file. It is not added to arrays_, and the tests finish with it before they release the
      // directory.
      if (found && found != object && found->isOfType(igVertexArray::getClassMeta()))
        return static_cast<igPSPVertexArray1_1*>(found);
    }
    return nullptr;
  }
  // The nested blocks of a component table belong to the array, so the
  // directory goes without freeing blocks it holds no field of.
  static void releaseDirectory(igIGBFile* directory) { igObject::releaseIfSet(directory); }
};

TEST_P(PSPVertexArrayIGB, APackedArrayTravelsInTheComponentForm) {
  igPSPVertexArray1_1* array =
      configured(kPositions | kNormals | kColors | 2u << 16 | 3u << 4 | 1u << 20 | igVertexFormat::kTangents, 9);
  fill(array);
  // Three GE weights, some of them 0.
  auto weightOf = [](unsigned int w, unsigned int v) { return w == 1 && v % 3 == 0 ? 0.0f : 0.125f * (w + 1) + v; };
  for (unsigned int v = 0; v < 9; ++v) {
    for (unsigned int w = 0; w < 3; ++w) array->setBlendWeight(w, v, weightOf(w, v));
    array->setPointSpriteSize(v, 2.0f * v);
    // Shifted by three vertices so that the tangents differ from the normals of the same vertex.
    array->setTangent(v, normalOf(v + 3));
  }
  // The second texture set lives in the buffer of the further sets.
  ASSERT_NE(array->_extraTexCoordBuffer, nullptr);
  // Written straight into the buffer, 8 bytes per vertex, because the accessors reach only set 0.
  // The offset of 20 keeps these values apart from those of the first set.
  for (unsigned int v = 0; v < 9; ++v) {
    const Math::igVec2f t = texOf(v + 20);
    std::memcpy(array->_extraTexCoordBuffer + 8 * v, &t, 8);
  }
  // Saved before the write, so the comparison does not depend on what the write does to the array.
  const uint32_t format = array->_vertexFormat._value;
  igIGBFile* directory = nullptr;
  igPSPVertexArray1_1* back = roundTrip(array, "igVertexArray1_1", &directory);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getMeta(), igPSPVertexArray1_1::getClassMeta());
  EXPECT_EQ(back->_vertexFormat._value, format | 3u << 8);  // one index a GE weight slot
  EXPECT_EQ(back->_stride, array->_stride);
  EXPECT_EQ(back->_type, array->_type);
  expectFilled(back, 9);
  for (unsigned int v = 0; v < 9; ++v) {
    for (unsigned int w = 0; w < 3; ++w) EXPECT_EQ(back->getBlendWeight(w, v), weightOf(w, v)) << v << " " << w;
    // Compares the 12 bytes of the three weights in the GE vertex itself, not only what the getter
    // returns.
    EXPECT_EQ(std::memcmp(back->_vbuffer + v * back->_stride + back->_offset[kGEWeight],
                          array->_vbuffer + v * array->_stride + array->_offset[kGEWeight], 12),
              0);
    EXPECT_EQ(back->getPointSpriteSize(v), 2.0f * v);
    Math::igVec3f tangent;
    back->getTangent(v, &tangent);
    EXPECT_EQ(xyz(tangent), xyz(normalOf(v + 3)));
    Math::igVec2f t;
    std::memcpy(&t, back->_extraTexCoordBuffer + 8 * v, 8);
    EXPECT_EQ(uv(t), uv(texOf(v + 20)));
  }
  // Packed: the separate arrays the GE vertices hold are gone.
  EXPECT_EQ(back->getComponentEntry(igVertexArray1_1::kPositionEntry), nullptr);
  EXPECT_EQ(back->getComponentEntry(igVertexArray1_1::kTextureEntry), nullptr);
  EXPECT_EQ(back->_blendWeights, nullptr);
  // The written array is packed again after the write.
  ASSERT_NE(array->_vbuffer, nullptr);
  expectFilled(array, 9);
  releaseDirectory(directory);
}

TEST_P(PSPVertexArrayIGB, ASoftwareSkinnedArrayKeepsItsBlendBlocks) {
  igPSPVertexArray1_1* array = configured(kPositions | kNormals | 9u << 4 | 9u << 8, 3);
  fill(array);
  for (unsigned int v = 0; v < 3; ++v) {
    for (unsigned int w = 0; w < 9; ++w) {
      // The weights are not exact in binary, but the check below evaluates the same expression, so
      // exact comparison works as long as the file keeps each float unchanged.
      array->setBlendWeight(w, v, 0.1f * w + v);
      array->setBlendIndex(w, v, static_cast<unsigned char>(w + v));
    }
  }
  igIGBFile* directory = nullptr;
  igPSPVertexArray1_1* back = roundTrip(array, "igVertexArray1_1", &directory);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->_vertexFormat._value, array->_vertexFormat._value);
  EXPECT_TRUE(back->_softwareSkinning);
  expectFilled(back, 3);
  // The processor skins from the separate positions.
  EXPECT_NE(back->getComponentEntry(igVertexArray1_1::kPositionEntry), nullptr);
  for (unsigned int v = 0; v < 3; ++v) {
    for (unsigned int w = 0; w < 9; ++w) {
      EXPECT_EQ(back->getBlendWeight(w, v), 0.1f * w + v);
      EXPECT_EQ(back->getBlendIndex(w, v), w + v);
    }
  }
  releaseDirectory(directory);
}

// A stored igVertexArray: the component mask, one float array a weight and
// one byte array an index in the component table.
TEST_P(PSPVertexArrayIGB, AStoredVertexArrayConverts) {
  constexpr unsigned int kCount = 4;
  igPSPVertexArray1_1* array = newArray();
  // The array is filled by hand and never configured, because configuring would build GE vertices
  // instead of the separate arrays this stored form has. The blocks come from igMalloc and are
  // handed to the array; the test frees none of them.
  array->_numVerts = kCount;
  array->_vtype = 0x1 | 0x300 | 0x3000 | 0x10000;  // positions, 2 weights, 2 indices, 1 texture set
  array->_vdata = static_cast<void**>(igMalloc(80));
  std::memset(array->_vdata, 0, 80);
  auto* positions = static_cast<float*>(igMalloc(kCount * 12));
  auto* tex = static_cast<float*>(igMalloc(kCount * 8));
  auto* weight0 = static_cast<float*>(igMalloc(kCount * 4));
  auto* weight1 = static_cast<float*>(igMalloc(kCount * 4));
  auto* index0 = static_cast<unsigned char*>(igMalloc(kCount));
  auto* index1 = static_cast<unsigned char*>(igMalloc(kCount));
  for (unsigned int v = 0; v < kCount; ++v) {
    const Math::igVec3f p = positionOf(v);
    std::memcpy(positions + 3 * v, &p, 12);
    const Math::igVec2f t = texOf(v);
    std::memcpy(tex + 2 * v, &t, 8);
    // The two weights of a vertex add up to 1: 0.5 and 0.5 for vertex 0, 0.875 and 0.125 for
    // vertex 3.
    weight0[v] = 0.5f + 0.125f * v;
    weight1[v] = 0.5f - 0.125f * v;
    // Over the four vertices the first index runs 0, 1, 2, 0 and the second 3, 2, 1, 3. They never
    // meet on one vertex, so each weight has a slot to itself, and the highest index is 3.
    index0[v] = static_cast<unsigned char>(v % 3);
    index1[v] = static_cast<unsigned char>(3 - v % 3);
  }
  void** table = array->_vdata;
  // Weight arrays start at entry 3 and index arrays at entry 7, one entry per weight or index,
  // with the first texture set at entry 11.
  table[0] = positions;
  table[3] = weight0;
  table[4] = weight1;
  table[7] = index0;
  table[8] = index1;
  table[11] = tex;
  // Written under the old class name with the old class's fields.
  igMetaObject* meta = igPSPVertexArray1_1::getClassMeta();
  // The proxy belongs to the class's shared meta object, so the change affects each array written
  // while it is in place. The old value is kept to be put back.
  const auto proxy = meta->_writeProxy;
  meta->_writeProxy = &igVertexArray::getClassMeta;
  igIGBFile* directory = nullptr;
  igPSPVertexArray1_1* back = roundTrip(array, "igVertexArray", &directory);
  // Restored before the first ASSERT, since a failing ASSERT returns from the test and would leave
  // the proxy changed for the tests that follow.
  meta->_writeProxy = proxy;
  ASSERT_NE(back, nullptr);
  // The old component mask is cleared once its contents have been turned into the format word.
  EXPECT_EQ(back->_vtype, 0u);
  EXPECT_EQ(back->_vertexFormat._value, kPositions | 2u << 4 | 2u << 8 | kOneTextureSet);
  // Indices reach matrix 3: four GE weight slots, each weight in its index's slot.
  EXPECT_EQ(geWeightCount(back->_type), 4u);
  expectFilled(back, kCount);
  for (unsigned int v = 0; v < kCount; ++v) {
    SCOPED_TRACE(v);
    for (unsigned int slot = 0; slot < 4; ++slot) {
      // Vertex 1 has weight 0.625 for matrix 1 and 0.375 for matrix 2, so slots 1 and 2 hold those
      // values and slots 0 and 3 hold 0.
      float expected = 0.0f;
      if (slot == v % 3) expected = 0.5f + 0.125f * v;
      if (slot == 3 - v % 3) expected = 0.5f - 0.125f * v;
      EXPECT_EQ(back->getBlendWeight(slot, v), expected) << "slot " << slot;
    }
  }
  // Entries 3 to 10 are the weight and index arrays; they must be gone once their contents are in
  // the GE vertices.
  for (unsigned int entry = 3; entry < 11; ++entry) EXPECT_EQ(back->getComponentEntry(entry), nullptr);
  releaseDirectory(directory);
}

// The component arrays are in the file's byte order: a position and a
// colour whose bytes all differ are found in the file as its order has
// them, and read back as they were written.
TEST_P(PSPVertexArrayIGB, TheComponentArraysAreInTheFilesByteOrder) {
  igPSPVertexArray1_1* array = configured(kPositions | kColors, 2);
  fill(array);
  // As floats these are ordinary finite numbers, about 20.2, 81.3 and 327.4, so they pass through
  // float handling with their bits unchanged.
  const uint32_t positionWords[3] = {0x41A1B1C1u, 0x42A2B2C2u, 0x43A3B3C3u};
  Math::igVec3f position;
  std::memcpy(&position, positionWords, 12);
  const uint32_t colour = 0x44A4B4C4u;
  array->setPosition(1, position);
  array->setColor(1, colour);
  // Each number's bytes in the file's order.
  const bool swap = GetParam();
  // Builds the byte string to search for. In a swapped file 0x41A1B1C1 is turned into 0xC1B1A141
  // first. Each word is swapped separately, so the order of x, y and z stays the same.
  auto inFile = [swap](const uint32_t* words, unsigned int count) {
    std::string bytes;
    for (unsigned int k = 0; k < count; ++k) {
      const uint32_t word = swap ? __builtin_bswap32(words[k]) : words[k];
      bytes.append(reinterpret_cast<const char*>(&word), 4);
    }
    return bytes;
  };
  int written = 0;
  // This write is only for looking at the bytes; roundTrip writes the same array a second time, so
  // the first write must leave it usable.
  const std::string bytes = igbgen::writeObjectBytes(array, "vertices", swap, &written);
  ASSERT_GT(written, 0);
  EXPECT_NE(bytes.find(inFile(positionWords, 3)), std::string::npos);
  EXPECT_NE(bytes.find(inFile(&colour, 1)), std::string::npos);
  igIGBFile* directory = nullptr;
  igPSPVertexArray1_1* back = roundTrip(array, "igVertexArray1_1", &directory);
  ASSERT_NE(back, nullptr);
  Math::igVec3f read;
  back->getPosition(1, &read);
  EXPECT_EQ(std::memcmp(&read, positionWords, 12), 0);
  EXPECT_EQ(back->getColor(1), colour);
  Math::igVec3f first;
  // Vertex 0 keeps the values from fill, which shows that both vertices were converted and not
  // only the one searched for.
  back->getPosition(0, &first);
  EXPECT_EQ(xyz(first), xyz(positionOf(0)));
  EXPECT_EQ(back->getColor(0), colourOf(0));
  releaseDirectory(directory);
}

// Blocks shorter than the vertex count says, or missing, fail the read (or
// the array reads back empty) instead of being packed from past their ends.
TEST_P(PSPVertexArrayIGB, BlocksShorterThanTheCountsEmptyTheArray) {
  // The first case stores 36 bytes of positions where four vertices need 48. The second declares
  // two texture sets but has a block only for the first. The third declares two weights and has no
  // weight blocks at all.
  struct Case {
    const char* name;
    unsigned int positionVertices;
    uint32_t format;
  } cases[] = {
      {"positions for 3 of 4 vertices", 3, kPositions | kOneTextureSet},
      {"no texture set block", 4, kPositions | 2u << 16},
      {"no blend weights", 4, kPositions | 2u << 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    igPSPVertexArray1_1* array = newArray();
    array->_numVerts = 4;
    // Format and count are set directly, bypassing configureFormat, which would have allocated
    // blocks that match them.
    array->_vertexFormat = formatOf(c.format);
    array->_vdata = static_cast<void**>(igMalloc(80));
    std::memset(array->_vdata, 0, 80);
    array->_vdata[0] = igMalloc(c.positionVertices * 12);
    std::memset(array->_vdata[0], 0, c.positionVertices * 12);
    array->_vdata[11] = igMalloc(4 * 8);
    std::memset(array->_vdata[11], 0, 4 * 8);
    igIGBFile* directory = nullptr;
    igPSPVertexArray1_1* back = roundTrip(array, "igVertexArray1_1", &directory, false);
    // Either outcome passes: no array at all, or one with its count, buffers and vertex type
    // cleared, so nothing can index into a short block.
    if (back) {
      EXPECT_EQ(back->_numVerts, 0u);
      EXPECT_EQ(back->_vbuffer, nullptr);
      EXPECT_EQ(back->_vdata, nullptr);
      EXPECT_EQ(back->_type, 0u);
    }
    // Runs whether or not an array came back; releaseIfSet is used because the directory may be
    // null after a failed read.
    releaseDirectory(directory);
  }
}

// Runs each PSPVertexArrayIGB test twice, with the parameter false as "Native" and true as
// "Swapped".
INSTANTIATE_TEST_SUITE_P(ByteOrders, PSPVertexArrayIGB, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

}  // namespace
}  // namespace Gap::Gfx
