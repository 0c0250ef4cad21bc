// The flush of the console context: which words reach the display list, in
// which order, and what stays for the next flush.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathConstants.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

// Each test marks some state, flushes, and compares the returned words. The top byte of a word is
// the command and the low 24 bits are its argument, so most expectations shift by 24 or mask with
// 0xFFFFFF.
class PSPFlushTest : public testing::PSPStateTest {
 protected:
  // Drops the arguments, so that a test can check which commands went out and in what order
  // without fixing their values: 0x48000000 with any argument becomes 0x48.
  static std::vector<unsigned> commandsOf(const std::vector<uint32_t>& words) {
    std::vector<unsigned> commands;
    for (uint32_t word : words) commands.push_back(word >> 24);
    return commands;
  }
};

// The commands the start-up bitmap leaves out.
std::set<unsigned> initiallyClean() {
  // Among these are the matrix data commands 0x2B, 0x3B, 0x3D, 0x3F and 0x41. They go out behind
  // their select word and not from the bitmap walk. The 24 entries here and the 19 from the two
  // loops leave 213 of the 256 commands dirty at start-up.
  std::set<unsigned> clean = {0x00, 0x11, 0x14, 0x29, 0x2B, 0x34, 0x35, 0x39, 0x3B, 0x3D, 0x3F, 0x41,
                              0x4E, 0x4F, 0x52, 0x59, 0x5A, 0xB6, 0xB7, 0xD1, 0xD3, 0xEA, 0xED, 0xEF};
  for (unsigned c = 0x03; c <= 0x0F; ++c) clean.insert(c);
  for (unsigned c = 0xFA; c <= 0xFF; ++c) clean.insert(c);
  return clean;
}

TEST_F(PSPFlushTest, TheFirstFlushSendsTheMatricesThenEveryDirtyCommandOnceAscending) {
  initializeCommandShadow();
  // Every group bit is set, so each group has its turn in this one flush, whatever state the
  // fixture left behind.
  context->_dirtyState = 0xFFFFFFFFu;
  const std::vector<uint32_t> words = flushWords();

  // The four matrices first: select word, then 12 (16 for the projection)
  // data words.
  const struct {
    unsigned select;
    unsigned data;
    size_t count;
  } matrices[] = {{0x3A, 0x3B, 12}, {0x3C, 0x3D, 12}, {0x3E, 0x3F, 16}, {0x40, 0x41, 12}};
  size_t at = 0;
  // `at` ends up on the first word after the matrices: 13 + 13 + 17 + 13 = 56. The assertion comes
  // before the reads because at + m.count is the last index the inner loop touches.
  for (const auto& m : matrices) {
    ASSERT_LT(at + m.count, words.size());
    EXPECT_EQ(words[at] >> 24, m.select) << "word " << at;
    for (size_t i = 1; i <= m.count; ++i) EXPECT_EQ(words[at + i] >> 24, m.data) << "word " << at + i;
    at += m.count + 1;
  }
  // Then the dirty words, each once, in ascending order: every command of
  // the start-up bitmap but the matrix selects sent above.
  const std::set<unsigned> clean = initiallyClean();
  // 0x2A stays in this list: the bone select word does go out in the walk, although its dirty bit
  // is still set afterwards. With 43 clean commands and four selects taken out, 209 commands are
  // expected.
  std::vector<unsigned> expected;
  for (unsigned c = 0; c < 256; ++c)
    if (!clean.count(c) && c != 0x3A && c != 0x3C && c != 0x3E && c != 0x40) expected.push_back(c);
  // Comparing the whole remainder also catches a word sent twice, a word out of order and anything
  // written after the last command.
  const std::vector<unsigned> walked = commandsOf(std::vector<uint32_t>(words.begin() + at, words.end()));
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCullingVolume);

  // Nothing goes out again until a setter marks something; the bone select
  // waits for a blended draw.
  for (unsigned w = 0; w < 8; ++w) EXPECT_EQ(GeDirtyCommands[w], w == 1 ? 1u << (0x2A - 32) : 0u) << w;
  // The bitmap holds one bit per command in eight words of 32. 0x2A is 42, so its bit is bit 10 of
  // word 1, and that leftover bit alone must not make a second flush write anything.
  EXPECT_TRUE(flushWords().empty());
}

