// The small vertical text list every submenu of the edit screen shows at
// its upper left: at most four rows of up to 128 items, a highlight bar on
// the cursor row whose overlay blinks, a scroll bar with a thumb and two
// arrows. It owns sprites 19 to 31 of the edit screens' sprite group, so
// only one list exists at a time: a menu creates it when it opens, refills
// it for every page (Clear, SetCount, texts, colours, SetSelection,
// SetEnabled) and destroys it when it closes. Main thread only.
#pragma once

#include <cstdint>

class CEditScrollList {
 public:
  static constexpr int32_t kRows = 4;
  static constexpr int32_t kMaxItems = 128;
  static constexpr int32_t kTextBytes = 41;  // 40 bytes of game text and the zero
  static constexpr int32_t kFirstSprite = 19;
  static constexpr int32_t kLastSprite = 31;
  // Seconds of one blink of the highlight's overlay.
  static constexpr float kBlinkPeriod = 1.2f;

  struct Item {
    char text[kTextBytes];
    float red, green, blue;  // 0..1
  };
  static_assert(sizeof(Item) == 56, "text and colour");

  // A list in the game pool, constructed; null (nothing made) when the
  // pool has no room.
  static CEditScrollList* Create();
  // Deletes the sprites; gives the storage back to the game pool when
  // `freeStorage` is set (a list from Create).
  void Destroy(bool freeStorage);

  // The record reset, the thirteen sprites made at their row-0 places;
  // the list disabled, its sprites hidden.
  CEditScrollList();
  ~CEditScrollList();
  CEditScrollList(const CEditScrollList&) = delete;
  CEditScrollList& operator=(const CEditScrollList&) = delete;

  // Selection 0, count 1, the first rows, blink 0, narrow, enabled; every
  // item and row empty and white.
  void Reset();
  // Reset, then disabled with the sprites hidden: every page begins here.
  void Clear();
  void SetEnabled(bool on) { enabled = on ? 1 : 0; }
  bool IsEnabled() const { return enabled != 0; }
  void SetWide(bool on) { wide = on ? 1 : 0; }
  // At most kMaxItems.
  void SetCount(int32_t n);
  int32_t GetCount() const { return count; }
  // Selection i (0 when i is not below the count) shown with the rows the
  // list would have scrolled to.
  void SetSelection(int32_t i);
  int32_t GetSelection() const { return selection; }
  // The item's text, cut to 40 bytes; nothing outside the items.
  void SetItemText(int32_t i, const char* text);
  // Item i (item 0 outside the items).
  const Item& GetItem(int32_t i) const;
  // The menus use 0, 0, 0 for an item that cannot be chosen.
  void SetItemColour(int32_t i, float red, float green, float blue);
  // UP and DOWN: 1 when the selection moved (cursor sound), else 0, also
  // while disabled. Held buttons repeat but pass an end only on a fresh
  // press, which wraps.
  int32_t HandleInput();
  // The per-frame drawing: sprites placed, the overlay blinked, the shown
  // rows printed (the cursor row's text over a black shadow).
  void Update(float frameTime);
  void ShowSprites(bool on);
  // Always ready; the pages that wait for the list ask.
  int32_t IsReady() const { return 1; }

  int32_t GetTopItem() const { return topItem; }
  int32_t GetCursorRow() const { return cursorRow; }
  const Item& GetVisibleRow(int32_t row) const { return visible[row >= 0 && row < kRows ? row : 0]; }

  // The scroll bar as drawn: thumb length and top (pixels) and the arrows'
  // frames (10 active, 11 inactive).
  struct ScrollBar {
    float thumbLength;
    float thumbY;
    int32_t upFrame;
    int32_t downFrame;
  };
  static ScrollBar LayOutScrollBar(int32_t count, int32_t topItem);
  // The overlay's alpha at blink time t: 255 down to 0 and back over a
  // period.
  static int32_t BlinkAlpha(float t);

 private:
  void PlaceSprites();

  // The record, in order.
  Item visible[kRows];
  Item items[kMaxItems];
  int32_t selection;
  int32_t lastDrawnSelection;
  int32_t count;
  int32_t cursorRow;
  int32_t lastRow;
  float blinkTime;
  int32_t topItem;
  uint8_t wide;
  uint8_t enabled;
};
static_assert(sizeof(CEditScrollList) == 7424, "the pool block the menus allocate");
