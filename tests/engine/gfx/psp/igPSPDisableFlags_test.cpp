// The disable switches of the console's context: one byte per state group,
// reached by feature index, and the enable state they let through.
#include "engine/gfx/psp/igPSPDisableFlags.h"

#include <gtest/gtest.h>

#include <set>

namespace Gap::Gfx {
namespace {

TEST(igPSPDisableFlagsTest, TenFeatureIndicesAndThePatchFlagHaveOneByteEach) {
  const std::set<int> withFlag = {0, 1, 2, 4, 5, 6, 7, 8, 9, 13};
  std::set<unsigned char*> bytes;
  for (int feature = -2; feature <= 20; ++feature) {
    unsigned char* flag = igPSPDisableFlag(feature);
    EXPECT_EQ(flag != nullptr, withFlag.count(feature) == 1) << "feature " << feature;
    if (!flag) continue;
    EXPECT_EQ(*flag, 0) << "all off at start";
    EXPECT_EQ(igPSPDisableFlag(feature), flag) << "the same byte every time";
    bytes.insert(flag);
  }
  unsigned char* patch = igPSPPatchDisableFlag();
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(*patch, 0);
  bytes.insert(patch);
  EXPECT_EQ(bytes.size(), 11u) << "eleven distinct flags";
}

TEST(igPSPDisableFlagsTest, TheEnableStateIsTheRequestAndNotTheFlag) {
  struct Case {
    int feature;
    unsigned char flag;
    bool request;
    bool stored;
  };
  const Case cases[] = {
      {1, 0, true, true},
      {1, 1, true, false},
      {1, 1, false, false},
      {1, 0, false, false},
      {13, 1, true, false},
      {13, 0, true, true},
      // Features without a flag let the request through.
      {3, 0, true, true},
      {14, 0, true, true},
      {3, 0, false, false},
  };
  for (const Case& c : cases) {
    if (unsigned char* flag = igPSPDisableFlag(c.feature)) *flag = c.flag;
    EXPECT_EQ(igPSPEnableState(c.request, c.feature), c.stored)
        << "feature " << c.feature << " flag " << int{c.flag} << " request " << c.request;
  }
  // Setting one flag leaves the others alone.
  *igPSPDisableFlag(1) = 1;
  EXPECT_TRUE(igPSPEnableState(true, 0));
  EXPECT_TRUE(igPSPEnableState(true, 2));
  *igPSPDisableFlag(1) = 0;
  *igPSPDisableFlag(13) = 0;
}

}  // namespace
}  // namespace Gap::Gfx
