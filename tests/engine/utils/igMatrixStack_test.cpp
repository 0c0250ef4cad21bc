/*
 * Tests a stack of 4x4 matrices: pushes, pops, products with the top, behaviour when empty, growth
 * and trips through files. Inputs come from matrixOf and expected products from
 * igMatrix44f::multiply, so the tests pin the order of the operands rather than the multiplication
 * itself. The long test carries one stack through all its steps, so a step depends on the count
 * and top left by the one before.
 */
#include "engine/utils/igMatrixStack.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;
using Math::igMatrix44f;

class MatrixStackTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
};

// A matrix whose every element is distinct and depends on `seed`.
igMatrix44f matrixOf(float seed) {
  igMatrix44f m;
  // Quarter steps are exact in a float, so results can be compared with plain equality; seed 1
  // gives 1.0, 1.25 and so on up to 4.75.
  for (int i = 0; i < 16; ++i) m.m[i] = seed + 0.25f * static_cast<float>(i);
  return m;
}

void expectMatrix(const igMatrix44f& actual, const igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

igMatrix44f product(const igMatrix44f& a, const igMatrix44f& b) {
  igMatrix44f result;
  igMatrix44f::multiply(result, a, b);
  return result;
}

// A pop that pairs with a duplicateTop of an empty stack finds it empty.
TEST_F(MatrixStackTest, PopOfAnEmptyStackDoesNothing) {
  igMatrixStack* matrices = igMatrixStack::instantiateFromPool(nullptr);
  matrices->duplicateTop();
  EXPECT_EQ(matrices->_count, 0);
  // Filled beforehand so that a pop which wrote to it would be noticed.
  igMatrix44f result = matrixOf(9);
  matrices->pop(result);
  EXPECT_EQ(matrices->_count, 0);
  expectMatrix(result, matrixOf(9));
  matrices->push(matrixOf(1));
  EXPECT_EQ(matrices->_count, 1);
  expectMatrix(*matrices->getTopPointer(), matrixOf(1));
  matrices->release();
}

TEST_F(MatrixStackTest, Operations) {
  const igMatrix44f a = matrixOf(1);
  const igMatrix44f m = matrixOf(-3);
  igMatrixStack* stack = igMatrixStack::instantiateFromPool(nullptr);
  igMatrix44f top;

  // Multiplying pushes on an empty stack leave m alone.
  EXPECT_EQ(stack->pushAndPreMultiply(m), 0);
  ASSERT_EQ(stack->_count, 1);
  expectMatrix(*stack->getTopPointer(), m);
  stack->pop(top);
  expectMatrix(top, m);
  EXPECT_EQ(stack->pushAndMultiply(m), 0);
  ASSERT_EQ(stack->_count, 1);
  expectMatrix(*stack->getTopPointer(), m);
  stack->pop(top);

  // On a stack holding a.
  stack->push(a);
  // The return value is the index of the pushed matrix: 0 on the empty stack above, 1 here on top
  // of a.
  EXPECT_EQ(stack->pushAndPreMultiply(m), 1);
  ASSERT_EQ(stack->_count, 2);
  stack->getTop(top);
  // Pre-multiplying puts m on the left, and pushAndMultiply below puts it on the right. The two
  // products differ for these matrices, so swapped operands would fail.
  expectMatrix(top, product(m, a));
  expectMatrix(static_cast<igMatrix44f*>(stack->_data)[0], a);
  stack->pop(top);
  EXPECT_EQ(stack->pushAndMultiply(m), 1);
  stack->getTop(top);
  expectMatrix(top, product(a, m));
  stack->pop(top);

  // duplicateTop copies the top; the in-place products change only the top.
  stack->duplicateTop();
  ASSERT_EQ(stack->_count, 2);
  expectMatrix(*stack->getTopPointer(), a);
  stack->preMultiplyTop(m);
  expectMatrix(*stack->getTopPointer(), product(m, a));
  // Puts a back on top, since preMultiplyTop has overwritten it and multiplyTop must start from a
  // as well.
  stack->setTop(a);
  stack->multiplyTop(m);
  expectMatrix(*stack->getTopPointer(), product(a, m));
  expectMatrix(static_cast<igMatrix44f*>(stack->_data)[0], a);

  // setTop replaces only the top; on an empty stack it pushes.
  stack->setTop(m);
  expectMatrix(static_cast<igMatrix44f*>(stack->_data)[0], a);
  expectMatrix(static_cast<igMatrix44f*>(stack->_data)[1], m);
  // Two pops empty the stack, so the next setTop has no top to replace.
  stack->pop(top);
  stack->pop(top);
  stack->setTop(m);
  ASSERT_EQ(stack->_count, 1);
  expectMatrix(*stack->getTopPointer(), m);

  // Deep stacks grow like the other stacks.
  for (int i = 0; i < 40; ++i) stack->pushAndPreMultiply(a);
  // One matrix was there before the forty pushes, which makes 41; the capacity then stands at the
  // next power of two, 64.
  EXPECT_EQ(stack->_count, 41);
  EXPECT_EQ(stack->_capacity, 64);
  stack->release();
}

TEST_F(MatrixStackTest, MatricesTravelThroughFilesInBothByteOrders) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igMatrixStack* matrices = igMatrixStack::instantiateFromPool(nullptr);
    matrices->push(matrixOf(2));
    matrices->push(matrixOf(-1));
    {
      igRoundTrip trip(matrices, swap);
      auto* read = trip.get<igMatrixStack>();
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->_count, 2);
      expectMatrix(static_cast<igMatrix44f*>(read->_data)[0], matrixOf(2));
      // The last matrix pushed must be the top again after reading, so the order is kept.
      expectMatrix(*read->getTopPointer(), matrixOf(-1));
    }
    matrices->release();
  }
}

}  // namespace
}  // namespace Gap::Utils::testing
