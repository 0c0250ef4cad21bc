/*
 * Checks the drawing traversal from its plain setters up to the display lists it hands out. A pass
 * goes through reset, begin and end: begin pushes the view, time and hint onto the attribute
 * stacks, end pops them, and reset gives pooled attributes back and lets the sorter build its
 * lists anew. Asking for a display list sorts once, and changes made after that wait for the next
 * pass. Most tests share a fixture that runs with no visual context, while one builds its own
 * traversal around a recording context. The tests read the traversal's fields, stacks and sorter
 * directly, and they compare statistic counters by difference because those are shared by all
 * traversals.
 */
#include "engine/sg/igCommonTraversal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igShaderConstantData.h"
#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igViewMatrixHintAttr.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igStacks.h"
#include "platform/kernel/time.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A sorter whose sorting takes 250 microseconds of the manual clock.
class SlowSorter : public igSorter {
  IG_DECLARE_META(SlowSorter)

 public:
  Attrs::igDisplayListAttr* sort(igAttrStackManager* manager) override {
    // The clock moves inside sort, so the 250 us fall between the traversal's two readings of the
    // time around the sort.
    platform::kernel::advanceManualClock(250);
    return igSorter::sort(manager);
  }
};
IG_DEFINE_META(SlowSorter, igSorter)

namespace {

using namespace Core;

Math::igMatrix44f translation(float x, float y, float z) {
  Math::igMatrix44f m;
  Math::igMatrix44f::makeTranslation(m, {x, y, z});
  return m;
}

// Compares with a tolerance of 1e-5 per element, since inverses and projections are computed in
// floats and need not match to the last bit.
bool sameMatrix(const Math::igMatrix44f& a, const Math::igMatrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
  return true;
}

igAttrStack* stackOf(igCommonTraversal* traversal, igMetaObject* attrClass) {
  return traversal->_attrStack->getAttrStack(attrClass);
}

// A drawing pass with generic managers, so that every stack has its default.
class igCommonTraversalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startSgCore();
    traversal = createByName<igCommonTraversal>("igCommonTraversal");
    ASSERT_NE(traversal, nullptr);
    // A null context makes the traversal install the generic default and capability managers,
    // which work without a device.
    traversal->setVisualContext(nullptr);
  }
  void TearDown() override { traversal->release(); }

  igCommonTraversal* traversal = nullptr;
};

TEST_F(igCommonTraversalTest, PassTimeIsSampledOncePerPassAndFollowsTheTimeStack) {
  traversal->_userTimeState = true;
  traversal->setTime(100);
  EXPECT_EQ(traversal->getTime(), 100);
  // Written straight to the field, past setTime, so that nothing tells the traversal to sample
  // again; the old 100 has to stay until the reset.
  traversal->_timeLong = 200;
  EXPECT_EQ(traversal->getTime(), 100) << "sampled once";
  traversal->reset();
  EXPECT_EQ(traversal->getTime(), 200) << "sampled again after a reset";

  // While the stack has an entry, setTime writes to that entry and not to _timeLong: 5 becomes 7,
  // _timeLong stays 200, and the pop brings 200 back.
  traversal->pushTime(5);
  EXPECT_EQ(traversal->getTime(), 5);
  traversal->setTime(7);
  EXPECT_EQ(traversal->getTime(), 7) << "the top time is replaced";
  EXPECT_EQ(traversal->_timeLong, 200);
  traversal->popTime();
  EXPECT_EQ(traversal->getTime(), 200);
  // With the stack empty again, setTime stores 300 and also drops the sampled time, so no reset is
  // needed before the new value shows.
  traversal->setTime(300);
  EXPECT_EQ(traversal->getTime(), 300) << "an empty stack: the next time is sampled";
}

