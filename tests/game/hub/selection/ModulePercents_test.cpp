// The module windows' percentage badges: a singer's over its own range, the
// category window's over all built-in modules.
#include "game/hub/selection/ModulePercents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "tests/game/hub/selection/ModuleFixture.h"

namespace MyRoom {
namespace {

TEST(ModulePercents, SingerWindowsCountTheirRangeAndTheCategoryWindowAllModules) {
  auto save = ModuleSave({61, 62, 97, 0, 105});
  struct Case {
    int32_t category;
    float percent;
  };
  for (const Case& c : {Case{0, 100.0f / 61.0f}, Case{1, 25.0f}, Case{2, 0.0f}, Case{6, 100.0f / 3.0f},
                        Case{8, 100.0f / 3.0f}, Case{9, 0.0f}, Case{-1, 0.0f}, Case{10, 0.0f}}) {
    SCOPED_TRACE(c.category);
    EXPECT_FLOAT_EQ(GetSingerModulePercent(*save, c.category), c.percent);
  }
  EXPECT_FLOAT_EQ(save->ModulePercent(), 5.0f * 100.0f / 106.0f);

  for (int32_t module = 100; module <= 102; ++module) save->SetUnlockA(UnlockKind::kModules, module, 1);
  EXPECT_FLOAT_EQ(GetSingerModulePercent(*save, 7), 100.0f);
  EXPECT_FLOAT_EQ(save->ModulePercent(), 8.0f * 100.0f / 106.0f);
}

}  // namespace
}  // namespace MyRoom
