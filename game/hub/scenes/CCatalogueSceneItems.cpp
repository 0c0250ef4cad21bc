// The catalogue's item list: one column per category of the chosen group,
// the picture and the information panel of the row under the cursor, and
// the purchase modes that CIRCLE starts.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/CatalogueGoods.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CCatalogueScene.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CWindowBase.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

constexpr float kListX = 7.0f;
constexpr float kListY = 67.0f;
constexpr float kListColumns = 16.0f;
constexpr float kListRows = 7.0f;
constexpr int32_t kOneColumnNotices[] = {41, 2, 11};
constexpr int32_t kColumnsNotices[] = {41, 88, 2, 11};

constexpr float kPictureStartScale = 0.7f;
constexpr float kPictureGrowSeconds = 0.2f;

// The panel's lines and the messages, centred on this x.
constexpr int32_t kPanelCentreX = 366;
constexpr int32_t kMessageCentreX = 368;
// PrintCentred moves its text left by this much for each byte, half of an assumed glyph width of
// 6.
constexpr int32_t kHalfGlyph = 3;
// The app constant counts the description lines of an item. It is not the hub constant of the same
// name, which counts the 200 row buffers.
constexpr int32_t kDescriptionY[app::kCatalogueLineCount] = {150, 168, 186};
constexpr int32_t kOwnedY = 208;
constexpr int32_t kShortY = 175;
constexpr int32_t kSoldOutY = 168;
constexpr int32_t kConfirmNameY = 150;
constexpr int32_t kConfirmLineY[2] = {168, 190};

// With no pad state, no button counts as pressed.
bool Pressed(int32_t button) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(button);
}

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// In white unless another colour is given; the print's colour is left
// white, whatever the window texts printed before.
void PrintCentred(int32_t centre, int32_t y, const char* text, const float (&colour)[4] = kWhite) {
  // Unused description lines may be empty, and a missing text is skipped before strlen could read
  // it.
  if (text == nullptr || text[0] == '\0') return;
  ScreenPrintSetColor(colour[0], colour[1], colour[2], colour[3]);
  // Ten bytes around centre 366 start at 366 - 3 * 10 = 336. The length is in bytes, so a
  // character of two bytes counts as two glyphs.
  ScreenPrintf(centre - kHalfGlyph * static_cast<int32_t>(std::strlen(text)), y, "%s", text);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void PrintAlert(int32_t centre, int32_t y, const char* text) { PrintCentred(centre, y, text, kCatalogueAlertColour); }

void ShowSprites(uint8_t visible) {
  for (int32_t sprite = 0; sprite < kCatalogueSpriteCount; ++sprite) {
    ui::GetSpriteManager().SetVisible(kCatalogueSpriteGroup, sprite, visible);
  }
}

}  // namespace

// Turns window columns into categories. If the group held only categories 4 and 6, the array would
// start 4, 6 and the result would be 2, so column 1 means category 6. ItemList and RunItemRow both
// use this order and must agree on it. The array has room for every category, so it cannot
// overflow.
int32_t CCatalogueScene::GroupCategories(int32_t (&categories)[app::kCatalogueCategories]) const {
  int32_t count = 0;
  for (int32_t category = 0; category < app::kCatalogueCategories; ++category) {
    if (app::GetCatalogueGroup(category) == currentGroup) categories[count++] = category;
  }
  return count;
}

void CCatalogueScene::AddListItem(int32_t category, int32_t column, int32_t row, int32_t line) {
  ui::CUiListMenu* list = CUiContext::GetWindowList(kCatalogueWindow, column);
  // Rows past the last line buffer are left out of the window, as is a row whose column has no
  // list.
  if (list == nullptr || line < 0 || line >= kCatalogueLineCount) return;
  const int32_t candidate = lists.ids[category][row];
  // Both tests are needed: an empty slot has id -1, and a listed good may be in another state than
  // offered.
  const bool offered = candidate != -1 && lists.states[category][row] == kCatalogueOffered;
  char* text = lines[line];
  if (offered) {
    CatalogueItem good;
    BuildCatalogueItem(category, candidate, good);
    // The name is padded to 24 and the price right-aligned in 6, which lines up the prices: 24 + 1
    // + 6 = 31 characters, within the 40 that the buffer holds beside its terminator.
    std::snprintf(text, kCatalogueLineBytes, "%-24s %6d", good.name, static_cast<int>(good.price));
  } else {
    std::snprintf(text, kCatalogueLineBytes, "%-24s", GetHubText(kTextCatalogueUnknown));
  }
  ui::CutGameText(text, kCatalogueLineBytes - 1);
  // When the list refuses the row, the code below must not run, as it would change the settings of
  // the row added before it.
  if (!list->AddItem(text, candidate)) return;
  const int32_t added = list->GetCount() - 1;
  list->SetDecideReact(added, 0);
  list->GetItem(added)->cancelReacts = 0;
  if (!offered) {
    // DecideRow reads this back and answers CIRCLE on such a row with the not-decidable sound.
    list->SetDecideAllowed(added, 0);
  } else if (app::IsCatalogueNew(*save, category, candidate)) {
    list->SetItemFlag(added, Window::kIconHighlight, 1);
  }
}

