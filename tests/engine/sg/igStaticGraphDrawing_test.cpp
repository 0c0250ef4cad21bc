// Static graphs and matrix recorders in the drawing pass, on the console
// context: a low-level compile with copied matrix blocks, recorders bound to
// the render list's command words, one copy written per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igTransformRecorder.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Words = std::vector<uint32_t>;

Math::igMatrix44f translation(float x, float y, float z) {
  Math::igMatrix44f m;
  Math::igMatrix44f::makeTranslation(m, {x, y, z});
  return m;
}

Words wordsAt(const void* at, int copy) {
  const auto* words = static_cast<const uint32_t*>(at) + copy * igStoreTransform::kMatrixCopyWords;
  return Words(words, words + 12);
}

// The drawing pass over a console context.
class igStaticGraphDrawingTest : public Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext(settings);
    Attrs::igRegisterAttrsClasses();
    igRegisterSgClasses();
    pass = createByName<igCommonTraversal>("igCommonTraversal");
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(context);
  }
  void TearDown() override {
    // The compiled list gives its render list back to the context.
    root = nullptr;
    matrix = nullptr;
    stray = nullptr;
    pass->release();
    stopContext();
  }

  // A graph under `root` whose low-level list holds one model-view matrix,
  // with a model-view recorder for it in the transform graph.
  void buildGraph() {
    stray.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
    root.adopt(createByName<igGroup>("igGroup"));
    graph = createByName<igStaticGraph>("igStaticGraph");
    root->appendChild(graph);
    graph->release();
    graph->_instanceBufferCount = 0;
    matrix.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
    auto* list = createByName<Attrs::igDisplayListAttr>("igDisplayListAttr");
    Attrs::igAttr* attr = matrix.get();
    list->_contents->appendArray(1, &attr);
    list->_compileState = Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
    graph->_displayListAttr = list;
    graph->_transformGraph = createByName<igGroup>("igGroup");
    recorder = createByName<igModelViewTransformRecorder>("igModelViewTransformRecorder");
    recorder->_attr = matrix.get();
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

  // One frame seen from `view`; the pass's list holds the compiled list.
  void drawFrame(const Math::igMatrix44f& view) {
    pass->setViewMatrix(view);
    pass->reset();
    pass->apply(root);
    Attrs::igDisplayListAttr* whole = pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
    ASSERT_NE(whole, nullptr);
    int found = 0;
    for (int i = 0; i < whole->_contents->getCount(); ++i) found += whole->_contents->get(i) == graph->_displayListAttr;
    EXPECT_EQ(found, 1);
  }

  // The registry's text.
  const char* settings = "";
  igCommonTraversal* pass = nullptr;
  Core::igSmartPointer<igGroup> root;
  igStaticGraph* graph = nullptr;
  igModelViewTransformRecorder* recorder = nullptr;
  igModelViewTransformRecorder* unbound = nullptr;
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> matrix;
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> stray;
};

TEST_F(igStaticGraphDrawingTest, ALowLevelGraphBindsItsRecorderAndWritesOneCopyPerFrame) {
  buildGraph();
  const unsigned contextCopies = context->getTransformBufferCount();
  drawFrame(translation(1, 2, 3));
  ASSERT_TRUE(graph->_configured);
  Attrs::igDisplayListAttr* list = graph->_displayListAttr;
  ASSERT_NE(list->_renderListHandle, -1) << "compiled into a render list";
  EXPECT_EQ(context->getTransformBufferCount(), contextCopies) << "the compile's count is put back";
  EXPECT_EQ(recorder->_renderListHandle, list->_renderListHandle);
  EXPECT_EQ(recorder->_pRawMatrix, context->findMatrixData(list->_renderListHandle, 1, 0));
  EXPECT_EQ(recorder->_pMatrix, nullptr);
  EXPECT_EQ(recorder->_attr, nullptr) << "the compiled list no longer needs the attribute";
  EXPECT_EQ(unbound->_renderListHandle, -1);
  EXPECT_EQ(unbound->_pRawMatrix, nullptr);
  EXPECT_EQ(unbound->_pMatrix, nullptr);

  // The world-matrix words of translation (1, 2, 3), then of (4, 0.5, -2).
  const Words first = {0x3B3F8000, 0x3B000000, 0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B000000,
                       0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B3F8000, 0x3B400000, 0x3B404000};
  const Words second = {0x3B3F8000, 0x3B000000, 0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B000000,
                        0x3B000000, 0x3B000000, 0x3B3F8000, 0x3B408000, 0x3B3F0000, 0x3BC00000};
  // Two copies: the frames write them in turn, each leaving the other.
  const int firstCopy = wordsAt(recorder->_pRawMatrix, 0) == first ? 0 : 1;
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, firstCopy), first);
  drawFrame(translation(4, 0.5f, -2));
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, 1 - firstCopy), second);
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, firstCopy), first);
  drawFrame(translation(1, 2, 3));
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, firstCopy), first);
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, 1 - firstCopy), second);
  drawFrame(translation(4, 0.5f, -2));
  EXPECT_EQ(wordsAt(recorder->_pRawMatrix, 1 - firstCopy), second);
}

// Every graph keeps at least two registry counts of copies: 4.
class igStaticGraphFourCopiesTest : public igStaticGraphDrawingTest {
 protected:
  void SetUp() override {
    settings = "[SG]\nstaticGraphTransformBufferCount = 2\n";
    igStaticGraphDrawingTest::SetUp();
  }
};

