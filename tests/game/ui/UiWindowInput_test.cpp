// Window input decided from one frame's presses and the permissions of the
// current column's selected item: result codes, sounds and column moves.
#include "game/ui/UiWindowInput.h"

#include <gtest/gtest.h>

#include <new>

#include "game/app/CPadState.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// Builds windows from real list columns held in the fixture, passes one frame's pressed buttons to
// DecideWindowInput and checks the result code, sound, column and repeat flag that come back.
// Build must run first: it constructs the lists, points the window at them and sets the current
// column. Item and List then reach into those columns so that a test can change flags, and Press
// packs the buttons into a mask and asks for the decision. The cases walk through the item
// buttons, the shoulders in one column and in several, and selections or columns out of range.
constexpr int32_t kItems = 4;

// Decide and cancel both react and are allowed. Square (b5) and triangle (b6) are allowed but do
// not react, so a test turns them on with the reacts flag alone, while start and select need both
// flags.
UiListItem DefaultItem() {
  UiListItem item{};
  item.decideReacts = item.decideAllowed = 1;
  item.cancelReacts = item.cancelAllowed = 1;
  item.b5Allowed = item.b6Allowed = 1;
  return item;
}

// A list column over the test's own items, built in place: the decision
// reads lists only, so they are never destroyed.
struct Column {
  // A plain byte array has an alignment of 1, so alignas is needed before a CUiListMenu may be
  // constructed in it.
  alignas(CUiListMenu) unsigned char storage[sizeof(CUiListMenu)];
  UiListItem items[kItems];
  CUiListMenu* list = nullptr;

  void Build(int32_t count) {
    // Constructing over the same bytes again gives the list its defaults back, so flags changed by
    // one table case do not reach the next.
    list = new (storage) CUiListMenu;
    // The whole array is filled whatever `count` is, so an empty list still has a usable item 0.
    for (UiListItem& item : items) item = DefaultItem();
    // The list points into this very Column, so a Column must not be copied or moved after Build.
    list->items = items;
    list->capacity = kItems;
    list->allocated = 1;
    list->count = count;
  }
};

// Turns bit numbers into a mask: {0, 3} gives 1 | 8 = 9. Numbers above 15 would be lost in the
// cast.
uint16_t Mask(std::initializer_list<int32_t> bits) {
  uint16_t mask = 0;
  for (int32_t bit : bits) mask = static_cast<uint16_t>(mask | (1u << bit));
  return mask;
}

class WindowInputTest : public testing::Test {
 protected:
  // A window of `counts.size()` columns with that many items each, on
  // column `column`.
  void Build(std::initializer_list<int32_t> counts, int32_t column) {
    // Counts the columns built; the arrays have room for three. A smaller window built after a
    // larger one leaves old pointers in `lists_`, and `columnCount` tells where the window's own
    // end.
    int32_t c = 0;
    for (int32_t count : counts) {
      columns_[c].Build(count);
      lists_[c] = columns_[c].list;
      ++c;
    }
    window_.used = 1;
    window_.state = kWindowOpen;
    window_.columns = lists_;
    window_.columnCount = c;
    window_.column = column;
  }
  // Indexes with the list's current selection and no range check, so `selected` must be 0 to 3
  // here, and changing it changes which item is returned. The column defaults to 0, not to the
  // window's current one.
  UiListItem& Item(int32_t column = 0) { return columns_[column].items[columns_[column].list->selected]; }
  CUiListMenu& List(int32_t column = 0) { return *columns_[column].list; }
  WindowInput Press(std::initializer_list<int32_t> bits) { return DecideWindowInput(window_, Mask(bits)); }

  Column columns_[3];
  CUiListMenu* lists_[3] = {};
  UiWindow window_;
};

// Failures are reported at these shared lines, so the table tests set a SCOPED_TRACE to tell which
// case failed.
void ExpectInput(const WindowInput& input, int32_t result, int32_t sound, int32_t column) {
  EXPECT_EQ(input.result, result);
  EXPECT_EQ(input.sound, sound);
  EXPECT_EQ(input.column, column);
}