// The setters only change the stored word and its mark, so the front mode (0x9B000001) is
// overwritten before anything is written out. Fog is set last but comes first, because the walk
// goes by command number, 0x1F before 0x9B, and not by the order of the calls.
TEST_F(PSPFlushTest, ACommandSetTwiceGoesOutOnceWithTheLastValue) {
  clearDirty();
  context->setCullFaceMode(IG_GFX_CULL_FACE_MODE_FRONT);
  context->setCullFaceMode(IG_GFX_CULL_FACE_MODE_BACK);
  context->setFogState(true);
  const std::vector<uint32_t> words = flushWords();
  EXPECT_EQ(words, (std::vector<uint32_t>{0x1F000001u, 0x9B000000u}));
}

TEST_F(PSPFlushTest, TheGroupBuildersRunBeforeTheirWordsAreSent) {
  clearDirty();
  context->setBlendFunction(IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA, IG_GFX_BLENDING_FUNCTION_ONE);
  // Blue is the third component and lands in bits 16 to 23, which gives 0xCFFF0000. A builder that
  // swapped red and blue would send 0xCF0000FF.
  context->setFogColor(Math::igVec4f{0.0f, 0.0f, 1.0f, 1.0f});
  context->setFogNear(5.0f);
  context->setFogFar(5.0f);
  // Kept from before the flush to show that the builder leaves the stored word alone as well.
  // Checking only the sent words would miss a changed value that goes out at some later flush.
  const uint32_t fogDistance = GeCommandShadow[0xCE];
  const std::vector<uint32_t> words = flushWords();
  EXPECT_EQ(words,
            (std::vector<uint32_t>{0xCD000000u | geFloat24(5.0f), 0xCFFF0000u, 0xDF0000A2u, 0xE0000000u, 0xE1FFFFFFu}))
      << "equal fog distances leave 0xCE out";
  EXPECT_EQ(GeCommandShadow[0xCE], fogDistance);
}

TEST_F(PSPFlushTest, OnlyTheCullingVolumeGroupDirtyMakesTheFlushDoNothing) {
  clearDirty();
  context->setCullFaceMode(IG_GFX_CULL_FACE_MODE_FRONT);
  // A plain assignment, so any group bit the setter raised is lost while the mark of 0x9B in the
  // bitmap stays. This separates the two levels: the bitmap is walked only when a group bit other
  // than the culling volume asks for work.
  context->_dirtyState = igPSPVisualContext::kDirtyCullingVolume;
  // The counters are static and may already hold counts from other tests, so they are compared as
  // differences. This one moves only for a flush that does something.
  const int64_t flushes = igPSPVisualContext::statisticValue(25);
  EXPECT_TRUE(flushWords().empty());
  EXPECT_EQ(igPSPVisualContext::statisticValue(25), flushes);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCullingVolume);
  EXPECT_TRUE(isCommandDirty(0x9B));

  // Raising the commands bit is enough to send the word that was held back, without calling the
  // setter again. The culling volume bit survives this flush too.
  context->_dirtyState |= igPSPVisualContext::kDirtyCommands;
  EXPECT_EQ(flushWords(), std::vector<uint32_t>{0x9B000001u});
  EXPECT_EQ(igPSPVisualContext::statisticValue(25), flushes + 1);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCullingVolume);

  // Each light rebuild counts.
  const int64_t lightBuilds = igPSPVisualContext::statisticValue(58);
  // This assignment also drops the culling volume bit, so the light group is the only one pending.
  // The flush counts once more, which makes two since `flushes` was read.
  context->_dirtyState = igPSPVisualContext::kDirtyLights;
  flushWords();
  EXPECT_EQ(igPSPVisualContext::statisticValue(58), lightBuilds + 1);
  EXPECT_EQ(igPSPVisualContext::statisticValue(25), flushes + 2);
}

