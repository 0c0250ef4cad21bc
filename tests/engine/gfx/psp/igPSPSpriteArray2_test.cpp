// The console's sprite array: configure chooses sprite pairs or triangles and
// the format bits, builds the ring of vertex arrays, the array travels
// through IGB files as an igSpriteArray2, and the draws expand the sprites
// into the ring's GE buffers and write their draw words.
#include "engine/gfx/psp/igPSPSpriteArray2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVecIntegers.h"
#include "tests/engine/gfx/geometry/igSpriteTestSupport.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;
using Math::igVec2f;
using Math::igVec3f;
using testing::addSpriteData;

// Every full per-sprite list here has two entries to match these two positions;
// DataShorterThanThePositionsAreLeftUnused depends on that count when it passes lists of one.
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

  // The caller owns the returned array and must release it. It holds positions but is not
  // configured, so a test can still add data that configure takes into account.
  static igPSPSpriteArray2* makeSprites() {
    auto* sprites = igPSPSpriteArray2::instantiateFromPool(nullptr);
    addSpriteData<Math::igVec3fList>(sprites, IG_VERTEX_COMPONENT_POSITION, 0, kPositions);
    return sprites;
  }

  // The elements of the ring array's data of that type (index 0).
  template <class Element>
  static std::vector<Element> ringData(igPSPSpriteArray2* sprites, int array, IG_VERTEX_COMPONENT_TYPE type) {
    // Reads the array's vertex data lists rather than the GE buffer, so it also works when
    // configure was given no context. An empty result stands for data that was not built, which
    // several tests check for.
    auto* ring = static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(array));
    igVertexData* data = ring ? ring->findVertexData(type, 0) : nullptr;
    if (!data || !data->_data) return {};
    // The size is taken in bytes because Element need not be the list's own element type: weights
    // are read as single bytes, and byte-quad colours as whole words. The division drops a partial
    // element at the end, so the copy cannot overrun `out`.
    const int bytes = data->_data->getCount() * data->_data->getElementSize();
    std::vector<Element> out(static_cast<std::size_t>(bytes) / sizeof(Element));
    std::memcpy(out.data(), data->_data->getData(), out.size() * sizeof(Element));
    return out;
  }
};

// A size mismatch ends this helper before it indexes past `got`, but the calling test carries on
// after it.
void expectVec2(const std::vector<igVec2f>& got, const std::vector<igVec2f>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "vertex " << i;
    EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "vertex " << i;
  }
}

// The table ties each bit to its input: 0x2 is set in every row, 0x4 comes with colours, 0x10 with
// both rectangle corners and 0x8 without them, 0x20 with float sizes, 0x40 with pair sizes and
// 0x80 with angles. Angles also switch from two vertices per sprite to six, since a sprite pair
// can only describe an upright rectangle.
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
    // The trace prints the enumerator's number, so a failure under 5 belongs to kAnglesAndSizes.
    SCOPED_TRACE(c.extra);
    igPSPSpriteArray2* sprites = makeSprites();
    // This adds only the maxima; the minima come from the next condition, which kOneRectCorner
    // shares. That case therefore ends up with texture coordinate 0 and no 1.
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
      // Two sprites give 4 positions as sprite pairs and 12 as triangles. Each ring array has its
      // own full set, so the check runs for all three.
      EXPECT_EQ(ringData<igVec3f>(sprites, i, IG_VERTEX_COMPONENT_POSITION).size(), 2u * c.perSprite);
    }
    sprites->release();
  }
}

TEST_F(PSPSpriteArray2, ASecondConfigureChangesNothing) {
  igPSPSpriteArray2* sprites = makeSprites();
  ASSERT_EQ(sprites->configure(0, 2, nullptr), 1);
  igObject* first = sprites->_vertexArrayList->get(0);
  // Moving the index off zero makes a reset by the second configure visible; left at 0, the last
  // check could not tell a reset from no change.
  sprites->_currentVertexIndex = 1;
  // A different ring size is asked for on purpose: if the ring were rebuilt, the count would
  // become 4 and the first array would be another object.
  EXPECT_EQ(sprites->configure(0, 4, nullptr), 1);
  EXPECT_EQ(sprites->_vertexArrayList->getCount(), 2);
  EXPECT_EQ(sprites->_vertexArrayList->get(0), first);
  EXPECT_EQ(sprites->_vertexDataList->getCount(), 1);
  EXPECT_EQ(sprites->_currentVertexIndex, 1);
  sprites->release();
}

