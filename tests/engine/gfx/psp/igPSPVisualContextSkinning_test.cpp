// Vertex blending: the blend-matrix set and its inverse transposes, the
// flush group that skins arrays on the processor, and deformed copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/gfx/geometry/igVertexDataTestSupport.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// More weights than the GE carries: the processor skins these arrays.
constexpr unsigned int kSoftwareWeights = 9;
// Fits the byte-wide index but lies past the ten matrices that the tests upload, so an influence
// naming it has no matrix to read.
constexpr unsigned char kNoSuchMatrix = 200;

// The translation goes in row 3, so a point is scaled first and then moved: scale 2 with t = (10,
// 0, 0) takes (1, 2, 3) to (12, 4, 6).
igMatrix44f scaleAndTranslate(float scale, const igVec3f& t) {
  igMatrix44f m = Math::kIGIdentityMatrix;
  m(0, 0) = m(1, 1) = m(2, 2) = scale;
  m(3, 0) = t.x;
  m(3, 1) = t.y;
  m(3, 2) = t.z;
  return m;
}

// Compares each component with an absolute tolerance of 1e-4 and carries on after a mismatch, so
// one run reports all the components that differ.
void expectNear(const igVec3f& actual, const igVec3f& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One influence of a vertex: weight and matrix index.
struct Influence {
  // A fraction of 1 for arrays with float weights. The byte-weight test keeps 0 to 255 here and
  // casts it to a byte.
  float weight;
  unsigned char index;
};

// Fixture for skinning on the processor. A test builds an array, binds it, hands over a matrix set
// and flushes. The flush writes the deformed vertices where the accessors read them, so results
// are read back from the same array. The context's _blendIndex numbers the matrix sets, and an
// array that already carries the current number is not deformed again.
class PSPSkinningTest : public testing::PSPStateTest {
 protected:
  void SetUp() override {
    PSPStateTest::SetUp();
    // Ten matrices: 3 moves by (10, 0, 0), 7 by (0, 20, 0), the others stay.
    for (int i = 0; i < 10; ++i) matrices_[i] = Math::kIGIdentityMatrix;
    // Tests that need another transform overwrite an entry and then call setBlendMatrices, since a
    // changed entry alone does not start a new set.
    matrices_[3] = scaleAndTranslate(1.0f, igVec3f(10, 0, 0));
    matrices_[7] = scaleAndTranslate(1.0f, igVec3f(0, 20, 0));
  }

  void TearDown() override {
    // The context must let go of the array before the arrays are released, or it would still point
    // at one of them while the base class tears down. The context is null if set-up failed.
    if (context) context->_pVertexArray = nullptr;
    for (igPSPVertexArray1_1* array : arrays_) array->release();
    PSPStateTest::TearDown();
  }

  // A processor-skinned array of positions and normals: every vertex at
  // (1, 2, 3) with normal `normal`, vertex v's influences from `vertices`[v]
  // (the rest weight 0, index 0).
  igPSPVertexArray1_1* skinnedArray(const std::vector<std::vector<Influence>>& vertices,
                                    const igVec3f& normal = igVec3f(0, 0, 1)) {
    // The instance is requested through the general class's meta object, so the cast is right only
    // while that meta object creates the PSP class.
    auto* array =
        static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta()));
    // Recorded before anything is checked, so TearDown releases the array even when a later
    // expectation fails.
    arrays_.push_back(array);
    igVertexFormat format;
    format._value = igVertexFormat::kPositions | igVertexFormat::kNormals;
    // Nine slots for each vertex, so an inner list of `vertices` may hold at most nine influences.
    // This count is what sends the array to the processor, as checked below.
    format.setWeightCount(kSoftwareWeights);
    format.setIndexCount(kSoftwareWeights);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_GT(array->configureFormat(&format, static_cast<unsigned int>(vertices.size()), 0), 0);
    EXPECT_TRUE(array->_softwareSkinning);
    for (unsigned int v = 0; v < vertices.size(); ++v) {
      array->setPosition(v, igVec3f(1, 2, 3));
      array->setNormal(v, normal);
      for (unsigned int k = 0; k < vertices[v].size(); ++k) {
        // The influence slot comes first and the vertex second, the reverse of setPosition, where
        // the vertex leads.
        array->setBlendWeight(k, v, vertices[v][k].weight);
        array->setBlendIndex(k, v, vertices[v][k].index);
      }
    }
    return array;
  }

  // Binds the array with vertex blending and lighting on.
  void bind(igPSPVertexArray1_1* array) {
    // Lighting matters here because normals are skinned only when something reads them. A test
    // that wants them untouched, or wants no blending, switches the state off after this call.
    context->_pVertexArray = array;
    context->setVertexBlendState(true);
    context->setLightingState(true);
  }

  // As a draw does: the vertex-blend group goes through a flush.
  void flushVertexBlend() {
    // The bit is set by hand because setBlendMatrices would also advance _blendIndex, and then the
    // array would rightly be deformed again. This way the group is flushed with the set unchanged.
    context->_dirtyState |= igPSPVisualContext::kDirtyVertexBlend;
    flushWords();
  }

  // Returns what the array holds now: the position as set before the first flush, the skinned one
  // after it.
  static igVec3f positionOf(igVertexArray1_1* array, unsigned int v) {
    igVec3f p;
    array->getPosition(v, &p);
    return p;
  }

  static igVec3f normalOf(igVertexArray1_1* array, unsigned int v) {
    igVec3f n;
    array->getNormal(v, &n);
    return n;
  }

  igMatrix44f matrices_[10];
  // Holds one reference to each array from skinnedArray, given back in TearDown. Arrays that tests
  // create themselves are released by those tests.
  std::vector<igPSPVertexArray1_1*> arrays_;
};

