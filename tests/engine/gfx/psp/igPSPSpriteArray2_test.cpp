// The console's sprite array: configure chooses sprite pairs or triangles and
// the format bits, builds the ring of vertex arrays, and the array travels
// through IGB files as an igSpriteArray2.
#include "engine/gfx/psp/igPSPSpriteArray2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVecIntegers.h"
#include "tests/engine/gfx/geometry/igSpriteTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;
using Math::igVec2f;
using Math::igVec3f;
using testing::addSpriteData;

const std::vector<igVec3f> kPositions = {{1, 2, 3}, {4, 5, 6}};
const std::vector<unsigned int> kColors = {0x11223344u, 0xAABBCCDDu};
const std::vector<igVec2f> kMinima = {{0.1f, 0.2f}, {0.5f, 0.6f}};
const std::vector<igVec2f> kMaxima = {{0.3f, 0.4f}, {0.7f, 0.8f}};

class PSPSpriteArray2 : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }

  static igPSPSpriteArray2* makeSprites() {
    auto* sprites = igPSPSpriteArray2::instantiateFromPool(nullptr);
    addSpriteData<Math::igVec3fList>(sprites, IG_VERTEX_COMPONENT_POSITION, 0, kPositions);
    return sprites;
  }

  // The elements of the ring array's data of that type (index 0).
  template <class Element>
  static std::vector<Element> ringData(igPSPSpriteArray2* sprites, int array, IG_VERTEX_COMPONENT_TYPE type) {
    auto* ring = static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(array));
    igVertexData* data = ring ? ring->findVertexData(type, 0) : nullptr;
    if (!data || !data->_data) return {};
    const int bytes = data->_data->getCount() * data->_data->getElementSize();
    std::vector<Element> out(static_cast<std::size_t>(bytes) / sizeof(Element));
    std::memcpy(out.data(), data->_data->getData(), out.size() * sizeof(Element));
    return out;
  }
};

void expectVec2(const std::vector<igVec2f>& got, const std::vector<igVec2f>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "vertex " << i;
    EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "vertex " << i;
  }
}

TEST_F(PSPSpriteArray2, ConfigureChoosesThePrimitiveAndTheFormatBits) {
  enum Extra { kNone, kColorsAndRects, kFloatSizes, kPairSizes, kAngles, kAnglesAndSizes, kOneRectCorner };
  struct Case {
    Extra extra;
    IG_GFX_DRAW primitive;
    unsigned short perSprite;
    unsigned int format;
  };
  const Case cases[] = {
      {kNone, IG_GFX_DRAW_SPRITE, 2, 0x2 | 0x8},
      {kColorsAndRects, IG_GFX_DRAW_SPRITE, 2, 0x2 | 0x4 | 0x10},
      {kFloatSizes, IG_GFX_DRAW_SPRITE, 2, 0x2 | 0x8 | 0x20},
      {kPairSizes, IG_GFX_DRAW_SPRITE, 2, 0x2 | 0x8 | 0x40},
      {kAngles, IG_GFX_DRAW_TRIANGLES, 6, 0x2 | 0x8 | 0x80},
      {kAnglesAndSizes, IG_GFX_DRAW_TRIANGLES, 6, 0x2 | 0x8 | 0x20 | 0x80},
      // Rectangles need both corners.
      {kOneRectCorner, IG_GFX_DRAW_SPRITE, 2, 0x2 | 0x8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    igPSPSpriteArray2* sprites = makeSprites();
    if (c.extra == kColorsAndRects) {
      addSpriteData<igUnsignedIntList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, kColors);
      addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_TEXCOORD, 1, kMaxima);
    }
    if (c.extra == kColorsAndRects || c.extra == kOneRectCorner)
      addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_TEXCOORD, 0, kMinima);
    if (c.extra == kFloatSizes || c.extra == kAnglesAndSizes)
      addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<float>{1, 2});
    if (c.extra == kPairSizes)
      addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<igVec2f>{{1, 2}, {3, 4}});
    if (c.extra == kAngles || c.extra == kAnglesAndSizes)
      addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_RADIAN, 0, std::vector<float>{0.5f, 1.0f});

    EXPECT_EQ(sprites->configure(0, 3, nullptr), 1);
    EXPECT_EQ(sprites->_internalPrimitive, c.primitive);
    EXPECT_EQ(sprites->_internalPrimPerVert, c.perSprite);
    EXPECT_EQ(sprites->_internalFormat, c.format);
    EXPECT_EQ(sprites->_currentVertexIndex, 0);
    ASSERT_EQ(sprites->_vertexArrayList->getCount(), 3);
    for (int i = 0; i < 3; ++i) {
      auto* ring = static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(i));
      ASSERT_NE(ring, nullptr);
      EXPECT_TRUE(ring->isOfType(igVertexArray2::getClassMeta()));
      EXPECT_EQ(ringData<igVec3f>(sprites, i, IG_VERTEX_COMPONENT_POSITION).size(), 2u * c.perSprite);
    }
    sprites->release();
  }
}

