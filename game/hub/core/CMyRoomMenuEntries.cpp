#include "game/hub/core/CMyRoomMenuEntries.h"

#include <iterator>

namespace MyRoom {
namespace {

// Shift targets of the entries.
enum : int8_t {
  kToEdit = 2,
  kToRoomEntry = 6,
  kToProfileCards = 8,
  kToCatalogue = 9,
  kToSharing = 10,
  kToSystemSave = 11,
  kToSaveDelete = 12,
  kToOptions = 13,
  kToTitle = 14,
  kToFreeCategories = 15,
  kToModuleCategories = 16,
};

constexpr MenuEntry kMenuEntries[] = {
    {"FREE PLAY", 0, 2, kToFreeCategories, 0, 0, 0, {"Play any song you have", "unlocked."}, {}},
    {"MODULES", 1, 2, kToModuleCategories, 0, 0, 0, {"Dress the singers in", "their modules."}, {}},
    {"ROOM", 2, 3, kToRoomEntry, 0, 0, 0, {"Visit a singer", "in the singer's room.", ""}, {}},
    {"CATALOGUE", 8, 2, kToCatalogue, 0, 11, 1, {"Spend your points on", "items and modules."}, {"Go to the shop?"}},
    {"PROFILE CARDS",
     6,
     3,
     kToProfileCards,
     0,
     14,
     1,
     {"Edit your profile card", "and look at the cards", "you received."},
     {"Go to the profile cards?"}},
    {"EDIT MODE", 3, 3, kToEdit, 0, 15, 1, {"Make your own music", "videos and charts.", ""}, {"Go to the edit mode?"}},
    {"SHARING",
     7,
     4,
     kToSharing,
     0,
     12,
     1,
     {"Exchange edits and", "profile cards with", "a friend nearby.", ""},
     {"Go to sharing?"}},
    {"OPTIONS", 5, 3, kToOptions, 0, 0, 0, {"Set the volumes and", "the saving.", ""}, {}},
    {"SAVE",
     4,
     3,
     kToSystemSave,
     kToSaveDelete,
     0,
     0,
     {"Save your progress.", "TRIANGLE: delete saves", "to make room."},
     {}},
    {"TITLE",
     9,
     2,
     kToTitle,
     0,
     17,
     3,
     {"Return to the title", "screen."},
     {"Return to the title?", "Progress not saved", "will be lost."}},
};
static_assert(std::size(kMenuEntries) == kMenuEntryCount, "ten menu entries");

}  // namespace

const MenuEntry* GetMenuEntry(int32_t entry) {
  return entry >= 0 && entry < kMenuEntryCount ? &kMenuEntries[entry] : nullptr;
}

int32_t GetMenuShiftTarget(int32_t entry, bool triangle) {
  const MenuEntry* row = GetMenuEntry(entry);
  if (row == nullptr) return 0;
  return triangle ? row->triangleTarget : row->target;
}

bool IsMenuEntryLeaving(int32_t entry) {
  const MenuEntry* row = GetMenuEntry(entry);
  return row != nullptr && row->confirmItems > 0;
}

const char* GetMenuLabel(int32_t entry) {
  const MenuEntry* row = GetMenuEntry(entry);
  return row != nullptr ? row->label : "";
}

int32_t DescriptionLineY(int32_t line, int32_t lineCount, int32_t glyphHeight) {
  return 116 + line * glyphHeight - lineCount * (glyphHeight / 2);
}

}  // namespace MyRoom
