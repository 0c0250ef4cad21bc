/*
 * Maps option item numbers to fields of the save record and does the arithmetic of stepping,
 * marking and labelling their values. A table row gives each value item its name text, default,
 * step and upper limit; the functions that need one look it up by item number and fall back to a
 * neutral result when there is none. No value is kept here: callers pass the value or the save
 * record. Settling the installed-data switch also drives the file loader, so that the saved switch
 * and the loader's source agree.
 */
#include "game/hub/core/CMyRoomOptionItems.h"

#include <algorithm>
#include <cstdio>

#include "game/app/MemoryStick.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/GameTextCut.h"

namespace MyRoom {
namespace {

// Save-record flag bytes.
constexpr int32_t kSystemDataHiddenByte = 2;
constexpr int32_t kAutoSaveByte = 3;
constexpr int32_t kInstalledDataByte = 4;

// Rows stand in the order of the OptionItem numbers, because RowOf uses the item as the index. The
// lower limit is 0 for each row and is built into StepOptionValue.
struct OptionRow {
  int16_t name;
  int32_t defaultValue;
  int32_t step;
  int32_t upper;
};
constexpr OptionRow kOptionRows[kOptionValueItems] = {
    {hub::kTextOptionBgm, 100, 10, 100},
    {hub::kTextOptionSe, 100, 10, 100},
    {hub::kTextOptionAutoSave, 1, 1, 1},
    {hub::kTextOptionInstalledData, 1, 1, 1},
};

const OptionRow* RowOf(int32_t item) { return item >= 0 && item < kOptionValueItems ? &kOptionRows[item] : nullptr; }

}  // namespace

int32_t GetOptionItemCount(const CKruSaveData& save) {
  return save.GetFlagByte(kSystemDataHiddenByte) == 0 ? kOptionValueItems + 1 : kOptionValueItems;
}

int32_t GetOptionValue(const CKruSaveData& save, int32_t item) {
  switch (item) {
    case kOptionBgm:
      return save.GetBgmVolume();
    case kOptionSe:
      return save.GetSeVolume();
    case kOptionAutoSave:
      return save.GetFlagByte(kAutoSaveByte);
    case kOptionInstalledData:
      return save.GetFlagByte(kInstalledDataByte);
    default:
      return 0;
  }
}

void SetOptionValue(CKruSaveData& save, int32_t item, int32_t value) {
  switch (item) {
    case kOptionBgm:
      save.SetBgmVolume(value);
      break;
    case kOptionSe:
      save.SetSeVolume(value);
      break;
    case kOptionAutoSave:
      save.SetFlagByte(kAutoSaveByte, static_cast<uint8_t>(value));
      break;
    case kOptionInstalledData:
      save.SetFlagByte(kInstalledDataByte, static_cast<uint8_t>(value));
      break;
    default:
      break;
  }
}

int32_t GetOptionDefault(int32_t item) {
  const OptionRow* row = RowOf(item);
  return row != nullptr ? row->defaultValue : 0;
}

// With the default of 100, a volume of 100 gives 3, 90 gives 2 and 0 gives 4. The test for 0 comes
// first, so a default of 0 is marked 5 and not 3.
int32_t GetOptionMark(int32_t value, int32_t defaultValue) {
  if (value == 0) return defaultValue == 0 ? 5 : 4;
  return value == defaultValue ? 3 : 2;
}

OptionStep StepOptionValue(int32_t item, int32_t value, int32_t direction) {
  const OptionRow* row = RowOf(item);
  if (row == nullptr || direction == 0) return {value, false};
  // Only the sign of direction counts. LEFT from 10 gives 0 with sound; RIGHT from 100 reaches
  // 110, which clamps back to 100 without sound.
  const int32_t stepped = value + (direction < 0 ? -row->step : row->step);
  const bool inside = stepped >= 0 && stepped <= row->upper;
  return {std::clamp(stepped, 0, row->upper), inside};
}

void FormatOptionLabel(char (&out)[kOptionLabelBytes], int32_t item, int32_t value) {
  const OptionRow* row = RowOf(item);
  if (row == nullptr) {
    out[0] = '\0';
    return;
  }
  // Both formats fill 22 columns when the name fits, which keeps the values right-aligned under
  // each other. A volume of 100 prints as 10.
  if (item == kOptionBgm || item == kOptionSe) {
    std::snprintf(out, sizeof out, "%-20s%2d", hub::GetHubText(row->name), value / 10);
  } else {
    const char* state = hub::GetHubText(value != 0 ? hub::kTextOptionOn : hub::kTextOptionOff);
    std::snprintf(out, sizeof out, "%-19s%3s", hub::GetHubText(row->name), state);
  }
  // A name too long for the label loses its end, never half a character.
  ui::CutGameText(out, kOptionLabelBytes - 1);
}

const char* GetSystemDataLabel() { return hub::GetHubText(hub::kTextOptionSystemData); }

int32_t SettleInstalledData(CKruSaveData& save, File::CKruFile& file) {
  if (save.GetFlagByte(kInstalledDataByte) == 0) {
    file.UseInstalledData(0);
    return 0;
  }
  const bool stick = IsMemoryStickReady();
  if (stick) {
    file.UseInstalledData(1);
    // The loader is asked only after it was switched to the installed copy. If that copy is
    // unreadable, the lines below switch it back.
    if (file.IsInstalledDataReadable()) return 0;
  }
  save.SetFlagByte(kInstalledDataByte, 0);
  file.UseInstalledData(0);
  return stick ? kInstalledMessageStick : kInstalledMessageNoStick;
}

}  // namespace MyRoom
