// Vertex arrays: the format words, the component form (blend data, sprite
// sizes, binormals and tangents, allocation) and what a file gives them.
#include "engine/gfx/geometry/igVertexArray.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

class VertexArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
  // An array in the component form of `format` with `count` vertices, built
  // by the generic operations alone.
  static igVertexArray1_1* makeComponentArray(uint32_t format, unsigned int count) {
    igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
    array->_numVerts = count;
    array->_vertexFormat._value = format;
    EXPECT_TRUE(array->growComponentTable());
    EXPECT_GE(array->allocateComponentArrays(), 0);
    return array;
  }
  static void discard(igVertexArray1_1* array) {
    array->freeComponentArrays();
    igFree(array->_vdata);
    array->_vdata = nullptr;
    array->release();
  }
};

TEST_F(VertexArrayTest, CreatingEitherGenericArrayMakesThePlatformArray) {
  for (igMetaObject* meta : {igVertexArray::getClassMeta(), igVertexArray1_1::getClassMeta()}) {
    igObject* array = igMetaObject::createInstance(meta);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->getMeta(), igPSPVertexArray1_1::getClassMeta());
    auto* vertices = static_cast<igVertexArray1_1*>(array);
    EXPECT_EQ(vertices->_numVerts, 0u);
    EXPECT_EQ(vertices->getVertexFormat()->_value, 0u);
    EXPECT_EQ(vertices->getVertexFormat(), &vertices->_vertexFormat);
    // The storage pool is bound at creation.
    EXPECT_EQ(vertices->_memPool, igGetMemoryPool(kIGMemoryPoolHandleVertex));
    array->release();
  }
}

TEST_F(VertexArrayTest, ComponentMasksBecomeFormats) {
  const struct {
    unsigned int mask;
    uint32_t format;
  } cases[] = {
      {0x3, 0x1},                       // either position bit
      {0x2, 0x1},         {0x4, 0x2},   // either normal bit
      {0x8, 0x2},         {0x40, 0x4},  // any colour bit
      {0x300, 0x20},                    // one count per blend weight bit
      {0x5000, 0x200},                  // per blend index bit
      {0x70000, 0x30000},               // per texture set bit
      {0xF0F03, 0x40041},               // positions, 4 weights, 4 texture sets
      {0xFFF00000, 0x0},                // other bits are ignored
  };
  for (const auto& c : cases)
    EXPECT_EQ(igVertexArray1_1::componentMaskToFormat(c.mask)._value, c.format) << std::hex << c.mask;
}

TEST_F(VertexArrayTest, IntersectedFormatsAndTheirBitsAndTakeTheSmallerCounts) {
  const struct {
    uint32_t a, b, both;
  } cases[] = {
      {0x100000, 0x200000, 0x0},  // sprite modes 1 and 2: the field is ANDed
      {0x200000, 0x200000, 0x200000},
      {0x7, 0x3, 0x3},
      {0x30, 0x20, 0x20},              // 3 and 2 weights: 2
      {0x12, 0x21, 0x10},              // 1 and 2 weights: 1; normals only in a
      {0x300, 0x100, 0x100},           // indices 3 and 1
      {0x40000, 0x30000, 0x30000},     // 4 and 3 texture sets
      {0xC00001, 0x400001, 0x400001},  // binormals, tangents
  };
  for (const auto& c : cases) {
    EXPECT_EQ(igVertexArray1_1::intersectFormats(igVertexFormat{c.a}, igVertexFormat{c.b})._value, c.both)
        << std::hex << c.a << " " << c.b;
  }
}

TEST_F(VertexArrayTest, NormalizedBlendWeightsEndWithWhatTheOthersLeave) {
  const struct {
    unsigned int weights;
    float given[3];
    float last;
  } cases[] = {
      {1, {0.25f}, 1.0f},  // one weight: always 1
      {3, {0.2f, 0.3f, 9.0f}, 0.5f},
      {3, {0.7f, 0.6f, 0.1f}, 0.0f},  // the others sum past 1
      {2, {1.0f, 0.5f}, 0.0f},
  };
  for (const auto& c : cases) {
    igVertexArray1_1* array = makeComponentArray(c.weights << 4, 2);
    for (unsigned int v = 0; v < 2; ++v)
      for (unsigned int w = 0; w < c.weights; ++w) array->igVertexArray1_1::setBlendWeight(w, v, c.given[w]);
    array->igVertexArray1_1::normalizeBlendWeights();
    for (unsigned int v = 0; v < 2; ++v) {
      EXPECT_FLOAT_EQ(array->igVertexArray1_1::getBlendWeight(c.weights - 1, v), c.last);
      for (unsigned int w = 0; w + 1 < c.weights; ++w)
        EXPECT_EQ(array->igVertexArray1_1::getBlendWeight(w, v), c.given[w]);
    }
    discard(array);
  }
}