// The array stays unconfigured after the first attempt, so the second goes through the work again
// instead of returning early. The counts must still be one data entry and two ring arrays, not two
// and four.
TEST_F(PSPSpriteArray2, WithoutPositionsNothingIsBuiltAndRetriesDoNotPileUp) {
  auto* sprites = igPSPSpriteArray2::instantiateFromPool(nullptr);
  addSpriteData<igUnsignedIntList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, kColors);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The result is 1 here too, so a caller has to ask isConfigured to learn whether the sprites
    // can be drawn.
    EXPECT_EQ(sprites->configure(0, 2, nullptr), 1);
    EXPECT_FALSE(sprites->isConfigured());
    EXPECT_EQ(sprites->_vertexDataList->getCount(), 1);
    ASSERT_EQ(sprites->_vertexArrayList->getCount(), 2);
    auto* ring = static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(0));
    EXPECT_EQ(ring->_objList->getCount(), 0);
  }
  sprites->release();
}

// With one size for all sprites, both vertices of a pair keep the sprite's centre, and the weights
// and indices tell the GE which of two matrices moves each one to its corner. The data are thus
// the same in every ring array.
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
      // Vertices 0 and 1 belong to sprite 0, and 2 and 3 to sprite 1, hence v / 2.
      EXPECT_EQ(positions[v].x, kPositions[v / 2].x);
      EXPECT_EQ(positions[v].z, kPositions[v / 2].z);
    }
    EXPECT_EQ(ringData<unsigned int>(sprites, a, IG_VERTEX_COMPONENT_COLOR),
              (std::vector<unsigned int>{kColors[0], kColors[0], kColors[1], kColors[1]}));
    // The first vertex of a pair takes the minimum x with the maximum y, the second the maximum x
    // with the minimum y. Sprite 0 has minimum (0.1, 0.2) and maximum (0.3, 0.4), which gives
    // (0.1, 0.4) and (0.3, 0.2).
    expectVec2(ringData<igVec2f>(sprites, a, IG_VERTEX_COMPONENT_TEXCOORD),
               {{0.1f, 0.4f}, {0.3f, 0.2f}, {0.5f, 0.8f}, {0.7f, 0.6f}});
    // Each vertex has two weights: 255, 0 gives the first vertex wholly to matrix 0, and 0, 255
    // gives the second wholly to matrix 1. Four vertices make eight bytes.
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
  // Without rectangles each sprite shows the whole texture, as if its minimum were (0, 0) and its
  // maximum (1, 1).
  expectVec2(ringData<igVec2f>(sized, 0, IG_VERTEX_COMPONENT_TEXCOORD), {{0, 1}, {1, 0}, {0, 1}, {1, 0}});
  // Per-sprite sizes cannot be expressed by two matrices shared by the whole draw, so the corners
  // are written into the positions at draw time and no weights or indices are needed.
  EXPECT_TRUE(ringData<unsigned char>(sized, 0, IG_VERTEX_COMPONENT_WEIGHT).empty());
  EXPECT_TRUE(ringData<unsigned char>(sized, 0, IG_VERTEX_COMPONENT_INDEX).empty());
  EXPECT_TRUE(ringData<unsigned int>(sized, 0, IG_VERTEX_COMPONENT_COLOR).empty());
  sized->release();
  sprites->release();
}

