// Sprite arrays: the per-sprite data they accept, the size and lock queries,
// and the corner, texture-coordinate and colour patterns the expansion
// writes.
#include "engine/gfx/geometry/igSpriteArray2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPSpriteArray2.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVecIntegers.h"
#include "tests/engine/gfx/geometry/igSpriteTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;
using Math::igVec2f;
using testing::addSpriteData;

// Builds sprite arrays from small lists and checks both the queries on their data and the static
// writers that expand a sprite into four or six vertices. SetUp starts the math test core and
// registers the graphics libraries before a test creates its objects. Data goes into _objList
// first; collectSpriteVertexData picks the usable entries into _vertexDataList, where a lock finds
// them. The count and size queries come after configure. The writer tests need no array: they fill
// a plain buffer and read it back by stride.
class SpriteArray2 : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }

  // Returns an array with three positions, so three sprites, neither collected nor configured yet.
  // The caller owns the reference and must release it.
  static igSpriteArray2* makeSprites() {
    auto* sprites = igSpriteArray2::instantiateFromPool(nullptr);
    addSpriteData<Math::igVec3fList, Math::igVec3f>(sprites, IG_VERTEX_COMPONENT_POSITION, 0,
                                                    {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    return sprites;
  }
};

TEST_F(SpriteArray2, CreatingTheAbstractClassYieldsThePlatformClassWithItsDefaults) {
  igSpriteArray2* sprites = igSpriteArray2::instantiateFromPool(nullptr);
  ASSERT_NE(sprites, nullptr);
  EXPECT_EQ(sprites->getMeta(), igPSPSpriteArray2::getClassMeta());
  EXPECT_FLOAT_EQ(sprites->_spriteSize, 0.5f);
  ASSERT_NE(sprites->_objList, nullptr);
  ASSERT_NE(sprites->_vertexDataList, nullptr);
  EXPECT_EQ(sprites->_internalFormat, 0u);
  EXPECT_FALSE(sprites->isConfigured());
  EXPECT_EQ(sprites->getLockWord(), 1);
  sprites->release();
}

TEST_F(SpriteArray2, CollectingKeepsOnlyThePlatformsDataAndAppends) {
  igSpriteArray2* sprites = makeSprites();
  addSpriteData<Math::igVec3fList, Math::igVec3f>(sprites, IG_VERTEX_COMPONENT_BINORMAL, 0, {{0, 0, 1}});
  addSpriteData<Math::igVec3fList, Math::igVec3f>(sprites, IG_VERTEX_COMPONENT_TANGENT, 0, {{0, 1, 0}});
  addSpriteData<igFloatList, float>(sprites, IG_VERTEX_COMPONENT_CUSTOM, 0, {1.0f});
  // A list class the table does not name for colours.
  addSpriteData<igFloatList, float>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, {1.0f});
  igVertexData* colors = addSpriteData<igUnsignedIntList, unsigned int>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, {7u});
  // Objects that are no vertex data, and data without a list, are skipped.
  auto* other = igFloatList::instantiateFromPool(nullptr);
  sprites->_objList->append(other);
  other->release();
  sprites->_objList->append(nullptr);
  igVertexData* empty = igVertexData::instantiateFromPool(nullptr);
  // With a valid type set, the missing list is the one reason left to skip this entry.
  empty->_componentType = IG_VERTEX_COMPONENT_POSITION;
  sprites->_objList->append(empty);
  empty->release();

  EXPECT_FALSE(igSpriteArray2::isSpriteVertexData(nullptr));
  sprites->collectSpriteVertexData();
  ASSERT_EQ(sprites->_vertexDataList->getCount(), 2);
  // Of the eight objects in _objList just the positions and the unsigned int colours pass, and
  // they keep their order.
  EXPECT_EQ(sprites->_vertexDataList->get(0), sprites->_objList->get(0));
  EXPECT_EQ(sprites->_vertexDataList->get(1), colors);
  sprites->collectSpriteVertexData();
  // Collecting does not clear the list first, so a second call adds the same two entries again: 2
  // + 2 = 4.
  EXPECT_EQ(sprites->_vertexDataList->getCount(), 4);
  sprites->release();
}

