/*
 * Keeps a list of selectable texts and shows it through a window of four rows with a blinking
 * selection bar and a scroll bar. The selected item is topItem + cursorRow: input moves the row
 * until it meets an edge, then the window. A user creates the list from the game pool, sets count,
 * texts and selection, enables it, and then calls HandleInput and Update each frame. Update places
 * all sprites from that state and prints the rows, so the setters need no redraw of their own.
 */
#include "game/edit/menus/CEditScrollList.h"

#include <cmath>
#include <cstring>
#include <new>

#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kFrameLeft = 19;
constexpr int32_t kFrameMiddle = 20;
constexpr int32_t kFrameRight = 21;
constexpr int32_t kBarLeft = 22;
constexpr int32_t kBarMiddle = 23;
constexpr int32_t kBarRight = 24;
constexpr int32_t kBlinkLeft = 25;
constexpr int32_t kBlinkMiddle = 26;
constexpr int32_t kBlinkRight = 27;
constexpr int32_t kTrack = 28;
constexpr int32_t kThumb = 29;
constexpr int32_t kUpArrow = 30;
constexpr int32_t kDownArrow = 31;
constexpr int32_t kArrowActive = 10;
constexpr int32_t kArrowInactive = 11;

// Where a sprite goes in the narrow and the wide layout; a row's sprites
// move down by 20 pixels a row.
struct ListSprite {
  int32_t id;
  int32_t frame;
  float x, wideX;
  float y;
  float depth;
  float scaleX, wideScaleX;
  bool onRow;
};
constexpr ListSprite kSprites[] = {
    {kFrameLeft, 0, 7.0f, 7.0f, 54.0f, 1.0f, 1.0f, 1.0f, false},
    {kFrameMiddle, 1, 81.0f, 94.5f, 54.0f, 1.0f, 1.0f, 3.25f, false},
    {kFrameRight, 2, 93.0f, 120.0f, 54.0f, 1.0f, 1.0f, 1.0f, false},
    {kBarLeft, 3, 10.0f, 10.0f, 69.0f, 0.8f, 1.0f, 1.0f, true},
    {kBarMiddle, 5, 83.0f, 96.5f, 69.0f, 0.8f, 3.625f, 5.3125f, true},
    {kBarRight, 7, 120.0f, 147.0f, 69.0f, 0.8f, 1.0f, 1.0f, true},
    {kBlinkLeft, 4, 10.0f, 10.0f, 69.0f, 0.9f, 1.0f, 1.0f, true},
    {kBlinkMiddle, 6, 83.0f, 96.5f, 69.0f, 0.9f, 3.625f, 5.3125f, true},
    {kBlinkRight, 8, 120.0f, 147.0f, 69.0f, 0.9f, 1.0f, 1.0f, true},
    {kTrack, 9, 179.0f, 206.0f, 70.0f, 0.9f, 1.0f, 1.0f, false},
    {kThumb, 12, 182.0f, 209.0f, 73.0f, 0.8f, 1.0f, 1.0f, false},
    {kUpArrow, kArrowInactive, 178.0f, 205.0f, 57.0f, 0.9f, 1.0f, 1.0f, false},
    {kDownArrow, kArrowInactive, 178.0f, 205.0f, 141.0f, 0.9f, 1.0f, 1.0f, false},
};
// The table must cover ids 19 to 31 without a gap, since other loops here run over the id range
// instead of the table.
static_assert(sizeof(kSprites) / sizeof(kSprites[0]) == 13, "ids 19 to 31");

constexpr float kRowHeight = 20.0f;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void EmptyItem(CEditScrollList::Item& item) {
  std::memset(item.text, 0, sizeof(item.text));
  item.red = item.green = item.blue = 1.0f;
}

}  // namespace

// Answers null when the pool has no room. The object lives in pool memory, so it must end through
// Destroy and not through delete.
CEditScrollList* CEditScrollList::Create() {
  void* block = AllocateFromGamePool(sizeof(CEditScrollList));
  return block != nullptr ? new (block) CEditScrollList() : nullptr;
}

void CEditScrollList::Destroy(bool freeStorage) {
  this->~CEditScrollList();
  if (freeStorage) FreeToGamePool(this);
}