TEST_F(igCommonTraversalTest, ViewMatrixKeepsItsInverseAndProjectionSettersBuildTheFrustum) {
  traversal->setViewMatrix(translation(1, 2, 3));
  EXPECT_TRUE(sameMatrix(traversal->_viewMatInv, translation(-1, -2, -3)));
  // An all-zero matrix has no inverse. The view matrix still takes it, so after such a call
  // _viewMat and _viewMatInv no longer belong together.
  Math::igMatrix44f singular = {};
  traversal->setViewMatrix(singular);
  EXPECT_TRUE(sameMatrix(traversal->_viewMat, singular));
  EXPECT_TRUE(sameMatrix(traversal->_viewMatInv, translation(-1, -2, -3))) << "the previous inverse stays";

  // l -1, r 3, b -2, t 2, n 1, f 11.
  traversal->setFrustum(-1, 3, -2, 2, 1, 11);
  // Worked out from the planes: 2n / (r - l) = 2 / 4 = 0.5, 2n / (t - b) = 2 / 4 = 0.5, (r + l) /
  // (r - l) = 2 / 4 = 0.5, -(f + n) / (f - n) = -12 / 10 = -1.2 and -2fn / (f - n) = -22 / 10 =
  // -2.2. Translation-like terms sit in the last four elements.
  const Math::igMatrix44f frustum = {{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -1.2f, -1, 0, 0, -2.2f, 0}};
  EXPECT_TRUE(sameMatrix(traversal->_projMat, frustum));

  struct PerspectiveRow {
    float h, v, aspect;
    float m0, m5;  // n / half width, n / half height
  };
  // The angle given as -1 or 0 is derived from the other one and the aspect. With v = 90 and n = 1
  // the half height is 1 and the half width 2, giving 0.5 and 1. With h = 90 the half width is 1
  // and the half height 0.5, giving 1 and 2.
  const PerspectiveRow rows[] = {
      {-1, 90, 2, 0.5f, 1.0f},  // h = 2 atan(2): half width twice the half height
      {90, 0, 2, 1.0f, 2.0f},   // v = 2 atan(1 / 2)
  };
  for (const PerspectiveRow& row : rows) {
    SCOPED_TRACE(row.h);
    traversal->setPerspective(row.h, row.v, row.aspect, 1, 10);
    EXPECT_NEAR(traversal->_projMat.m[0], row.m0, 1e-5f);
    EXPECT_NEAR(traversal->_projMat.m[5], row.m5, 1e-5f);
    // Element 8 is zero because the frustum is symmetric, unlike the one set above; element 11 of
    // -1 is what makes the projection divide by depth.
    EXPECT_EQ(traversal->_projMat.m[8], 0.0f);
    EXPECT_EQ(traversal->_projMat.m[11], -1.0f);
  }
  const Math::igMatrix44f direct = translation(4, 5, 6);
  traversal->setProjectionMatrix(direct);
  EXPECT_TRUE(sameMatrix(traversal->_projMat, direct));
}

TEST_F(igCommonTraversalTest, SegmentOverridesStackPerNameWithoutCase) {
  // Two different graphs, so that a lookup shows which of the two pushes for the same name it
  // found.
  igGroup* graphs[2] = {createByName<igGroup>("igGroup"), createByName<igGroup>("igGroup")};
  traversal->pushSegmentOverride("Arm", graphs[0]);
  traversal->pushSegmentOverride("b", nullptr);
  traversal->pushSegmentOverride("arm", graphs[1]);
  traversal->pushSegmentOverride("C", graphs[0]);
  // Four pushes give three names: "arm" joins the entry of "Arm", which keeps its first spelling
  // and its place. Names and stacks run in parallel, so their counts must agree.
  ASSERT_EQ(traversal->_segmentOverrideNames->getCount(), 3) << "a name pushed twice is found once";
  EXPECT_STREQ(traversal->_segmentOverrideNames->getString(0)->getText(), "Arm");
  EXPECT_STREQ(traversal->_segmentOverrideNames->getString(1)->getText(), "b");
  EXPECT_STREQ(traversal->_segmentOverrideNames->getString(2)->getText(), "C");
  EXPECT_EQ(traversal->_segmentOverrideStacks->getCount(), 3);

  EXPECT_EQ(traversal->getSegmentOverride("ARM"), graphs[1]);
  // A null answer can therefore mean either a null graph or no override at all; the caller can't
  // tell them apart from the result.
  EXPECT_EQ(traversal->getSegmentOverride("b"), nullptr) << "a null graph is an entry";
  EXPECT_EQ(traversal->getSegmentOverride(nullptr), nullptr);
  EXPECT_EQ(traversal->getSegmentOverride(""), nullptr);
  // Popping an unknown name must not add an entry for it, hence the count check that follows.
  EXPECT_EQ(traversal->popSegmentOverride("leg"), nullptr);
  EXPECT_EQ(traversal->_segmentOverrideNames->getCount(), 3);
  // The pops give the graphs back in reverse order, graphs[1] and then graphs[0]. Once the name's
  // stack is empty, both lookup and pop answer null.
  EXPECT_EQ(traversal->popSegmentOverride("arm"), graphs[1]);
  EXPECT_EQ(traversal->getSegmentOverride("arm"), graphs[0]);
  EXPECT_EQ(traversal->popSegmentOverride("arm"), graphs[0]);
  EXPECT_EQ(traversal->getSegmentOverride("arm"), nullptr);
  EXPECT_EQ(traversal->popSegmentOverride("arm"), nullptr);
  for (igGroup* graph : graphs) graph->release();
}