TEST_F(PSPFlushTest, MatricesGoOutAsTwelveOrSixteenTruncatedFloats) {
  clearDirty();
  Math::igMatrix44f m;
  // Sixteen different values, 0.5 to 8.0, so that a swapped, repeated or skipped element shows up
  // as a wrong word.
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1) * 0.5f;
  context->setMatrix(0, m);  // projection
  const std::vector<uint32_t> words = flushWords();
  ASSERT_GE(words.size(), 17u);
  EXPECT_EQ(words[0] >> 24, 0x3Eu);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(words[1 + i], 0x3F000000u | geFloat24(m.m[i])) << i;

  clearDirty();
  context->setMatrix(1, m);  // model-view
  const std::vector<uint32_t> world = flushWords();
  ASSERT_GE(world.size(), 13u);
  EXPECT_EQ(world[0] >> 24, 0x3Au);
  // Starts behind the select word. The fourth column of each row is left out, which is how sixteen
  // elements become twelve data words; the projection above needs all four columns.
  int k = 1;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column) EXPECT_EQ(world[k++], 0x3B000000u | geFloat24(m(row, column)));
}

TEST_F(PSPFlushTest, TheBoundArraysScaleReachesTheWorldMatrixAndTheTextureScale) {
  auto* array =
      static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igPSPVertexArray1_1::getClassMeta()));
  ASSERT_NE(array, nullptr);
  Math::igMatrix44f scale = Math::kIGIdentityMatrix;
  scale(0, 0) = scale(1, 1) = scale(2, 2) = 2.0f;
  array->_vertScale = 2.0f;
  array->_texScale = 0.5f;
  array->_vertScaleOffsetMatrix = &scale;
  context->_pVertexArray = array;
  Math::igMatrix44f modelView = Math::kIGIdentityMatrix;
  modelView(3, 0) = 1.0f;
  modelView(3, 1) = 2.0f;
  modelView(3, 2) = 3.0f;
  context->setMatrix(1, modelView);
  // Setting the model-view matrix marks it for sending. Those marks are wiped here, so a world
  // matrix in the next flush can come only from the vertex format group having noticed the new
  // scale.
  clearDirty();
  context->_dirtyState = igPSPVisualContext::kDirtyVertexFormat;

  const std::vector<uint32_t> words = flushWords();
  // scale x model-view: the scaled axes, then the translation.
  const float expected[12] = {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3};
  ASSERT_GE(words.size(), 13u);
  EXPECT_EQ(words[0] >> 24, 0x3Au);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(words[1 + i], 0x3B000000u | geFloat24(expected[i])) << i;
  // The 13 matrix words are followed by the bone select and the two texture scale words, so word
  // 14 is the one for 0x48.
  EXPECT_EQ(commandsOf(std::vector<uint32_t>(words.begin() + 13, words.end())),
            (std::vector<unsigned>{0x2A, 0x48, 0x49}));
  EXPECT_EQ(words[14], 0x48000000u | geFloat24(0.5f));
  EXPECT_EQ(context->_currentVertexScale.x, 2.0f);
  EXPECT_EQ(context->_currentVertScaleOffsetMatrix, &scale);

  // The same format again changes nothing.
  context->_dirtyState = igPSPVisualContext::kDirtyVertexFormat;
  for (uint32_t word : flushWords()) EXPECT_NE(word >> 24, 0x3Bu);

  // The context holds the address of `scale` and not a copy, and `scale` is a local of this test.
  // Both the context and the array must let go of it before the test returns.
  context->_pVertexArray = nullptr;
  context->_currentVertScaleOffsetMatrix = nullptr;
  array->_vertScaleOffsetMatrix = nullptr;
  array->release();
}