CEditScrollList::CEditScrollList() {
  Reset();
  // Reset leaves the list enabled; a new one stays hidden until its owner has filled and enabled
  // it.
  enabled = 0;
  for (const ListSprite& s : kSprites) {
    Sprites().CreateSprite(kGroup, 0, s.id, s.frame, 1, s.x, s.y, s.depth);
    Sprites().SetScaleXY(kGroup, s.id, s.scaleX, 1.0f);
  }
  // Both arrows use the same two frames, so the down arrow is the up arrow mirrored.
  Sprites().SetMirror(kGroup, kDownArrow, 1, 0);
  ShowSprites(false);
}

CEditScrollList::~CEditScrollList() {
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().DeleteSprite(kGroup, id);
}

void CEditScrollList::Reset() {
  selection = 0;
  lastDrawnSelection = -1;
  count = 1;
  cursorRow = 0;
  lastRow = 0;
  blinkTime = 0.0f;
  topItem = 0;
  wide = 0;
  enabled = 1;
  for (Item& row : visible) EmptyItem(row);
  for (Item& item : items) EmptyItem(item);
}

// Texts, colours, count, selection and the wide layout are all lost, so a page sets them again
// after this call, and enables the list.
void CEditScrollList::Clear() {
  Reset();
  enabled = 0;
  ShowSprites(enabled != 0);
}

void CEditScrollList::SetCount(int32_t n) {
  count = n < 0 ? 0 : n > kMaxItems ? kMaxItems : n;
  // The lowest row the cursor may take, at most 3. With fewer than four items the wrap in
  // HandleInput comes before this limit matters.
  lastRow = count >= 3 ? 3 : count;
}

// Call after SetCount; an index outside the count selects item 0. From the fifth item on, the
// selection sits on the bottom row: index 6 of 8 gives row 3 and topItem 3. For a smaller index
// topItem is not touched, so the window must still be at the top, as it is after Clear.
void CEditScrollList::SetSelection(int32_t i) {
  selection = i >= 0 && i < count ? i : 0;
  cursorRow = selection;
  if (count >= 5 && selection >= 4) {
    cursorRow = lastRow;
    topItem = selection - 3;
  }
}

void CEditScrollList::SetItemText(int32_t i, const char* text) {
  if (i < 0 || i >= kMaxItems) return;
  // Zeroing first and copying at most kTextBytes - 1 bytes keeps the text terminated even when it
  // is cut. A null text leaves the item empty.
  std::memset(items[i].text, 0, sizeof(items[i].text));
  if (text != nullptr) std::strncpy(items[i].text, text, kTextBytes - 1);
}

const CEditScrollList::Item& CEditScrollList::GetItem(int32_t i) const {
  return items[i >= 0 && i < kMaxItems ? i : 0];
}

void CEditScrollList::SetItemColour(int32_t i, float red, float green, float blue) {
  if (i < 0 || i >= kMaxItems) return;
  items[i].red = red;
  items[i].green = green;
  items[i].blue = blue;
}

// Answers 1 when the selection was stepped, else 0. Both ends wrap. With five items, going down
// from index 3 on row 3 keeps the row and moves topItem to 1; one more step returns everything to
// 0, and going up from there gives index 4, row 3, topItem 1.
int32_t CEditScrollList::HandleInput() {
  const CPadState* pad = GetPadState();
  if (enabled == 0 || pad == nullptr || count <= 0) return 0;
  const int32_t choice = pad->GetPressedChoice(kPadUp, kPadDown, selection, 0, count - 1);
  if (choice == 0) return 0;
  GetSoundManager().PlaySe(2, 0);
  if (choice > 0) {
    ++selection;
    ++cursorRow;
    if (selection > count - 1) {
      selection = cursorRow = topItem = 0;
    } else if (cursorRow > lastRow) {
      cursorRow = lastRow;
      if (count >= 5 && selection >= 4) ++topItem;
    }
    return 1;
  }
  --selection;
  --cursorRow;
  if (selection < 0) {
    selection = count - 1;
    if (count < 5) {
      cursorRow = count - 1;
      topItem = 0;
    } else {
      cursorRow = lastRow;
      topItem = count - 4;
    }
  } else if (cursorRow < 0) {
    cursorRow = 0;
    if (count >= 5 && selection < count - 4) --topItem;
  }
  return 1;
}

