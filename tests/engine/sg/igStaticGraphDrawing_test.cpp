// Static graphs and matrix recorders in the drawing pass, on the console
// context: a low-level compile with copied matrix blocks, recorders bound to
// the render list's command words, one copy written per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexDataEnums.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igTransformRecorder.h"
#include "tests/engine/gfx/geometry/igVertexDataTestSupport.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Words = std::vector<uint32_t>;

// Returns the 12 words of one matrix copy, by value, so a later frame cannot change what was read.
// Copies lie kMatrixCopyWords apart, a distance that belongs to the store node and must not be
// replaced by 12.
Words wordsAt(const void* at, int copy) {
  const auto* words = static_cast<const uint32_t*>(at) + copy * igStoreTransform::kMatrixCopyWords;
  return Words(words, words + 12);
}

// The drawing pass over a console context.
class igStaticGraphDrawingTest : public Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The settings text is consumed here, so a derived fixture has to set it before it calls this
    // SetUp.
    startContext(settings);
    Attrs::igRegisterAttrsClasses();
    igRegisterSgClasses();
    pass = createByName<igCommonTraversal>("igCommonTraversal");
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(context);
  }
  // What uses the context goes before the context does: the graph with its compiled list first,
  // then the attributes and the pass. The raw pointers to the graph and its recorders point into
  // root's tree and are not usable once root is cleared.
  void TearDown() override {
    // The compiled list gives its render list back to the context.
    root = nullptr;
    matrix = nullptr;
    stray = nullptr;
    bones = nullptr;
    pass->release();
    stopContext();
  }

  // A graph under `root` whose low-level list holds one model-view matrix,
  // with a model-view recorder for it in the transform graph.
  void buildGraph() {
    // adopt takes over the reference from creation, so no release follows for objects held this
    // way.
    stray.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
    root.adopt(createByName<igGroup>("igGroup"));
    graph = createByName<igStaticGraph>("igStaticGraph");
    root->appendChild(graph);
    // From here on the root keeps the graph alive, and the raw member stays valid as long as root
    // does.
    graph->release();
    // With 0 here, the number of matrix copies follows the registry: two in this fixture, four in
    // the one that sets the count to 2.
    graph->_instanceBufferCount = 0;
    matrix.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
    auto* list = createByName<Attrs::igDisplayListAttr>("igDisplayListAttr");
    Attrs::igAttr* attr = matrix.get();
    // The contents of a display list are not reference counted. The fixture's matrix member keeps
    // the attribute alive until the graph has been compiled.
    list->_contents->appendArray(1, &attr);
    list->_compileState = Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
    // The graph takes over the creating references of this list and of the transform graph below,
    // so neither is released here.
    graph->_displayListAttr = list;
    graph->_transformGraph = createByName<igGroup>("igGroup");
    recorder = createByName<igModelViewTransformRecorder>("igModelViewTransformRecorder");
    recorder->_attr = matrix.get();
    // Assigning the field takes no reference. The recorder drops its attribute when the graph is
    // compiled, so it needs one of its own beside the fixture's.
    matrix->addRef();
    graph->_transformGraph->appendChild(recorder);
    recorder->release();
    // A recorder whose attribute the list does not hold.
    unbound = createByName<igModelViewTransformRecorder>("igModelViewTransformRecorder");
    unbound->_attr = stray.get();
    stray->addRef();
    graph->_transformGraph->appendChild(unbound);
    unbound->release();
  }

  // Blending on and a block of two bone matrices after the graph's matrix,
  // with a blend recorder of `indices` for it.
  void addBlendBlock(std::vector<int> indices) {
    // Call this after buildGraph and before the first drawFrame, because that frame configures the
    // graph and compiles the list as it then stands.
    auto* list = graph->_displayListAttr;
    auto* blending = createByName<Attrs::igVertexBlendStateAttr>("igVertexBlendStateAttr");
    blending->_enabled = true;
    bones.adopt(createByName<Attrs::igBlendMatricesAttr>("igBlendMatricesAttr"));
    // The block is allocated from the attribute's own pool and left with the attribute. That
    // differs from the palette test further down, which lends a stack array and has to take it
    // back.
    bones->_matrixCache = static_cast<Math::igMatrix44f*>(
        Core::igMallocAlignedFromPool(2 * sizeof(Math::igMatrix44f), 16, bones->getMemoryPool()));
    Math::igMatrix44f::makeIdentity(bones->_matrixCache[0]);
    Math::igMatrix44f::makeIdentity(bones->_matrixCache[1]);
    // The size of the block is what the recorder's index count is held against: two indices bind,
    // three do not.
    bones->_currentMatrixCount = bones->_matrixCacheCapacity = 2;
    Attrs::igAttr* attrs[] = {blending, bones.get()};
    list->_contents->appendArray(2, attrs);
    graph->appendAttr(blending);  // the graph's list keeps the state alive
    blending->release();
    blend = createByName<igBlendTransformRecorder>("igBlendTransformRecorder");
    blend->_blendMatrixIndices->appendArray(static_cast<int>(indices.size()), indices.data());
    blend->_attr = bones.get();
    bones->addRef();
    graph->_transformGraph->appendChild(blend);
    blend->release();
  }

  // One frame seen from `view`; the pass's list holds the compiled list.
  // The actor's palettes, when given, are in force.
  void drawFrame(const Math::igMatrix44f& view, Math::igMatrix44f* palette = nullptr, int paletteCount = 0) {
    // The graph sits under no transform, so the view matrix alone is what the model-view recorder
    // is drawn at. A view translated by (1, 2, 3) gives exactly that matrix in the recorded words.
    pass->setViewMatrix(view);
    pass->reset();
    // The palettes are pushed after the reset and popped after the traversal, so they are in force
    // just while the graph is drawn.
    if (palette) pass->pushMatrixPalettes(palette, paletteCount, palette, paletteCount);
    pass->apply(root);
    if (palette) pass->popMatrixPalettes();
    Attrs::igDisplayListAttr* whole = pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
    // A failed assertion leaves this helper, not the test that called it; the test goes on with
    // its own checks.
    ASSERT_NE(whole, nullptr);
    int found = 0;
    // Adds one for each entry that is the graph's list. The frame must hold it exactly once,
    // neither dropped nor drawn twice.
    for (int i = 0; i < whole->_contents->getCount(); ++i) found += whole->_contents->get(i) == graph->_displayListAttr;
    EXPECT_EQ(found, 1);
  }

  // The registry's text.
  const char* settings = "";
  igCommonTraversal* pass = nullptr;
  Core::igSmartPointer<igGroup> root;
  // The graph and the recorders below are borrowed from root's tree; the fixture holds no
  // reference to them.
  igStaticGraph* graph = nullptr;
  igModelViewTransformRecorder* recorder = nullptr;
  igModelViewTransformRecorder* unbound = nullptr;
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> matrix;
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> stray;
  Core::igSmartPointer<Attrs::igBlendMatricesAttr> bones;
  igBlendTransformRecorder* blend = nullptr;
};