TEST_F(PSPSkinningTest, ANewMatrixSetMarksTheGroupAndUploadsFromBoneZero) {
  const uint32_t before = context->_blendIndex;
  // Starts the upload index at 5, so that its return to 0 is a visible change, and then clears the
  // dirty marks so that those seen below come from setBlendMatrices.
  setCommandBits(0x2A, 0x7F, 5);
  clearDirty();
  context->setBlendMatrices(10, matrices_);
  EXPECT_EQ(context->getBlendMatricesCount(), 10);
  // Each call counts as a new set. This step of one is what makes arrays skinned with the earlier
  // set out of date.
  EXPECT_EQ(context->_blendIndex, before + 1);
  EXPECT_NE(context->_dirtyState & igPSPVisualContext::kDirtyVertexBlend, 0u);
  EXPECT_TRUE(isCommandDirty(0x2A));
  EXPECT_EQ(commandArgument(0x2A) & 0x7F, 0u);
}

TEST_F(PSPSkinningTest, TheVertexBlendingDisableSwitchLeavesTheBoneUploadIndexAlone) {
  setCommandBits(0x2A, 0x7F, 5);
  clearDirty();
  // The switch is a byte reached by pointer. It is on only around the one call, and is put back
  // before the checks so that later tests run with blending enabled.
  unsigned char* disabled = igPSPDisableFlag(kDisableVertexBlending);
  ASSERT_NE(disabled, nullptr);
  *disabled = 1;
  context->setBlendMatrices(10, matrices_);
  *disabled = 0;
  // The switch holds back only the upload index: the group is still marked, while command 0x2A
  // keeps its 5 and stays unmarked.
  EXPECT_NE(context->_dirtyState & igPSPVisualContext::kDirtyVertexBlend, 0u);
  EXPECT_FALSE(isCommandDirty(0x2A));
  EXPECT_EQ(commandArgument(0x2A) & 0x7F, 5u);
}