TEST_F(igCommonTraversalTest, BeginPushesViewTimeAndHintAndEndPopsThem) {
  igAttrStack* modelView = stackOf(traversal, Attrs::igModelViewMatrixAttr::getClassMeta());
  igAttrStack* projection = stackOf(traversal, Attrs::igProjectionMatrixAttr::getClassMeta());
  igAttrStack* time = stackOf(traversal, Attrs::igTimeAttr::getClassMeta());
  igAttrStack* hint = stackOf(traversal, Attrs::igViewMatrixHintAttr::getClassMeta());
  ASSERT_TRUE(modelView && projection && time && hint);
  const Math::igMatrix44f view = translation(0, 0, -5);
  traversal->setViewMatrix(view);
  traversal->setProjectionMatrix(translation(9, 9, 9));
  traversal->_userTimeState = true;
  traversal->_displayListInProjection = true;
  traversal->setTime(42);
  // begin pushes what the setters left behind, so matrices, flags and time are all set before it.
  // The reset drops any time sampled earlier, so the pass samples 42.
  traversal->reset();
  const int64_t passes = *igTraversal::statisticCounter(igTraversal::kStatPasses);

  traversal->begin(nullptr);
  EXPECT_EQ(*igTraversal::statisticCounter(igTraversal::kStatPasses), passes + 1);
  ASSERT_EQ(modelView->getCount(), 1);
  EXPECT_TRUE(sameMatrix(static_cast<Attrs::igModelViewMatrixAttr*>(modelView->getCurrent())->_m, view));
  // The projection is on its stack because _displayListInProjection is set; the second half of the
  // test shows that it stays off otherwise.
  ASSERT_EQ(projection->getCount(), 1);
  EXPECT_TRUE(
      sameMatrix(static_cast<Attrs::igProjectionMatrixAttr*>(projection->getCurrent())->_m, translation(9, 9, 9)));
  // Time and hint use attributes the traversal keeps for itself, so begin fills in these same
  // objects and pushes them.
  EXPECT_EQ(time->getCurrent(), traversal->_defaultTimeAttr);
  EXPECT_EQ(traversal->_defaultTimeAttr->_time, 42);
  EXPECT_EQ(traversal->_timeStack->getCount(), 1);
  EXPECT_EQ(hint->getCurrent(), traversal->_defaultViewMatrixHintAttr);
  EXPECT_TRUE(sameMatrix(traversal->_defaultViewMatrixHintAttr->_m, view));

  traversal->end(nullptr);
  for (igAttrStack* stack : {modelView, projection, time, hint}) EXPECT_EQ(stack->getCount(), 0);
  EXPECT_EQ(traversal->_timeStack->getCount(), 0);

  // With both flags off begin pushes neither projection nor time. end has to leave out the
  // matching pops too, as popping what was not pushed would upset the stacks.
  traversal->_userTimeState = false;
  traversal->_displayListInProjection = false;
  traversal->begin(nullptr);
  EXPECT_EQ(projection->getCount(), 0);
  EXPECT_EQ(traversal->_timeStack->getCount(), 0);
  traversal->end(nullptr);
}