TEST_F(VertexArrayTest, BlendDataIsInterleavedByVertex) {
  igVertexArray1_1* array = makeComponentArray(0x320, 4);  // 2 weights, 3 indices
  array->igVertexArray1_1::setBlendWeight(1, 2, 0.75f);
  array->igVertexArray1_1::setBlendIndex(2, 3, 9);
  EXPECT_EQ(array->_blendWeights[2 * 2 + 1], 0.75f);
  EXPECT_EQ(array->_blendIndices[3 * 3 + 2], 9);
  EXPECT_EQ(array->igVertexArray1_1::getBlendWeight(1, 2), 0.75f);
  EXPECT_EQ(array->igVertexArray1_1::getBlendIndex(2, 3), 9);
  discard(array);
}

TEST_F(VertexArrayTest, SpriteSizesAreStoredHalvedAndScalarsAsGiven) {
  igVertexArray1_1* single = makeComponentArray(0x1100000, 3);  // mode 1, vertex scalar
  single->setPointSpriteSize(1, 3.0f);
  EXPECT_EQ(static_cast<float*>(single->_vdata[igVertexArray1_1::kSpriteSizeEntry])[1], 1.5f);
  EXPECT_EQ(single->getPointSpriteSize(1), 3.0f);
  single->setVertexScalar(2, 0.3f);
  EXPECT_EQ(static_cast<float*>(single->_vdata[igVertexArray1_1::kVertexScalarEntry])[2], 0.3f);
  EXPECT_EQ(single->getVertexScalar(2), 0.3f);
  discard(single);

  igVertexArray1_1* pairs = makeComponentArray(0x200000, 3);  // mode 2
  pairs->setPointSpriteSize2(2, Math::igVec2f{4.0f, 6.0f});
  const float* stored = static_cast<float*>(pairs->_vdata[igVertexArray1_1::kSpriteSizeEntry]) + 4;
  EXPECT_EQ(stored[0], 2.0f);
  EXPECT_EQ(stored[1], 3.0f);
  Math::igVec2f size{};
  pairs->getPointSpriteSize2(2, &size);
  EXPECT_EQ(size.x, 4.0f);
  EXPECT_EQ(size.y, 6.0f);
  discard(pairs);
}

TEST_F(VertexArrayTest, BinormalsAndTangentsAreSkippedWhenTheFormatLacksThem) {
  igVertexArray1_1* with = makeComponentArray(0x400000, 2);  // binormals only
  const Math::igVec3f b{1, 2, 3};
  with->igVertexArray1_1::setBinormal(1, b);
  Math::igVec3f out{0, 0, 0};
  with->igVertexArray1_1::getBinormal(1, &out);
  EXPECT_EQ(out.y, 2.0f);
  EXPECT_EQ(with->igVertexArray1_1::getBinormalPointer(1),
            static_cast<float*>(with->_vdata[igVertexArray1_1::kBinormalEntry]) + 3);
  // No tangents: nothing stored, nothing read, no pointer.
  EXPECT_EQ(with->igVertexArray1_1::getTangentPointer(1), nullptr);
  with->igVertexArray1_1::setTangent(1, b);
  Math::igVec3f untouched{7, 7, 7};
  with->igVertexArray1_1::getTangent(1, &untouched);
  EXPECT_EQ(untouched.x, 7.0f);
  discard(with);
}

TEST_F(VertexArrayTest, AllocationGivesEachComponentItsBytesPerVertex) {
  const struct {
    uint32_t format;
    int bytes;
  } cases[] = {
      {0x1, 120},                     // positions: 12
      {0x7, 280},                     // + normals 12 + colours 4
      {0x10121, 120 + 80 + 10 + 80},  // 2 weights (8), 1 index, 1 texture set
      {0x400003, 120 + 360 + 120},    // normals take 36 with binormals
      {0x1200000, 80 + 40},           // sprite pairs and a scalar
      {0xC00000, 240},
  };
  for (const auto& c : cases) {
    igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
    array->_numVerts = 10;
    array->_vertexFormat._value = c.format;
    ASSERT_TRUE(array->growComponentTable());
    EXPECT_EQ(array->allocateComponentArrays(), c.bytes) << std::hex << c.format;
    if (c.format == 0x400003) { EXPECT_GE(igGetSize(array->_vdata[igVertexArray1_1::kNormalEntry]), 360u); }
    EXPECT_EQ(array->_vdata[igVertexArray1_1::kSpriteReservedEntry], nullptr);
    discard(array);
  }
}