TEST_F(SpriteArray2, ASpriteCountNeedsAConfiguredArrayWithPositions) {
  igSpriteArray2* sprites = makeSprites();
  EXPECT_EQ(sprites->getSpriteCount(), 0);
  EXPECT_EQ(sprites->configure(0, 1, nullptr), 1);
  EXPECT_EQ(sprites->getSpriteCount(), 3);
  sprites->release();

  sprites = igSpriteArray2::instantiateFromPool(nullptr);
  addSpriteData<igUnsignedIntList, unsigned int>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, {1u, 2u});
  // configure returns 1 even without positions, so its result does not tell whether the array is
  // usable; isConfigured does.
  EXPECT_EQ(sprites->configure(0, 1, nullptr), 1);
  EXPECT_FALSE(sprites->isConfigured());
  EXPECT_EQ(sprites->getSpriteCount(), 0);
  sprites->release();
}

TEST_F(SpriteArray2, SpriteSizesComeFromTheSizeDataOrTheUniformSize) {
  igSpriteArray2* uniform = makeSprites();
  uniform->_spriteSize = 0.25f;
  ASSERT_EQ(uniform->configure(0, 1, nullptr), 1);
  float buffer = 0;
  // Both outputs start at -1, so the zeros expected below must have been written by the call.
  int count = -1;
  int pair = -1;
  // Without size data the uniform size is put into the caller's buffer and that buffer is
  // returned. A count of 0 marks this case.
  EXPECT_EQ(uniform->getSpriteSize(count, pair, &buffer, 2), &buffer);
  EXPECT_FLOAT_EQ(buffer, 0.25f);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pair, 0);
  uniform->release();

  igSpriteArray2* single = makeSprites();
  addSpriteData<igFloatList, float>(single, IG_VERTEX_COMPONENT_SIZE, 0, {1.5f, 2.5f, 3.5f});
  ASSERT_EQ(single->configure(0, 1, nullptr), 1);
  // Sprite 1 has the size 2.5. The result points elsewhere than the buffer, so a caller must read
  // through the returned pointer.
  const float* size = single->getSpriteSize(count, pair, &buffer, 1);
  ASSERT_NE(size, &buffer);
  EXPECT_FLOAT_EQ(*size, 2.5f);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(pair, 0);
  single->release();

  igSpriteArray2* pairs = makeSprites();
  addSpriteData<Math::igVec2fList, igVec2f>(pairs, IG_VERTEX_COMPONENT_SIZE, 0, {{1, 2}, {3, 4}, {5, 6}});
  ASSERT_EQ(pairs->configure(0, 1, nullptr), 1);
  // Sprite 2 has the pair {5, 6}. The count becomes 2 floats per sprite and the pair flag 1, where
  // single floats gave 1 and 0.
  size = pairs->getSpriteSize(count, pair, &buffer, 2);
  EXPECT_FLOAT_EQ(size[0], 5.0f);
  EXPECT_FLOAT_EQ(size[1], 6.0f);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(pair, 1);
  pairs->release();
}

TEST_F(SpriteArray2, ALockHandsOutTheCollectedDataFromItsFirstVertex) {
  igSpriteArray2* sprites = makeSprites();
  igVertexData* colors = addSpriteData<Math::igVec4ucList, Math::igVec4uc>(sprites, IG_VERTEX_COMPONENT_COLOR, 0,
                                                                           {{1, 2, 3, 4}, {5, 6, 7, 8}});
  // Data are found only once collected.
  igVertexDataAccess access;
  access._componentType = IG_VERTEX_COMPONENT_COLOR;
  access._locked = 0;
  sprites->lockComponent(access);
  EXPECT_EQ(access._data, nullptr);
  EXPECT_EQ(access._locked, 0u);

  sprites->collectSpriteVertexData();
  // Cleared so that the check after the lock shows that locking itself marks the data dirty.
  colors->_dirty = false;
  // Starting at vertex 1 with a stride of 4 bytes moves the data pointer 1 * 4 = 4 bytes into the
  // list.
  access._firstVertex = 1;
  sprites->lockComponent(access);
  EXPECT_TRUE(colors->_dirty);
  EXPECT_EQ(access._stride, 4u);
  EXPECT_EQ(access._data, static_cast<char*>(colors->_data->getData()) + 4);
  // The count is that of the whole list, 2, and is not reduced by the first vertex.
  EXPECT_EQ(access._count, 2u);
  EXPECT_EQ(access._componentCount, 4u);
  EXPECT_EQ(access._locked, 1u);

  // Another index of the type is missing: the record stays as it was.
  igVertexDataAccess missing;
  missing._componentType = IG_VERTEX_COMPONENT_COLOR;
  missing._componentIndex = 1;
  // A marker value that no lock of this data would give, so an overwritten record shows up.
  missing._stride = 99;
  sprites->lockComponent(missing);
  EXPECT_EQ(missing._stride, 99u);
  EXPECT_EQ(missing._data, nullptr);
  sprites->unlockComponent(access);
  sprites->release();
}

