// The decoration without loaded models: a kind with no copy to show leaves
// no model and counts as done at once; -1 only hides.
#include "game/hub/core/HubDecoration.h"

#include <gtest/gtest.h>

#include "game/app/CObjectPool.h"

namespace MyRoom {
namespace {

TEST(HubDecoration, NoModelIsDoneAtOnceAndMinusOneOnlyHides) {
  CObjectPool pool;
  CHubDecoration decoration;
  EXPECT_TRUE(decoration.IsDone()) << "nothing shown";
  decoration.SetPool(&pool);
  decoration.SetKind(kDecorationGroup, 0);
  EXPECT_EQ(decoration.GetKind(), kDecorationGroup);
  EXPECT_EQ(decoration.GetModel(), nullptr) << "an empty group shows nothing";
  EXPECT_TRUE(decoration.IsDone()) << "a reaction without a model is done";
  decoration.SetKind(-1, 0);
  EXPECT_EQ(decoration.GetKind(), -1);
  EXPECT_EQ(decoration.GetModel(), nullptr);
  EXPECT_TRUE(decoration.IsDone());
}

}  // namespace
}  // namespace MyRoom
