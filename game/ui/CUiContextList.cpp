// List columns: storage in the game pool, contents, marks and per-button
// permissions. An item index outside the allocated items reads as null or 0
// and writes nothing.
#include <cstring>
#include <iterator>

#include "game/app/GamePool.h"
#include "game/ui/CUiContextListMarks.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// More items than any list asks for; keeps the byte size of a request far
// from overflowing.
constexpr int32_t kMaxListItems = 1 << 16;

// What a cleared item holds: CIRCLE and CROSS react and are allowed, SQUARE
// and TRIANGLE are allowed once made to react, the rest neither.
constexpr UiListItem kDefaultItem = {
    nullptr, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
};

}  // namespace

// Also an array a Reallocate gave a list never allocated.
CUiListMenu::~CUiListMenu() { FreeToGamePool(items); }

// A fresh array of n zeroed items in place of the old one; none (capacity
// 0) for n outside 1 to kMaxListItems or an exhausted pool.
static bool NewItems(CUiListMenu& list, int32_t n) {
  // The old array goes before the new size is checked, so a refused request also loses the old
  // items. Pointer and capacity are cleared at once, which keeps them in step on each early return
  // below.
  FreeToGamePool(list.items);
  list.items = nullptr;
  list.capacity = 0;
  if (n <= 0 || n > kMaxListItems) return false;
  void* block = AllocateFromGamePool(static_cast<uint32_t>(n) * sizeof(UiListItem));
  if (!block) return false;
  std::memset(block, 0, static_cast<size_t>(n) * sizeof(UiListItem));
  list.items = static_cast<UiListItem*>(block);
  list.capacity = n;
  return true;
}

// Answers 0 for a list already allocated, whose items stay untouched. Clear must follow NewItems,
// as it fills the new array with the default item up to capacity.
int32_t CUiListMenu::Allocate(int32_t n) {
  if (allocated) return 0;
  NewItems(*this, n);
  Clear();
  allocated = 1;
  return 1;
}

// The old items are dropped, not copied over. Count, selection, title and the allocated mark stay
// as they were, so AddItem refuses while the kept count is at or above the new capacity.
void CUiListMenu::Reallocate(int32_t n) {
  NewItems(*this, n);
  for (int32_t i = 0; i < capacity; ++i) items[i] = kDefaultItem;
}

void CUiListMenu::Free() {
  if (!allocated) return;
  // Reset comes while the array still exists, and also clears the scroll list's row icons when a
  // scroll-list window has the focus.
  Reset();
  FreeToGamePool(items);
  // Without this the destructor would free the same array a second time.
  items = nullptr;
  capacity = 0;
  allocated = 0;
}

// Returns the list to its starting state but keeps the array and its capacity, so it can be
// refilled without a new allocation.
void CUiListMenu::Clear() {
  count = 0;
  topRow = 0;
  selected = 0;
  // Runs to capacity and not to count, because flags and permissions can be written to items that
  // AddItem has not reached yet.
  for (int32_t i = 0; i < capacity; ++i) items[i] = kDefaultItem;
  title = nullptr;
  scrollPx = 0.0f;
  badgeValue = 0.0f;
  badgeShown = 0;
  textAlign = 0;
  cancelEnabled = 1;
  flag2 = 1;
  decideEnabled = 1;
  columnSwitchEnabled = 1;
  cursorVisible = 1;
  cursorFull = 1;
  hiding = 0;
  effectA = 0;
  effectATime = 0.0f;
  effectB = 0;
  effectBTime = 0.0f;
  leftArrow = 0;
  rightArrow = 0;
}

void CUiListMenu::ResetItem(int32_t i) {
  if (UiListItem* item = GetItem(i)) *item = kDefaultItem;
}

// Stores the text pointer only, so the string must outlive its use in the list. Just text and
// value are written: marks and permissions set beforehand on that item remain. A full or
// unallocated list answers false.
bool CUiListMenu::AddItem(const char* text, int32_t value) {
  if (count < 0 || count >= capacity) return false;
  items[count].text = text;
  items[count].value = value;
  ++count;
  return true;
}