// Reads `count` texture coordinates written `stride` bytes apart.
std::vector<igVec2f> readTexCoords(const std::vector<unsigned char>& bytes, int stride, int count) {
  std::vector<igVec2f> out(static_cast<std::size_t>(count));
  // The copy goes byte by byte because the source is a plain byte buffer. With a stride of 20,
  // coordinate 1 comes from bytes 20 to 27.
  for (int i = 0; i < count; ++i) std::memcpy(&out[i], bytes.data() + i * stride, sizeof(igVec2f));
  return out;
}

void expectTexCoords(const std::vector<igVec2f>& got, const std::vector<igVec2f>& want) {
  // The sizes must match before the loop, which indexes both vectors by the length of want.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "vertex " << i;
    EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "vertex " << i;
  }
}

TEST_F(SpriteArray2, DefaultTextureCoordinatesOfTwoSixVertexSprites) {
  // Two sprites of 6 vertices with 8 bytes each take 96 bytes, with no gaps between coordinates.
  std::vector<unsigned char> bytes(12 * 8);
  igSpriteArray2::writeDefaultSpriteTexCoords(bytes.data(), 8, 2, true);
  // The first four entries are the distinct corners. The last two repeat entries 2 and 1, so the
  // six vertices split into two triples that share a diagonal.
  const std::vector<igVec2f> one = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {1, 1}, {0, 0}};
  std::vector<igVec2f> want = one;
  want.insert(want.end(), one.begin(), one.end());
  expectTexCoords(readTexCoords(bytes, 8, 12), want);
}

TEST_F(SpriteArray2, RectangleCornersFollowTheQuadOrderAtAnyStride) {
  const igVec2f minimum[] = {{0.1f, 0.2f}, {0.5f, 0.6f}};
  const igVec2f maximum[] = {{0.3f, 0.4f}, {0.7f, 0.8f}};
  struct Case {
    bool six;
    int stride;
  };
  // The cases pair both vertex counts with a packed stride of 8 and a wider one, so a writer that
  // assumes packed coordinates fails.
  for (const Case& c : {Case{true, 8}, Case{false, 8}, Case{false, 20}, Case{true, 24}}) {
    const int perSprite = c.six ? 6 : 4;
    // The 0xEE filling makes a stray write into the gaps visible.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(2 * perSprite * c.stride), 0xEE);
    igSpriteArray2::writeSpriteTexCoords(bytes.data(), c.stride, minimum, maximum, 2, c.six);
    std::vector<igVec2f> want;
    for (int s = 0; s < 2; ++s) {
      const igVec2f lo = minimum[s];
      const igVec2f hi = maximum[s];
      const igVec2f corners[] = {{lo.x, hi.y}, {lo.x, lo.y}, {hi.x, hi.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, lo.y}};
      // Four-vertex sprites take just the first four corners, which leaves out the two repeated
      // ones.
      want.insert(want.end(), corners, corners + perSprite);
    }
    SCOPED_TRACE(::testing::Message() << "six " << c.six << " stride " << c.stride);
    expectTexCoords(readTexCoords(bytes, c.stride, 2 * perSprite), want);
    // Bytes between the coordinates are left alone.
    if (c.stride > 8) { EXPECT_EQ(bytes[8], 0xEE); }
  }
}

TEST_F(SpriteArray2, EachSpritesColourGoesToAllItsVertices) {
  const unsigned int colors[] = {0x11223344u, 0xAABBCCDDu};
  for (bool six : {false, true}) {
    const int perSprite = six ? 6 : 4;
    // Two words per vertex, matching the stride of 8 bytes: the colour goes into the first, and
    // the second must stay 0.
    std::vector<unsigned int> words(static_cast<std::size_t>(2 * perSprite * 2), 0);
    igSpriteArray2::writeSpriteColors(words.data(), 8, colors, 2, six);
    for (int v = 0; v < 2 * perSprite; ++v) {
      // The division maps a vertex to its sprite: with six vertices per sprite, vertex 7 gives 7 /
      // 6 = 1, the second colour.
      EXPECT_EQ(words[2 * v], colors[v / perSprite]) << "vertex " << v;
      EXPECT_EQ(words[2 * v + 1], 0u);
    }
  }
}

}  // namespace
}  // namespace Gap::Gfx