TEST_F(PSPFlushTest, AfterARecordingTheBoundArraysScaleIsSentAgainOrKeptWithItsMatrix) {
  auto* array =
      static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igPSPVertexArray1_1::getClassMeta()));
  array->configure(0x1, 3, 0);
  Math::igMatrix44f scale = Math::kIGIdentityMatrix;
  scale(0, 0) = scale(1, 1) = scale(2, 2) = 2.0f;
  array->_vertScale = 2.0f;
  array->_vertScaleOffsetMatrix = &scale;
  const struct {
    const char* name;
    IG_GFX_RENDERLIST_MODE_PSP mode;
    bool destroyWhileRecording;  // else the recording is ended
    bool scaleLeftOut;           // the recording ran the vertex-format group
  } cases[] = {
      {"command mode, ended", IG_RENDERLIST_MODE_COMMAND_PSP, false, true},
      {"command mode, stopped by destroying its list", IG_RENDERLIST_MODE_COMMAND_PSP, true, true},
      // Binding during a geometry-mode recording marks nothing: the scale
      // and its matrix stay as they were.
      {"geometry mode", IG_RENDERLIST_MODE_GEOMETRY_PSP, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a flushed binding with the scale in force, so a null matrix afterwards
    // is the work of this recording and not left over from the case before.
    context->setVertexArray(array);
    flushWords();
    ASSERT_EQ(context->_currentVertScaleOffsetMatrix, &scale);
    context->_renderlistMode = c.mode;
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    // In command mode, binding again marks the vertex format and the draw then runs that group. As
    // a list is being recorded, the group leaves the scale out and sets the current matrix pointer
    // to null.
    context->setVertexArray(array);
    context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0);
    if (!c.destroyWhileRecording) context->endRenderList();
    // For the second case this call is also what stops the recording, since endRenderList was
    // skipped.
    context->destroyRenderList(handle);
    context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
    // A scale kept describes the matrix kept (culling maps its points with it).
    if (context->_currentVertScaleOffsetMatrix) { EXPECT_EQ(context->_currentVertexScale.x, 2.0f); }
    EXPECT_EQ(context->_currentVertScaleOffsetMatrix == nullptr, c.scaleLeftOut);

    // The array still bound: the next flush sends the world matrix with the
    // scale again when the recording left it out.
    const std::vector<uint32_t> words = flushWords();
    EXPECT_EQ(context->_currentVertScaleOffsetMatrix, &scale);
    EXPECT_EQ(context->_currentVertexScale.x, 2.0f);
    // The world matrix leads the flush in just the two command mode cases. The test for an empty
    // result comes first because the geometry mode case may send no words, and words[0] would then
    // be out of range.
    EXPECT_EQ(!words.empty() && words[0] >> 24 == 0x3A, c.scaleLeftOut);
  }
  context->setVertexArray(nullptr);
  context->_currentVertScaleOffsetMatrix = nullptr;
  array->_vertScaleOffsetMatrix = nullptr;
  array->release();
}

TEST_F(PSPFlushTest, BonesStartOnAQuadWordAtMostEightAndAsIdentityWhileTheirSwitchIsOn) {
  Math::igMatrix44f bones[10];
  for (int i = 0; i < 10; ++i) {
    bones[i] = Math::kIGIdentityMatrix;
    // A different translation per bone, 1 to 10, tells the bones apart. Ten are supplied so that
    // the limit of eight is really exercised.
    bones[i](3, 0) = static_cast<float>(i + 1);
  }
  context->_blendMatrices = bones;
  context->_blendMatricesCount = 10;
  context->setVertexBlendState(true);
  ASSERT_TRUE(context->getVertexBlendState());

  for (const bool identity : {false, true}) {
    *igPSPDisableFlag(6) = identity ? 1 : 0;
    clearDirty();
    markCommandDirty(0x2A);
    context->_dirtyState = igPSPVisualContext::kDirtyCommands;
    const std::vector<uint32_t> words = flushWords();
    ASSERT_FALSE(words.empty());
    // Finds the address of the first flushed word by stepping back from the write pointer. This
    // holds only while the whole flush lies in one display list.
    const uint32_t* begin = context->getWritePointer() - words.size();
    EXPECT_EQ(words[0] >> 24, 0x2Au);
    // Skips the zero words between the select and the data. If the word after the select sits at
    // an address ending in 4, three of them move the data to the next multiple of 16 and `at`
    // becomes 4.
    size_t at = 1;
    while (at < words.size() && words[at] == 0) ++at;
    EXPECT_LE(at, 4u) << "at most three padding words";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(begin + at) % 16, 0u) << "bone data starts on a quad word";
    ASSERT_EQ(words.size(), at + 8 * 12) << "eight bones of twelve words, nothing else";
    for (int bone = 0; bone < 8; ++bone) {
      const Math::igMatrix44f& m = identity ? Math::kIGIdentityMatrix : bones[bone];
      int k = 0;
      for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
          EXPECT_EQ(words[at + 12 * bone + k++], 0x2B000000u | geFloat24(m(row, column)))
              << "bone " << bone << " identity " << identity;
    }
    EXPECT_FALSE(isCommandDirty(0x2A)) << "the bones went out";
  }
  *igPSPDisableFlag(6) = 0;
  // `bones` is a local array that the context merely points to, so pointer and count are reset
  // before it goes out of scope.
  context->_blendMatrices = nullptr;
  context->_blendMatricesCount = 0;
}