// Changes the selection alone and checks no range; Select also moves the top row and the scroll
// position.
void CUiListMenu::SetSelected(int32_t i) { selected = i; }
// Writes the first visible row, which DrawListText adds to each row number to find its item.
void CUiListMenu::SetCursorRow(int32_t i) { topRow = i; }
void CUiListMenu::SetScrollPx(float px) { scrollPx = px; }
// The pointer is kept, not the characters, so the title must stay valid while the list is drawn.
void CUiListMenu::SetTitle(const char* text) { title = text; }
// The value is the mode AlignTextX takes: 0 left, 1 centred, 2 right. Any other value puts the
// text at x 0.
void CUiListMenu::SetStyleFlag(int32_t v) { textAlign = v; }
void CUiListMenu::SetCancelEnabled(uint8_t v) { cancelEnabled = v; }
void CUiListMenu::SetDecideEnabled(uint8_t v) { decideEnabled = v; }
void CUiListMenu::SetColumnSwitchEnabled(uint8_t v) { columnSwitchEnabled = v; }
void CUiListMenu::SetPagingEnabled(uint8_t v) { flag2 = v; }
void CUiListMenu::SetCursorFull(uint8_t v) { cursorFull = v; }
void CUiListMenu::SetBadgeValue(float v) { badgeValue = v; }
void CUiListMenu::SetBadgeShown(uint8_t v) { badgeShown = v; }
void CUiListMenu::SetLeftArrow(uint8_t v) { leftArrow = v; }
void CUiListMenu::SetRightArrow(uint8_t v) { rightArrow = v; }

// Bits is a mask and may hold several marks. Flags 5 with bit 4 switched off become 1.
int32_t CUiListMenu::SetItemFlag(int32_t i, uint32_t bits, int32_t on) {
  UiListItem* item = GetItem(i);
  if (!item) return 0;
  item->flags = on ? item->flags | bits : item->flags & ~bits;
  return 1;
}

void CUiListMenu::ClearFlagAll(uint32_t bits) {
  for (int32_t i = 0; i < capacity; ++i) items[i].flags &= ~bits;
}

void CUiListMenu::SetItemState(int32_t i, uint8_t state) {
  if (UiListItem* item = GetItem(i)) item->state = state;
}

uint8_t CUiListMenu::GetItemState(int32_t i) const {
  const UiListItem* item = GetItem(i);
  return item ? item->state : 0;
}

// Here i is the item's index in the list and row its visible row. Either output may be null, and
// both are left unwritten unless the answer is kBitMark.
int32_t CUiListMenu::GetItemMark(int32_t i, int32_t row, int32_t* outHandle, int32_t* outFrame) const {
  const UiListItem* item = GetItem(i);
  if (!item) return kNoMark;
  for (const UiListMark& mark : kListMarks) {
    if ((item->flags & mark.bit) == 0) continue;
    // Flags 6 in row 3 stop at bit 2 and give handle 185, frame 24. The row must stay below 9,
    // since 182 + 9 is already the first handle of bit 16.
    if (outHandle) *outHandle = mark.handleBase + row;
    if (outFrame) *outFrame = mark.frame;
    return kBitMark;
  }
  // The extra value counts only when no mark bit is set.
  return item->extra != 0 ? kPlainMark : kNoMark;
}

// Each call restarts both effect timers. Hiding leaves cursorVisible as it is and sets hiding and
// the second effect instead; showing cancels both.
void CUiListMenu::SetCursorVisible(uint8_t v) {
  effectA = 1;
  effectATime = 0.0f;
  effectBTime = 0.0f;
  if (v == 0) {
    hiding = 1;
    effectB = 1;
    return;
  }
  hiding = 0;
  effectB = 0;
  cursorVisible = v;
}

