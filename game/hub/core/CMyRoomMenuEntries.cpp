#include "game/hub/core/CMyRoomMenuEntries.h"

#include <iterator>

#include "game/hub/core/CThumbnail.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr MenuTexts kMenuTexts[] = {
    {"FREE PLAY", {"Play any song you have", "unlocked."}, {}},
    {"MODULES", {"Dress the singers in", "their modules."}, {}},
    {"ROOM", {"Visit a singer", "in the singer's room.", ""}, {}},
    {"CATALOGUE", {"Spend your points on", "items and modules."}, {"Go to the shop?"}},
    {"PROFILE CARDS",
     {"Edit your profile card", "and look at the cards", "you received."},
     {"Go to the profile cards?"}},
    {"EDIT MODE", {"Make your own music", "videos and charts.", ""}, {"Go to the edit mode?"}},
    {"SHARING", {"Exchange edits and", "profile cards with", "a friend nearby.", ""}, {"Go to sharing?"}},
    {"OPTIONS", {"Set the volumes and", "the saving.", ""}, {}},
    {"SAVE", {"Save your progress.", "TRIANGLE: delete saves", "to make room."}, {}},
    {"TITLE", {"Return to the title", "screen."}, {"Return to the title?", "Progress not saved", "will be lost."}},
};
static_assert(std::size(kMenuTexts) == kMenuEntryCount, "texts for the ten menu entries");

}  // namespace

const MenuTexts* GetMenuTexts(int32_t entry) {
  return entry >= 0 && entry < kMenuEntryCount ? &kMenuTexts[entry] : nullptr;
}

const char* GetMenuLabel(int32_t entry) {
  const MenuTexts* texts = GetMenuTexts(entry);
  return texts != nullptr ? texts->label : "";
}

bool IsMenuEntryLeaving(int32_t entry) {
  const MenuEntryRow* row = GetMenuEntry(entry);
  return row != nullptr && row->leaves != 0;
}

int32_t DescriptionLineY(int32_t line, int32_t lineCount, int32_t glyphHeight) {
  return 116 + line * glyphHeight - lineCount * (glyphHeight / 2);
}

void SetDescriptionLines(ThumbnailText (&lines)[kMenuLineCount], const char* const* texts, int32_t count) {
  for (ThumbnailText& line : lines) line = ThumbnailText{};
  if (count <= 0) return;
  const int32_t h = ui::GetFontRenderer().GetGlyphHeight();
  for (int32_t i = 0; i < count && i < kMenuLineCount; ++i) {
    lines[i].text = texts[i];
    lines[i].x = kDescriptionLineX;
    lines[i].y = DescriptionLineY(i, count, h);
    lines[i].brightness = 1.0f;
  }
}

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
  return GetFocusedRow(out);
}

}  // namespace MyRoom