TEST_F(PSPFlushTest, WithoutAnArrayTheStreamInSlotZeroGivesScaleOffsetAndItsTextureMatrix) {
  auto* array = static_cast<igVertexArray2*>(Core::igMetaObject::createInstance(igPSPVertexArray2::getClassMeta()));
  auto* stream = static_cast<igPSPVertexStream*>(Core::igMetaObject::createInstance(igPSPVertexStream::getClassMeta()));
  ASSERT_NE(array, nullptr);
  ASSERT_NE(stream, nullptr);
  Math::igMatrix44f vertMatrix = Math::kIGIdentityMatrix;
  Math::igMatrix44f texMatrix = Math::kIGIdentityMatrix;
  stream->_vertScale = {1.0f, 2.0f, 4.0f};
  stream->_vertOffset = {0.5f, 0.0f, 0.0f};
  stream->_texScale = {0.25f, 0.5f};
  stream->_texOffset = {0.125f, 0.0f};
  stream->_vertScaleOffsetMatrix = &vertMatrix;
  stream->_texScaleOffsetMatrix = &texMatrix;
  array->_vertexStream = stream;
  // With no array bound, the builder falls back to slot zero of the second kind of array and takes
  // its values from the stream attached there.
  context->_pVertexArray = nullptr;
  context->_vertexArray2[0] = array;

  // Vertex coordinates without the texture matrix: the scale and offset words.
  context->_texCoordSource = IG_GFX_TEXTURE_COORD_SOURCE_VERTEX;
  context->_stateBits &= ~igPSPVisualContext::kStateTextureMatrix;
  clearDirty();
  // The builder is called directly and not through a flush, so the marks it sets are still there
  // to be checked.
  context->buildVertexFormat();
  EXPECT_EQ(GeCommandShadow[0x48] & 0xFFFFFFu, geFloat24(0.25f));
  EXPECT_EQ(GeCommandShadow[0x49] & 0xFFFFFFu, geFloat24(0.5f));
  EXPECT_EQ(GeCommandShadow[0x4A] & 0xFFFFFFu, geFloat24(0.125f));
  EXPECT_EQ(context->_currentVertexScale.z, 4.0f);
  EXPECT_EQ(context->_currentVertexOffset.x, 0.5f);
  EXPECT_EQ(context->_currentVertScaleOffsetMatrix, &vertMatrix);
  EXPECT_TRUE(isCommandDirty(0x3A));
  EXPECT_TRUE(isCommandDirty(0x2A));
  EXPECT_TRUE(context->_dirtyState & igPSPVisualContext::kDirtyCommands);

  // Generated coordinates take scale 1 and offset 0.
  context->_texCoordSource = IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL;
  context->buildVertexFormat();
  EXPECT_EQ(GeCommandShadow[0x48] & 0xFFFFFFu, geFloat24(1.0f));
  EXPECT_EQ(GeCommandShadow[0x4A] & 0xFFFFFFu, 0u);

  // With the texture matrix on, the matrix carries the scale instead.
  context->_texCoordSource = IG_GFX_TEXTURE_COORD_SOURCE_VERTEX;
  context->_stateBits |= igPSPVisualContext::kStateTextureMatrix;
  // Sets the low four bits on purpose. The zero expected below then proves that the builder reset
  // them, and not that they happened to be zero already.
  GeCommandShadow[0x40] |= 0xFu;
  clearDirty();
  context->buildVertexFormat();
  EXPECT_EQ(GeCommandShadow[0x40] & 0xFu, 0u);
  EXPECT_TRUE(isCommandDirty(0x40));
  EXPECT_FALSE(isCommandDirty(0x48));
  EXPECT_EQ(context->_currentTexScaleOffsetMatrix, &texMatrix);
  EXPECT_FALSE(isCommandDirty(0x3A)) << "the position scale is unchanged";

  // While a render list is recorded the world matrix carries no scale.
  context->_currentDListHandle = 0;
  context->buildVertexFormat();
  EXPECT_EQ(context->_currentVertScaleOffsetMatrix, nullptr);
  context->_currentDListHandle = -1;

  context->_stateBits &= ~igPSPVisualContext::kStateTextureMatrix;
  context->_currentTexScaleOffsetMatrix = nullptr;
  context->_vertexArray2[0] = nullptr;
  array->_vertexStream = nullptr;
  stream->_vertScaleOffsetMatrix = nullptr;
  stream->_texScaleOffsetMatrix = nullptr;
  stream->release();
  array->release();
}