// Sizes past what a block holds are refused, never wrapped to small blocks.
TEST_F(VertexArrayTest, AllocationRefusesSizesPastABlock) {
  for (uint32_t format : {0x400000u, 0x200000u, 0x1u, 0xF0u << 0}) {
    igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
    array->_numVerts = 0x20000000;
    array->_vertexFormat._value = format;
    ASSERT_TRUE(array->growComponentTable());
    EXPECT_EQ(array->allocateComponentArrays(), -1) << std::hex << format;
    discard(array);
  }
}

TEST_F(VertexArrayTest, TheComponentTableIsBroughtToTwentyEntries) {
  igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
  // A shorter table grows with empty entries and keeps its own.
  array->_vdata = static_cast<void**>(igMalloc(3 * sizeof(void*)));
  void* positions = igMalloc(12);
  array->_vdata[0] = positions;
  array->_vdata[1] = nullptr;
  array->_vdata[2] = nullptr;
  ASSERT_TRUE(array->growComponentTable());
  EXPECT_EQ(igGetSize(array->_vdata), 80u);
  EXPECT_EQ(array->_vdata[0], positions);
  for (unsigned int i = 1; i < 20; ++i) EXPECT_EQ(array->_vdata[i], nullptr);
  igFree(positions);
  array->_vdata[0] = nullptr;
  // A longer one is cut; the blocks of its extra entries are freed (the leak
  // check would see them otherwise).
  igFree(array->_vdata);
  array->_vdata = static_cast<void**>(igMalloc(24 * sizeof(void*)));
  std::memset(array->_vdata, 0, 24 * sizeof(void*));
  for (unsigned int i = 20; i < 24; ++i) array->_vdata[i] = igMalloc(16);
  ASSERT_TRUE(array->growComponentTable());
  EXPECT_EQ(igGetSize(array->_vdata), 80u);
  discard(array);
}

// A file may name one block in several entries: each block keeps one owner,
// so nothing is freed twice (the sanitizer build would see it).
TEST_F(VertexArrayTest, EntriesNamingABlockHeldElsewhereAreCleared) {
  igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
  array->_numVerts = 2;
  array->_vertexFormat._value = 0x13;  // positions, normals, 1 weight
  array->_blendWeights = static_cast<float*>(igMalloc(8));
  array->_vdata = static_cast<void**>(igMalloc(24 * sizeof(void*)));
  std::memset(array->_vdata, 0, 24 * sizeof(void*));
  void* positions = igMalloc(24);
  array->_vdata[0] = positions;
  array->_vdata[1] = positions;             // the same block again
  array->_vdata[2] = array->_blendWeights;  // a blend block
  array->_vdata[3] = array->_vdata;         // the table itself
  array->_vdata[21] = positions;            // an extra entry, cut
  array->_vdata[22] = igMalloc(4);
  array->_vdata[23] = array->_vdata[22];
  ASSERT_TRUE(array->growComponentTable());
  EXPECT_EQ(array->_vdata[0], positions);
  for (unsigned int i = 1; i < 20; ++i) EXPECT_EQ(array->_vdata[i], nullptr) << i;
  // Normals are now missing: the array is read empty.
  EXPECT_FALSE(array->checkComponentForm(false));
  EXPECT_EQ(array->_numVerts, 0u);
  discard(array);
}