TEST_F(igStaticGraphDrawingTest, ALowLevelGraphBindsItsRecorderAndWritesOneCopyPerFrame) {
  buildGraph();
  // Taken before the first frame, because the compile changes the context's copy count while it
  // runs and has to restore it.
  const unsigned contextCopies = context->getTransformBufferCount();
  drawFrame(translation(1, 2, 3));
  ASSERT_TRUE(graph->_configured);
  Attrs::igDisplayListAttr* list = graph->_displayListAttr;
  ASSERT_NE(list->_renderListHandle, -1) << "compiled into a render list";
  EXPECT_EQ(context->getTransformBufferCount(), contextCopies) << "the compile's count is put back";
  EXPECT_EQ(recorder->_renderListHandle, list->_renderListHandle);
  // The recorder points straight into the render list's memory, so a frame changes the matrix
  // without a new compile. Its _pMatrix stays null, since it writes command words and not a
  // matrix.
  EXPECT_EQ(recorder->_pRawMatrix, context->findMatrixData(list->_renderListHandle, 1, 0));
  EXPECT_EQ(recorder->_pMatrix, nullptr);
  EXPECT_EQ(recorder->_attr, nullptr) << "the compiled list no longer needs the attribute";
  // A recorder whose attribute is not in the list finds nothing to bind to and keeps its unset
  // handle and pointers.
  EXPECT_EQ(unbound->_renderListHandle, -1);
  EXPECT_EQ(unbound->_pRawMatrix, nullptr);
  EXPECT_EQ(unbound->_pMatrix, nullptr);

  // The world-matrix words of translation (1, 2, 3), then of (4, 0.5, -2).
  const Words first = {0x3B3F8000, 0x3B000000, 0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B000000,
                       0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B3F8000, 0x3B400000, 0x3B404000};
  // Each word carries the upper 24 bits of a float below a leading 0x3B byte. So 4 = 0x40800000
  // becomes 0x3B408000, 0.5 becomes 0x3B3F0000 and -2 becomes 0x3BC00000. Nine words hold the 3x3
  // part and the last three the translation.
  const Words second = {0x3B3F8000, 0x3B000000, 0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B000000,
                        0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B408000, 0x3B3F0000, 0x3BC00000};
  // Two copies: the frames write them in turn, each leaving the other.
  const int firstCopy = wordsAt(recorder->_pRawMatrix, 0) == first ? 0 : 1;
  // The test does not fix which copy the first frame writes, so it looks for it. If neither copy
  // matches, the choice falls on copy 1 and this check fails.
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, firstCopy), first);
  // The four frames go to firstCopy, the other, firstCopy and the other again. After each write
  // both copies are compared, except after the last, where the one just written is enough.
  drawFrame(translation(4, 0.5f, -2));
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, 1 - firstCopy), second);
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, firstCopy), first);
  drawFrame(translation(1, 2, 3));
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, firstCopy), first);
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, 1 - firstCopy), second);
  drawFrame(translation(4, 0.5f, -2));
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, 1 - firstCopy), second);
}

