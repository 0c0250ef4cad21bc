// The drawing pass's functions for shaders that draw themselves, shader
// parameters and joints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igShaderConstantData.h"
#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igJoint.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderParametersAttrSet.h"
#include "engine/sg/igSorter.h"
#include "platform/kernel/time.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A leaf whose drawing function answers `drawProbeResult`, records what it
// saw and lets `drawProbeMicroseconds` pass on the manual clock.
class DrawProbe : public igNode {
  IG_DECLARE_META(DrawProbe)
};
IG_DEFINE_META(DrawProbe, igNode)

// A shader that logs its operations; its drawing draws its children and
// answers `shaderDrawResult`.
class LoggedShader2 : public igShader2 {
  IG_DECLARE_META(LoggedShader2)

 public:
  bool configure(Gfx::igCapabilityManager* capabilities) override;
  void update(igTraversal* traversal) override;
  int apply(igTraversal* traversal) override;
};
IG_DEFINE_META(LoggedShader2, igShader2)

namespace {

using Math::igMatrix44f;

// The matrix is copied at visit time, since the stack entry it comes from changes as the pass goes
// on. The parameters attribute is only pointed to, so a test must read its constants before a
// reset gives pooled attributes back.
struct ProbeVisit {
  igMatrix44f modelView;
  Attrs::igShaderParametersAttr* parameters;
};

// drawProbe is a plain function passed as a template argument and has no object to keep state in,
// so the tests steer it and read its records through these variables.
int drawProbeResult = 0;
int drawProbeMicroseconds = 0;
std::vector<ProbeVisit> probeVisits;

// These carry the answers and records of LoggedShader2. SetUp leaves them alone, so a test that
// uses the shader has to set them itself before each traversal.
bool configureAnswer = false;
int shaderDrawResult = 0;
std::vector<std::string> shaderLog;
Gfx::igCapabilityManager* configuredWith = nullptr;
// The sorter's compound package while the shader drew: open, transparent.
bool compoundOpen = false;
bool compoundTransparent = false;

// The cast is unchecked, so a DrawProbe may only be drawn by an igCommonTraversal. The top of the
// parameters stack is what a real leaf would draw with at this point, and a missing or empty stack
// is recorded as null.
int drawProbe(igTraversal* traversal, igNode*) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igAttrStack* parameters = pass->_attrStack->getAttrStack(Attrs::igShaderParametersAttr::getClassMeta());
  probeVisits.push_back(
      {*pass->getCurrentModelViewMatrix(), parameters && parameters->getCount() > 0
                                               ? static_cast<Attrs::igShaderParametersAttr*>(parameters->top())
                                               : nullptr});
  // At zero the clock is not touched, so tests that don't measure time need not set up the manual
  // clock.
  if (drawProbeMicroseconds) platform::kernel::advanceManualClock(drawProbeMicroseconds);
  return drawProbeResult;
}

void expectMatrix(const igMatrix44f& actual, const igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

}  // namespace

// The answer is stored in _configured as well as returned, so a shader that answers true counts as
// configured from then on, while one that answers false stays unconfigured.
bool LoggedShader2::configure(Gfx::igCapabilityManager* capabilities) {
  shaderLog.push_back("configure");
  configuredWith = capabilities;
  _configured = configureAnswer;
  return _configured;
}

void LoggedShader2::update(igTraversal*) { shaderLog.push_back("update"); }

// The sorter's state is copied before the children are drawn, so it shows the package as the pass
// opened it for this shader. The children's result is dropped: the shader's own answer is what the
// pass gets, which lets a row tell the two apart.
int LoggedShader2::apply(igTraversal* traversal) {
  shaderLog.push_back("draw");
  igSorter* sorter = static_cast<igCommonTraversal*>(traversal)->_sorter;
  compoundOpen = sorter->_compoundPackage != nullptr;
  compoundTransparent = sorter->_isCompoundPackageTransparent;
  igTraversal::traverseChildren(traversal, this);
  return shaderDrawResult;
}

