// The eye preset table as the eye preset pages read it: rows 0 to 9 are
// fixed eye states, rows 10 to 33 changes from one eye shape to another
// over the event's span (the table: stage::GetEditPresetEntry).
#pragma once

#include <cstdint>

#include "game/edit/singer/CEditCharaMenu.h"

inline constexpr int32_t kFixedEyePresets = 10;

void CopySettingPair(CEditCharaMenu::SettingPair& destination, const CEditCharaMenu::SettingPair& source);
// The preset's default span in slots; 0 outside the table.
int32_t EyePresetDefaultSpan(int32_t preset);
// The fixed row (0 to 9) whose first eye shape is the preset's first shape,
// the first such; row 0 when none is (or outside the table).
int32_t EyePresetStartRow(int32_t preset);
// The preset's name (game text); "" outside the table.
const char* EyePresetName(int32_t preset);