TEST_F(igStaticGraphDrawingTest, ABlendRecorderWritesItsBonesIntoOneCopyPerFrame) {
  buildGraph();
  // The indices pick palette entries in the order the bones are stored, so entry 1 is written
  // first and entry 0 second.
  addBlendBlock({1, 0});
  Math::igMatrix44f palette[2] = {translation(1, 0, 0), translation(0, 2, 0)};
  // An identity view is used so that the words below show the palette matrices alone.
  drawFrame(translation(0, 0, 0), palette, 2);
  Attrs::igDisplayListAttr* list = graph->_displayListAttr;
  ASSERT_NE(list->_renderListHandle, -1);
  EXPECT_EQ(blend->_pRawMatrix, context->findMatrixData(list->_renderListHandle, 10, 0));
  EXPECT_EQ(blend->_renderListHandle, list->_renderListHandle);
  EXPECT_EQ(blend->_attr, nullptr);

  // Bone words of translation (0, 2, 0) then (1, 0, 0); a copy is 27 words.
  const Words unit = {0x2B3F8000, 0x2B000000, 0x2B000000, 0x2B000000, 0x2B3F8000,
                      0x2B000000, 0x2B000000, 0x2B000000, 0x2B3F8000};
  // A bone takes 12 words, the nine of its 3x3 part and three for its translation. Since the
  // palette's (0, 2, 0) is entry 1, the value 2 = 0x40000000 appears as 0x2B400000 in the first
  // bone.
  Words first = unit, second = unit;
  first.insert(first.end(), {0x2B000000, 0x2B400000, 0x2B000000});
  first.insert(first.end(), unit.begin(), unit.end());
  first.insert(first.end(), {0x2B3F8000, 0x2B000000, 0x2B000000});
  // The next frame's palette swaps the two.
  second.insert(second.end(), {0x2B3F8000, 0x2B000000, 0x2B000000});
  second.insert(second.end(), unit.begin(), unit.end());
  second.insert(second.end(), {0x2B000000, 0x2B400000, 0x2B000000});
  // Copies are 27 words apart, but the two bones fill 24 of them. The other three are left out of
  // the comparison.
  const auto copyWords = [&](int copy) {
    const auto* words = static_cast<const uint32_t*>(blend->_pRawMatrix) + copy * 27;
    return Words(words, words + 24);
  };
  const int firstCopy = copyWords(0) == first ? 0 : 1;
  EXPECT_EQ(copyWords(firstCopy), first);
  // Swapping the palette under unchanged indices shows that the recorder reads the palette anew in
  // each frame.
  Math::igMatrix44f swapped[2] = {palette[1], palette[0]};
  drawFrame(translation(0, 0, 0), swapped, 2);
  EXPECT_EQ(copyWords(1 - firstCopy), second);
  EXPECT_EQ(copyWords(firstCopy), first);
  drawFrame(translation(0, 0, 0), palette, 2);
  EXPECT_EQ(copyWords(firstCopy), first);
  EXPECT_EQ(copyWords(1 - firstCopy), second);
}

TEST_F(igStaticGraphDrawingTest, ABlendRecorderWithMoreIndicesThanItsBlockHoldsStaysUnbound) {
  buildGraph();
  // Three indices would write 36 words where the block of two matrices has room for 24, so the
  // recorder must not be bound.
  addBlendBlock({1, 0, 1});
  Math::igMatrix44f palette[2] = {translation(1, 0, 0), translation(0, 2, 0)};
  drawFrame(translation(0, 0, 0), palette, 2);
  ASSERT_NE(graph->_displayListAttr->_renderListHandle, -1);
  // The block itself is in the compiled list, so the null pointers below come from the index count
  // and not from missing matrix data.
  EXPECT_NE(context->findMatrixData(graph->_displayListAttr->_renderListHandle, 10, 0), nullptr);
  EXPECT_EQ(blend->_pRawMatrix, nullptr);
  EXPECT_EQ(blend->_pMatrix, nullptr);
}

