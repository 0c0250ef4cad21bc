// The pass loop of simple shaders: per pass the push list as overrides, the
// pass's nodes while its mask bit is set, the pop list from the last; an
// abort pops its pass and ends the loop. And the pass mask's growth.
#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igAlphaFunctionAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igBitMask.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderProcessor.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A leaf that records the alpha test in force when it is drawn.
class PassProbe : public igNode {
  IG_DECLARE_META(PassProbe)
};
// The probe is a node class of its own so that the pass can call drawPassProbe for it.
IG_DEFINE_META(PassProbe, igNode)

namespace {

// Each pass in these tests has its own alpha attribute, so the pointer stored with a node also
// tells which pass drew it. A null would mean that no alpha attribute was pushed at that moment.
struct Visit {
  igNode* node;
  Attrs::igAttr* alpha;
};

// The draw function is a plain function passed as a template argument and can't reach the fixture,
// so it shares its results and the abort node through these globals.
std::vector<Visit> visits;
igNode* abortAt = nullptr;

int drawPassProbe(igTraversal* traversal, igNode* node) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  // The attribute is read while the node is drawn, because the pass pops it again before apply
  // returns. The visit is stored before the abort check, so the aborting node is itself in the
  // list.
  visits.push_back({node, pass->_attrStack->getPushed(Attrs::igAlphaFunctionAttr::getClassMeta())});
  return node == abortAt ? 2 : 0;
}

// Sets up one simple shader with two children and three passes, where pass i pushes and pops list
// i holding alpha i. With all passes enabled and no child lists that makes six visits: both
// children under each of the three attributes.
class igShaderPassLoopTest : public igOpenPassTest<PassProbe, &drawPassProbe> {
 protected:
  void SetUp() override {
    // The globals outlive a fixture, so visits or an abort node from an earlier test would leak
    // into this one.
    visits.clear();
    abortAt = nullptr;
    igOpenPassTest::SetUp();
    shader = keep(igSimpleShader::instantiateFromPool(nullptr));
    for (PassProbe*& child : children) {
      child = probe();
      shader->appendChild(child);
    }
    for (int i = 0; i < 3; ++i) {
      alphas[i] = keep(Attrs::igAlphaFunctionAttr::instantiateFromPool(nullptr));
      lists[i] = keep(Attrs::igAttrList::instantiateFromPool(nullptr));
      lists[i]->append(alphas[i]);
      // One list serves as both push and pop list, so a pass takes off exactly what it put on. The
      // null child list makes the pass draw the shader's children until a test sets another.
      shader->_shaderData->appendPass(lists[i], lists[i], nullptr);
    }
  }
  // Null after apply means that pushes and pops were balanced for this attribute.
  Attrs::igAttr* alphaInForce() const {
    return pass->_attrStack->getPushed(Attrs::igAlphaFunctionAttr::getClassMeta());
  }

  igSimpleShader* shader = nullptr;
  PassProbe* children[2] = {};
  Attrs::igAlphaFunctionAttr* alphas[3] = {};
  Attrs::igAttrList* lists[3] = {};
};

TEST_F(igShaderPassLoopTest, EachPassDrawsItsNodesUnderItsAttributesAndPopsThem) {
  igNodeList* own = keep(igNodeList::instantiateFromPool(nullptr));
  own->append(children[1]);
  shader->_shaderData->setChildList(1, own);
  // An empty list is not the same as none: a null entry falls back to the shader's children, an
  // empty list draws nothing. The three passes therefore give 2 + 1 + 0 = 3 visits.
  shader->_shaderData->setChildList(2, keep(igNodeList::instantiateFromPool(nullptr)));
  ASSERT_TRUE(shader->configure(nullptr));
  EXPECT_EQ(shader->apply(pass), 0);
  const std::vector<std::pair<igNode*, Attrs::igAttr*>> expected = {
      {children[0], alphas[0]},  // pass 0: the shader's children
      {children[1], alphas[0]},
      {children[1], alphas[1]},  // pass 1: its own list; pass 2: an empty list draws nothing
  };
  ASSERT_EQ(visits.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(visits[i].node, expected[i].first);
    EXPECT_EQ(visits[i].alpha, expected[i].second);
  }
  EXPECT_EQ(alphaInForce(), nullptr) << "every pass popped";
}

TEST_F(igShaderPassLoopTest, AClearMaskBitPushesAndPopsThePassButDrawsNothing) {
  ASSERT_TRUE(shader->configure(nullptr));
  shader->setPassEnabled(0, false);
  shader->setPassEnabled(2, false);
  EXPECT_EQ(shader->apply(pass), 0);
  // Only pass 1 is left enabled, and it has no list of its own, so the visits are the shader's two
  // children.
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[0].alpha, alphas[1]);
  EXPECT_EQ(alphaInForce(), nullptr);
}