// Reads the description from the item field, so RunItemRow must have built that record for the
// same row first. An unknown state prints placeholders only, any other state prints the
// description, and the owned count appears only for an offered good.
void CCatalogueScene::DrawInfo(int32_t category, int32_t row) const {
  // RunItemRow passes row -1 when the cursor is on no listed row. The test keeps that out of the
  // tables and makes it count as unknown.
  const bool inTable = row >= 0 && row < app::kCatalogueSlots && category >= 0 && category < app::kCatalogueCategories;
  const int32_t state = inTable ? lists.states[category][row] : static_cast<int32_t>(kCatalogueUnknown);
  if (state == kCatalogueUnknown) {
    for (int32_t y : kDescriptionY) PrintCentred(kPanelCentreX, y, GetHubText(kTextCatalogueUnknown));
    PrintCentred(kPanelCentreX, kOwnedY, GetHubText(kTextCatalogueNoCount));
    return;
  }
  for (int32_t line = 0; line < app::kCatalogueLineCount; ++line) {
    PrintCentred(kPanelCentreX, kDescriptionY[line], item.lines[line]);
  }
  if (state != kCatalogueOffered) {
    PrintCentred(kPanelCentreX, kOwnedY, GetHubText(kTextCatalogueNoCount));
    return;
  }
  const int32_t candidate = lists.ids[category][row];
  // A good that is not stocked can be owned once, so with none owned its line ends in 0 / 1.
  const int32_t total = app::IsCatalogueStocked(category) ? app::kCatalogueStockLimit : 1;
  char owned[kCatalogueLineBytes];
  std::snprintf(owned, sizeof owned, "%s %d / %d", GetHubText(kTextCatalogueOwned),
                static_cast<int>(app::GetCatalogueOwnedCount(*save, category, candidate)), static_cast<int>(total));
  ui::CutGameText(owned, kCatalogueLineBytes - 1);
  // Asked of the save record each frame, so the colour follows a purchase at once without the
  // lists being rebuilt.
  if (app::IsCatalogueSoldOut(*save, category, candidate)) {
    PrintAlert(kPanelCentreX, kOwnedY, owned);
  } else {
    PrintCentred(kPanelCentreX, kOwnedY, owned);
  }
}

// Opens the window at step 0, hands each running frame to RunItemRow, and returns to the group
// menu once the window is gone. Both ways out of a purchase lead back to browsing inside this
// state, so the window stays open between purchases.
void CCatalogueScene::ItemList() {
  if (RunWindowWaits()) return;
  switch (step) {
    case kOpen: {
      int32_t categories[app::kCatalogueCategories];
      const int32_t columns = GroupCategories(categories);
      CUiContext::CreateSizedWindow(kCatalogueWindow, columns, ui::kWindowList, 0, kListX, kListY, kListColumns,
                                    kListRows);
      // Counts on across all columns, so that each row gets a buffer of its own: after a first
      // column of 12 rows, the second starts at buffer 12.
      int32_t line = 0;
      for (int32_t column = 0; column < columns; ++column) {
        const int32_t category = categories[column];
        if (ui::CUiListMenu* list = CUiContext::GetWindowList(kCatalogueWindow, column)) {
          list->SetTitle(GetHubText(kTextCatalogueCategory0 + category));
        }
        for (int32_t row = 0; row < lists.counts[category]; ++row) AddListItem(category, column, row, line++);
      }
      purchaseMode = kCatalogueBrowsing;
      selected = 0;
      // No real column or row is -1, so the first frame of RunItemRow sees a move and starts the
      // picture's growth.
      lastColumn = -1;
      lastItem = -1;
      if (columns >= 2) {
        ShowStateWindow(kColumnsNotices, static_cast<int32_t>(std::size(kColumnsNotices)));
      } else {
        ShowStateWindow(kOneColumnNotices, static_cast<int32_t>(std::size(kOneColumnNotices)));
      }
      return;
    }
    case kRun:
      RunItemRow();
      return;
    case kLeave:
      SetHandlers(&CCatalogueScene::GroupMenu);
      return;
    default:
      return;
  }
}