// Looks at every allocated item, including those beyond count.
int32_t CUiListMenu::AnyCancelReacts() const {
  for (int32_t i = 0; i < capacity; ++i) {
    if (items[i].cancelReacts) return 1;
  }
  return 0;
}

// One permission byte of item i, or of every allocated item.
static int32_t WriteItem(CUiListMenu& list, int32_t i, uint8_t UiListItem::*field, uint8_t v) {
  // The member pointer picks the permission byte, so the setters below share one index check and
  // its answer of 0.
  UiListItem* item = list.GetItem(i);
  if (!item) return 0;
  item->*field = v;
  return 1;
}

// Answers 1 even when the list has no items.
static int32_t WriteAll(CUiListMenu& list, uint8_t UiListItem::*field, uint8_t v) {
  for (int32_t i = 0; i < list.capacity; ++i) list.items[i].*field = v;
  return 1;
}

// Items may share a value, and all that match are changed; the answer is 1 if there was at least
// one.
int32_t CUiListMenu::SetDecideReactByValue(int32_t value, uint8_t v) {
  int32_t matched = 0;
  for (int32_t i = 0; i < capacity; ++i) {
    if (items[i].value != value) continue;
    items[i].decideReacts = v;
    matched = 1;
  }
  return matched;
}

uint8_t CUiListMenu::GetDecideAllowed(int32_t i) const {
  const UiListItem* item = GetItem(i);
  return item ? item->decideAllowed : 0;
}

int32_t CUiListMenu::SetAllDecideReact(uint8_t v) { return WriteAll(*this, &UiListItem::decideReacts, v); }
int32_t CUiListMenu::SetDecideReact(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::decideReacts, v); }

// Writes the extra value, not the mark bits, so it shows in GetItemMark only as kPlainMark. The
// field is wider than a byte, which is why WriteItem does not serve here.
int32_t CUiListMenu::SetItemMark(int32_t i, int32_t mark) {
  UiListItem* item = GetItem(i);
  if (!item) return 0;
  item->extra = mark;
  return 1;
}

// Reacting and being allowed are separate bytes, so setting one leaves the other as it was.
int32_t CUiListMenu::SetDecideAllowed(int32_t i, uint8_t v) {
  return WriteItem(*this, i, &UiListItem::decideAllowed, v);
}
int32_t CUiListMenu::SetAllCancelReact(uint8_t v) { return WriteAll(*this, &UiListItem::cancelReacts, v); }
int32_t CUiListMenu::SetAllButton5React(uint8_t v) { return WriteAll(*this, &UiListItem::b5Reacts, v); }
int32_t CUiListMenu::SetButton5React(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b5Reacts, v); }
int32_t CUiListMenu::SetButton5Allowed(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b5Allowed, v); }
int32_t CUiListMenu::SetAllButton6React(uint8_t v) { return WriteAll(*this, &UiListItem::b6Reacts, v); }
int32_t CUiListMenu::SetButton6React(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b6Reacts, v); }
int32_t CUiListMenu::SetButton6Allowed(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b6Allowed, v); }
// Buttons 7 to 10 are set item by item here, with no call for the whole list as buttons 5 and 6
// have.
int32_t CUiListMenu::SetButton7React(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b7Reacts, v); }
int32_t CUiListMenu::SetButton7Allowed(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b7Allowed, v); }
int32_t CUiListMenu::SetButton8React(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b8Reacts, v); }
int32_t CUiListMenu::SetButton8Allowed(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b8Allowed, v); }
int32_t CUiListMenu::SetButton9React(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b9Reacts, v); }
int32_t CUiListMenu::SetButton9Allowed(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b9Allowed, v); }
int32_t CUiListMenu::SetButton10React(int32_t i, uint8_t v) { return WriteItem(*this, i, &UiListItem::b10Reacts, v); }
int32_t CUiListMenu::SetButton10Allowed(int32_t i, uint8_t v) {
  return WriteItem(*this, i, &UiListItem::b10Allowed, v);
}

}  // namespace ui