// This test does not use the fixture: its null context would install generic managers, and a
// context given afterwards does not replace them, as the last part shows.
TEST(igCommonTraversalContextTest, ContextManagersAndTheDefaultStateOfAPass) {
  startSgCore();
  auto* context =
      static_cast<Gfx::igVisualContext*>(igMetaObject::createInstance(Gfx::RecordingVisualContext::getClassMeta()));
  auto* traversal = createByName<igCommonTraversal>("igCommonTraversal");
  traversal->setVisualContext(context);
  EXPECT_EQ(traversal->_vc, context);
  auto* defaults = static_cast<Attrs::igVisualContextAttrDefaultManager*>(traversal->_defaultManager);
  ASSERT_NE(defaults, nullptr);
  EXPECT_TRUE(defaults->isOfType(Attrs::igVisualContextAttrDefaultManager::getClassMeta()));
  EXPECT_EQ(defaults->_visualContext, context);
  auto* capabilities = static_cast<Gfx::igVisualContextCapabilityManager*>(traversal->_capabilityManager);
  ASSERT_NE(capabilities, nullptr);
  EXPECT_TRUE(capabilities->isOfType(Gfx::igVisualContextCapabilityManager::getClassMeta()));
  EXPECT_EQ(capabilities->_visualContext, context);
  // The stack manager must hold the very same managers as the traversal; otherwise the stacks'
  // defaults and capabilities would come from another source than the pass.
  EXPECT_EQ(traversal->_attrStack->_defaultManager, defaults);
  EXPECT_EQ(traversal->_attrStack->_capabilityManager, capabilities);

  igAttrStack* clearStack = stackOf(traversal, Attrs::igClearAttr::getClassMeta());
  igAttrStack* projectionStack = stackOf(traversal, Attrs::igProjectionMatrixAttr::getClassMeta());
  ASSERT_TRUE(clearStack && clearStack->_default && projectionStack && projectionStack->_default);
  // The defaults are fetched once and read again after each begin, so the checks rely on begin
  // updating these objects in place.
  auto* clear = static_cast<Attrs::igClearAttr*>(clearStack->_default);
  auto* projection = static_cast<Attrs::igProjectionMatrixAttr*>(projectionStack->_default);

  // User defaults: the pass's clear colour and projection.
  traversal->_userDefaultAttrState = true;
  traversal->_defaultClearColor = {1, 0.5f, 0, 1};
  traversal->setPerspective(60, 0, 1, 1, 100);
  traversal->reset();
  traversal->begin(nullptr);
  EXPECT_EQ(clear->_color.y, 0.5f);
  // The colour is kept both as floats and packed, and both forms must follow the pass's clear
  // colour.
  EXPECT_EQ(clear->_colorPacked, Math::igVec4f::packColor(traversal->_defaultClearColor, 1));
  EXPECT_TRUE(sameMatrix(projection->_m, traversal->_projMat));
  traversal->end(nullptr);
  // Otherwise the context's state.
  traversal->_userDefaultAttrState = false;
  // Matrix 0 of the context is its projection here: the translation set on it is what the
  // projection default must hold after begin.
  context->setMatrix(0, translation(3, 3, 3));
  traversal->reset();
  traversal->begin(nullptr);
  EXPECT_TRUE(sameMatrix(projection->_m, translation(3, 3, 3)));
  traversal->end(nullptr);

  // Without a context generic managers replace both; a context given later
  // keeps them.
  traversal->setVisualContext(nullptr);
  EXPECT_TRUE(traversal->_defaultManager->isOfType(Attrs::igGenericAttrDefaultManager::getClassMeta()));
  EXPECT_TRUE(traversal->_capabilityManager->isOfType(Gfx::igGenericCapabilityManager::getClassMeta()));
  Attrs::igAttrDefaultManager* generic = traversal->_defaultManager;
  traversal->setVisualContext(context);
  EXPECT_EQ(traversal->_defaultManager, generic);
  // The traversal goes first because its _vc still points to the context.
  traversal->release();
  context->release();
}

TEST_F(igCommonTraversalTest, ResetGivesThePoolsBackAndFlushesPendingChangesOnlyBeforeOutput) {
  igAttrStack* modelView = stackOf(traversal, Attrs::igModelViewMatrixAttr::getClassMeta());
  auto* pushed = traversal->pushModelViewMatrix(translation(1, 0, 0));
  ASSERT_NE(pushed, nullptr);
  EXPECT_EQ(modelView->getCurrent(), pushed);
  // Taken by hand so that each pool has something in use; without that a free index of 0 after the
  // reset would prove nothing.
  auto* parameters = igTakeFromPool<Attrs::igShaderParametersAttr>(traversal->_shaderParametersAttrPool);
  parameters->_dataList = static_cast<Attrs::igShaderConstantDataList*>(
      igMetaObject::createInstance(Attrs::igShaderConstantDataList::getClassMeta()));
  igTakeFromPool<Attrs::igTimeAttr>(traversal->_timePool);
  // The palette lists hold bare pointers, so the address of a local serves as an entry. The reset
  // empties both lists before the local goes out of scope.
  int palette = 0;
  void* entry = &palette;
  traversal->_boneMatrixPaletteList->appendArray(1, &entry);
  traversal->_blendMatrixPaletteList->appendArray(1, &entry);

  traversal->reset();
  // No list has been built in this pass yet, so the reset still flushes the pushed matrix, and the
  // sorter's record of the last flushed attribute moves to it.
  EXPECT_EQ(modelView->_lastIncrementalFlushedAttr, pushed) << "the pending change reached the whole list";
  // The reset rewinds the pool but does not pop the stack, so the matrix is still on it and the
  // test pops it below.
  EXPECT_EQ(traversal->_matrixPool->_freeIndex, 0);
  EXPECT_EQ(traversal->_timePool->_freeIndex, 0);
  EXPECT_EQ(traversal->_shaderParametersAttrPool->_freeIndex, 0);
  // The pooled attribute lets go of its list, so the next user of the attribute does not start
  // with constants from an earlier pass.
  EXPECT_EQ(parameters->_dataList, nullptr);
  EXPECT_EQ(traversal->_boneMatrixPaletteList->getCount(), 0);
  EXPECT_EQ(traversal->_blendMatrixPaletteList->getCount(), 0);

  // Once the lists of the pass are built (the sort flushes what is
  // pending), a later change is not flushed by the reset.
  traversal->popModelViewMatrix();
  traversal->getDisplayList(igCommonTraversal::kDisplayListWhole);
  Attrs::igAttr* flushed = modelView->_lastIncrementalFlushedAttr;
  auto* late = traversal->pushModelViewMatrix(translation(2, 0, 0));
  // The two must differ, or the check after the reset could not tell a flush from no flush.
  ASSERT_NE(late, flushed);
  traversal->reset();
  EXPECT_EQ(modelView->_lastIncrementalFlushedAttr, flushed);
  traversal->popModelViewMatrix();
  EXPECT_EQ(modelView->getCount(), 0);
}

