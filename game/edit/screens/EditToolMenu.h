// The edit tool menu (CKruEditSession::EditToolMenu): its steps in the
// session's screenStep, and its items, whose rows depend on the song: the
// MP3 timing item is listed only for the player's MP3 file, and every later
// item moves up one row without it; each item leads to the same step.
#pragma once

#include <cstdint>

namespace edit {

enum ToolStep : int32_t {
  kToolOpen = 0,
  kToolOpening = 1,
  kToolChoose = 2,
  kToolToMainScreen = 3,
  kToolClosing = 4,
  kToolBackToMain = 5,
  kToolConfirmLeave = 6,
  kToolLeaving = 7,
  kToolSavePage = 8,
  kToolSetupPages = 9,
  kToolMp3Timing = 10,
  kToolProportions = 11,
  kToolNotePattern = 12,
  kToolMouth = 13,
  kToolClosingToPage = 14,
  kToolDeletion = 15,
  kToolConfirmBackToSetup = 16,
  kToolToSetup = 17,
};

enum ToolItem : int32_t {
  kItemSave = 0,
  kItemSetup,
  kItemMp3Timing,
  kItemProportions,
  kItemNotePattern,
  kItemMouth,
  kItemDeletion,
  kItemBackToEdit,
  kItemBackToSetup,
  kItemLeave,
  kToolItems,
};

// The number of rows of the list for a song source (CKruEditSession's
// SongSource).
int32_t ToolItemCount(int32_t songSource);
// The item listed at `row`; -1 outside the list.
int32_t ToolItemAt(int32_t songSource, int32_t row);
// The step an item leads to once the list has closed: the page's step, or
// kToolClosing for the items that close the menu (back to the main screen,
// leave), -1 for no item.
int32_t ToolItemStep(int32_t item);
// The item's label and help line (text ids).
int32_t ToolItemText(int32_t item);
int32_t ToolItemHelp(int32_t item);

}  // namespace edit