// The thumb takes the share of the 64-pixel track that four items are of the count. For five items
// it is 51.2 long and moves 12.8 per item, so at the last topItem, 1, it ends exactly at the
// track's end.
CEditScrollList::ScrollBar CEditScrollList::LayOutScrollBar(int32_t count, int32_t topItem) {
  ScrollBar bar{};
  const bool scrolls = count >= 5;
  bar.thumbLength = scrolls ? 256.0f / static_cast<float>(count) : 64.0f;
  const float perItem = scrolls ? 64.0f / static_cast<float>(count) : 0.0f;
  // Half the growth over the sprite's own 4 pixels is added, because PlaceSprites stretches the
  // thumb by thumbLength / 4 and the stretch is taken as going both ways from its middle.
  bar.thumbY = 73.0f + (bar.thumbLength - 4.0f) / 2.0f + perItem * static_cast<float>(topItem);
  bar.upFrame = !scrolls || topItem == 0 ? kArrowInactive : kArrowActive;
  bar.downFrame = !scrolls || topItem >= count - 4 ? kArrowInactive : kArrowActive;
  return bar;
}

// A triangle wave: 255 at 0, 0 at half the period, 255 again at its end. Update keeps t below the
// period, which holds the result within 0 to 255.
int32_t CEditScrollList::BlinkAlpha(float t) {
  return static_cast<int32_t>(std::fabs(255.0f - 510.0f * t / kBlinkPeriod));
}

void CEditScrollList::PlaceSprites() {
  const bool isWide = wide != 0;
  for (const ListSprite& s : kSprites) {
    const float y = s.onRow ? s.y + kRowHeight * static_cast<float>(cursorRow) : s.y;
    Sprites().SetPosition(kGroup, s.id, isWide ? s.wideX : s.x, y);
    Sprites().SetScaleXY(kGroup, s.id, isWide ? s.wideScaleX : s.scaleX, 1.0f);
  }
  // Must follow the loop, which has just put the thumb at its table position and scale.
  const ScrollBar bar = LayOutScrollBar(count, topItem);
  Sprites().SetPosition(kGroup, kThumb, isWide ? 209.0f : 182.0f, bar.thumbY);
  Sprites().SetScaleXY(kGroup, kThumb, 1.0f, bar.thumbLength / 4.0f);
  Sprites().SetFrame(kGroup, kUpArrow, 0, bar.upFrame);
  Sprites().SetFrame(kGroup, kDownArrow, 0, bar.downFrame);
}

void CEditScrollList::Update(float frameTime) {
  if (enabled == 0) {
    ShowSprites(false);
    return;
  }
  lastDrawnSelection = selection;
  PlaceSprites();
  blinkTime += frameTime;
  while (blinkTime >= kBlinkPeriod) blinkTime -= kBlinkPeriod;
  const int32_t alpha = BlinkAlpha(blinkTime);
  for (int32_t id : {kBlinkLeft, kBlinkMiddle, kBlinkRight}) Sprites().SetColor(kGroup, id, 255, 255, 255, alpha);
  ShowSprites(true);
  for (int32_t row = 0; row < kRows; ++row) {
    const int32_t item = topItem + row;
    if (item >= 0 && item < kMaxItems) {
      visible[row] = items[item];
    } else {
      EmptyItem(visible[row]);
    }
  }
  // The selected text is printed in black first, one pixel right and down, so the coloured print
  // below lies over it as over a shadow.
  if (cursorRow >= 0 && cursorRow < kRows) {
    ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
    ScreenPrintf(29, 73 + 20 * cursorRow, "%s", visible[cursorRow].text);
  }
  const int32_t rows = count < kRows ? count : kRows;
  for (int32_t row = 0; row < rows; ++row) {
    const Item& shown = visible[row];
    ScreenPrintSetColor(shown.red, shown.green, shown.blue, row == cursorRow ? 1.0f : 0.5f);
    ScreenPrintf(28, 72 + 20 * row, "%s", shown.text);
  }
  // The print colour is shared state; white is put back so that the last row's colour does not
  // carry over to later prints.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CEditScrollList::ShowSprites(bool on) {
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().SetVisible(kGroup, id, on ? 1 : 0);
}