// A triangle of a pre-packed block of float positions stored with the
// scale and offset given (its stream keeps the decode matrix of them). With
// `recordList` its stream holds its prepared render list, the list the
// compile calls; without, the stream has none yet.
Core::igSmartPointer<Attrs::igGeometryAttr2> packedTriangle(Gfx::igPSPVisualContext* context, const float scale[3],
                                                            const float offset[3], bool recordList = true) {
  // Twelve header words and nine words of positions. A stored position p stands for p x scale +
  // offset: with scale (2, 4, 0.5) and offset (1, -2, 3) the corner (1, 0, 0) means (3, -2, 3).
  // Header words that are not set below stay zero.
  std::vector<uint32_t> block(12 + 9, 0);
  block[0] = 3;        // vertices
  block[1] = 3u << 7;  // float positions
  // The floats are copied bit by bit into the words; assigning them would convert the values to
  // integers.
  std::memcpy(&block[2], scale, 3 * sizeof(float));
  std::memcpy(&block[5], offset, 3 * sizeof(float));
  const float unit = 1;
  for (int k : {8, 9}) std::memcpy(&block[k], &unit, sizeof unit);  // texture scale
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::memcpy(&block[12], positions, sizeof positions);
  // The array is created through the class of its base, and the cast relies on that yielding the
  // console's type, so a console context has to be running.
  auto* array =
      static_cast<Gfx::igPSPVertexArray2*>(Core::igMetaObject::createInstance(Gfx::igVertexArray2::getClassMeta()));
  Gfx::testing::addVertexData(array, Gfx::IG_VERTEX_COMPONENT_STREAM_PSP, Core::igUnsignedIntList::getClassMeta(),
                              block.data(), static_cast<int>(block.size()));
  Core::igSmartPointer<Attrs::igGeometryAttr2> draw;
  draw.adopt(createByName<Attrs::igGeometryAttr2>("igGeometryAttr2"));
  // The draw takes over the array's creating reference, so the array goes with the draw.
  draw->_vertexArray = array;
  draw->_primType = Gfx::IG_GFX_DRAW_TRIANGLES;
  draw->_numPrims = 1;
  // Returns early both when preparing fails and when no list is wanted. The callers tell the two
  // apart by asserting that the stream has its decode matrix.
  if (!array->prepare(Gfx::IG_GFX_DRAW_TRIANGLES, 0, nullptr, context) || !recordList) return draw;
  auto* stream = static_cast<Gfx::igPSPVertexStream*>(array->_vertexStream);
  // The mode is set before the list is created, and the array is bound before recording begins, so
  // the recorded commands are the draw itself.
  context->_renderlistMode = Gfx::IG_RENDERLIST_MODE_GEOMETRY_PSP;
  const int list = context->createRenderList();
  context->setVertexArray2(array, 0);
  context->beginRenderList(list);
  context->drawPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 1, 0);
  // The stream gets the handle just when recording ended well; otherwise it keeps -1, which the
  // callers check.
  if (context->endRenderList()) stream->_renderListHandle = list;
  context->setVertexArray2(nullptr, 0);
  return draw;
}

TEST_F(igStaticGraphDrawingTest, ARecorderBeforeAScaledDrawWritesItsMatrixAfterTheDrawsDecodeMatrix) {
  // The graph's list: its matrix, then a triangle stored at scale (2, 4,
  // 0.5) and offset (1, -2, 3), whose decode matrix D the context holds
  // with the triangle's render list.
  buildGraph();
  const float scale[3] = {2, 4, 0.5f}, offset[3] = {1, -2, 3};
  Core::igSmartPointer<Attrs::igGeometryAttr2> triangle = packedTriangle(context, scale, offset);
  auto* stream = static_cast<Gfx::igPSPVertexStream*>(triangle->_vertexArray->_vertexStream);
  ASSERT_NE(stream->_vertScaleOffsetMatrix, nullptr);
  const int geometryList = stream->_renderListHandle;
  ASSERT_NE(geometryList, -1);
  Attrs::igAttr* draw = triangle.get();
  // The triangle must follow the matrix in the list, because the recorder looks to the draw after
  // its matrix for the decode matrix to combine with.
  graph->_displayListAttr->_contents->appendArray(1, &draw);

  drawFrame(translation(1, 2, 3));
  ASSERT_NE(graph->_displayListAttr->_renderListHandle, -1);
  // The recorder remembers the triangle's own render list, through which it finds the decode
  // matrix at each frame. The unbound recorder keeps -1.
  EXPECT_EQ(recorder->_geometryRenderListHandle, geometryList);
  EXPECT_EQ(unbound->_geometryRenderListHandle, -1);
  // D x m with m the translation (1, 2, 3): the scale, and the translation
  // offset + (1, 2, 3) = (2, 0, 6). (m x D would translate by (3, 6, 4.5).)
  const Words decoded = {0x3B400000, 0x3B000000, 0x3B000000, 0x3B000000, 0x3B408000, 0x3B000000,
                         0x3B000000, 0x3B000000, 0x3B3F0000, 0x3B400000, 0x3B000000, 0x3B40C000};
  const int copy = wordsAt(recorder->_pRawMatrix, 0) == decoded ? 0 : 1;
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, copy), decoded);
  // Unbinds the vertex array before the triangle, a local of this test, gives up its reference.
  context->setVertexArray2(nullptr, 0);
}

// A scaled draw whose stream has no render list yet gets one where the
// compile draws it: the graph's list calls it, and the recorder before it
// combines its matrix with the draw's decode matrix all the same.
TEST_F(igStaticGraphDrawingTest, AScaledDrawWithoutARenderListGetsOneWhenTheCompileDrawsIt) {
  buildGraph();
  const float scale[3] = {2, 4, 0.5f}, offset[3] = {1, -2, 3};
  Core::igSmartPointer<Attrs::igGeometryAttr2> triangle = packedTriangle(context, scale, offset, false);
  auto* stream = static_cast<Gfx::igPSPVertexStream*>(triangle->_vertexArray->_vertexStream);
  ASSERT_NE(stream->_vertScaleOffsetMatrix, nullptr);
  // Makes sure the helper really left the stream without a list; otherwise this test would repeat
  // the one before.
  ASSERT_EQ(stream->_renderListHandle, -1);
  Attrs::igAttr* draw = triangle.get();
  graph->_displayListAttr->_contents->appendArray(1, &draw);

  drawFrame(translation(1, 2, 3));
  ASSERT_NE(graph->_displayListAttr->_renderListHandle, -1);
  ASSERT_NE(stream->_renderListHandle, -1);
  // The handle does not exist before the compile, so the recorder's is compared with whatever the
  // stream holds afterwards.
  EXPECT_EQ(recorder->_geometryRenderListHandle, stream->_renderListHandle);
  const Words decoded = {0x3B400000, 0x3B000000, 0x3B000000, 0x3B000000, 0x3B408000, 0x3B000000,
                         0x3B000000, 0x3B000000, 0x3B3F0000, 0x3B400000, 0x3B000000, 0x3B40C000};
  const int copy = wordsAt(recorder->_pRawMatrix, 0) == decoded ? 0 : 1;
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, copy), decoded);
  context->setVertexArray2(nullptr, 0);
}

