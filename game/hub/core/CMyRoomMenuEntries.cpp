#include "game/hub/core/CMyRoomMenuEntries.h"

#include <iterator>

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

}  // namespace MyRoom
