// The console context's bound index and strip-length arrays and its
// vertex-blend state.
#include <gtest/gtest.h>

#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {
namespace {

class PSPVisualContextBindings : public testing::PSPContextFixture {
 protected:
  template <class T>
  static T* make() {
    // The object comes with one reference, owned by the test, so a count of 2 below means that the
    // context holds exactly one more.
    return static_cast<T*>(Core::igMetaObject::createInstance(T::getClassMeta()));
  }
};

TEST_F(PSPVisualContextBindings, BoundArraysAreCountedAndReplaced) {
  EXPECT_EQ(context->getIndexArray(), nullptr);
  EXPECT_EQ(context->getStripLengthArray(), nullptr);
  EXPECT_EQ(context->getVertexArray(), nullptr);

  igIndexArray* first = make<igIndexArray>();
  igIndexArray* second = make<igIndexArray>();
  igPrimLengthArray* lengths = make<igPrimLengthArray>();
  // Stops here on a failed creation, since the pointers are used without a check from now on.
  ASSERT_TRUE(first && second && lengths);
  context->setIndexArray(first);
  // Binding the bound array again must neither add a second reference nor drop the last one on the
  // way.
  context->setIndexArray(first);
  EXPECT_EQ(context->getIndexArray(), first);
  EXPECT_EQ(first->getRefCount(), 2) << "binding again keeps one reference";
  context->setIndexArray(second);
  EXPECT_EQ(context->getIndexArray(), second);
  EXPECT_EQ(first->getRefCount(), 1) << "the replaced array is released";
  EXPECT_EQ(second->getRefCount(), 2);
  context->setIndexArray(nullptr);
  EXPECT_EQ(context->getIndexArray(), nullptr);
  EXPECT_EQ(second->getRefCount(), 1);

  context->setStripLengthArray(lengths);
  EXPECT_EQ(context->getStripLengthArray(), lengths);
  EXPECT_EQ(lengths->getRefCount(), 2);
  context->setIndexArray(first);
  // The context's release drops both references.
  context->release();
  // Cleared so that the fixture does not work on the released context when it is taken down. The
  // counts below must be back to the test's own reference before the arrays are released.
  context = nullptr;
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(lengths->getRefCount(), 1);
  first->release();
  second->release();
  lengths->release();
}

TEST_F(PSPVisualContextBindings, VertexBlendingIsBitTwoAndHeldOffByItsSwitch) {
  // The remaining bits are taken as they stand at the start, so the test does not depend on the
  // context's default state.
  const uint32_t others = context->_stateBits & ~igPSPVisualContext::kStateVertexBlend;
  context->setVertexBlendState(true);
  EXPECT_TRUE(context->getVertexBlendState());
  EXPECT_EQ(context->_stateBits, others | igPSPVisualContext::kStateVertexBlend);
  context->setVertexBlendState(false);
  EXPECT_FALSE(context->getVertexBlendState());
  EXPECT_EQ(context->_stateBits, others) << "the other state bits are kept";

  *igPSPDisableFlag(6) = 1;
  // The switch is consulted when the state is set, so the request is made again after each change
  // of the switch, here and below.
  context->setVertexBlendState(true);
  EXPECT_FALSE(context->getVertexBlendState()) << "the vertex-blending switch holds it off";
  *igPSPDisableFlag(6) = 0;
  context->setVertexBlendState(true);
  EXPECT_TRUE(context->getVertexBlendState());
}

}  // namespace
}  // namespace Gap::Gfx