TEST_F(PSPSpriteArray2, TurnedSpritesGetSixVerticesInTheTriangleOrder) {
  igPSPSpriteArray2* sprites = makeSprites();
  // Colours are given here as four separate bytes instead of packed words; configure must accept
  // both and set the same 0x4 bit.
  addSpriteData<Math::igVec4ucList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0,
                                    std::vector<Math::igVec4uc>{{1, 2, 3, 4}, {5, 6, 7, 8}});
  addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_RADIAN, 0, std::vector<float>{0.5f, 1.0f});
  ASSERT_EQ(sprites->configure(0, 1, nullptr), 1);
  ASSERT_EQ(sprites->_internalFormat, 0x2u | 0x4u | 0x8u | 0x80u);
  const std::vector<unsigned int> colors = ringData<unsigned int>(sprites, 0, IG_VERTEX_COMPONENT_COLOR);
  ASSERT_EQ(colors.size(), 12u);
  for (int v = 0; v < 12; ++v) {
    // Looking at the bytes in memory order checks that the first and last channel were not
    // swapped, whatever the byte order of the machine running the test.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&colors[v]);
    EXPECT_EQ(bytes[0], v < 6 ? 1 : 5) << v;
    EXPECT_EQ(bytes[3], v < 6 ? 4 : 8) << v;
  }
  // The two triangles are (0,1), (0,0), (1,1) and (1,0), (1,1), (0,0). They share the diagonal
  // from (0,0) to (1,1), so together they cover the rectangle once.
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
  // The maxima are long enough, but the minima above have a single entry. A rectangle needs both,
  // so the pair is dropped and the format falls back to 0x8.
  addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_TEXCOORD, 1, kMaxima);
  addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<float>{1});
  addSpriteData<igFloatList>(sprites, IG_VERTEX_COMPONENT_RADIAN, 0, std::vector<float>{1});
  ASSERT_EQ(sprites->configure(0, 1, nullptr), 1);
  // The presence of angle data is enough to choose triangles, while the 0x80 bit also needs an
  // angle for every sprite. The primitive and the format bit can therefore disagree, and code must
  // not infer one from the other.
  EXPECT_EQ(sprites->_internalPrimitive, IG_GFX_DRAW_TRIANGLES);
  EXPECT_EQ(sprites->_internalFormat, 0x2u | 0x8u);
  EXPECT_TRUE(ringData<unsigned int>(sprites, 0, IG_VERTEX_COMPONENT_COLOR).empty());
  float buffer = 0;
  int count = -1;
  int pair = -1;
  // Sprite 1 has no entry in the one-element size list, so the answer must come back through the
  // caller's buffer rather than as a pointer into the list.
  EXPECT_EQ(sprites->getSpriteSize(count, pair, &buffer, 1), &buffer);
  sprites->release();
}

TEST_F(PSPSpriteArray2, GivenAContextEveryRingArrayIsPreparedForIt) {
  igPSPSpriteArray2* bare = makeSprites();
  ASSERT_EQ(bare->configure(0, 2, nullptr), 1);
  // Without a context the vertex data exist but have no GE stream, so such an array can be
  // inspected with ringData but not through a stream.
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
  // 128 bytes is the room for two 4x4 float matrices of 64 bytes each, which is what a draw with
  // one global size stores in the block.
  std::memset(block, 0, 128);
}

// --- Drawing through a console context -------------------------------------------

class PSPSpriteDraw : public testing::PSPStateTest {
 protected:
  // Sprites at the positions with the extra data added by `extra`,
  // configured for the context with `rings` vertex arrays.
  template <typename Extra>
  igPSPSpriteArray2* makeSprites(const std::vector<igVec3f>& positions, int rings, Extra extra) {
    // The extra data must be added before configure, because configure reads them to choose the
    // primitive and format, and a later call on a configured array changes nothing.
    auto* sprites = igPSPSpriteArray2::instantiateFromPool(nullptr);
    addSpriteData<Math::igVec3fList>(sprites, IG_VERTEX_COMPONENT_POSITION, 0, positions);
    extra(sprites);
    // An ASSERT cannot be used in a function that returns a value, so a failed configure is
    // recorded and the array is still handed back.
    EXPECT_EQ(sprites->configure(0, rings, context), 1);
    return sprites;
  }

