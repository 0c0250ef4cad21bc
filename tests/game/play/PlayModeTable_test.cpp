// The play types' rows: the intro card and the mode that follows each kind
// of session, with the sessions that have none sent back to the boot mode.
#include "game/play/PlayModeTable.h"

#include <gtest/gtest.h>

#include "game/app/main/BootMode.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/room/activities/PvTheaterMode.h"
#include "game/staffroll/StaffRollMode.h"

namespace {

using play::ChoosePlaySuccessor;
using play::kDemoEndedByKey;

TEST(PlayModeTableTest, EachPlayTypeHasItsSuccessor) {
  struct Case {
    int32_t type;
    bool staffRoll;
    int32_t lastResult;
    ModeFunction successor;
  };
  const Case cases[] = {
      {1, false, 1, &MyRoomScene},
      {1, true, 1, &StaffRollMode},
      {2, false, 2, &MyRoomScene},
      {2, true, 2, &StaffRollMode},
      {3, false, 1, &LumisongRoom::PvTheaterMode},
      {4, true, 1, &LumisongRoom::PvTheaterMode},  // the staff roll follows songs only
      {5, false, kDemoEndedByKey, &InstallScene},
      {5, false, 1, &BootMode},  // the demo ran its time
      {5, false, 0, &BootMode},
      {6, false, 1, &EditModeEntry},
      {7, true, 1, &EditModeEntry},
      {8, false, 1, &EditModeEntry},
      {9, false, 1, &EditModeEntry},
      // No session ran: rather than leave the program without a mode, the
      // boot mode starts again.
      {0, false, 1, &BootMode},
      {10, true, 3, &BootMode},
      {-1, false, 1, &BootMode},
      {11, false, 1, &BootMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " staff roll " << c.staffRoll << " result "
                                    << c.lastResult);
    EXPECT_EQ(GetModeFunction(ChoosePlaySuccessor(c.type, c.staffRoll, c.lastResult)), c.successor);
  }
}

TEST(PlayModeTableTest, IntroCardSessions) {
  const bool introCard[] = {true, true, true, false, false, false, true, true, false, false, false};
  for (int32_t type = 0; type <= 10; ++type) EXPECT_EQ(play::HasIntroCard(type), introCard[type]) << type;
  EXPECT_FALSE(play::HasIntroCard(-1));
  EXPECT_FALSE(play::HasIntroCard(11));
}

}  // namespace

namespace {

TEST(PlayModeTableTest, CornerMarker) {
  struct Case {
    int32_t type;
    bool editData;
    uint8_t flag;
    bool shown;
  };
  const Case cases[] = {
      {1, false, 1, false}, {2, false, 1, true}, {3, false, 1, true},
      {4, false, 1, true},  {5, false, 1, true}, {6, false, 0, false},  // no edit data counts as flag 1
      {6, true, 1, false},  {6, true, 0, true},  {7, true, 1, true},
      {8, true, 0, true},   {9, true, 1, false}, {1, true, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play::ShowsCornerMarker(c.type, c.editData, c.flag), c.shown)
        << c.type << " " << c.editData << " " << int{c.flag};
  }
}

TEST(PlayModeTableTest, DetailsPageOnlyForPlayedSongsBeforeTheFinalOne) {
  EXPECT_TRUE(play::OffersIntroDetails(1, 0, false));
  EXPECT_TRUE(play::OffersIntroDetails(1, 45, false));
  EXPECT_TRUE(play::OffersIntroDetails(1, 47, false));
  EXPECT_FALSE(play::OffersIntroDetails(1, 46, false));
  EXPECT_FALSE(play::OffersIntroDetails(1, 0, true));
  for (int32_t type : {0, 2, 3, 5, 6, 7}) EXPECT_FALSE(play::OffersIntroDetails(type, 0, false)) << type;
}

}  // namespace