TEST_F(PSPSpriteArray2, ASecondConfigureChangesNothing) {
  igPSPSpriteArray2* sprites = makeSprites();
  ASSERT_EQ(sprites->configure(0, 2, nullptr), 1);
  igObject* first = sprites->_vertexArrayList->get(0);
  sprites->_currentVertexIndex = 1;
  EXPECT_EQ(sprites->configure(0, 4, nullptr), 1);
  EXPECT_EQ(sprites->_vertexArrayList->getCount(), 2);
  EXPECT_EQ(sprites->_vertexArrayList->get(0), first);
  EXPECT_EQ(sprites->_vertexDataList->getCount(), 1);
  EXPECT_EQ(sprites->_currentVertexIndex, 1);
  sprites->release();
}

TEST_F(PSPSpriteArray2, WithoutPositionsNothingIsBuiltAndRetriesDoNotPileUp) {
  auto* sprites = igPSPSpriteArray2::instantiateFromPool(nullptr);
  addSpriteData<igUnsignedIntList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, kColors);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(sprites->configure(0, 2, nullptr), 1);
    EXPECT_FALSE(sprites->isConfigured());
    EXPECT_EQ(sprites->_vertexDataList->getCount(), 1);
    ASSERT_EQ(sprites->_vertexArrayList->getCount(), 2);
    auto* ring = static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(0));
    EXPECT_EQ(ring->_objList->getCount(), 0);
  }
  sprites->release();
}

TEST_F(PSPSpriteArray2, SpritePairsWithOneSizeGetCornersColoursAndBlendData) {
  igPSPSpriteArray2* sprites = makeSprites();
  addSpriteData<igUnsignedIntList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, kColors);
  addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_TEXCOORD, 0, kMinima);
  addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_TEXCOORD, 1, kMaxima);
  ASSERT_EQ(sprites->configure(0, 2, nullptr), 1);
  ASSERT_EQ(sprites->_internalFormat, 0x2u | 0x4u | 0x10u);
  for (int a = 0; a < 2; ++a) {
    SCOPED_TRACE(a);
    const std::vector<igVec3f> positions = ringData<igVec3f>(sprites, a, IG_VERTEX_COMPONENT_POSITION);
    ASSERT_EQ(positions.size(), 4u);
    for (int v = 0; v < 4; ++v) {
      EXPECT_EQ(positions[v].x, kPositions[v / 2].x);
      EXPECT_EQ(positions[v].z, kPositions[v / 2].z);
    }
    EXPECT_EQ(ringData<unsigned int>(sprites, a, IG_VERTEX_COMPONENT_COLOR),
              (std::vector<unsigned int>{kColors[0], kColors[0], kColors[1], kColors[1]}));
    expectVec2(ringData<igVec2f>(sprites, a, IG_VERTEX_COMPONENT_TEXCOORD),
               {{0.1f, 0.4f}, {0.3f, 0.2f}, {0.5f, 0.8f}, {0.7f, 0.6f}});
    EXPECT_EQ(ringData<unsigned char>(sprites, a, IG_VERTEX_COMPONENT_WEIGHT),
              (std::vector<unsigned char>{255, 0, 0, 255, 255, 0, 0, 255}));
    EXPECT_EQ(ringData<unsigned char>(sprites, a, IG_VERTEX_COMPONENT_INDEX),
              (std::vector<unsigned char>{0, 1, 0, 1, 0, 1, 0, 1}));
    auto* ring = static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(a));
    EXPECT_EQ(ring->findVertexData(IG_VERTEX_COMPONENT_WEIGHT, 0)->_componentSize, 2u);
  }
  // Default corners without rectangles; no blend data with per-sprite sizes.
  igPSPSpriteArray2* sized = makeSprites();
  addSpriteData<igFloatList>(sized, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<float>{1, 2});
  ASSERT_EQ(sized->configure(0, 1, nullptr), 1);
  expectVec2(ringData<igVec2f>(sized, 0, IG_VERTEX_COMPONENT_TEXCOORD), {{0, 1}, {1, 0}, {0, 1}, {1, 0}});
  EXPECT_TRUE(ringData<unsigned char>(sized, 0, IG_VERTEX_COMPONENT_WEIGHT).empty());
  EXPECT_TRUE(ringData<unsigned char>(sized, 0, IG_VERTEX_COMPONENT_INDEX).empty());
  EXPECT_TRUE(ringData<unsigned int>(sized, 0, IG_VERTEX_COMPONENT_COLOR).empty());
  sized->release();
  sprites->release();
}

