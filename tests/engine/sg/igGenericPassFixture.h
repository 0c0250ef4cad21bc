// A drawing pass with generic managers (no rendering context: every stack
// has its default), reset and ready for a pass; and the same pass opened
// from a view, with a probe node class of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igTraversalFunctionList.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

inline Math::igMatrix44f translation(float x, float y, float z) {
  Math::igMatrix44f m;
  Math::igMatrix44f::makeTranslation(m, {x, y, z});
  return m;
}

inline Math::igMatrix44f product(const Math::igMatrix44f& a, const Math::igMatrix44f& b) {
  Math::igMatrix44f m;
  Math::igMatrix44f::multiply(m, a, b);
  return m;
}

class igGenericPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startSgCore();
    pass = createByName<igCommonTraversal>("igCommonTraversal");
    ASSERT_NE(pass, nullptr);
    pass->setVisualContext(nullptr);
    pass->reset();
  }
  void TearDown() override { pass->release(); }

  igCommonTraversal* pass = nullptr;
};

// The generic pass between begin and end, with the view matrix a
// translation by (0, 0, -10). Leaves of the node class `Probe` draw with
// `drawProbe`; objects handed to keep() live until the test ends.
template <class Probe, igTraversalFunction drawProbe>
class igOpenPassTest : public igGenericPassTest {
 protected:
  void SetUp() override {
    igGenericPassTest::SetUp();
    Probe::registerClass();
    igTraversal::setTraversalFunction(igCommonTraversal::getClassFunctionList(), Probe::getClassMeta(), drawProbe);
    pass->setViewMatrix(view);
    beforeBegin();
    pass->begin(nullptr);
  }
  void TearDown() override {
    pass->end(nullptr);
    pass->reset();
    for (Core::igObject* object : owned) object->release();
    igGenericPassTest::TearDown();
  }
  // Settings of the pass that begin takes up (its time, say).
  virtual void beforeBegin() {}

  template <class T>
  T* keep(T* object) {
    owned.push_back(object);
    return object;
  }
  Probe* probe() { return keep(static_cast<Probe*>(Core::igMetaObject::createInstance(Probe::getClassMeta()))); }
  // The group, with `count` probes appended.
  template <class T>
  T* withProbes(T* group, int count) {
    for (int i = 0; i < count; ++i) group->appendChild(probe());
    return group;
  }

  const Math::igMatrix44f view = translation(0, 0, -10);
  std::vector<Core::igObject*> owned;
};

}  // namespace Gap::Sg::testing
