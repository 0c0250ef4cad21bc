// The saved singer selection as the hub's set-up checks and resets it.
#include "game/hub/core/CMyRoomSelection.h"

#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"

namespace MyRoom {
namespace {

// Checks the rule for a usable extra entry and the reset that replaces a selection. An entry
// passes with values[1] from 0 to 8 and values[2] from 0 to 3; one index outside is enough to fail
// it. The reset works on the shared game data, so both selections are written before it in each
// case.
TEST(HubSelection, AnExtraEntryIsUsableOnlyWithTableIndices) {
  struct Case {
    int32_t character, variant;
    bool usable;
  } cases[] = {{0, 0, true},   {8, 3, true},  {4, 2, true},          {-1, 0, false},       {9, 0, false},
               {0, -1, false}, {0, 4, false}, {INT32_MIN, 0, false}, {0, INT32_MAX, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character << " " << c.variant);
    SaveEntry entry;
    entry.Reset();
    entry.values[1] = c.character;
    entry.values[2] = c.variant;
    EXPECT_EQ(IsExtraEntryUsable(entry), c.usable);
  }
}

// The first singer falls back to module 0 with a cleared entry. A second singer already on 0 would
// then match it and moves to 75; 30 and even 120 stay.
TEST(HubSelection, TheResetKeepsTheSecondSingerUnlessItTakesModuleZero) {
  struct Case {
    int32_t second, secondAfter;
  } cases[] = {{0, 75}, {75, 75}, {30, 30}, {120, 120}};
  CKruSaveData& save = GetGameData().GetSaveData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    SaveEntry entry;
    entry.Reset();
    entry.values[1] = 12;
    save.SetFirstSelection(110, entry);
    save.SetSecondSelection(c.second, save.GetSecondSelectionEntry());
    ResetMissingSelection(save);
    EXPECT_EQ(save.GetFirstSelectionId(), 0);
    EXPECT_EQ(save.GetFirstSelectionEntry().values[1], 0);
    EXPECT_EQ(save.GetSecondSelectionId(), c.secondAfter);
  }
}

}  // namespace
}  // namespace MyRoom