TEST_F(PSPSpriteArray2, TurnedSpritesGetSixVerticesInTheTriangleOrder) {
  igPSPSpriteArray2* sprites = makeSprites();
  addSpriteData<Math::igVec4ucList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0,
                                    std::vector<Math::igVec4uc>{{1, 2, 3, 4}, {5, 6, 7, 8}});
  addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_RADIAN, 0, std::vector<float>{0.5f, 1.0f});
  ASSERT_EQ(sprites->configure(0, 1, nullptr), 1);
  ASSERT_EQ(sprites->_internalFormat, 0x2u | 0x4u | 0x8u | 0x80u);
  const std::vector<unsigned int> colors = ringData<unsigned int>(sprites, 0, IG_VERTEX_COMPONENT_COLOR);
  ASSERT_EQ(colors.size(), 12u);
  for (int v = 0; v < 12; ++v) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&colors[v]);
    EXPECT_EQ(bytes[0], v < 6 ? 1 : 5) << v;
    EXPECT_EQ(bytes[3], v < 6 ? 4 : 8) << v;
  }
  const std::vector<igVec2f> one = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {1, 1}, {0, 0}};
  std::vector<igVec2f> want = one;
  want.insert(want.end(), one.begin(), one.end());
  expectVec2(ringData<igVec2f>(sprites, 0, IG_VERTEX_COMPONENT_TEXCOORD), want);
  EXPECT_TRUE(ringData<unsigned char>(sprites, 0, IG_VERTEX_COMPONENT_WEIGHT).empty());
  sprites->release();
}

// Per-sprite data read for every sprite must cover them all: shorter colour,
// rectangle, size or angle data are left unused instead of read past their
// end.
TEST_F(PSPSpriteArray2, DataShorterThanThePositionsAreLeftUnused) {
  igPSPSpriteArray2* sprites = makeSprites();
  addSpriteData<igUnsignedIntList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, std::vector<unsigned int>{1u});
  addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_TEXCOORD, 0, std::vector<igVec2f>{{0, 0}});
  addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_TEXCOORD, 1, kMaxima);
  addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<float>{1});
  addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_RADIAN, 0, std::vector<float>{1});
  ASSERT_EQ(sprites->configure(0, 1, nullptr), 1);
  EXPECT_EQ(sprites->_internalPrimitive, IG_GFX_DRAW_TRIANGLES);
  EXPECT_EQ(sprites->_internalFormat, 0x2u | 0x8u);
  EXPECT_TRUE(ringData<unsigned int>(sprites, 0, IG_VERTEX_COMPONENT_COLOR).empty());
  float buffer = 0;
  int count = -1;
  int pair = -1;
  EXPECT_EQ(sprites->getSpriteSize(count, pair, &buffer, 1), &buffer);
  sprites->release();
}

