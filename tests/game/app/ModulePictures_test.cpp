// The module pictures' places: the edges between the three sets, and every
// picture the module windows can ask for (the 106 built-in modules and the
// extra-content picture) on a frame of its own within a set's 64 frames.
#include "game/app/ModulePictures.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace app {
namespace {

TEST(ModulePictures, EachSetTakesItsRangeFromItsFirstFrame) {
  const struct {
    int32_t picture, set, frame;
  } cases[] = {
      {0, 0, 0},  {1, 0, 1},  {63, 0, 63}, {64, 1, 0},   {65, 1, 1}, {95, 1, 31},
      {96, 2, 0}, {97, 2, 1}, {105, 2, 9}, {106, 2, 10}, {-1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetModulePictureSet(c.picture), c.set) << c.picture;
    EXPECT_EQ(GetModulePictureFrame(c.picture), c.frame) << c.picture;
  }
  EXPECT_EQ(kModulePictureSets[0], 704);
  EXPECT_EQ(kModulePictureSets[1], 706);
  EXPECT_EQ(kModulePictureSets[2], 708);
}

TEST(ModulePictures, EveryPictureHasAFrameOfItsOwn) {
  std::set<std::pair<int32_t, int32_t>> places;
  for (int32_t picture = 0; picture < kModulePictureCount; ++picture) {
    const int32_t set = GetModulePictureSet(picture);
    const int32_t frame = GetModulePictureFrame(picture);
    ASSERT_GE(set, 0);
    ASSERT_LT(set, kModulePictureSetCount);
    EXPECT_GE(frame, 0) << picture;
    EXPECT_LT(frame, 64) << picture << ": a set holds 64 frames";
    EXPECT_TRUE(places.emplace(set, frame).second) << picture;
  }
}

}  // namespace
}  // namespace app