namespace {

// The open generic pass, its probes drawn by drawProbe.
class igCommonTraversalShadersTest : public igOpenPassTest<DrawProbe, &drawProbe> {
 protected:
  // The variables outlive a test, so they are put back here. LoggedShader2 must be registered
  // before createByName can find it by its name.
  void SetUp() override {
    drawProbeResult = 0;
    drawProbeMicroseconds = 0;
    probeVisits.clear();
    igOpenPassTest::SetUp();
    LoggedShader2::registerClass();
  }
};

TEST_F(igCommonTraversalShadersTest, SelfDrawingShadersConfigureOnceAndDrawInTheirPackageOrFallBackToTheirChildren) {
  struct Row {
    const char* name;
    bool configured, configureAnswer, package, transparent;
    int childResult, drawResult;
    std::vector<std::string> log;
    size_t visits;
    int result;
  };
  // A result of 2 means abort. In the first row the shader's drawResult of 2 has no effect because
  // its drawing is not reached, so the pass answers 0. In the second the first probe answers 2, so
  // the second probe is skipped and one visit is left.
  const Row rows[] = {
      {"unconfigurable: the children plainly", false, false, true, true, 0, 2, {"configure"}, 2, 0},
      {"unconfigurable: the children's abort", false, false, true, true, 2, 0, {"configure"}, 1, 2},
      {"configured on the first visit", false, true, false, false, 0, 0, {"configure", "update", "draw"}, 2, 0},
      {"in an opaque package", true, false, true, false, 0, 0, {"update", "draw"}, 2, 0},
      {"in a transparent package", true, false, true, true, 0, 0, {"update", "draw"}, 2, 0},
      {"the drawing's abort", true, false, true, false, 0, 2, {"update", "draw"}, 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* shader = withProbes(keep(createByName<LoggedShader2>("LoggedShader2")), 2);
    shader->_configured = row.configured;
    shader->_useRenderPackage = row.package;
    shader->_isTransparent = row.transparent;
    configureAnswer = row.configureAnswer;
    drawProbeResult = row.childResult;
    shaderDrawResult = row.drawResult;
    shaderLog.clear();
    probeVisits.clear();
    configuredWith = nullptr;
    // Cleared for each row, because a row that falls back to the children doesn't write them and
    // would otherwise show the values of the row before.
    compoundOpen = compoundTransparent = false;

    EXPECT_EQ(pass->traverseNode(shader), row.result);
    EXPECT_EQ(shaderLog, row.log);
    EXPECT_EQ(probeVisits.size(), row.visits);
    // A shader that is already configured must not be asked again; its log, which starts with
    // "update", checks that.
    if (!row.configured) { EXPECT_EQ(configuredWith, pass->_capabilityManager); }
    // Each row's log has at least one entry, so back() is valid. The two fallback rows ask for a
    // transparent package, yet both flags are expected false because nothing was drawn by the
    // shader.
    const bool drew = row.log.back() == "draw";
    EXPECT_EQ(compoundOpen, drew && row.package);
    EXPECT_EQ(compoundTransparent, drew && row.package && row.transparent);
    EXPECT_EQ(pass->_sorter->_compoundPackage, nullptr) << "the package is closed";
    // The nest count must return to zero after an abort too, or the next row would start inside a
    // package.
    EXPECT_EQ(pass->_sorter->_compoundPackageNestCount, 0);
  }
}

// Gives the attribute `count` constants of its own.
void addConstants(Attrs::igShaderParametersAttr* attr, int count) {
  // The list is made only when missing, so constants can be added to an attribute that already has
  // some. Each constant's creating reference is given up after the append, which leaves the list
  // as its holder.
  if (!attr->_dataList) attr->_dataList = Attrs::igShaderConstantDataList::instantiateFromPool(nullptr);
  for (int i = 0; i < count; ++i) {
    auto* constant = Attrs::igShaderConstantInteger::instantiateFromPool(nullptr);
    attr->_dataList->append(constant);
    constant->release();
  }
}

// Gives the constants' addresses, so comparing two results checks that the same objects stand in
// the same order, not just equal values. A null attribute or a missing list gives an empty vector.
std::vector<Core::igObject*> constantsOf(const Attrs::igShaderParametersAttr* attr) {
  std::vector<Core::igObject*> constants;
  for (int i = 0; attr && attr->_dataList && i < attr->_dataList->getCount(); ++i)
    constants.push_back(attr->_dataList->get(i));
  return constants;
}

TEST_F(igCommonTraversalShadersTest, ShaderParameterSetsDrawWithTheParametersAboveThemFollowedByTheirOwn) {
  // outer (c) > {inner (a, b) > probe, plain set > probe}.
  auto* outer = keep(createByName<igShaderParametersAttrSet>("igShaderParametersAttrSet"));
  auto* inner = withProbes(keep(createByName<igShaderParametersAttrSet>("igShaderParametersAttrSet")), 1);
  auto* plain = withProbes(keep(createByName<igShaderParametersAttrSet>("igShaderParametersAttrSet")), 1);
  Attrs::igShaderParametersAttr* outerAttr = outer->_shaderParametersAttr;
  Attrs::igShaderParametersAttr* innerAttr = inner->_shaderParametersAttr;
  ASSERT_NE(outerAttr, nullptr);
  ASSERT_NE(innerAttr, nullptr);
  addConstants(outerAttr, 1);
  addConstants(innerAttr, 2);
  // The field owns a reference, so it is released first and then nulled; a pointer left behind
  // would be released again with the node.
  Core::igObject::releaseIfSet(plain->_shaderParametersAttr);
  plain->_shaderParametersAttr = nullptr;
  outer->appendChild(inner);
  outer->appendChild(plain);
  igAttrStack* stack = pass->_attrStack->getAttrStack(Attrs::igShaderParametersAttr::getClassMeta());
  ASSERT_NE(stack, nullptr);
  // Taken before the traversal, so the last check compares against whatever the open pass already
  // had on the stack.
  const int depth = stack->getCount();

  EXPECT_EQ(pass->traverseNode(outer), 0);
  ASSERT_EQ(probeVisits.size(), 2u);
  // The expected order is outer before inner: c, then a and b, three constants in all.
  std::vector<Core::igObject*> combined = constantsOf(outerAttr);
  for (Core::igObject* constant : constantsOf(innerAttr)) combined.push_back(constant);
  EXPECT_EQ(constantsOf(probeVisits[0].parameters), combined);
  EXPECT_NE(probeVisits[0].parameters, innerAttr) << "a pooled attribute holds the combined list";
  EXPECT_EQ(constantsOf(probeVisits[1].parameters), constantsOf(outerAttr)) << "a set without its own adds nothing";
  EXPECT_EQ(constantsOf(innerAttr).size(), 2u) << "the node's own list stays as it was";
  EXPECT_EQ(stack->getCount(), depth) << "every push was popped";
}

TEST_F(igCommonTraversalShadersTest, JointsDrawTheirMeshesUnderTheModelViewAndCountTheirTimeInStatistic20) {
  // joint (x + 1) > {probe, joint (y + 2) > probe}; each probe takes 40 us
  // and aborts, which neither stops the joints nor the pass.
  auto* joint = withProbes(keep(createByName<igJoint>("igJoint")), 1);
  auto* nested = withProbes(keep(createByName<igJoint>("igJoint")), 1);
  joint->_m = translation(1, 0, 0);
  nested->_m = translation(0, 2, 0);
  joint->appendChild(nested);
  drawProbeResult = 2;
  drawProbeMicroseconds = 40;
  // The clock is set before the counter is read and before the joints run, so the time counted
  // comes from the probes alone.
  platform::kernel::setManualClock(1000);
  const int64_t before = *igTraversal::statisticCounter(igCommonTraversal::kStatJointTime);
  EXPECT_EQ(pass->traverseNode(joint), 0);
  // The outer joint spans both probes, 80 us, and the nested one spans 40 us of the same time.
  // Adding both spans would give 120, so 80 shows that nested time is counted once.
  EXPECT_EQ(*igTraversal::statisticCounter(igCommonTraversal::kStatJointTime) - before, 80);
  // The real clock is back before the ASSERT below, which could leave the test early.
  platform::kernel::useRealClock();
  ASSERT_EQ(probeVisits.size(), 2u);
  expectMatrix(probeVisits[0].modelView, product(joint->_m, view));
  // A joint's own matrix is applied first, then its parent's, then the view: the second probe is
  // moved by 2 in y, then by 1 in x.
  expectMatrix(probeVisits[1].modelView, product(nested->_m, product(joint->_m, view)));
  ASSERT_NE(pass->getCurrentModelViewMatrix(), nullptr);
  expectMatrix(*pass->getCurrentModelViewMatrix(), view);  // only the view matrix is left
}

}  // namespace
}  // namespace Gap::Sg::testing