// Every graph keeps at least two registry counts of copies: 4.
class igStaticGraphFourCopiesTest : public igStaticGraphDrawingTest {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which starts the context with this text. The count of 2
    // doubles to four copies.
    settings = "[SG]\nstaticGraphTransformBufferCount = 2\n";
    igStaticGraphDrawingTest::SetUp();
  }
};

TEST_F(igStaticGraphFourCopiesTest, FourFramesFillFourCopies) {
  buildGraph();
  // The x translation's word of frames 0 to 3.
  const uint32_t xWords[] = {0x3B000000, 0x3B3F8000, 0x3B400000, 0x3B404000};
  // The frames differ in x alone, running from 0 to 3, so one word is enough to tell which frame a
  // copy holds.
  for (int frame = 0; frame < 4; ++frame) drawFrame(translation(static_cast<float>(frame), 0, 0));
  std::vector<uint32_t> held;
  // Word 9 is the first after the 3x3 part, the x translation.
  for (int copy = 0; copy < 4; ++copy) held.push_back(wordsAt(recorder->_pRawMatrix, copy)[9]);
  // Which copy a frame lands in is left open, so the words are sorted; the expected ones are
  // already in ascending order. A frame that overwrote another's copy would leave a value missing.
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, std::vector<uint32_t>(std::begin(xWords), std::end(xWords)));
}

// Compares all 16 elements with an absolute tolerance of 1e-5, which allows for rounding in the
// products of matrices.
bool near(const Math::igMatrix44f& a, const Math::igMatrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] - b.m[i] > 1e-5f || b.m[i] - a.m[i] > 1e-5f) return false;
  return true;
}

// The drawing pass with generic managers: every stack has its default.
class igStaticGraphPassTest : public igGenericPassTest {
 protected:
  // The node visited by the pass under the model-view matrix `modelView`.
  void visitUnder(igNode* node, const Math::igMatrix44f& modelView) {
    // The caller passes the complete model-view matrix, with the view already multiplied in. The
    // matrix is popped again, so visits do not add up.
    pass->pushModelViewMatrix(modelView);
    EXPECT_EQ(pass->traverseNode(node), igTraversal::kContinue);
    pass->popModelViewMatrix();
  }
};

TEST_F(igStaticGraphPassTest, RecordersStoreTheMatricesTheyAreDrawnAt) {
  const Math::igMatrix44f view = translation(0, 0, -5);
  const Math::igMatrix44f local = translation(1, 2, 3);
  Math::igMatrix44f modelView;
  // The local matrix is the left factor and the view the right one, giving a translation of (1, 2,
  // -2).
  Math::igMatrix44f::multiply(modelView, local, view);
  pass->setViewMatrix(view);

  // The game's recorder: the model-view matrix and the world matrix.
  Core::igSmartPointer<igTransformRecorder> seen;
  seen.adopt(createByName<igTransformRecorder>("igTransformRecorder"));
  visitUnder(seen.get(), modelView);
  EXPECT_TRUE(near(seen->_mvm, modelView));
  // The recorder takes the view back out: (1, 2, -2) without the view's -5 in z is (1, 2, 3), the
  // local matrix.
  EXPECT_TRUE(near(seen->_m, local));

  // A plain store fills its matrix.
  Math::igMatrix44f out = translation(9, 9, 9);
  // Starts from a value that no visit here produces, so a store that writes nothing cannot pass.
  Core::igSmartPointer<igStoreTransform> store;
  store.adopt(createByName<igStoreTransform>("igStoreTransform"));
  store->_pMatrix = &out;
  visitUnder(store.get(), modelView);
  EXPECT_TRUE(near(out, modelView));

  // A texture recorder records only under a texture matrix.
  const Math::igMatrix44f untouched = translation(7, 7, 7);
  out = untouched;
  Core::igSmartPointer<igTextureTransformRecorder> texture;
  texture.adopt(createByName<igTextureTransformRecorder>("igTextureTransformRecorder"));
  texture->_pMatrix = &out;
  visitUnder(texture.get(), modelView);
  // The visit under a model-view matrix alone must leave the output as it was, since there is no
  // texture matrix to record.
  EXPECT_TRUE(near(out, untouched));
  Core::igSmartPointer<Attrs::igTextureMatrixAttr> scroll;
  scroll.adopt(createByName<Attrs::igTextureMatrixAttr>("igTextureMatrixAttr"));
  scroll->_m = translation(0.25f, 0.5f, 0);
  // Pushed directly on the pass's attribute stack, and popped right after the visit so that later
  // traversals do not see it.
  pass->_attrStack->pushAttr(scroll.get());
  visitUnder(texture.get(), modelView);
  pass->_attrStack->popAttr(scroll.get());
  EXPECT_TRUE(near(out, scroll->_m));
}

