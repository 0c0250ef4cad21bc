// The hub options as data: the four settings kept in the save record (music
// and effect volumes, automatic saving, use of the installed data), their
// defaults, steps and limits, the list marks and the 32-byte labels, and
// the fifth item that leads to the system-data scene.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace File {
class CKruFile;
}

namespace MyRoom {

enum OptionItem : int32_t {
  kOptionBgm = 0,
  kOptionSe = 1,
  kOptionAutoSave = 2,
  kOptionInstalledData = 3,
  kOptionSystemData = 4,
};
// Items 0 to 3 hold a value; item 4 only leads on.
inline constexpr int32_t kOptionValueItems = 4;
inline constexpr int32_t kOptionLabelBytes = 32;

// Items in the column: 5 while the save record's byte 2 is 0, else 4.
int32_t GetOptionItemCount(const CKruSaveData& save);

// The stored value of item 0 to 3; 0 for any other item.
int32_t GetOptionValue(const CKruSaveData& save, int32_t item);
// Stores the value of item 0 to 3 as it is given.
void SetOptionValue(CKruSaveData& save, int32_t item, int32_t value);
int32_t GetOptionDefault(int32_t item);

// The list mark of a value against its default: 5 for 0 with default 0, 4
// for 0, 3 at the default, else 2.
int32_t GetOptionMark(int32_t value, int32_t defaultValue);

// One LEFT (-1) or RIGHT (+1) on item 0 to 3: the value after it, clamped
// to the item's range, and whether the effect sound plays (only when the
// unclamped step stays within the range).
struct OptionStep {
  int32_t value;
  bool sound;
};
OptionStep StepOptionValue(int32_t item, int32_t value, int32_t direction);

// Writes the label of item 0 to 3 for a value into a 32-byte buffer
// ("%-20s%2d" volume / 10; "%-19s%3s" ON or OFF, the names and switch
// values hub texts), bounded by the buffer and cut at a character boundary.
void FormatOptionLabel(char (&out)[kOptionLabelBytes], int32_t item, int32_t value);
// The fixed label of item 4.
const char* GetSystemDataLabel();

// Leaving the options with the installed data switched on: the loader is
// switched to the installed copy when a stick is there and it binds;
// otherwise the switch goes off in the save record and the loader returns
// to the disc. With the switch off the loader returns to the disc. 0 when
// the check passes, else the width in text columns of its message (25 with
// a memory stick, 22 without).
int32_t SettleInstalledData(CKruSaveData& save, File::CKruFile& file);
inline constexpr int32_t kInstalledMessageStick = 25;
inline constexpr int32_t kInstalledMessageNoStick = 22;

}  // namespace MyRoom
