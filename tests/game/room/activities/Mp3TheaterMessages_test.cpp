/*
 * Checks the decisions behind the theater's messages and top menu with tables of plain numbers,
 * then how a message's lines are put together. The two decision functions take a message or item
 * number and the count of lists and return a struct, so their tests need no setup. The line test
 * reads real texts, which its fixture loads beforehand. In both tables a message number of -1
 * means that no message follows and the next state is what counts.
 */
#include "game/room/activities/Mp3TheaterMessages.h"

#include <gtest/gtest.h>

#include "game/app/GameTextTables.h"
#include "game/app/files/ProgramTexts.h"
#include "tests/game/edit/EditTextsFixture.h"

namespace LumisongRoom {
namespace {

using enum Mp3MessageAction;

// States of the theater.
enum : int32_t { kTop = 0, kPlayList = 2, kEdit = 3, kDelete = 4, kAdd = 5, kName = 7, kLeaving = 9 };

// The count passed in is the one before a deletion: message 2 with CIRCLE returns to kDelete with
// 2 lists, because one is left, but to kTop with 1.
TEST(Mp3TheaterMessagesTest, EachAnswerByMessageAndListCount) {
  struct Case {
    int32_t message;
    bool circle;
    int32_t lists;
    Mp3MessageAction action;
    int32_t next;
    int32_t nextMessage;
    // Expected true in one row only, message 3 with CIRCLE, where the list being created is
    // dropped.
    bool clearCreating;
    bool ignored;
  };
  const Case cases[] = {
      {0, true, 1, kNone, kPlayList, -1, false, false},  // the edited list kept
      {0, false, 1, kNone, -1, 1, false, false},         // asks whether to throw the edits away
      {1, true, 1, kRestoreList, kPlayList, -1, false, false},
      {1, false, 1, kNone, kEdit, -1, false, false},
      {2, true, 2, kDeleteList, kDelete, -1, false, false},  // lists left: choose again
      {2, true, 1, kDeleteList, kTop, -1, false, false},     // none left
      {2, false, 1, kNone, kDelete, -1, false, false},
      {3, true, 2, kDeleteList, kTop, -1, true, false},  // the new list dropped
      {3, false, 2, kNone, kAdd, -1, false, false},
      {4, true, 2, kDeleteList, kPlayList, -1, false, false},  // the last entry took its list
      {4, true, 1, kDeleteList, kTop, -1, false, false},
      {4, false, 1, kNone, kEdit, -1, false, false},
      {5, true, 0, kCreateList, kName, -1, false, false},
      {5, false, 0, kNone, kTop, -1, false, false},
      {7, true, 0, kLeave, kLeaving, -1, false, false},
      {7, false, 0, kNone, kTop, -1, false, false},
  };
  for (const Case& c : cases) {
    // The rows share the same expectation lines, so the trace is what tells which row failed.
    SCOPED_TRACE(testing::Message() << "message " << c.message << (c.circle ? " CIRCLE " : " CROSS ") << c.lists);
    const Mp3MessageAnswer answer = AnswerMp3TheaterMessage(c.message, c.circle, c.lists);
    EXPECT_EQ(answer.action, c.action);
    EXPECT_EQ(answer.message, c.nextMessage);
    // When another message follows, the returned state is left open. For message 0 with CROSS the
    // -1 in the table is only a filler and is not compared.
    if (c.nextMessage < 0) { EXPECT_EQ(answer.next, c.next); }
    EXPECT_EQ(answer.clearCreating, c.clearCreating);
    EXPECT_EQ(answer.ignored, c.ignored);
  }
  // The notices close on CIRCLE only.
  const int32_t notices[][2] = {{6, kTop}, {8, kEdit}, {9, kTop}, {10, kTop}};
  // Message 8 returns to kEdit and the other three to kTop. The list count is fixed at 1 here, so
  // other counts are not covered for these messages.
  for (const auto& [message, next] : notices) {
    SCOPED_TRACE(message);
    EXPECT_TRUE(GetMp3TheaterMessage(message).plain);
    EXPECT_TRUE(AnswerMp3TheaterMessage(message, false, 1).ignored);
    const Mp3MessageAnswer answer = AnswerMp3TheaterMessage(message, true, 1);
    EXPECT_FALSE(answer.ignored);
    EXPECT_EQ(answer.next, next);
  }
}

// The same item can lead to a state or to a message depending on the count: item 1 gives message 5
// with 0 lists and kPlayList with 1.
TEST(Mp3TheaterMessagesTest, TheTopMenuAsksWhatTheListsDoNotAllow) {
  struct Case {
    int32_t item;
    int32_t lists;
    int32_t next;
    int32_t message;
    // True where item 2 goes on to naming, with 0 or 2 lists; with 3 it stays false, as message 9
    // comes instead.
    bool create;
  };
  // The next state 1 in the first row has no name in the enum above.
  const Case cases[] = {
      {0, 0, 1, -1, false},                                   // one piece, lists or not
      {1, 0, -1, 5, false},                                   // no list to play: make one?
      {1, 1, kPlayList, -1, false}, {2, 0, kName, -1, true},  // a new list is named first
      {2, 2, kName, -1, true},      {2, 3, -1, 9, false},     // a fourth list is refused
      {3, 0, -1, 6, false},                                   // nothing to delete
      {3, 3, kDelete, -1, false},   {4, 1, -1, 7, false},     // back: leave?
      {-1, 1, -1, 7, false},                                  // cancelled: leave?
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << ", " << c.lists << " lists");
    const Mp3TopMenuChoice choice = DecideMp3TopMenu(c.item, c.lists);
    EXPECT_EQ(choice.message, c.message);
    if (c.message < 0) { EXPECT_EQ(choice.next, c.next); }
    EXPECT_EQ(choice.create, c.create);
  }
}

class Mp3TheaterMessageLines : public ::testing::Test {
 protected:
  void SetUp() override { LoadDataProgramTexts(); }
  // Both text registrations are cleared after each test, so that nothing later reads tables left
  // over from this one.
  void TearDown() override {
    File::SetProgramTexts(nullptr, 0);
    ui::SetGameTextTables(nullptr, nullptr);
  }
};

TEST_F(Mp3TheaterMessageLines, LinesRunThroughTheTextsAroundTheNameAndBlankLines) {
  const Mp3TheaterMessage& remove = GetMp3TheaterMessage(2);
  ASSERT_EQ(remove.lines, 3);
  EXPECT_STREQ(GetMp3TheaterMessageLine(remove, 0, "Evening"), "Delete the list");
  EXPECT_STREQ(GetMp3TheaterMessageLine(remove, 1, "Evening"), "Evening");
  EXPECT_STREQ(GetMp3TheaterMessageLine(remove, 2, "Evening"), "?");
  const Mp3TheaterMessage& none = GetMp3TheaterMessage(6);
  // A blank line comes back as an empty string, not null. The name may be null for messages that
  // don't show it.
  EXPECT_STREQ(GetMp3TheaterMessageLine(none, 0, nullptr), "");
  EXPECT_STREQ(GetMp3TheaterMessageLine(none, 1, nullptr), "There is no list.");
  // The last message's last line is the block's last message text.
  const Mp3TheaterMessage& cannot = GetMp3TheaterMessage(10);
  EXPECT_STREQ(GetMp3TheaterMessageLine(cannot, 1, nullptr), "this piece.");
  EXPECT_STREQ(GetMp3TheaterMessageLine(cannot, 2, nullptr), "");
  // Message 7 is one line as wide as its text.
  EXPECT_EQ(GetMp3TheaterMessage(7).lines, 1);
  EXPECT_EQ(GetMp3TheaterMessage(7).width, 0);
  EXPECT_STREQ(GetMp3TheaterMessageLine(GetMp3TheaterMessage(7), 0, nullptr), "Leave the theater?");
}

}  // namespace
}  // namespace LumisongRoom