// Runs after the window has opened. The row comes from selected, which PumpInput stored behind
// this handler in an earlier frame. The picture and item record are refreshed before the purchase
// mode is handled, because DrawInfo and RunConfirmation read that record.
void CCatalogueScene::RunItemRow() {
  ShowSprites(1);
  int32_t categories[app::kCatalogueCategories];
  const int32_t columns = GroupCategories(categories);
  const int32_t column = CUiContext::GetWindowColumn(kCatalogueWindow);
  // Guards the array below, of which only the first entries are filled.
  if (column < 0 || column >= columns) return;
  const int32_t category = categories[column];
  const int32_t row = selected >= 0 && selected < lists.counts[category] ? selected : -1;
  const int32_t candidate = row >= 0 ? lists.ids[category][row] : -1;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Either change counts as a move: going from row 0 of one column to row 0 of the next leaves
  // selected the same.
  if (column != lastColumn || selected != lastItem) {
    sprites.SetScale(kCatalogueSpriteGroup, kCataloguePicture, kPictureStartScale);
    sprites.SetScaleTween(kCatalogueSpriteGroup, kCataloguePicture, kPictureGrowSeconds, 1.0f);
    lastColumn = column;
    lastItem = selected;
  }
  const app::CataloguePicture picture = app::GetCataloguePicture(category, candidate);
  sprites.SetFrame(kCatalogueSpriteGroup, kCataloguePicture, picture.slot, picture.frame);
  BuildCatalogueItem(category, candidate, item);
  switch (purchaseMode) {
    case kCatalogueBrowsing:
      DrawInfo(category, row);
      // CROSS is tested first, so it wins when both buttons are pressed in one frame.
      if (Pressed(kPadCross)) {
        GetSoundManager().PlaySe(kSeCancel, 0);
        // This function shows the sprites each frame it runs, and it does not run while the window
        // closes, so they stay hidden from here.
        ShowSprites(0);
        CloseStateWindow();
      } else if (Pressed(kPadCircle)) {
        DecideRow(category, row);
      }
      return;
    case kCatalogueShortOfPoints:
    case kCatalogueSoldOut:
      DrawMessage();
      return;
    case kCatalogueConfirm:
      RunConfirmation(category, candidate);
      return;
    default:
      return;
  }
}

// Picks the next purchase mode for the row; it buys nothing itself. RunItemRow acts on the new
// mode from the next frame.
void CCatalogueScene::DecideRow(int32_t category, int32_t row) {
  const ui::CUiListMenu* list =
      CUiContext::GetWindowList(kCatalogueWindow, CUiContext::GetWindowColumn(kCatalogueWindow));
  if (list == nullptr || row < 0 || !list->GetDecideAllowed(row)) {
    GetSoundManager().PlaySe(kSeNotDecidable, 0);
    return;
  }
  // PumpInput runs behind this handler, so clearing the flag keeps the same CIRCLE press from
  // reaching the window too.
  inputArmed = 0;
  messageTimer = 0.0f;
  const CatalogueDecision decision = DecideCatalogueRow(*save, category, lists.ids[category][row]);
  // The new mark goes even if the purchase is then refused or cancelled. Setting changed makes
  // sure that this alone is saved on leaving.
  if (decision.markCleared) {
    CUiContext::GetWindowList(kCatalogueWindow, CUiContext::GetWindowColumn(kCatalogueWindow))
        ->SetItemFlag(row, Window::kIconHighlight, 0);
    changed = 1;
  }
  purchaseMode = decision.mode;
  GetSoundManager().PlaySe(purchaseMode == kCatalogueConfirm ? kSeDecide : kSeRefused, 0);
}

// Clearing inputArmed in each frame holds the cursor still while the message shows. With frames of
// 0.25 seconds the timer reads 0.25, 0.5 and 0.75 with the text drawn; at 1.0 browsing returns and
// nothing is printed.
void CCatalogueScene::DrawMessage() {
  inputArmed = 0;
  messageTimer += frameTime;
  if (messageTimer >= kCatalogueMessageSeconds) {
    purchaseMode = kCatalogueBrowsing;
    return;
  }
  if (purchaseMode == kCatalogueShortOfPoints) {
    PrintAlert(kMessageCentreX, kShortY, GetHubText(kTextCatalogueShort));
  } else {
    PrintAlert(kPanelCentreX, kSoldOutY, GetHubText(kTextCatalogueSoldOut));
  }
}

// The cursor is held while the question stands, so category, candidate and the item record keep
// describing the same good until the answer.
void CCatalogueScene::RunConfirmation(int32_t category, int32_t candidate) {
  inputArmed = 0;
  if (Pressed(kPadCircle)) {
    // The price is widened before the minus, so the negation is done in signed 64 bits. Buy does
    // not touch the points, so they must be taken here.
    save->AddPoints(-static_cast<int64_t>(item.price));
    Buy(category, candidate);
    GetSoundManager().PlaySe(kSeBought, 0);
    purchaseMode = kCatalogueBrowsing;
    return;
  }
  if (Pressed(kPadCross)) {
    // Undoes the clearing above, so PumpInput handles the window's input in this same frame; after
    // a purchase it skips this one.
    inputArmed = 1;
    purchaseMode = kCatalogueBrowsing;
    return;
  }
  PrintCentred(kPanelCentreX, kConfirmNameY, item.name);
  PrintCentred(kPanelCentreX, kConfirmLineY[0], GetHubText(kTextCatalogueBuy0));
  PrintCentred(kPanelCentreX, kConfirmLineY[1], GetHubText(kTextCatalogueBuy1));
}

}  // namespace hub