  // Component `component` (a GE component) of every vertex the GE reads
  // from ring array `ring`.
  template <class Element>
  static std::vector<Element> ringVertices(igPSPSpriteArray2* sprites, int ring, int component) {
    // Unlike ringData this reads the interleaved buffer the GE is given: component c of vertex v
    // lies at v * stride + offset[c]. It needs an array configured with a context, and a component
    // that the stream really holds.
    auto* array = static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(ring));
    auto* stream = static_cast<igPSPVertexStream*>(array->_vertexStream);
    std::vector<Element> out(stream->_vertexCount);
    for (unsigned v = 0; v < stream->_vertexCount; ++v)
      std::memcpy(&out[v], stream->_vbuffer + v * stream->_stride + stream->_offset[component], sizeof(Element));
    return out;
  }
  static std::vector<igVec3f> ringPositions(igPSPSpriteArray2* sprites, int ring) {
    return ringVertices<igVec3f>(sprites, ring, kGEPosition);
  }

  // The words a sprite draw writes, after the bound state has gone out.
  std::vector<uint32_t> drawWords(igPSPSpriteArray2* sprites, int first, int count) {
    // The pending state is flushed and finished before the start is noted, so the range holds only
    // what the draw itself writes. Taking the pointer earlier would mix in words from the setup.
    // The range is valid as long as the writes stay in one contiguous buffer.
    flushWords();
    context->finish();
    const uint32_t* begin = context->getWritePointer();
    sprites->draw(first, count, context);
    return std::vector<uint32_t>(begin, static_cast<const uint32_t*>(context->getWritePointer()));
  }

  // The primitive words among `words`.
  static std::vector<uint32_t> primitiveWords(const std::vector<uint32_t>& words) {
    std::vector<uint32_t> out;
    // The top byte of a GE word is its command, and 0x04 draws primitives. Bits 16 to 18 give the
    // type and the low 16 bits the vertex count: 0x04060002 is sprites with 2 vertices, 0x0403000C
    // triangles with 12.
    for (uint32_t word : words)
      if (word >> 24 == 0x04) out.push_back(word);
    return out;
  }

  static Math::igMatrix44f translation(float x, float y, float z) {
    Math::igMatrix44f m;
    Math::igMatrix44f::makeTranslation(m, igVec3f(x, y, z));
    return m;
  }
};

void expectCorners(const std::vector<igVec3f>& got, const std::vector<igVec3f>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << "vertex " << i;
  }
}

TEST_F(PSPSpriteDraw, EachDrawFillsTheNextArrayOfTheRing) {
  // The per-sprite size matters: it makes each draw compute new positions. With one global size
  // the positions would stay as built, and the rings could not be told apart.
  igPSPSpriteArray2* sprites = makeSprites({{0, 0, 0}}, 3, [](igPSPSpriteArray2* s) {
    addSpriteData<igFloatList>(s, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<float>{1});
  });
  // Three arrays serve four draws, so the fourth wraps round to array 0.
  const int rings[] = {0, 1, 2, 0};
  for (int draw = 0; draw < 4; ++draw) {
    SCOPED_TRACE(draw);
    context->setMatrix(1, translation(10.0f * (draw + 1), 0, 0));
    sprites->draw(0, 1, context);
    // The sprite is at the origin with size 1, which reaches 1 to each side of the centre, so the
    // first corner is the translation minus 1: 9, 19, 29, then 39.
    EXPECT_FLOAT_EQ(ringPositions(sprites, rings[draw])[0].x, 10.0f * (draw + 1) - 1.0f);
  }
  EXPECT_EQ(sprites->_currentVertexIndex, 1);
  // Arrays 1 and 2 still hold draws 1 and 2, at 20 - 1 and 30 - 1. The fourth draw touched only
  // array 0, so buffers of the latest draws are not overwritten while the GE may still read them.
  EXPECT_FLOAT_EQ(ringPositions(sprites, 1)[0].x, 19.0f);
  EXPECT_FLOAT_EQ(ringPositions(sprites, 2)[0].x, 29.0f);
  sprites->release();
}

TEST_F(PSPSpriteDraw, PerSpriteSizesGiveEyeSpaceCornersDrawnAsSpritePairs) {
  // Drawing only sprite 1 needs a sprite 0 with another position, so that a draw starting at the
  // wrong sprite or rewriting too much shows up.
  igPSPSpriteArray2* sprites = makeSprites({{7, 7, 7}, {0, 0, 0}}, 1, [](igPSPSpriteArray2* s) {
    addSpriteData<Math::igVec2fList>(s, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<igVec2f>{{3, 3}, {1, 2}});
  });
  // Whatever stream slot 0 and the model-view stack held comes back.
  igPSPSpriteArray2* other = makeSprites({{0, 0, 0}}, 1, [](igPSPSpriteArray2*) {});
  igVertexArray2* bound = static_cast<igVertexArray2*>(other->_vertexArrayList->get(0));
  context->setVertexArray2(bound, 0);
  const Math::igMatrix44f eye = translation(0, 0, -5);
  context->setMatrix(1, eye);

  const std::vector<uint32_t> words = drawWords(sprites, 1, 1);
  // Sprite 0 keeps the position the ring was built with.
  expectCorners(ringPositions(sprites, 0), {{7, 7, 7}, {7, 7, 7}, {-1, 2, -5}, {1, -2, -5}});
  auto* stream =
      static_cast<igPSPVertexStream*>(static_cast<igVertexArray2*>(sprites->_vertexArrayList->get(0))->_vertexStream);
  // Sprite 1 starts at vertex 2, as each sprite takes two vertices, so the draw must point the GE
  // two strides into the buffer. The address command, 0x01, carries the low 24 bits of that
  // address.
  const uint32_t address = geAddress(stream->_vbuffer + 2 * stream->_stride);
  EXPECT_NE(std::find(words.begin(), words.end(), 0x01000000u | (address & 0xFFFFFFu)), words.end());
  EXPECT_EQ(primitiveWords(words), std::vector<uint32_t>{0x04060002u});

  EXPECT_EQ(context->getVertexArray2(0), bound);
  Math::igMatrix44f top;
  context->getMatrix(1, top);
  EXPECT_EQ(std::memcmp(&top, &eye, sizeof top), 0);
  // A depth of 1 shows that whatever the draw pushed was popped again; comparing only the top
  // matrix would miss a leftover copy.
  EXPECT_EQ(context->_mvMat->getCount(), 1);
  other->release();
  sprites->release();
}