TEST_F(PSPSkinningTest, NormalsAreSkinnedByTheInverseTransposesOnlyWhenSomethingReadsThem) {
  matrices_[3] = scaleAndTranslate(2.0f, igVec3f(10, 0, 0));
  igPSPVertexArray1_1* array = skinnedArray({{{1.0f, 3}}});
  bind(array);
  // Undoes the lighting that bind switched on, which leaves the normals without a reader.
  // Positions are still skinned.
  context->setLightingState(false);
  context->setBlendMatrices(10, matrices_);
  flushWords();
  expectNear(positionOf(array, 0), igVec3f(12, 4, 6), "position");
  expectNear(normalOf(array, 0), igVec3f(0, 0, 1), "unlit: normal untouched");

  context->setLightingState(true);
  // The same matrices are handed over again to get a new _blendIndex. Without that the array would
  // count as already deformed and its normal would stay as it was.
  context->setBlendMatrices(10, matrices_);
  flushWords();
  // The inverse transpose of a scale by 2 is a scale by 0.5, and the flush does not restore unit
  // length, so (0, 0, 1) becomes (0, 0, 0.5).
  expectNear(normalOf(array, 0), igVec3f(0, 0, 0.5f), "lit: inverse transpose of a doubling");
}

TEST_F(PSPSkinningTest, TheInverseTransposeArrayKeepsItsLargestCapacityAndFillsTheCurrentCount) {
  igMatrix44f twenty[20];
  igMatrix44f ten[10];
  for (int i = 0; i < 20; ++i) twenty[i] = scaleAndTranslate(2.0f, igVec3f(1.0f * i, 5, 6));
  for (int i = 0; i < 10; ++i) ten[i] = scaleAndTranslate(4.0f + i, igVec3f(7, 8, 9));

  context->setBlendMatrices(20, twenty);
  ASSERT_EQ(context->_inverseTransposeCount, 20u);
  // Kept to show below that the smaller set reuses this storage instead of allocating again.
  const igMatrix44f* array = context->_inverseTranspose;
  ASSERT_NE(array, nullptr);
  context->computeInverseTransposes();

  context->setBlendMatrices(10, ten);
  // The member holds the capacity, not the size of the current set, so it stays at 20 when ten
  // matrices arrive.
  EXPECT_EQ(context->_inverseTransposeCount, 20u);
  EXPECT_EQ(context->_inverseTranspose, array);
  context->computeInverseTransposes();

  // Scale s with a translation: the translation goes, the scale inverts.
  for (int i = 0; i < 20; ++i) {
    // The second computation writes entries 0 to 9 only. Entry 0 becomes 1/4 and entry 9 becomes
    // 1/13, while entries 10 to 19 keep the 0.5 of the first set.
    const float inverse = i < 10 ? 1.0f / (4.0f + i) : 0.5f;
    const igMatrix44f expected = scaleAndTranslate(inverse, igVec3f(0, 0, 0));
    for (int e = 0; e < 16; ++e) EXPECT_NEAR(array[i].m[e], expected.m[e], 1e-6f) << "matrix " << i << " entry " << e;
  }
}

TEST_F(PSPSkinningTest, ASingularMatrixLeavesItsPreviousInverseTranspose) {
  igMatrix44f set[2] = {scaleAndTranslate(2.0f, igVec3f(0, 0, 0)), scaleAndTranslate(2.0f, igVec3f(0, 0, 0))};
  context->setBlendMatrices(2, set);
  context->computeInverseTransposes();
  // A scale of 0 has no inverse, so the entry is passed over and keeps the 1/2 computed from the
  // first set.
  set[1] = scaleAndTranslate(0.0f, igVec3f(1, 1, 1));
  context->setBlendMatrices(2, set);
  context->computeInverseTransposes();
  EXPECT_FLOAT_EQ(context->_inverseTranspose[1](0, 0), 0.5f);
}