TEST_F(igCommonTraversalTest, AttributesPushedAfterTheListIsHandedOutReachTheNextPassesList) {
  // A set-up pass run after the frame (as a model is attached to a layer)
  // pushes and pops what the next frame pushes again; the next list must
  // receive it.
  auto* blend = createByName<Attrs::igBlendStateAttr>("igBlendStateAttr");
  blend->setEnabled(true);
  igAttrStackManager* stacks = traversal->_attrStack;
  traversal->getDisplayList(igCommonTraversal::kDisplayListWhole);
  // The list's contents at hand-out are kept by pointer, since the sorter may point to other
  // contents in the next pass.
  Attrs::igNonRefCountedAttrList* handedOut = traversal->_sorter->_dlist->_contents;
  const int count = handedOut->getCount();
  stacks->pushAttr(blend);
  // The flush is asked for explicitly, so the unchanged count comes from the list being closed and
  // not from the change still waiting.
  traversal->_sorter->flushPending(stacks);
  EXPECT_EQ(handedOut->getCount(), count) << "the list handed out takes nothing more";
  stacks->popAttr(blend);
  traversal->reset();
  // The same attribute object is pushed again on purpose. If the flush after the hand-out had
  // marked it as already sent, it would be taken as unchanged and left out of this pass.
  stacks->pushAttr(blend);
  traversal->_sorter->flushPending(stacks);
  // The contents are fetched again instead of using handedOut, and the attribute must be the last
  // entry because it was the last change flushed.
  Attrs::igNonRefCountedAttrList* next = traversal->_sorter->_dlist->_contents;
  ASSERT_GT(next->getCount(), 0);
  EXPECT_EQ(next->get(next->getCount() - 1), blend);
  stacks->popAttr(blend);
  blend->release();
}

TEST_F(igCommonTraversalTest, DisplayListKindsSortOnceAndAnswerTheirList) {
  igSorter* sorter = traversal->_sorter;
  struct KindRow {
    int kind;
    Attrs::igDisplayListAttr* list;
  };
  // Kinds 0 to 3 pick one of the four lists; kinds outside that range, such as 7 and -1, answer
  // the whole list.
  const KindRow rows[] = {
      {0, sorter->_dlist},       {1, sorter->_dlistFirst}, {2, sorter->_dlistOpaque},
      {3, sorter->_dlistTransp}, {7, sorter->_dlist},      {-1, sorter->_dlist},
  };
  // One reset serves all rows: the first request sorts, and the later ones find the output already
  // created and just answer their list.
  traversal->reset();
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(traversal->getDisplayList(row.kind), row.list);
    EXPECT_TRUE(sorter->_outputCreated);
  }

  // The time spent sorting counts in statistic 19, once per pass.
  SlowSorter::registerClass();
  auto* slow = createByName<igSorter>("SlowSorter");
  // The traversal takes its own reference to the sorter, so the one from createByName can be
  // released right after.
  traversal->setSorter(slow);
  slow->release();
  platform::kernel::setManualClock(1000);
  const int64_t before = *igTraversal::statisticCounter(igCommonTraversal::kStatSortTime);
  traversal->reset();
  traversal->getDisplayList(0);
  traversal->getDisplayList(2);
  // Two requests in one pass add 250 and not 500, since the second one finds the lists built.
  EXPECT_EQ(*igTraversal::statisticCounter(igCommonTraversal::kStatSortTime) - before, 250);
  platform::kernel::useRealClock();

  // Without a sorter there is nothing to build a list, and the request answers null.
  traversal->setSorter(nullptr);
  EXPECT_EQ(traversal->getDisplayList(0), nullptr);
}

}  // namespace
}  // namespace Gap::Sg::testing