TEST_F(igShaderPassLoopTest, AnAbortInPassZeroStillPopsItAndStops) {
  // The first node drawn aborts, which leaves five of the six possible visits undone. The 2 it
  // returns must come out of apply unchanged.
  abortAt = children[0];
  ASSERT_TRUE(shader->configure(nullptr));
  EXPECT_EQ(shader->apply(pass), 2);
  ASSERT_EQ(visits.size(), 1u) << "neither the second child nor pass 1";
  EXPECT_EQ(visits[0].alpha, alphas[0]);
  EXPECT_EQ(alphaInForce(), nullptr) << "pass 0 was popped";
}

TEST(igSimpleShaderPassMaskTest, TheMaskGrowsWithEveryNewPassEnabled) {
  startSgCore();
  struct Case {
    const char* name;
    unsigned int bits;      // the mask before
    unsigned int setWords;  // its first word
    int passes;             // of the data
    unsigned int bitsAfter;
    unsigned int wordAfter;
  };
  // In the second case the old mask 0x1 has pass 0 on and pass 1 off. Growing to four passes sets
  // bits 2 and 3, so 0x1 + 0x4 + 0x8 = 0xD and pass 1 stays off. The third case has more bits than
  // passes, and the mask isn't cut down.
  const Case cases[] = {
      {"an empty mask gets every pass", 0, 0, 3, 3, 0x7},
      {"a short mask enables the passes beyond it", 2, 0x1, 4, 4, 0xD},
      {"a mask long enough keeps its bits", 4, 0x5, 3, 4, 0x5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    igSimpleShader* shader = igSimpleShader::instantiateFromPool(nullptr);
    shader->_passMask->setBitCount(c.bits);
    // The first word is written only when the mask has bits; an empty mask may have no word to
    // write to.
    if (c.bits) static_cast<unsigned int*>(shader->_passMask->getData())[0] = c.setWords;
    shader->_shaderData->setPassCount(c.passes);
    ASSERT_TRUE(shader->configure(nullptr));
    EXPECT_EQ(shader->_passMask->_bitCount, c.bitsAfter);
    EXPECT_EQ(static_cast<unsigned int*>(shader->_passMask->getData())[0], c.wordAfter);
    shader->release();
  }
  igSimpleShader* shader = igSimpleShader::instantiateFromPool(nullptr);
  shader->_passMask->setBitCount(0);
  // Clearing bit 5 of an empty mask has to grow it to six bits first. The new bits 0 to 4 come up
  // enabled and only bit 5 ends up clear. A negative index, tried further down, leaves the mask as
  // it is.
  shader->setPassEnabled(5, false);
  EXPECT_EQ(shader->_passMask->_bitCount, 6u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(shader->isPassEnabled(i)) << i;
  EXPECT_FALSE(shader->isPassEnabled(5));
  EXPECT_FALSE(shader->isPassEnabled(6)) << "beyond the mask";
  shader->setPassEnabled(-1, true);
  EXPECT_EQ(shader->_passMask->_bitCount, 6u);
  shader->release();
}

TEST(igShaderDataPassListsTest, ListsAreSetPerPassAndChildListsFollowThePassCountWhenRead) {
  startSgCore();
  igShaderData* data = igShaderData::instantiateFromPool(nullptr);
  data->setPassCount(2);
  Attrs::igAttrList* push = Attrs::igAttrList::instantiateFromPool(nullptr);
  igNodeList* nodes = igNodeList::instantiateFromPool(nullptr);
  data->setPushList(1, push);
  data->setPopList(0, push);
  data->setChildList(1, nodes);
  // Index 5 is beyond the two passes and has to be ignored. The count of 3 below bears this out:
  // the test, push entry 1 and pop entry 0 each hold a reference, and a stored extra entry would
  // make it 4.
  data->setPushList(5, push);
  EXPECT_EQ(data->_attrPushLists->get(1), push);
  EXPECT_EQ(data->_attrPopLists->get(0), push);
  EXPECT_EQ(data->getChildList(1), nodes);
  EXPECT_EQ(data->getChildList(7), nullptr);
  EXPECT_EQ(push->getRefCount(), 3) << "each list retains";

  data->userResolve();
  EXPECT_EQ(data->getChildList(1), nodes) << "counts agree: kept";
  // This leaves one child list for two passes, the mismatch that userResolve must repair.
  // Afterwards there are two null entries, so both passes draw the shader's children.
  data->_childLists->setCount(1);
  data->userResolve();
  ASSERT_EQ(data->_childLists->getCount(), 2);
  EXPECT_EQ(data->getChildList(0), nullptr);
  EXPECT_EQ(data->getChildList(1), nullptr);
  push->release();
  nodes->release();
  data->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
