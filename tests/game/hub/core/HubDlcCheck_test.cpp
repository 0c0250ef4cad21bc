// The extra-content item check when the catalogue refuses the item: the
// answer is "not loadable" at once, whatever header the catalogue read
// before.
#include "game/hub/core/HubDlcCheck.h"

#include <gtest/gtest.h>

#include "game/app/CDlcCatalogue.h"
#include "game/app/ModeSlots.h"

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

}  // namespace
}  // namespace MyRoom
