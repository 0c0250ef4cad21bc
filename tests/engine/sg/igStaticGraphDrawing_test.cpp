// Static graphs and matrix recorders in the drawing pass, on the console
// context: a low-level compile with copied matrix blocks, recorders bound to
// the render list's command words, one copy written per frame.
#include <gtest/gtest.h>

#include <cstdint>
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
    startContext();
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
    pass->release();
    stopContext();
  }

  // A graph under `root` whose low-level list holds one model-view matrix,
  // with a model-view recorder for it in the transform graph.
  void buildGraph() {
    root.adopt(createByName<igGroup>("igGroup"));
    graph = createByName<igStaticGraph>("igStaticGraph");
    root->appendChild(graph);
    graph->release();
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

  igCommonTraversal* pass = nullptr;
  Core::igSmartPointer<igGroup> root;
  igStaticGraph* graph = nullptr;
  igModelViewTransformRecorder* recorder = nullptr;
  Core::igSmartPointer<Attrs::igModelViewMatrixAttr> matrix;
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

}  // namespace
}  // namespace Gap::Sg::testing