TEST_F(igStaticGraphPassTest, BlendRecordersSelectFromTheLastPalettes) {
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  Math::igMatrix44f palette[3] = {translation(1, 0, 0), translation(0, 2, 0), translation(0, 0, 3)};
  Math::igMatrix44f placed;  // bone 2 placed by bone 0
  // Bone 2 is the left factor, so placed is the translation (1, 0, 3).
  Math::igMatrix44f::multiply(placed, palette[2], palette[0]);
  const Math::igMatrix44f untouched = translation(9, 9, 9);

  // Indices 2, 7 (not in the palette: the identity) and 0.
  Core::igSmartPointer<igBlendTransformRecorder> blend;
  blend.adopt(createByName<igBlendTransformRecorder>("igBlendTransformRecorder"));
  const int indices[] = {2, 7, 0};
  blend->_blendMatrixIndices->appendArray(3, indices);
  Math::igMatrix44f blendOut[3] = {untouched, untouched, untouched};
  blend->_pMatrix = blendOut;
  Core::igSmartPointer<igBlendModelViewTransformRecorder> bone;
  bone.adopt(createByName<igBlendModelViewTransformRecorder>("igBlendModelViewTransformRecorder"));
  Math::igMatrix44f boneOut = untouched;
  bone->_pMatrix = &boneOut;

  // Without palettes nothing is recorded.
  visitUnder(blend.get(), identity);
  visitUnder(bone.get(), identity);
  EXPECT_TRUE(near(blendOut[0], untouched));
  EXPECT_TRUE(near(boneOut, untouched));

  pass->pushMatrixPalettes(palette, 3, palette, 3);
  visitUnder(blend.get(), identity);
  // The outputs follow the order of the indices, not of the palette. Index 7 lies outside the
  // three entries and still fills its place, with the identity, so the outputs after it do not
  // shift.
  EXPECT_TRUE(near(blendOut[0], palette[2]));
  EXPECT_TRUE(near(blendOut[1], identity));
  EXPECT_TRUE(near(blendOut[2], palette[0]));
  // Bone k >= 1 is placed by bone 0; k below 1 or past the palette is bone 0.
  const struct {
    int k;
    const Math::igMatrix44f& expected;
  } bones[] = {{2, placed}, {0, palette[0]}, {3, palette[0]}, {-1, palette[0]}};
  for (const auto& c : bones) {
    // Despite its plural name this field is a single bone number here, unlike the list of the same
    // name in the other recorder.
    bone->_blendMatrixIndices = c.k;
    // Put back for each case, so a visit that wrote nothing could not pass on the result of the
    // case before.
    boneOut = untouched;
    visitUnder(bone.get(), identity);
    EXPECT_TRUE(near(boneOut, c.expected)) << c.k;
  }
  // Into a kept attribute: as many as its cache holds.
  Core::igSmartPointer<Attrs::igBlendMatricesAttr> cache;
  cache.adopt(createByName<Attrs::igBlendMatricesAttr>("igBlendMatricesAttr"));
  Math::igMatrix44f held[2] = {untouched, untouched};
  cache->_matrixCache = held;
  // Room for two matrices against three indices: the recorder must stop after the second, or it
  // would write past the end of held.
  cache->_matrixCacheCapacity = 2;
  blend->_attr = cache.get();
  visitUnder(blend.get(), identity);
  // The attribute was lent without a reference and its cache is an array on the stack. Both are
  // taken back before the objects go, so neither is given up by something that does not own it.
  blend->_attr = nullptr;
  cache->_matrixCache = nullptr;
  cache->_matrixCacheCapacity = 0;
  EXPECT_TRUE(near(held[0], palette[2]));
  EXPECT_TRUE(near(held[1], identity));
  pass->popMatrixPalettes();
}

// A draw; `scaled`: its positions are stored with a scale (they need a
// decode matrix).
Core::igSmartPointer<Attrs::igGeometryAttr2> makeDraw(bool scaled) {
  Core::igSmartPointer<Attrs::igGeometryAttr2> draw;
  draw.adopt(createByName<Attrs::igGeometryAttr2>("igGeometryAttr2"));
  if (!scaled) return draw;
  auto* array = createByName<Gfx::igPSPVertexArray2>("igPSPVertexArray2");
  auto* stream = createByName<Gfx::igPSPVertexStream>("igPSPVertexStream");
  // Marked as configured by hand, because this stream has no vertex data to be set up from.
  stream->_isConfigured = true;
  stream->_vertScaleOffsetMatrix = static_cast<Math::igMatrix44f*>(
      Core::igMallocAlignedFromPool(sizeof(Math::igMatrix44f), 16, stream->getMemoryPool()));
  // An identity is enough: the compile tested with this draw asks whether a decode matrix exists,
  // not what it holds.
  Math::igMatrix44f::makeIdentity(*stream->_vertScaleOffsetMatrix);
  // The array takes over the stream and the draw takes over the array, so neither is released
  // here.
  array->_vertexStream = stream;
  draw->_vertexArray = array;
  return draw;
}

