/*
 * Maps one frame's pressed mask to a result code, a sound and a column, changing neither the
 * window nor its lists. DecideWindowInput fetches the selected item of the current column, then
 * walks a table that ties a button to the two item bytes governing it; the first pressed button
 * ends the walk. L and R come last and go through SwitchColumn, which moves between columns or, in
 * a window with one column, treats them as item buttons.
 */
#include "game/ui/UiWindowInput.h"

#include "game/app/CPadState.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {

namespace {

enum class ListSwitch : uint8_t { kNone, kDecide, kCancel };

// A button that the selected item's reacts/allowed pair governs.
struct ItemButton {
  // A bit index, not a mask: IsPressedIn shifts the pressed mask down by it.
  int32_t bit;
  ListSwitch listSwitch;  // the list-wide byte that must be set too
  uint8_t UiListItem::*reacts;
  uint8_t UiListItem::*allowed;
  int32_t result;
  int32_t acceptSound;
};

// In the order they are looked at; L and R follow.
constexpr ItemButton kItemButtons[] = {
    {kPadCircle, ListSwitch::kDecide, &UiListItem::decideReacts, &UiListItem::decideAllowed, kWindowDecide,
     kSoundAccept},
    {kPadCross, ListSwitch::kCancel, &UiListItem::cancelReacts, &UiListItem::cancelAllowed, kWindowCancel,
     kSoundCancel},
    {kPadSquare, ListSwitch::kNone, &UiListItem::b5Reacts, &UiListItem::b5Allowed, kWindowButton5, kSoundAccept},
    {kPadTriangle, ListSwitch::kNone, &UiListItem::b6Reacts, &UiListItem::b6Allowed, kWindowButton6, kSoundAccept},
    {kPadStart, ListSwitch::kNone, &UiListItem::b7Reacts, &UiListItem::b7Allowed, kWindowButton7, kSoundAccept},
    {kPadSelect, ListSwitch::kNone, &UiListItem::b8Reacts, &UiListItem::b8Allowed, kWindowButton8, kSoundAccept},
};
constexpr ItemButton kSingleColumnL = {kPadL,          ListSwitch::kNone, &UiListItem::b9Reacts, &UiListItem::b9Allowed,
                                       kWindowButton9, kSoundAccept};
constexpr ItemButton kSingleColumnR = {
    kPadR, ListSwitch::kNone, &UiListItem::b10Reacts, &UiListItem::b10Allowed, kWindowButton10, kSoundAccept};

bool IsPressedIn(uint16_t pressed, int32_t bit) { return (pressed >> bit) & 1u; }

const CUiListMenu* ColumnList(const UiWindow& window, int32_t column) {
  if (window.columns == nullptr || column < 0 || column >= window.columnCount) return nullptr;
  return window.columns[column];
}

// An item that reacts: accepted (its result and sound) or refused (sound
// only). One that does not react, or a missing item, gives nothing.
void ApplyItemButton(const ItemButton& button, const CUiListMenu* list, const UiListItem* item, WindowInput& input) {
  if (item == nullptr || list == nullptr) return;
  // A list-wide switch that is off silences its button: not even the refuse sound is set.
  if (button.listSwitch == ListSwitch::kDecide && !list->IsDecideEnabled()) return;
  if (button.listSwitch == ListSwitch::kCancel && !list->IsCancelEnabled()) return;
  if (!(item->*button.reacts)) return;
  if (item->*button.allowed) {
    input.result = button.result;
    input.sound = button.acceptSound;
  } else {
    input.sound = kSoundRefuse;
  }
}

// The nearest column from `from` in steps of `step` whose list has an
// item, -1 when none.
int32_t FindNonEmptyColumn(const UiWindow& window, int32_t from, int32_t step) {
  // Empty columns are passed over. A start outside the window ends the loop before its first turn.
  for (int32_t c = from; c >= 0 && c < window.columnCount; c += step) {
    const CUiListMenu* list = ColumnList(window, c);
    if (list != nullptr && list->GetCount() > 0) return c;
  }
  return -1;
}

void SwitchColumn(const UiWindow& window, const CUiListMenu* list, const UiListItem* item, int32_t step,
                  const ItemButton& singleColumn, WindowInput& input) {
  if (list == nullptr || !list->IsColumnSwitchEnabled()) return;
  const int32_t from = window.column + step;
  const bool canMove = step < 0 ? window.column > 0 : window.column < window.columnCount - 1;
  // With three columns, column 0 current and column 1 empty, R starts at 1, passes over it and
  // ends with column 2 and kWindowNextColumn.
  const int32_t target = canMove ? FindNonEmptyColumn(window, from, step) : -1;
  if (target >= 0) {
    input.sound = kSoundColumn;
    input.column = target;
    input.result = step < 0 ? kWindowPreviousColumn : kWindowNextColumn;
    input.restartRepeat = true;
  }
  // With one column canMove is false both ways, so the item button cannot overwrite a column
  // change. The column-switch byte tested above gates this use of L and R too.
  if (window.columnCount == 1) ApplyItemButton(singleColumn, list, item, input);
}

}  // namespace

WindowInput DecideWindowInput(const UiWindow& window, uint16_t pressed) {
  WindowInput input;
  input.column = window.column;
  const CUiListMenu* list = ColumnList(window, window.column);
  const UiListItem* item = list != nullptr ? list->GetItem(list->GetSelected()) : nullptr;
  for (const ItemButton& button : kItemButtons) {
    if (IsPressedIn(pressed, button.bit)) {
      ApplyItemButton(button, list, item, input);
      // Returns even when the item ignored the press: CIRCLE together with SQUARE gives nothing if
      // the item does not react to CIRCLE.
      return input;
    }
  }
  if (IsPressedIn(pressed, kPadL)) {
    SwitchColumn(window, list, item, -1, kSingleColumnL, input);
  } else if (IsPressedIn(pressed, kPadR)) {
    SwitchColumn(window, list, item, +1, kSingleColumnR, input);
  }
  return input;
}

}  // namespace ui