TEST_F(PSPSpriteDraw, TurnedSpritesGiveSixCornersAndTwoTrianglesEach) {
  igPSPSpriteArray2* sprites = makeSprites({{0, 0, -5}, {10, 0, -5}}, 1, [](igPSPSpriteArray2* s) {
    addSpriteData<Math::igVec2fList>(s, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<igVec2f>{{1, 2}, {1, 2}});
    addSpriteData<igFloatList>(s, IG_VERTEX_COMPONENT_RADIAN, 0, std::vector<float>{0.0f, 1.5707963f});
  });
  // No model-view is set here, so the positions pass through unchanged. A turn by a right angle
  // maps (x, y) to (-y, x): sprite 1's first corner (-1, 2) becomes (-2, -1), and at centre x = 10
  // that is (8, -1).
  const std::vector<uint32_t> words = drawWords(sprites, 0, 2);
  // A right angle swaps the roles of width and height.
  expectCorners(ringPositions(sprites, 0), {{-1, 2, -5},
                                            {-1, -2, -5},
                                            {1, 2, -5},
                                            {1, -2, -5},
                                            {1, 2, -5},
                                            {-1, -2, -5},
                                            {8, -1, -5},
                                            {12, -1, -5},
                                            {8, 1, -5},
                                            {12, 1, -5},
                                            {8, 1, -5},
                                            {12, -1, -5}});
  EXPECT_EQ(primitiveWords(words), std::vector<uint32_t>{0x0403000Cu});
  sprites->release();
}

TEST_F(PSPSpriteDraw, OneGlobalSizeMovesTheCornersByTwoBlendMatricesAndRestoresTheBlendState) {
  igPSPSpriteArray2* sprites = makeSprites({{1, 2, 3}}, 1, [](igPSPSpriteArray2* s) { s->_spriteSize = 0.25f; });
  // The three bones and the disabled blending are unlike what the draw needs, two matrices and
  // blending on, so a state that was not restored cannot pass unnoticed.
  const Math::igMatrix44f bones[3] = {Math::kIGIdentityMatrix, Math::kIGIdentityMatrix, Math::kIGIdentityMatrix};
  context->setBlendMatrices(3, bones);
  context->setVertexBlendState(false);
  const Math::igMatrix44f eye = translation(0, 0, -5);
  context->setMatrix(1, eye);

  const std::vector<uint32_t> words = drawWords(sprites, 0, 1);
  // The buffer keeps the untransformed centre for both vertices; the move to eye space and to the
  // corners happens in the GE.
  expectCorners(ringPositions(sprites, 0), {{1, 2, 3}, {1, 2, 3}});
  const auto* corners = static_cast<const Math::igMatrix44f*>(igPSPSpriteArray2::getScratchBlock());
  // Each matrix is the model-view with the corner's offset added in eye space. For the centre (1,
  // 2, 3), matrix 0 gives (0.75, 2.25, -2) and matrix 1 gives (1.25, 1.75, -2).
  const Math::igMatrix44f want[2] = {translation(-0.25f, 0.25f, -5), translation(0.25f, -0.25f, -5)};
  EXPECT_EQ(std::memcmp(corners, want, sizeof want), 0);
  // The two matrices went to the GE as bones 0 and 1 before the draw.
  const auto select = std::find(words.begin(), words.end(), 0x2A000000u);
  ASSERT_NE(select, words.end());
  // A bone matrix is sent as 12 values, so two make 24. The count runs to the end of the draw's
  // words, so it also shows that restoring the caller's three bones sends no matrix words during
  // the draw.
  EXPECT_EQ(std::count_if(select, words.end(), [](uint32_t w) { return w >> 24 == 0x2B; }), 24);
  EXPECT_EQ(primitiveWords(words), std::vector<uint32_t>{0x04060002u});

  // The pointer itself is compared: the context refers to the caller's array instead of copying
  // it, so `bones` must outlive its use.
  EXPECT_EQ(context->_blendMatrices, static_cast<const void*>(bones));
  EXPECT_EQ(context->getBlendMatricesCount(), 3);
  EXPECT_FALSE(context->getVertexBlendState());
  sprites->release();
}

