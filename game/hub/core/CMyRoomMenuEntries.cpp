/*
 * Joins each menu entry's number to its texts and lays the description out on screen. The ids are
 * held in a constant table and looked up on request, GetMenuTexts filling one shared record and
 * GetMenuLabel reading the table directly. The menu and the options both use the line layout and
 * the two helpers that read the focused list.
 */
#include "game/hub/core/CMyRoomMenuEntries.h"

#include <iterator>

#include "game/hub/core/CThumbnail.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

using namespace hub;

// The ids of MenuTexts' texts: kHubNoText where there is none.
struct MenuTextIds {
  int16_t label;
  int16_t lines[kMenuLineCount];
  int16_t confirmTexts[kMenuConfirmTexts];
};
// Indexed by entry number, so the order of the rows must match the menu's. kHubBlankText keeps a
// line's place in the layout, while kHubNoText marks an unused slot.
constexpr MenuTextIds kMenuTextIds[] = {
    {kTextMenuFreePlay,
     {kTextFreePlayLine0, kTextFreePlayLine1, kHubNoText, kHubNoText},
     {kHubNoText, kHubNoText, kHubNoText}},
    {kTextMenuModules,
     {kTextModulesLine0, kTextModulesLine1, kHubNoText, kHubNoText},
     {kHubNoText, kHubNoText, kHubNoText}},
    {kTextMenuRoom, {kTextRoomLine0, kTextRoomLine1, kHubBlankText, kHubNoText}, {kHubNoText, kHubNoText, kHubNoText}},
    {kTextMenuCatalogue,
     {kTextCatalogueLine0, kTextCatalogueLine1, kHubNoText, kHubNoText},
     {kTextGoToShop, kHubNoText, kHubNoText}},
    {kTextMenuProfileCards,
     {kTextProfileLine0, kTextProfileLine1, kTextProfileLine2, kHubNoText},
     {kTextGoToProfileCards, kHubNoText, kHubNoText}},
    {kTextMenuEditMode,
     {kTextEditLine0, kTextEditLine1, kHubBlankText, kHubNoText},
     {kTextGoToEditMode, kHubNoText, kHubNoText}},
    {kTextMenuSharing,
     {kTextSharingLine0, kTextSharingLine1, kTextSharingLine2, kHubBlankText},
     {kTextGoToSharing, kHubNoText, kHubNoText}},
    {kTextMenuOptions,
     {kTextOptionsLine0, kTextOptionsLine1, kHubBlankText, kHubNoText},
     {kHubNoText, kHubNoText, kHubNoText}},
    {kTextMenuSave, {kTextSaveLine0, kTextSaveLine1, kTextSaveLine2, kHubNoText}, {kHubNoText, kHubNoText, kHubNoText}},
    {kTextMenuTitle,
     {kTextTitleLine0, kTextTitleLine1, kHubNoText, kHubNoText},
     {kTextReturnToTitle, kTextProgressNotSaved, kTextWillBeLost}},
};
static_assert(std::size(kMenuTextIds) == kMenuEntryCount, "texts for the ten menu entries");

// The texts of the entry last asked for.
MenuTexts gMenuTexts;

}  // namespace

// A caller that needs two entries at once must copy the first record, as both calls return the
// same address.
const MenuTexts* GetMenuTexts(int32_t entry) {
  if (entry < 0 || entry >= kMenuEntryCount) return nullptr;
  const MenuTextIds& ids = kMenuTextIds[entry];
  gMenuTexts.label = GetHubText(ids.label);
  GetHubTexts(ids.lines, kMenuLineCount, gMenuTexts.lines);
  GetHubTexts(ids.confirmTexts, kMenuConfirmTexts, gMenuTexts.confirmTexts);
  return &gMenuTexts;
}

// Leaves the shared record alone, so drawing labels does not disturb texts obtained from
// GetMenuTexts.
const char* GetMenuLabel(int32_t entry) {
  return entry >= 0 && entry < kMenuEntryCount ? GetHubText(kMenuTextIds[entry].label) : "";
}

// An entry without a table row counts as staying in the hub.
bool IsMenuEntryLeaving(int32_t entry) {
  const MenuEntryRow* row = GetMenuEntry(entry);
  return row != nullptr && row->leaves != 0;
}

int32_t DescriptionLineY(int32_t line, int32_t lineCount, int32_t glyphHeight) {
  // With 3 lines of height 16 the block starts at 116 - 24 = 92, giving 92, 108 and 124 and ending
  // at 140. The half height is rounded down before it is multiplied: height 15 takes off 3 * 7 =
  // 21.
  return 116 + line * glyphHeight - lineCount * (glyphHeight / 2);
}

void SetDescriptionLines(ThumbnailText (&lines)[kMenuLineCount], const char* const* texts, int32_t count) {
  // Cleared even for count 0, so a shorter description leaves no line of the previous one behind.
  for (ThumbnailText& line : lines) line = ThumbnailText{};
  if (count <= 0) return;
  const int32_t h = ui::GetFontRenderer().GetGlyphHeight();
  for (int32_t i = 0; i < count && i < kMenuLineCount; ++i) {
    // Only the pointer is kept, so the text must stay valid for as long as the line is drawn.
    lines[i].text = texts[i];
    lines[i].x = kDescriptionLineX;
    lines[i].y = DescriptionLineY(i, count, h);
    lines[i].brightness = 1.0f;
  }
}

// On false, out is left untouched and must not be read.
bool GetFocusedRow(FocusedRow& out) {
  const ui::CUiListMenu* list = ui::CUiContext::GetFocusedWindowList(0);
  if (list == nullptr) return false;
  out.row = list->GetSelected();
  const ui::UiListItem* item = list->GetItem(out.row);
  out.value = item != nullptr ? item->value : 0;
  return true;
}

bool SelectFocusedRow(int32_t row, FocusedRow& out) {
  ui::CUiListMenu* list = ui::CUiContext::GetFocusedWindowList(0);
  if (list == nullptr) return false;
  list->Select(row);
  // The row is read back from the list, so out holds what the list really selected.
  return GetFocusedRow(out);
}

}  // namespace MyRoom