// Three flags stand between a button and its result. The list's enabled flag or the item's reacts
// flag being off gives silence; a button that reacts but is not allowed gives result 0 with the
// refusal sound.
TEST_F(WindowInputTest, ItemButtonsGiveResultsAndSounds) {
  struct Case {
    const char* name;
    void (*setup)(UiListItem& item, CUiListMenu& list);
    std::initializer_list<int32_t> pressed;
    int32_t result, sound;
  };
  const Case cases[] = {
      {"circle", [](UiListItem&, CUiListMenu&) {}, {kPadCircle}, kWindowDecide, kSoundAccept},
      {"circle wins over cross",
       [](UiListItem&, CUiListMenu&) {},
       {kPadCircle, kPadCross},
       kWindowDecide,
       kSoundAccept},
      {"cross", [](UiListItem&, CUiListMenu&) {}, {kPadCross}, kWindowCancel, kSoundCancel},
      {"decide refused", [](UiListItem& i, CUiListMenu&) { i.decideAllowed = 0; }, {kPadCircle}, 0, kSoundRefuse},
      {"cancel refused", [](UiListItem& i, CUiListMenu&) { i.cancelAllowed = 0; }, {kPadCross}, 0, kSoundRefuse},
      {"decide not looked at", [](UiListItem&, CUiListMenu& l) { l.decideEnabled = 0; }, {kPadCircle}, 0, kSoundNone},
      // CIRCLE was the first pressed button, so CROSS is ignored this frame.
      {"only the first pressed counts",
       [](UiListItem&, CUiListMenu& l) { l.decideEnabled = 0; },
       {kPadCircle, kPadCross},
       0,
       kSoundNone},
      {"cancel not looked at", [](UiListItem&, CUiListMenu& l) { l.cancelEnabled = 0; }, {kPadCross}, 0, kSoundNone},
      {"item ignores circle", [](UiListItem& i, CUiListMenu&) { i.decideReacts = 0; }, {kPadCircle}, 0, kSoundNone},
      {"square by default ignored", [](UiListItem&, CUiListMenu&) {}, {kPadSquare}, 0, kSoundNone},
      {"square", [](UiListItem& i, CUiListMenu&) { i.b5Reacts = 1; }, {kPadSquare}, kWindowButton5, kSoundAccept},
      {"square refused",
       [](UiListItem& i, CUiListMenu&) {
         i.b5Reacts = 1;
         i.b5Allowed = 0;
       },
       {kPadSquare},
       0,
       kSoundRefuse},
      {"triangle", [](UiListItem& i, CUiListMenu&) { i.b6Reacts = 1; }, {kPadTriangle}, kWindowButton6, kSoundAccept},
      {"start refused by default", [](UiListItem& i, CUiListMenu&) { i.b7Reacts = 1; }, {kPadStart}, 0, kSoundRefuse},
      {"start",
       [](UiListItem& i, CUiListMenu&) {
         i.b7Reacts = 1;
         i.b7Allowed = 1;
       },
       {kPadStart},
       kWindowButton7,
       kSoundAccept},
      {"select",
       [](UiListItem& i, CUiListMenu&) {
         i.b8Reacts = 1;
         i.b8Allowed = 1;
       },
       {kPadSelect},
       kWindowButton8,
       kSoundAccept},
      {"square before start",
       [](UiListItem& i, CUiListMenu&) { i.b5Reacts = 1; },
       {kPadStart, kPadSquare},
       kWindowButton5,
       kSoundAccept},
      {"directions give nothing", [](UiListItem&, CUiListMenu&) {}, {kPadUp, kPadLeft}, 0, kSoundNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build({3}, 0);
    // Selects an item other than the first, so that the flags changed by `setup` are on item 1
    // while item 0 keeps the defaults. A decision that read item 0 would fail the refused cases.
    List().selected = 1;
    c.setup(Item(), List());
    const WindowInput input = Press(c.pressed);
    ExpectInput(input, c.result, c.sound, 0);
    EXPECT_FALSE(input.restartRepeat);
  }
}

// With one column there is nowhere to move, so L and R act as buttons 9 and 10 of the item. The
// list's column switch flag still governs them: when it is off they are silent even if the item
// allows them.
TEST_F(WindowInputTest, ShouldersInASingleColumnWindowUseTheItemsPairs) {
  struct Case {
    const char* name;
    int32_t button;
    uint8_t reacts, allowed, switchEnabled;
    int32_t result, sound;
  };
  const Case cases[] = {
      {"L", kPadL, 1, 1, 1, kWindowButton9, kSoundAccept},
      {"L refused", kPadL, 1, 0, 1, 0, kSoundRefuse},
      {"L ignored", kPadL, 0, 1, 1, 0, kSoundNone},
      {"L with switching off", kPadL, 1, 1, 0, 0, kSoundNone},
      {"R", kPadR, 1, 1, 1, kWindowButton10, kSoundAccept},
      {"R refused", kPadR, 1, 0, 1, 0, kSoundRefuse},
      {"R with switching off", kPadR, 1, 1, 0, 0, kSoundNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build({2}, 0);
    List().columnSwitchEnabled = c.switchEnabled;
    Item().b9Reacts = Item().b10Reacts = c.reacts;
    Item().b9Allowed = Item().b10Allowed = c.allowed;
    ExpectInput(Press({c.button}), c.result, c.sound, 0);
  }
}

// The search goes outward from the current column and takes the first with items: from column 2 of
// {2, 0, 2}, L lands on 0. It does not wrap round, and when nothing is found the column stays and
// no sound plays.
TEST_F(WindowInputTest, ShouldersMoveToTheNearestNonEmptyColumn) {
  struct Case {
    const char* name;
    std::initializer_list<int32_t> counts;
    int32_t column, button;
    int32_t result, sound, newColumn;
  };
  const Case cases[] = {
      {"L in the first column", {2, 2, 2}, 0, kPadL, 0, kSoundNone, 0},
      {"L to the previous", {2, 2, 2}, 2, kPadL, kWindowPreviousColumn, kSoundColumn, 1},
      {"L skips empty columns", {2, 0, 2}, 2, kPadL, kWindowPreviousColumn, kSoundColumn, 0},
      {"L with every earlier column empty", {0, 0, 2}, 2, kPadL, 0, kSoundNone, 2},
      {"R to the next", {2, 2, 2}, 0, kPadR, kWindowNextColumn, kSoundColumn, 1},
      {"R skips empty columns", {2, 0, 2}, 0, kPadR, kWindowNextColumn, kSoundColumn, 2},
      {"R in the last column", {2, 2, 2}, 2, kPadR, 0, kSoundNone, 2},
      {"R with every later column empty", {2, 0}, 0, kPadR, 0, kSoundNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.counts, c.column);
    // Multi-column windows never use the shoulder pairs of the items.
    for (Column& column : columns_) column.items[0].b9Reacts = column.items[0].b10Reacts = 1;
    const WindowInput input = Press({c.button});
    ExpectInput(input, c.result, c.sound, c.newColumn);
    // The repeat restarts exactly when the column changed, since here a nonzero result means a
    // move.
    EXPECT_EQ(input.restartRepeat, c.result != 0);
  }
}

TEST_F(WindowInputTest, ColumnSwitchingOffKeepsTheColumn) {
  Build({2, 2}, 1);
  // Column 0 has items and keeps its own flag on, so L would move there if the flag were not taken
  // from the current column.
  List(1).columnSwitchEnabled = 0;
  ExpectInput(Press({kPadL}), 0, kSoundNone, 1);
}

// The item count is not consulted for the decision: `selected` 0 is within the array, so item 0
// answers.
TEST_F(WindowInputTest, AnEmptyListDecidesWithItsFirstItemsDefaults) {
  Build({0}, 0);
  ExpectInput(Press({kPadCircle}), kWindowDecide, kSoundAccept, 0);
}

TEST_F(WindowInputTest, MissingColumnsAndItemsGiveNothing) {
  Build({2, 2}, 0);
  // From here to the end of the test Item() must not be called, as it would index outside the
  // array.
  List(0).selected = kItems;  // past the item array
  ExpectInput(Press({kPadCircle}), 0, kSoundNone, 0);
  List(0).selected = -1;
  ExpectInput(Press({kPadCross}), 0, kSoundNone, 0);
  // The column switch needs no item.
  ExpectInput(Press({kPadR}), kWindowNextColumn, kSoundColumn, 1);

  // The column comes back as 2, unchanged, so a caller sees the bad index again rather than a
  // corrected one.
  window_.column = 2;  // outside the two columns
  ExpectInput(Press({kPadCircle}), 0, kSoundNone, 2);
  ExpectInput(Press({kPadL}), 0, kSoundNone, 2);

  UiWindow bare;
  bare.used = 1;
  bare.state = kWindowOpen;
  bare.columnCount = 2;  // a count without the array
  ExpectInput(DecideWindowInput(bare, Mask({kPadCircle})), 0, kSoundNone, 0);
}

}  // namespace
}  // namespace ui