TEST_F(PSPSpriteDraw, ChangedColoursAndRectanglesReachEachArrayOnceWhileTheirSequenceLasts) {
  igVertexData* colors = nullptr;
  igVertexData* minima = nullptr;
  // The lambda captures by reference so that the data objects can be edited after configure has
  // already built the ring from their old values.
  igPSPSpriteArray2* sprites = makeSprites({{0, 0, 0}}, 3, [&](igPSPSpriteArray2* s) {
    colors = addSpriteData<igUnsignedIntList>(s, IG_VERTEX_COMPONENT_COLOR, 0, std::vector<unsigned int>{0xFF0000FFu});
    minima = addSpriteData<Math::igVec2fList>(s, IG_VERTEX_COMPONENT_TEXCOORD, 0, std::vector<igVec2f>{{0, 0}});
    addSpriteData<Math::igVec2fList>(s, IG_VERTEX_COMPONENT_TEXCOORD, 1, std::vector<igVec2f>{{1, 1}});
  });
  *static_cast<unsigned int*>(colors->_data->getData()) = 0xFF00FF00u;
  *static_cast<igVec2f*>(minima->_data->getData()) = {0.5f, 0.25f};
  // The sequence is the number of coming draws that copy the changed data into their array.
  // Colours get 2 and rectangles 1, so that each counter is seen to run separately.
  sprites->_colorEditSequence = 2;
  sprites->_texCoordEditSequence = 1;
  // Draw n fills array n. Colours reach arrays 0 and 1, rectangles only array 0, and both counters
  // stop at 0 rather than going negative on the later draws.
  for (int draw = 0; draw < 3; ++draw) sprites->draw(0, 1, context);
  EXPECT_EQ(sprites->_colorEditSequence, 0);
  EXPECT_EQ(sprites->_texCoordEditSequence, 0);
  const unsigned int wantColors[3] = {0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu};
  // With the minimum changed to (0.5, 0.25) and the maximum still (1, 1), the pair becomes (0.5,
  // 1) and (1, 0.25).
  const std::vector<igVec2f> wantCorners[3] = {{{0.5f, 1}, {1, 0.25f}}, {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}};
  for (int ring = 0; ring < 3; ++ring) {
    SCOPED_TRACE(ring);
    EXPECT_EQ(ringVertices<unsigned int>(sprites, ring, kGEColour),
              (std::vector<unsigned int>{wantColors[ring], wantColors[ring]}));
    expectVec2(ringVertices<igVec2f>(sprites, ring, kGETexture), wantCorners[ring]);
  }
  sprites->release();
}