TEST_F(PSPSkinningTest, WeightsBlendTheirMatricesAndIndicesNamingNoMatrixAreSkipped) {
  igPSPVertexArray1_1* array = skinnedArray({
      {{1.0f, 3}, {0.0f, 7}},
      {{0.5f, 3}, {0.5f, 7}},
      {{0.5f, 3}, {0.5f, kNoSuchMatrix}},
  });
  bind(array);
  context->setBlendMatrices(10, matrices_);
  flushWords();

  expectNear(positionOf(array, 0), igVec3f(11, 2, 3), "weights (1, 0): matrix 3 alone");
  // Matrix 3 gives (11, 2, 3) and matrix 7 gives (1, 22, 3); half of each adds up to (6, 12, 3).
  expectNear(positionOf(array, 1), igVec3f(6, 12, 3), "weights (0.5, 0.5): the average");
  // The weight of the missing matrix adds nothing.
  expectNear(positionOf(array, 2), igVec3f(5.5f, 1, 1.5f), "index past the matrices");
  // Translations do not move normals.
  expectNear(normalOf(array, 0), igVec3f(0, 0, 1), "normal");
  // The array takes over the number of the set it was skinned with, which the next flush compares.
  EXPECT_EQ(array->_blendIndex, context->_blendIndex);
}

TEST_F(PSPSkinningTest, AnArrayIsDeformedOncePerMatrixSet) {
  igPSPVertexArray1_1* array = skinnedArray({{{1.0f, 3}}});
  bind(array);
  context->setBlendMatrices(10, matrices_);
  flushWords();
  expectNear(positionOf(array, 0), igVec3f(11, 2, 3), "first draw");

  // A second draw with the same set leaves the vertices alone.
  array->setPosition(0, igVec3f(99, 99, 99));
  // Had the array been skinned again, the position would be back at (11, 2, 3). That 99 survives
  // shows that the matching _blendIndex stops the work.
  flushVertexBlend();
  expectNear(positionOf(array, 0), igVec3f(99, 99, 99), "second draw, same set");

  // A new set deforms again, from the undeformed positions.
  matrices_[3] = scaleAndTranslate(1.0f, igVec3f(-10, 0, 0));
  context->setBlendMatrices(10, matrices_);
  flushWords();
  // (1, 2, 3) moved by -10 gives (-9, 2, 3). Starting from the 99s written above would give (89,
  // 99, 99), so the source positions are kept apart from the deformed ones.
  expectNear(positionOf(array, 0), igVec3f(-9, 2, 3), "new set");
}

TEST_F(PSPSkinningTest, NothingIsDeformedWhileVertexBlendingIsOff) {
  igPSPVertexArray1_1* array = skinnedArray({{{1.0f, 3}}});
  bind(array);
  // Comes after bind, which turns blending on. The matrix set is still new to the array, so only
  // this state holds the skinning back.
  context->setVertexBlendState(false);
  context->setBlendMatrices(10, matrices_);
  flushWords();
  expectNear(positionOf(array, 0), igVec3f(1, 2, 3), "blending off");
}

