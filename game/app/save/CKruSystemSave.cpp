/*
 * Saves and loads the whole save record through the steps of CTovPspSave, adding the system save's
 * names, key, images and texts. Before a write it books the play time and shows it in the detail
 * line. After a run it passes the slot to the game data, and a loaded record is clamped once the
 * base class has accepted the result.
 */
#include "game/app/save/CKruSystemSave.h"

#include <cstdio>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveKeys.h"
#include "platform/kit/cri_fs.h"

namespace {

SceUtilitySavedataSaveName kSystemNames[] = {"MAIN00", "MAIN01", "MAIN02", ""};
constexpr SaveClassInfo kSystemInfo = {"KRUA00012", kSystemNames, 3, kSaveKeyK};
constexpr int32_t kSystemImages[3] = {59, 60, 61};
// Hours, minutes and seconds, each followed by its unit.
constexpr char kPlayTimeFormat[] = "%3dh%2dm%2ds";

}  // namespace

CKruSystemSave::CKruSystemSave() {
  _info = &kSystemInfo;
  _parentalLevel = kSaveParentalLevel;
}

int32_t CKruSystemSave::GetCurrentSlot() { return GetGameData().saveSelector; }

void CKruSystemSave::SetCurrentSlot(int32_t slot) { GetGameData().saveSelector = slot; }

// The base goes first, because it works out _slot from the save name the utility used; only then
// can the slot become the current one.
void CKruSystemSave::OnSucceeded() {
  CTovPspSave::OnSucceeded();
  SetCurrentSlot(_slot);
}

// The base sorts the result into a class first, and the tests below depend on it. The size test
// ensures the buffer is a whole CKruSaveData before the cast.
void CKruSystemSave::OnFinished() {
  CTovPspSave::OnFinished();
  if (_resultClass == kClassOther) _retry = 1;
  const bool loaded = _operation == kAutoLoad || _operation == kListLoad;
  if (loaded && _resultClass == kClassOk && _data && _dataSize == static_cast<int32_t>(sizeof(CKruSaveData)))
    static_cast<CKruSaveData*>(_data)->ClampLoaded();
}

void CKruSystemSave::SetTitles() {
  CGameData& game = GetGameData();
  CKruSaveData& save = game.GetSaveData();
  // Book first, then renew the mark, so the next save does not count this stretch again. The time
  // is split only after that, so the text includes play up to this moment.
  save.BookPlayTime(game.GetPlayTimeMark());
  game.MarkPlayTime();
  uint32_t hours = 0, minutes = 0, seconds = 0, milliseconds = 0, microseconds = 0;
  CKruSaveData::SplitTime(save.GetPlayTime(), hours, minutes, seconds, milliseconds, microseconds);
  char detail[64];
  std::snprintf(detail, sizeof detail, kPlayTimeFormat, static_cast<int>(hours), static_cast<int>(minutes),
                static_cast<int>(seconds));
  SetUtf8Text(_title, sizeof _title, kSaveGameTitleText);
  SetUtf8Text(_saveTitle, sizeof _saveTitle, kSystemSaveTitleText);
  SetUtf8Text(_detail, sizeof _detail, detail);
}

// No fixed sizes are given, so images already in memory are kept and not read again on later runs.
int32_t CKruSystemSave::Begin() { return LoadImages(kSystemImages, nullptr); }

void CKruSystemSave::BeforeRun() { criFsIoPsp_LockMemoryStick(); }

// Releases the lock taken in BeforeRun; Update also calls this when the utility fails to start.
void CKruSystemSave::AfterRun() { criFsIoPsp_UnlockMemoryStick(); }