// A draw reads only what the array holds: without positions or without
// vertex arrays nothing is drawn, and a run is cut to the sprites held.
TEST_F(PSPSpriteDraw, DrawsStayWithinWhatTheArrayHolds) {
  igPSPSpriteArray2* noPositions = igPSPSpriteArray2::instantiateFromPool(nullptr);
  addSpriteData<igUnsignedIntList>(noPositions, IG_VERTEX_COMPONENT_COLOR, 0, kColors);
  ASSERT_EQ(noPositions->configure(0, 2, context), 1);
  EXPECT_TRUE(primitiveWords(drawWords(noPositions, 0, 2)).empty());
  noPositions->release();

  // A ring of zero arrays still counts as configured, so isConfigured alone does not promise that
  // there is an array to fill; the draw has to cope with that itself.
  igPSPSpriteArray2* noRing = makeSprites(kPositions, 0, [](igPSPSpriteArray2*) {});
  ASSERT_TRUE(noRing->isConfigured());
  EXPECT_TRUE(primitiveWords(drawWords(noRing, 0, 2)).empty());
  noRing->release();

  igPSPSpriteArray2* sprites = makeSprites(kPositions, 1, [](igPSPSpriteArray2*) {});
  // With two sprites held, a run of 100 from sprite 1 is cut to one sprite, or 2 vertices.
  // Starting at 2 is already past the end, and a negative start draws nothing instead of being
  // moved up to 0.
  const struct {
    int first;
    int count;
    std::vector<uint32_t> primitives;
  } cases[] = {
      {0, 2, {0x04060004u}}, {1, 100, {0x04060002u}}, {2, 1, {}}, {-1, 1, {}}, {0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(primitiveWords(drawWords(sprites, c.first, c.count)), c.primitives);
  }
  sprites->release();
}

class PSPSpriteArray2File : public PSPSpriteArray2, public ::testing::WithParamInterface<bool> {};

TEST_P(PSPSpriteArray2File, ASpriteArrayTravelsAsTheGenericClassWithItsData) {
  igPSPSpriteArray2* sprites = makeSprites();
  sprites->_spriteSize = 0.75f;
  sprites->setName("sparks");
  addSpriteData<igUnsignedIntList>(sprites, IG_VERTEX_COMPONENT_COLOR, 0, kColors);
  addSpriteData<Math::igVec2fList>(sprites, IG_VERTEX_COMPONENT_SIZE, 0, std::vector<igVec2f>{{1, 2}, {3, 4}});
  // Configuring before the write fills the format, data list and ring, so finding them empty after
  // the read proves they were not saved.
  ASSERT_EQ(sprites->configure(0, 2, nullptr), 1);

  int written = 0;
  const std::string bytes = igbgen::writeObjectBytes(sprites, "sprites", GetParam(), &written);
  EXPECT_GT(written, 0);
  // The console name does not contain "igSpriteArray2" as a substring, because "PSP" follows its
  // "ig", so the next check can only be met by the generic name.
  EXPECT_EQ(bytes.find("igPSPSpriteArray2"), std::string::npos);
  EXPECT_NE(bytes.find("igSpriteArray2"), std::string::npos);
  int read = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "sprites.igb", &read);
  EXPECT_GT(read, 0);
  ASSERT_NE(directory, nullptr);
  igPSPSpriteArray2* back = nullptr;
  for (int i = 0; i < directory->getEntryCount() && !back; ++i) {
    // The directory can also hold entries that are not objects, and their references must not be
    // cast to igObject.
    if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(directory->getRef(i));
    if (object && object != sprites && object->isOfType(igSpriteArray2::getClassMeta()))
      back = static_cast<igPSPSpriteArray2*>(object);
  }
  ASSERT_NE(back, nullptr);
  // The file names the generic class, yet the object read back is exactly the console one. This is
  // also what the cast in the loop relies on.
  EXPECT_EQ(back->getMeta(), igPSPSpriteArray2::getClassMeta());
  EXPECT_STREQ(back->getName(), "sparks");
  EXPECT_FLOAT_EQ(back->_spriteSize, 0.75f);
  // The run-time state stays behind.
  EXPECT_EQ(back->_internalFormat, 0u);
  EXPECT_FALSE(back->isConfigured());
  EXPECT_EQ(back->_vertexDataList->getCount(), 0);
  EXPECT_EQ(back->_vertexArrayList->getCount(), 0);
  // Positions, colours and sizes travel in the object list. The vertex data list starts empty and
  // is filled from it by configure, which is why the array must be configured again before use.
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
  // Sprite 1's pair is (3, 4). Two floats are read although `buffer` holds one, so for pair sizes
  // the result has to point into the size data and not at the buffer.
  const float* size = back->getSpriteSize(count, pair, &buffer, 1);
  EXPECT_FLOAT_EQ(size[0], 3.0f);
  EXPECT_FLOAT_EQ(size[1], 4.0f);
  // The array read back came from the directory and is not released separately, so `back` and the
  // pointers obtained from it must not be used after this.
  igbgen::releaseReadDirectory(directory);
  sprites->release();
}

// Runs the round trip with the writer's flag both false and true; the data read back must be the
// same for each.
INSTANTIATE_TEST_SUITE_P(ByteOrders, PSPSpriteArray2File, ::testing::Bool());

}  // namespace
}  // namespace Gap::Gfx