TEST_F(igStaticGraphPassTest, TheLowLevelCompileGivesEveryScaledDrawAfterTheFirstItsOwnRecordedMatrix) {
  // root's parent > root > (group > "arm", "leg"); the list:
  // plain, scaled, A, scaled, scaled, plain, scaled, B, scaled, scaled.
  Core::igSmartPointer<igGroup> holder;
  holder.adopt(createByName<igGroup>("igGroup"));
  Core::igSmartPointer<igStaticGraph> graph;
  graph.adopt(createByName<igStaticGraph>("igStaticGraph"));
  auto* list = createByName<Attrs::igDisplayListAttr>("igDisplayListAttr");
  list->_compileState = Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
  graph->_displayListAttr = list;
  graph->_transformGraph = createByName<igGroup>("igGroup");
  graph->_transformGraph->setName("root");
  // The transform graph gets a parent because a matrix split off before the first matrix of the
  // list has its recorder placed there.
  holder->appendChild(graph->_transformGraph);
  auto* group = createByName<igGroup>("igGroup");
  graph->_transformGraph->appendChild(group);
  group->release();
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> a, b;
  a.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
  b.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
  const auto recorderOf = [](igGroup* parent, Attrs::igModelViewMatrixAttr* attr, const char* name) {
    auto* recorder = createByName<igModelViewTransformRecorder>("igModelViewTransformRecorder");
    recorder->setName(name);
    recorder->_attr = attr;
    // The field assignment takes no reference, so one is added for the recorder. The raw pointer
    // returned stays valid because the parent node holds the recorder.
    attr->addRef();
    parent->appendChild(recorder);
    recorder->release();
    return recorder;
  };
  igModelViewTransformRecorder* arm = recorderOf(group, a.get(), "arm");
  igModelViewTransformRecorder* leg = recorderOf(graph->_transformGraph, b.get(), "leg");
  std::vector<Core::igSmartPointer<Attrs::igGeometryAttr2>> draws;
  for (bool scaled : {false, true, true, true, false, true, true, true}) draws.push_back(makeDraw(scaled));
  Attrs::igAttr* order[] = {draws[0].get(), draws[1].get(), a.get(), draws[2].get(), draws[3].get(),
                            draws[4].get(), draws[5].get(), b.get(), draws[6].get(), draws[7].get()};
  for (Attrs::igAttr* attr : order) {
    // The graph's attributes and the list's contents start out in the same order, and the compile
    // has to insert into both at the same places.
    graph->appendAttr(attr);
    list->_contents->appendArray(1, &attr);
  }

  graph->configure(pass);
  // Every split matrix stands before its draw in both lists, with a
  // recorder named as the first beside it; a split from the list's start
  // goes under the root's parent.
  const auto expectSplit = [&](auto* attrs) {
    ASSERT_EQ(attrs->getCount(), 14);
    // The first scaled draw after A or B uses that matrix itself, and the later ones each get a
    // new matrix. So four are added to the ten entries, in front of the second, fourth, sixth and
    // last draws, which puts them at places 1, 5, 8 and 12 of the result.
    const int splitAt[] = {1, 5, 8, 12};
    const Attrs::igAttr* kept[] = {draws[0].get(), draws[1].get(), a.get(), draws[2].get(), draws[3].get(),
                                   draws[4].get(), draws[5].get(), b.get(), draws[6].get(), draws[7].get()};
    // i runs over the result, j over the inserted matrices and k over the ten original entries,
    // which must keep their order.
    for (int i = 0, k = 0, j = 0; i < attrs->getCount(); ++i) {
      if (j < 4 && i == splitAt[j]) {
        EXPECT_TRUE(attrs->get(i)->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta())) << i;
        ++j;
      } else {
        EXPECT_EQ(attrs->get(i), kept[k++]) << i;
      }
    }
  };
  expectSplit(graph->_attributes);
  expectSplit(list->_contents);

  const auto recorderAt = [](igGroup* parent, int i) {
    return static_cast<igModelViewTransformRecorder*>(parent->_childList->getNode(i));
  };
  // Each new recorder is a sibling of the one it continues: two join arm, one joins leg, and the
  // one for the start of the list stands beside the transform graph under holder.
  ASSERT_EQ(group->_childList->getCount(), 3);
  ASSERT_EQ(graph->_transformGraph->_childList->getCount(), 3);
  ASSERT_EQ(holder->_childList->getCount(), 2);
  const struct {
    igModelViewTransformRecorder* recorder;
    const char* name;
    int listIndex;
    // Matrices stand at places 1, 3, 5, 8, 10 and 12 and are numbered from 0, so the arm's at
    // place 3 is number 1 and the leg's at place 10 is number 4. The recorder for place 1 keeps
    // -1, as it lies outside the searched transform graph.
    int ordinal;
  } recorders[] = {{arm, "arm", 3, 1},
                   {recorderAt(group, 1), "arm", 5, 2},
                   {recorderAt(group, 2), "arm", 8, 3},
                   {leg, "leg", 10, 4},
                   {recorderAt(graph->_transformGraph, 2), "leg", 12, 5},
                   {recorderAt(holder.get(), 1), "root", 1, -1}};
  for (const auto& r : recorders) {
    EXPECT_STREQ(r.recorder->getName(), r.name) << r.listIndex;
    EXPECT_EQ(r.recorder->_attr, list->_contents->get(r.listIndex)) << r.listIndex;
    // Numbered by their matrices' places; the root's parent is not searched.
    EXPECT_EQ(r.recorder->_renderListHandle, r.ordinal) << r.listIndex;
  }
}

