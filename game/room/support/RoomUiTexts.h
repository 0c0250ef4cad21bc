// The room's own texts of its information panel: rows of the program's
// text table (game/app/files/ProgramTexts.h), written from
// data/edit/texts.tsv. The room's other blocks have their own ids.
#pragma once

#include <cstdint>

namespace LumisongRoom {

enum RoomUiTextId : int32_t {
  // All three name lines of an item the panel may not tell.
  kTextPanelPlaceholder = 5600,
  // The three-character label before the owned count.
  kTextPanelOwnedLabel = 5601,
  // Line 4 of a present.
  kTextPanelFixed = 5602,
};

}  // namespace LumisongRoom