TEST_F(PSPSkinningTest, ADeformedCopyHasUnitNormalsAndNoWeights) {
  EXPECT_EQ(context->copyVertexArray(nullptr), nullptr);

  matrices_[3] = scaleAndTranslate(2.0f, igVec3f(10, 0, 0));
  igPSPVertexArray1_1* source = skinnedArray(
      {
          {{1.0f, 3}, {0.0f, 7}},
          {{0.5f, 3}, {0.5f, 7}},
          {{0.5f, 3}, {0.5f, kNoSuchMatrix}},
      },
      igVec3f(0, 3, 4));
  // No bind and no flush follow: copyVertexArray deforms with the context's current matrices by
  // itself.
  context->setBlendMatrices(10, matrices_);

  igVertexArray* made = context->copyVertexArray(source);
  ASSERT_NE(made, nullptr);
  auto* copy = static_cast<igVertexArray1_1*>(made);
  EXPECT_EQ(copy->_numVerts, 3u);
  // The deformation is already in the copy's positions, so it carries no weights or indices that
  // would have it applied a second time.
  EXPECT_EQ(copy->_vertexFormat.getWeightCount(), 0u);
  EXPECT_EQ(copy->_vertexFormat.getIndexCount(), 0u);
  EXPECT_TRUE(copy->_vertexFormat.hasNormals());

  // Matrix 3 doubles and moves by (10, 0, 0); matrix 7 moves by (0, 20, 0).
  expectNear(positionOf(copy, 0), igVec3f(12, 4, 6), "weights (1, 0)");
  expectNear(positionOf(copy, 1), igVec3f(6.5f, 13, 4.5f), "weights (0.5, 0.5)");
  // This is half of (12, 4, 6) plus half of the undeformed (1, 2, 3). Unlike in the flush, the
  // share of the missing matrix leaves that part of the vertex in place.
  expectNear(positionOf(copy, 2), igVec3f(6.5f, 3, 4.5f), "index past the matrices is skipped");
  for (unsigned int v = 0; v < 3; ++v) {
    const igVec3f n = normalOf(copy, v);
    // The source normal (0, 3, 4) has length 5, and the copy brings it to length 1 as (0, 0.6,
    // 0.8). The flush leaves lengths as the matrices make them.
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-5f) << "vertex " << v;
    expectNear(n, igVec3f(0, 0.6f, 0.8f), "a uniform scale keeps the direction");
  }
  // The copy is not in arrays_, so the test gives back its reference itself.
  made->release();
}

using testing::addVertexData;

TEST_F(PSPSkinningTest, AStreamIsSkinnedFromItsUndeformedPositionsWithByteWeights) {
  // Three vertices at (1, 2, 3); nine 8-bit weights and indices each.
  const float positions[9] = {1, 2, 3, 1, 2, 3, 1, 2, 3};
  unsigned char weights[27] = {};
  unsigned char indices[27] = {};
  // The two bytes of each vertex add up to 255, which stands for a full weight. The other seven
  // slots stay at weight 0.
  const Influence influences[3][2] = {{{255, 3}, {0, 7}}, {{128, 3}, {127, 7}}, {{128, 3}, {127, kNoSuchMatrix}}};
  for (int v = 0; v < 3; ++v)
    for (int k = 0; k < 2; ++k) {
      weights[v * 9 + k] = static_cast<unsigned char>(influences[v][k].weight);
      indices[v * 9 + k] = influences[v][k].index;
    }
  auto* array = static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  addVertexData(array, IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 3, 1);
  // The last two arguments are the number of elements and the elements per vertex: 27 bytes at 9
  // each make three vertices.
  addVertexData(array, IG_VERTEX_COMPONENT_WEIGHT, Core::igUnsignedCharList::getClassMeta(), weights, 27, 9);
  addVertexData(array, IG_VERTEX_COMPONENT_INDEX, Core::igUnsignedCharList::getClassMeta(), indices, 27, 9);
  ASSERT_EQ(array->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context), 1);
  auto* stream = static_cast<igPSPVertexStream*>(array->_vertexStream);
  ASSERT_TRUE(stream->_softwareSkinning);
  // prepare has also bound the array at index 0, so the flush below finds it without a call to
  // setVertexArray2.
  ASSERT_EQ(context->getVertexArray2(0), array);
  context->setVertexBlendState(true);
  context->setBlendMatrices(10, matrices_);
  flushWords();

  auto position = [&](unsigned int v) {
    igVec3f p;
    // The stream interleaves its components, so a vertex starts at v times the stride and its
    // position lies at the component's offset within it.
    std::memcpy(&p, stream->_vbuffer + v * stream->_stride + stream->_offset[kGEPosition], sizeof p);
    return p;
  };
  // A byte cannot hold exactly one half: 128/255 is about 0.502 and 127/255 about 0.498, so vertex
  // 1 lands near (6.02, 11.96, 3) and not on (6, 12, 3).
  const float half = 128.0f / 255.0f;
  const float rest = 127.0f / 255.0f;
  expectNear(position(0), igVec3f(11, 2, 3), "255 is a full weight");
  expectNear(position(1), igVec3f(half * 11 + rest * 1, half * 2 + rest * 22, 3), "two weights");
  expectNear(position(2), igVec3f(half * 11, half * 2, half * 3), "index past the matrices is skipped");
  EXPECT_EQ(stream->_blendIndex, context->_blendIndex);

  // Once per matrix set.
  std::memset(stream->_vbuffer + stream->_offset[kGEPosition], 0, sizeof(igVec3f));
  flushVertexBlend();
  // The zeros written over vertex 0 are still there, so the stream was not skinned again for the
  // same set.
  expectNear(position(0), igVec3f(0, 0, 0), "same set");

  // The context lets go of the array before the test releases it.
  context->setVertexArray2(nullptr, 0);
  array->release();
}