TEST_F(igStaticGraphFourCopiesTest, FourFramesFillFourCopies) {
  buildGraph();
  // The x translation's word of frames 0 to 3.
  const uint32_t xWords[] = {0x3B000000, 0x3B3F8000, 0x3B400000, 0x3B404000};
  for (int frame = 0; frame < 4; ++frame) drawFrame(translation(static_cast<float>(frame), 0, 0));
  std::vector<uint32_t> held;
  for (int copy = 0; copy < 4; ++copy) held.push_back(wordsAt(recorder->_pRawMatrix, copy)[9]);
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, std::vector<uint32_t>(std::begin(xWords), std::end(xWords)));
}

bool near(const Math::igMatrix44f& a, const Math::igMatrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] - b.m[i] > 1e-5f || b.m[i] - a.m[i] > 1e-5f) return false;
  return true;
}

// The drawing pass with generic managers: every stack has its default.
class igStaticGraphPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startSgCore();
    pass = createByName<igCommonTraversal>("igCommonTraversal");
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(nullptr);
    pass->reset();
  }
  void TearDown() override { pass->release(); }

  // The node visited by the pass under the model-view matrix `modelView`.
  void visitUnder(igNode* node, const Math::igMatrix44f& modelView) {
    pass->pushModelViewMatrix(modelView);
    EXPECT_EQ(pass->traverseNode(node), igTraversal::kContinue);
    pass->popModelViewMatrix();
  }

  igCommonTraversal* pass = nullptr;
};

TEST_F(igStaticGraphPassTest, RecordersStoreTheMatricesTheyAreDrawnAt) {
  const Math::igMatrix44f view = translation(0, 0, -5);
  const Math::igMatrix44f local = translation(1, 2, 3);
  Math::igMatrix44f modelView;
  Math::igMatrix44f::multiply(modelView, local, view);
  pass->setViewMatrix(view);

  // The game's recorder: the model-view matrix and the world matrix.
  Core::igSmartPointer<igTransformRecorder> seen;
  seen.adopt(createByName<igTransformRecorder>("igTransformRecorder"));
  visitUnder(seen.get(), modelView);
  EXPECT_TRUE(near(seen->_mvm, modelView));
  EXPECT_TRUE(near(seen->_m, local));

  // A plain store fills its matrix.
  Math::igMatrix44f out = translation(9, 9, 9);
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
  EXPECT_TRUE(near(out, untouched));
  Core::igSmartPointer<Attrs::igTextureMatrixAttr> scroll;
  scroll.adopt(createByName<Attrs::igTextureMatrixAttr>("igTextureMatrixAttr"));
  scroll->_m = translation(0.25f, 0.5f, 0);
  pass->_attrStack->pushAttr(scroll.get());
  visitUnder(texture.get(), modelView);
  pass->_attrStack->popAttr(scroll.get());
  EXPECT_TRUE(near(out, scroll->_m));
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
  graph->_dirtyAttrList->append(dirty.get());

  const Math::igMatrix44f modelView = translation(1, 0, 0);
  visitUnder(graph.get(), translation(1, 0, 0));
  EXPECT_TRUE(graph->_configured);
  Attrs::igNonRefCountedAttrList* whole = pass->_sorter->_dlist->_contents;
  const int count = whole->getCount();
  ASSERT_GE(count, 3);
  EXPECT_EQ(whole->get(count - 3), first.get());
  EXPECT_EQ(whole->get(count - 2), second.get());
  // The model-view stack's current attribute: the one the pass pushed.
  auto* current = static_cast<Attrs::igModelViewMatrixAttr*>(whole->get(count - 1));
  ASSERT_TRUE(current->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta()));
  EXPECT_TRUE(near(current->_m, modelView));
}

int abortPass(igTraversal*, igNode*) { return igTraversal::kAbort; }

TEST_F(igStaticGraphPassTest, GraphsAreCountedAndGraphsAndRecordersPassAnAbortOn) {
  // A node class only this test draws, aborting.
  igTraversalFunctionList* drawing = igCommonTraversal::getClassFunctionList();
  Core::igSmartPointer<igNode> aborting;
  aborting.adopt(createByName<igNode>("igLightSet"));
  const int id = aborting->_handle;
  igTraversalFunction saved = drawing->getFunction(id);
  drawing->setFunction(id, &abortPass);

  Core::igSmartPointer<igStaticGraph> graph;
  graph.adopt(createByName<igStaticGraph>("igStaticGraph"));
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> dirty;
  dirty.adopt(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
  graph->_dirtyAttrList->append(dirty.get());
  graph->appendChild(aborting.get());
  Core::igSmartPointer<igStoreTransform> store;
  store.adopt(createByName<igStoreTransform>("igStoreTransform"));
  store->appendChild(aborting.get());

  const int64_t graphs = *igTraversal::statisticCounter(9);
  Attrs::igNonRefCountedAttrList* whole = pass->_sorter->_dlist->_contents;
  EXPECT_EQ(pass->traverseNode(graph.get()), igTraversal::kAbort);
  EXPECT_EQ(*igTraversal::statisticCounter(9), graphs + 1);
  EXPECT_EQ(pass->traverseNode(graph.get()), igTraversal::kAbort);
  EXPECT_EQ(*igTraversal::statisticCounter(9), graphs + 2);
  const int count = whole->getCount();
  EXPECT_TRUE(count == 0 || !whole->get(count - 1)->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta()))
      << "an aborted graph puts no state back";
  EXPECT_EQ(pass->traverseNode(store.get()), igTraversal::kAbort);
  drawing->setFunction(id, saved);
}

}  // namespace
}  // namespace Gap::Sg::testing
