// The extra-content item check when the catalogue refuses the item: the
// answer is "not loadable" at once, whatever header the catalogue read
// before; the windows' lines from the hub's text table.
#include "game/hub/core/HubDlcCheck.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/ModeSlots.h"
#include "tests/game/hub/HubTextsFixture.h"

namespace MyRoom {
namespace {

TEST(HubDlcCheck, ARefusedItemIsNotLoadableDespiteAnOldHeader) {
  const ModeRecord mode{};
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  for (int32_t number : {-1, 1000000}) {
    // The last item's header, as a previous check left it.
    catalogue.headerLoaded = 1;
    catalogue.groupCount = 2;
    CDlcCheck check;
    check.result = 1;
    EXPECT_TRUE(check.CheckEntry(mode, 2, number)) << number;
    EXPECT_FALSE(check.GetResult()) << number;
    EXPECT_EQ(check.step, 0);
  }
  catalogue.headerLoaded = 1;
  catalogue.groupCount = 2;
  catalogue.foundCount = 0;
  CDlcCheck check;
  EXPECT_TRUE(check.CheckItem(mode, 0)) << "no found item 0";
  EXPECT_FALSE(check.GetResult());
}

// The scan's message is 16 glyphs wide, the notice 12: a double-byte
// character takes two one-byte places.
TEST(HubDlcCheck, TheWindowsTakeTheirLinesFromTheHubTextsAndTheyFit) {
  LoadDataHubTexts();
  CDlcCheck check;
  check.SetTexts();
  for (int32_t i = 0; i < CDlcCheck::kScanLines; ++i) {
    ASSERT_NE(check.GetScanText(i), nullptr);
    EXPECT_GT(std::strlen(check.GetScanText(i)), 0u);
    EXPECT_LE(std::strlen(check.GetScanText(i)), 32u) << i;
  }
  for (int32_t i = 0; i < CDlcCheck::kNoticeLines; ++i) {
    ASSERT_NE(check.GetNoticeText(i), nullptr);
    EXPECT_GT(std::strlen(check.GetNoticeText(i)), 0u);
    EXPECT_LE(std::strlen(check.GetNoticeText(i)), 24u) << i;
  }
  EXPECT_EQ(check.GetScanText(CDlcCheck::kScanLines), nullptr);
  EXPECT_EQ(check.GetNoticeText(-1), nullptr);
}

}  // namespace
}  // namespace MyRoom