TEST_F(PSPSkinningTest, AStreamOfTenMatricesConfiguredFromItsDataIsDeformedWhenDrawn) {
  // Two float weights a vertex; an index of matrix 9 leaves them to the processor.
  const float positions[9] = {1, 2, 3, 1, 2, 3, 1, 2, 3};
  const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  const float weights[6] = {1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f};
  const unsigned char indices[6] = {3, 7, 3, 7, 9, 3};
  matrices_[9] = scaleAndTranslate(1.0f, igVec3f(0, 0, 30));
  auto* array = static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  addVertexData(array, IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 3, 1);
  addVertexData(array, IG_VERTEX_COMPONENT_NORMAL, Math::igVec3fList::getClassMeta(), normals, 3, 1);
  // One two-float element holds both weights of a vertex, whereas the indices below are single
  // bytes, two per vertex.
  addVertexData(array, IG_VERTEX_COMPONENT_WEIGHT, Math::igVec2fList::getClassMeta(), weights, 3, 1);
  addVertexData(array, IG_VERTEX_COMPONENT_INDEX, Core::igUnsignedCharList::getClassMeta(), indices, 6, 2);
  ASSERT_EQ(array->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context), 1);
  auto* stream = static_cast<igPSPVertexStream*>(array->_vertexStream);
  ASSERT_TRUE(stream->_softwareSkinning);
  ASSERT_EQ(context->getVertexArray2(0), array);
  context->setVertexBlendState(true);
  context->setLightingState(true);
  context->setBlendMatrices(10, matrices_);
  // No flushWords here: the draw itself must flush the vertex-blend group and skin the stream.
  context->drawPrimitives(IG_GFX_DRAW_POINTS, 3, 0);

  auto vectorAt = [&](unsigned int v, int component) {
    igVec3f p;
    std::memcpy(&p, stream->_vbuffer + v * stream->_stride + stream->_offset[component], sizeof p);
    return p;
  };
  expectNear(vectorAt(0, kGEPosition), igVec3f(11, 2, 3), "weights (1, 0)");
  expectNear(vectorAt(1, kGEPosition), igVec3f(6, 12, 3), "weights (0.5, 0.5)");
  // Matrix 9 gives (1, 2, 33) and matrix 3 gives (11, 2, 3); half of each adds up to (6, 2, 18).
  expectNear(vectorAt(2, kGEPosition), igVec3f(6, 2, 18), "matrix 9");
  for (unsigned int v = 0; v < 3; ++v) expectNear(vectorAt(v, kGENormal), igVec3f(0, 0, 1), "moved normals");
  EXPECT_EQ(stream->_blendIndex, context->_blendIndex);
  // The array's own positions stay undeformed.
  igVertexData* own = array->findVertexData(IG_VERTEX_COMPONENT_POSITION, 0);
  ASSERT_NE(own, nullptr);
  // Compared byte for byte: skinning writes into the stream's buffer and leaves the source list
  // alone, so that the next set can start from it.
  EXPECT_EQ(std::memcmp(own->_data->getData(), positions, sizeof positions), 0);

  context->setVertexArray2(nullptr, 0);
  array->release();
}