// A stored array whose blocks do not hold what its count and format claim
// is read empty; sound ones pass.
TEST_F(VertexArrayTest, ReadComponentFormsAreCheckedAgainstTheVertexCount) {
  struct Case {
    const char* what;
    uint32_t format;
    unsigned int count;
    unsigned int shortEntry;  // entry given one vertex too few; 99 none
    bool sound;
  };
  const Case cases[] = {
      {"sound", 0x10007, 6, 99, true},
      {"short positions", 0x10007, 6, igVertexArray1_1::kPositionEntry, false},
      {"short texture set", 0x10007, 6, igVertexArray1_1::kTextureEntry, false},
      {"short tangents", 0x800001, 6, igVertexArray1_1::kTangentEntry, false},
      {"five texture sets", 0x50000, 1, 99, false},
      {"sprite mode 3", 0x300000, 1, 99, false},
  };
  for (const Case& c : cases) {
    igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
    array->_numVerts = c.count;
    array->_vertexFormat._value = c.format & 0x1FFFFFF;
    ASSERT_TRUE(array->growComponentTable());
    if (c.format != 0x50000 && c.format != 0x300000) { ASSERT_GE(array->allocateComponentArrays(), 0); }
    if (c.shortEntry != 99) {
      const unsigned int per = igVertexArray1_1::getComponentEntrySize(c.shortEntry, array->_vertexFormat);
      igFree(array->_vdata[c.shortEntry]);
      array->_vdata[c.shortEntry] = igMalloc(per * (c.count - 1));
    }
    EXPECT_EQ(array->checkComponentForm(false), c.sound) << c.what;
    if (!c.sound) {
      EXPECT_EQ(array->_numVerts, 0u) << c.what;
      EXPECT_EQ(array->_vertexFormat._value, 0u) << c.what;
      for (unsigned int i = 0; i < 20; ++i) EXPECT_EQ(array->_vdata[i], nullptr) << c.what;
    }
    discard(array);
  }
}

// The stored form of igVertexArray: a mask, one array per weight and index.
TEST_F(VertexArrayTest, TheStoredFormIsInterleavedAndMissingArraysAreRefused) {
  constexpr unsigned int kCount = 3;
  auto stored = [&](bool dropSecondWeight) {
    igVertexArray1_1* array = igVertexArray1_1::instantiateFromPool(nullptr);
    array->_numVerts = kCount;
    array->_vtype = 0x1303;  // positions, 2 weights, 1 index
    EXPECT_TRUE(array->growComponentTable());
    auto* positions = static_cast<float*>(igMalloc(12 * kCount));
    for (unsigned int i = 0; i < 3 * kCount; ++i) positions[i] = static_cast<float>(i);
    array->_vdata[0] = positions;
    for (unsigned int w = 0; w < 2; ++w) {
      if (w == 1 && dropSecondWeight) continue;
      auto* weights = static_cast<float*>(igMalloc(4 * kCount));
      for (unsigned int v = 0; v < kCount; ++v) weights[v] = 0.1f * static_cast<float>(w + 1) + static_cast<float>(v);
      array->_vdata[3 + w] = weights;
    }
    auto* indices = static_cast<unsigned char*>(igMalloc(kCount));
    for (unsigned int v = 0; v < kCount; ++v) indices[v] = static_cast<unsigned char>(10 + v);
    array->_vdata[7] = indices;
    return array;
  };

  igVertexArray1_1* sound = stored(false);
  sound->igVertexArray1_1::userReadMemory(igVertexArray::getClassMeta());
  EXPECT_EQ(sound->_vtype, 0u);
  EXPECT_EQ(sound->_vertexFormat._value, 0x121u);
  ASSERT_NE(sound->_blendWeights, nullptr);
  ASSERT_NE(sound->_blendIndices, nullptr);
  EXPECT_FLOAT_EQ(sound->_blendWeights[2 * 2 + 0], 2.1f);
  EXPECT_FLOAT_EQ(sound->_blendWeights[2 * 2 + 1], 2.2f);
  EXPECT_EQ(sound->_blendIndices[1], 11);
  for (unsigned int entry : {3u, 4u, 7u}) EXPECT_EQ(sound->_vdata[entry], nullptr);
  EXPECT_EQ(static_cast<float*>(sound->_vdata[0])[4], 4.0f);
  discard(sound);

  // A counted weight whose array is missing: the array is read empty.
  igVertexArray1_1* missing = stored(true);
  missing->igVertexArray1_1::userReadMemory(igVertexArray::getClassMeta());
  EXPECT_EQ(missing->_numVerts, 0u);
  EXPECT_EQ(missing->_blendWeights, nullptr);
  for (unsigned int i = 0; i < 20; ++i) EXPECT_EQ(missing->_vdata[i], nullptr);
  discard(missing);

  // An array stored as igVertexArray1_1 is not converted.
  igVertexArray1_1* current = makeComponentArray(0x21, kCount);
  current->igVertexArray1_1::userReadMemory(igVertexArray1_1::getClassMeta());
  EXPECT_EQ(current->_vertexFormat._value, 0x21u);
  EXPECT_EQ(current->_numVerts, kCount);
  discard(current);
}

}  // namespace
}  // namespace Gap::Gfx