TEST_F(PSPFlushTest, TheTextureMatrixFollowsTheCoordinateSource) {
  Math::igMatrix44f texture = Math::kIGIdentityMatrix;
  texture(3, 0) = 0.25f;
  // 7 is a value that none of the rules produces, so it shows which cases keep the element and
  // which replace it with 1.
  texture(3, 2) = 7.0f;
  Math::igMatrix44f modelView = Math::kIGIdentityMatrix;
  modelView(0, 0) = 2.0f;
  modelView(0, 2) = 4.0f;
  modelView(3, 1) = 3.0f;
  context->setMatrix(2, texture);
  context->setMatrix(1, modelView);
  Math::igMatrix44f product;
  Math::igMatrix44f::multiply(product, modelView, texture);
  Math::igMatrix44f textureWithZ = texture;
  textureWithZ(3, 2) = 1.0f;
  // Columns 0 and 1 are halved, column 2 is cleared, and the last row becomes 0.5, 0.5, 1. The
  // model-view translation of 3 is replaced and not halved, and nothing of the texture matrix
  // enters.
  Math::igMatrix44f sphere = modelView;
  sphere(0, 0) = 1.0f;  // 2 x 0.5
  sphere(0, 2) = 0.0f;  // 4 x 0
  sphere(2, 2) = 0.0f;
  sphere(1, 1) = 0.5f;
  sphere(3, 0) = 0.5f;
  sphere(3, 1) = 0.5f;
  sphere(3, 2) = 1.0f;
  const struct {
    int source;
    bool textureMatrix;
    const Math::igMatrix44f* expected;
  } cases[] = {
      {IG_GFX_TEXTURE_COORD_SOURCE_VERTEX, false, &texture},
      {IG_GFX_TEXTURE_COORD_SOURCE_VERTEX, true, &textureWithZ},
      {IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION, false, &product},
      {IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL, false, &product},
      {IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC, false, &sphere},
      {IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP, false, &texture},
  };
  for (const auto& c : cases) {
    context->_texCoordSource = c.source;
    // Replaces all state bits, so no case inherits the texture matrix switch from the one before
    // it.
    context->_stateBits = c.textureMatrix ? igPSPVisualContext::kStateTextureMatrix : 0u;
    Math::igMatrix44f built;
    context->buildTextureMatrix(built);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(built.m[i], c.expected->m[i]) << "source " << c.source << " element " << i;
  }
  // A texture scale matrix goes in front of the texture matrix.
  Math::igMatrix44f scale = Math::kIGIdentityMatrix;
  // Only the left factor gives these results: row 3 of the scale matrix is 0, 0, 0, 1, so the
  // translation stays 0.25. As the right factor it would halve the translation to 0.125.
  scale(0, 0) = 0.5f;
  context->_texCoordSource = IG_GFX_TEXTURE_COORD_SOURCE_VERTEX;
  context->_stateBits = igPSPVisualContext::kStateTextureMatrix;
  context->_currentTexScaleOffsetMatrix = &scale;
  Math::igMatrix44f built;
  context->buildTextureMatrix(built);
  EXPECT_EQ(built(0, 0), 0.5f);
  EXPECT_EQ(built(3, 0), 0.25f);
  EXPECT_EQ(built(3, 2), 1.0f);
  context->_currentTexScaleOffsetMatrix = nullptr;
  context->_stateBits = 0;
}

}  // namespace
}  // namespace Gap::Gfx