TEST_F(igStaticGraphPassTest, AGraphWithoutAListAppendsItsAttributesThenPutsBackItsDirtyState) {
  Core::igSmartPointer<igStaticGraph> graph;
  graph.adopt(createByName<igStaticGraph>("igStaticGraph"));
  Core::igSmartPointer<Attrs::igTextureMatrixAttr> first, second;
  first.adopt(createByName<Attrs::igTextureMatrixAttr>("igTextureMatrixAttr"));
  second.adopt(createByName<Attrs::igTextureMatrixAttr>("igTextureMatrixAttr"));
  graph->appendAttr(first.get());
  graph->appendAttr(second.get());
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> dirty;
  dirty.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
  // The dirty list names the kind of state the graph leaves changed. This attribute's own matrix
  // is not set, so the check at the end can tell it from the one the pass pushed.
  graph->_dirtyAttrList->append(dirty.get());

  const Math::igMatrix44f modelView = translation(1, 0, 0);
  visitUnder(graph.get(), translation(1, 0, 0));
  EXPECT_TRUE(graph->_configured);
  Attrs::igNonRefCountedAttrList* whole = pass->_sorter->_dlist->_contents;
  const int count = whole->getCount();
  ASSERT_GE(count, 3);
  // Counted from the end, because the pass may have put entries of its own in front of the
  // graph's.
  EXPECT_EQ(whole->get(count - 3), first.get());
  EXPECT_EQ(whole->get(count - 2), second.get());
  // The model-view stack's current attribute: the one the pass pushed.
  auto* current = static_cast<Attrs::igModelViewMatrixAttr*>(whole->get(count - 1));
  ASSERT_TRUE(current->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta()));
  // The matrix put back is the (1, 0, 0) the graph was visited under, which shows that the pass's
  // current state is restored and not the attribute from the dirty list.
  EXPECT_TRUE(near(current->_m, modelView));
}

int abortPass(igTraversal*, igNode*) { return igTraversal::kAbort; }

TEST_F(igStaticGraphPassTest, GraphsAreCountedAndGraphsAndRecordersPassAnAbortOn) {
  // A node class only this test draws, aborting.
  igTraversalFunctionList* drawing = igCommonTraversal::getClassFunctionList();
  Core::igSmartPointer<igNode> aborting;
  aborting.adopt(createByName<igNode>("igLightSet"));
  const int id = aborting->_handle;
  // The function list belongs to the traversal class and outlives this test, so the old entry is
  // kept and set back at the end. The checks in between use EXPECT, which does not return early
  // and skip that step.
  igTraversalFunction saved = drawing->getFunction(id);
  drawing->setFunction(id, &abortPass);

  Core::igSmartPointer<igStaticGraph> graph;
  graph.adopt(createByName<igStaticGraph>("igStaticGraph"));
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> dirty;
  dirty.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
  // Gives the graph state to put back, so that its absence after the abort means something.
  graph->_dirtyAttrList->append(dirty.get());
  graph->appendChild(aborting.get());
  Core::igSmartPointer<igStoreTransform> store;
  store.adopt(createByName<igStoreTransform>("igStoreTransform"));
  store->appendChild(aborting.get());

  // The counter runs on across traversals, so the checks compare with its value from before.
  const int64_t graphs = *igTraversal::statisticCounter(9);
  Attrs::igNonRefCountedAttrList* whole = pass->_sorter->_dlist->_contents;
  EXPECT_EQ(pass->traverseNode(graph.get()), igTraversal::kAbort);
  EXPECT_EQ(*igTraversal::statisticCounter(9), graphs + 1);
  // A second visit counts again, although the graph has been visited before, and the abort still
  // comes through.
  EXPECT_EQ(pass->traverseNode(graph.get()), igTraversal::kAbort);
  EXPECT_EQ(*igTraversal::statisticCounter(9), graphs + 2);
  const int count = whole->getCount();
  // Either nothing was appended or the last entry is not a model-view matrix, the one kind of
  // state named in the dirty list.
  EXPECT_TRUE(count == 0 || !whole->get(count - 1)->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta()))
      << "an aborted graph puts no state back";
  EXPECT_EQ(pass->traverseNode(store.get()), igTraversal::kAbort);
  drawing->setFunction(id, saved);
}

}  // namespace
}  // namespace Gap::Sg::testing