TEST_F(PSPSpriteArray2, GivenAContextEveryRingArrayIsPreparedForIt) {
  igPSPSpriteArray2* bare = makeSprites();
  ASSERT_EQ(bare->configure(0, 2, nullptr), 1);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(static_cast<igVertexArray2*>(bare->_vertexArrayList->get(i))->_vertexStream, nullptr);
  bare->release();

  auto* context = static_cast<igVisualContext*>(igMetaObject::createInstance(igVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  igPSPSpriteArray2* sprites = makeSprites();
  ASSERT_EQ(sprites->configure(0, 2, context), 1);
  for (int i = 0; i < 2; ++i)
    EXPECT_NE(static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(i))->_vertexStream, nullptr) << i;
  sprites->release();
  context->release();
}

TEST_F(PSPSpriteArray2, TheScratchBlockIsSixteenByteAligned) {
  igPSPSpriteArray2::getClassMeta();
  void* block = igPSPSpriteArray2::getScratchBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  std::memset(block, 0, 128);
}

class PSPSpriteArray2File : public PSPSpriteArray2, public ::testing::WithParamInterface<bool> {};

TEST_P(PSPSpriteArray2File, ASpriteArrayTravelsAsTheGenericClassWithItsData) {
  igPSPSpriteArray2* sprites = makeSprites();
  sprites->_spriteSize = 0.75f;
  sprites->setName("sparks");
  addSpriteData<igUnsignedIntList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, kColors);
  addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<igVec2f>{{1, 2}, {3, 4}});
  ASSERT_EQ(sprites->configure(0, 2, nullptr), 1);

  int written = 0;
  const std::string bytes = igbgen::writeObjectBytes(sprites, "sprites", GetParam(), &written);
  EXPECT_GT(written, 0);
  EXPECT_EQ(bytes.find("igPSPSpriteArray2"), std::string::npos);
  EXPECT_NE(bytes.find("igSpriteArray2"), std::string::npos);
  int read = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "sprites.igb", &read);
  EXPECT_GT(read, 0);
  ASSERT_NE(directory, nullptr);
  igPSPSpriteArray2* back = nullptr;
  for (int i = 0; i < directory->getEntryCount() && !back; ++i) {
    if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(directory->getRef(i));
    if (object && object != sprites && object->isOfType(igSpriteArray2::getClassMeta()))
      back = static_cast<igPSPSpriteArray2*>(object);
  }
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getMeta(), igPSPSpriteArray2::getClassMeta());
  EXPECT_STREQ(back->getName(), "sparks");
  EXPECT_FLOAT_EQ(back->_spriteSize, 0.75f);
  // The run-time state stays behind.
  EXPECT_EQ(back->_internalFormat, 0u);
  EXPECT_FALSE(back->isConfigured());
  EXPECT_EQ(back->_vertexDataList->getCount(), 0);
  EXPECT_EQ(back->_vertexArrayList->getCount(), 0);
  ASSERT_EQ(back->_objList->getCount(), 3);

  ASSERT_EQ(back->configure(0, 1, nullptr), 1);
  EXPECT_EQ(back->_internalFormat, 0x2u | 0x4u | 0x8u | 0x40u);
  EXPECT_EQ(back->getSpriteCount(), 2);
  igVertexDataAccess access;
  access._componentType = IG_VERTEX_COMPONENT_POSITION;
  back->lockComponent(access);
  ASSERT_NE(access._data, nullptr);
  EXPECT_EQ(std::memcmp(access._data, kPositions.data(), kPositions.size() * sizeof(igVec3f)), 0);
  access._componentType = IG_VERTEX_COMPONENT_COLOR;
  back->lockComponent(access);
  EXPECT_EQ(std::memcmp(access._data, kColors.data(), kColors.size() * sizeof(unsigned int)), 0);
  int count = 0;
  int pair = 0;
  float buffer = 0;
  const float* size = back->getSpriteSize(count, pair, &buffer, 1);
  EXPECT_FLOAT_EQ(size[0], 3.0f);
  EXPECT_FLOAT_EQ(size[1], 4.0f);
  igbgen::releaseReadDirectory(directory);
  sprites->release();
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, PSPSpriteArray2File, ::testing::Bool());

}  // namespace
}  // namespace Gap::Gfx