// A white triangle whose vertices follow blend matrix 9 alone, prepared
// for the context (the processor skins it: ten matrices).
igPSPVertexArray2* triangleOnMatrixNine(igPSPVisualContext* context) {
  const float positions[9] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0};
  const uint32_t colours[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  // The second slot has weight 0, so its index 0 adds nothing.
  const float weights[6] = {1, 0, 1, 0, 1, 0};
  const unsigned char indices[6] = {9, 0, 9, 0, 9, 0};
  auto* array = static_cast<igPSPVertexArray2*>(Core::igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  addVertexData(array, IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 3, 1);
  addVertexData(array, IG_VERTEX_COMPONENT_COLOR, Core::igUnsignedIntList::getClassMeta(), colours, 3, 1);
  addVertexData(array, IG_VERTEX_COMPONENT_WEIGHT, Math::igVec2fList::getClassMeta(), weights, 3, 1);
  addVertexData(array, IG_VERTEX_COMPONENT_INDEX, Core::igUnsignedCharList::getClassMeta(), indices, 6, 2);
  EXPECT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, context), 1);
  EXPECT_TRUE(static_cast<igPSPVertexStream*>(array->_vertexStream)->_softwareSkinning);
  // The caller owns the reference and must release it.
  return array;
}

TEST_F(PSPSkinningTest, AStreamSkinnedAgainInOneFrameWaitsForTheGEToDrawItsEarlierVertices) {
  // Two sets: matrix 9 moves the triangle left in one, right in the other.
  igMatrix44f left[10], right[10];
  for (int i = 0; i < 10; ++i) left[i] = right[i] = Math::kIGIdentityMatrix;
  // The triangle is 1 wide, so moves of -1.5 and 1.5 put it at x -2 to -1 and 1 to 2, where the
  // two pictures cannot overlap.
  left[9] = scaleAndTranslate(1.0f, igVec3f(-1.5f, 0, 0));
  right[9] = scaleAndTranslate(1.0f, igVec3f(1.5f, 0, 0));
  igPSPVertexArray2* once = triangleOnMatrixNine(context);
  // Same geometry in a buffer of its own, so a frame with both arrays never rewrites vertices that
  // an earlier draw uses. That frame is the reference.
  igPSPVertexArray2* again = triangleOnMatrixNine(context);
  // Draws the arrays in turn, the first with the left set, the second with the right.
  auto frame = [&](igPSPVertexArray2* first, igPSPVertexArray2* second) {
    return testing::shownFrame(context, [&] {
      context->setClearColorPacked(0xFF000000u);
      context->clear(3);
      igMatrix44f projection, view;
      igMatrix44f::makePerspective(projection, -1.0f, 1.0f, 480.0f / 272.0f, 0.5f, 100.0f);
      igMatrix44f::makeLookAt(view, igVec3f(0, 0, 5), igVec3f(0, 0, 0), igVec3f(0, 1, 0));
      context->setMatrix(igPSPVisualContext::kMatrixStackProjection, projection);
      context->setMatrix(igPSPVisualContext::kMatrixStackModelView, view);
      context->setVertexBlendState(true);
      context->setVertexArray2(first, 0);
      context->setBlendMatrices(10, left);
      context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0);
      context->setVertexArray2(second, 0);
      // When both arguments are the same array, the new set makes the next draw rewrite the
      // vertices that the first draw reads.
      context->setBlendMatrices(10, right);
      context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0);
      context->setVertexBlendState(false);
      context->setVertexArray2(nullptr, 0);
    });
  };
  const std::vector<uint8_t> apart = frame(once, again);
  int lit = 0;
  for (uint8_t channel : apart) lit += channel != 0;
  // Guards the comparison below, since two black frames would also be equal.
  EXPECT_GT(lit, 0);
  // One array skinned twice: the left triangle is drawn before its vertices move right.
  EXPECT_EQ(frame(once, once), apart);
  once->release();
  again->release();
}

}  // namespace
}  // namespace Gap::Gfx
