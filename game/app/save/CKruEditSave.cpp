/*
 * Describes an edit save to the save base class and builds its texts. SetTitles takes two names
 * straight out of the chart bytes, converts them to UTF-8 and lists them under their labels. The
 * slot names are shared with the predecessor's edit save through EditSaveNames.
 */
#include "game/app/save/CKruEditSave.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameTextConversion.h"
#include "game/app/save/SaveKeys.h"
#include "platform/kit/cri_fs.h"

namespace {

constexpr int32_t kEditSlots = 90;
constexpr int32_t kEditImages[3] = {2331, 2332, 2333};
// Where the chart area keeps its two labelled names and their counts.
constexpr int32_t kFirstNameCount = 218488;
constexpr int32_t kFirstName = 218448;
constexpr int32_t kSecondNameCount = 218444;
constexpr int32_t kSecondName = 218404;
constexpr int32_t kChartNameBytes = 40;
constexpr char kFirstLabel[] = "Song";
constexpr char kSecondLabel[] = "Singer";

struct EditNames {
  // One entry more than the loop fills; it stays empty and closes the list.
  SceUtilitySavedataSaveName names[kEditSlots + 1] = {};
  EditNames() {
    for (int32_t i = 0; i < kEditSlots; ++i) std::snprintf(names[i], sizeof names[i], "EDIT%02d", static_cast<int>(i));
  }
};

const EditNames& Names() {
  // Built on the first call, so the table is ready whichever save asks first.
  static const EditNames names;
  return names;
}

const SaveClassInfo& EditInfo() {
  static const SaveClassInfo info = {"KRUA00012", Names().names, kEditSlots, kSaveKeyK};
  return info;
}

int32_t WordAt(const uint8_t* chart, int32_t offset) {
  int32_t value = 0;
  // Copied rather than read through a cast pointer, so neither alignment nor aliasing rules are
  // broken.
  std::memcpy(&value, chart + offset, sizeof value);
  return value;
}

// Appends `text` (game text, at most `limit` bytes) as UTF-8 and a line end.
void AppendLine(char (&detail)[1024], const char* text, size_t limit) {
  char game[64] = {};
  // At most 63 bytes are copied into the zeroed buffer, so the text ends even when a 40-byte name
  // fills its field.
  std::memcpy(game, text, std::min(limit, sizeof game - 1));
  char utf8[256] = {};
  ui::GameTextToUtf8(utf8, sizeof utf8, game);
  // strncat adds its terminator beyond the given count, hence the 1 held back.
  std::strncat(detail, utf8, sizeof detail - std::strlen(detail) - 1);
  std::strncat(detail, "\r\n", sizeof detail - std::strlen(detail) - 1);
}

}  // namespace

const SceUtilitySavedataSaveName* EditSaveNames() { return Names().names; }

CKruEditSave::CKruEditSave() {
  _info = &EditInfo();
  _parentalLevel = kSaveParentalLevel;
}

void CKruEditSave::SetTitles() {
  SetUtf8Text(_title, sizeof _title, kSaveGameTitleText);
  SetUtf8Text(_saveTitle, sizeof _saveTitle, kEditSaveTitleText);
  std::memset(_detail, 0, sizeof _detail);
  const auto* chart = static_cast<const uint8_t*>(_data);
  // Guards the reads below, the furthest of which ends at offset 218,492; without a whole chart
  // the detail holds just the two labels.
  const bool whole = chart && _dataSize >= kEditChartBytes;
  AppendLine(_detail, kFirstLabel, sizeof kFirstLabel);
  if (whole && WordAt(chart, kFirstNameCount) >= 2)
    AppendLine(_detail, reinterpret_cast<const char*>(chart + kFirstName), kChartNameBytes);
  AppendLine(_detail, kSecondLabel, sizeof kSecondLabel);
  if (whole && WordAt(chart, kSecondNameCount) >= 1) {
    AppendLine(_detail, reinterpret_cast<const char*>(chart + kSecondName), kChartNameBytes);
    // The last name ends the detail without a line end.
    _detail[std::strlen(_detail) - 2] = '\0';
  }
}

int32_t CKruEditSave::Begin() { return LoadImages(kEditImages, nullptr); }

void CKruEditSave::BeforeRun() { criFsIoPsp_LockMemoryStick(); }

void CKruEditSave::AfterRun() { criFsIoPsp_UnlockMemoryStick(); }
