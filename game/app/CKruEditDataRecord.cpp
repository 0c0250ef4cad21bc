// The edit record as a whole: a new edit, a chart taken from outside, the
// song and what it brings, and the resource budget.
#include <algorithm>
#include <climits>
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/app/ModuleCost.h"

namespace {

constexpr int32_t kCapacity = 6000;
constexpr int32_t kBuiltInModules = 106;
constexpr int32_t kFourFour = 3;
constexpr int32_t kNewEditTempo = 120;

template <class Row>
int64_t CostOf(const Row* row) {
  return row != nullptr ? row->cost : 0;
}

}  // namespace

void CKruEditData::Reset(const char* subtitle) {
  chart_.moduleProportions = 0;
  songId_ = GetSongList56(0);
  SetSecondText(subtitle);
  cursorMeasure_ = 0;
  cursorSlot_ = 0;
  SetTempo(0, kNewEditTempo);
  SetTimeSignature(0, kFourFour);
  playStartSlot_ = -1;
  cameraMove_ = CameraMove{};
  keptCamera_ = CameraKey{{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  for (SingerState& singer : singerStates_) singer = SingerState{};
  refresh_ = 1;
  scanFailed_ = 0;
  loadStep_ = 0;
  loadPhase_ = 0;
  loadSlotIndex_ = 0;
}

int32_t CKruEditData::LoadChart(EditChart& incoming) {
  // The check runs on the incoming bytes, so that a broken one leaves the
  // edit as it was.
  const int32_t mended = ValidateChart(incoming);
  if (mended < 0) return -1;
  if (&incoming != &chart_) std::memcpy(&chart_, &incoming, sizeof(chart_));
  cursorMeasure_ = 0;
  cursorSlot_ = 0;
  SetRefresh();
  return mended;
}

void CKruEditData::SetSong(int32_t song) {
  songId_ = song;
  const stage::GameSongRow* row = GetGameSongEntry(song);
  if (row == nullptr) return;
  SetSongLength(row->measures);
  ApplySongTempoMap(song);
  SetTimeSignature(0, kFourFour);
}

int32_t CKruEditData::RemainingCapacity() {
  // A user row's cost is whatever its file brought: summed wide.
  int64_t rest = kCapacity;
  const int32_t second = chart_.modules[1];
  const bool twoSingers = second != -1;
  if (twoSingers) {
    if (second < kBuiltInModules) {
      rest -= GetModuleCost(second);
    } else {
      const int32_t row = FindExtraModule(second);
      if (row >= 0) rest -= chart_.extraModules[row].cost;
    }
  }
  for (int32_t slot = 0; slot < kEditStageSlotCount; ++slot) rest -= CostOf(GetStageEntry(slot));
  for (int32_t slot = 0; slot < kEditMotionSlotCount; ++slot)
    rest -= CostOf(GetMotionEntry(slot)) * (twoSingers ? 2 : 1);
  for (int32_t slot = 0; slot < kEditHandItemSlotCount; ++slot) rest -= CostOf(GetHandItemEntry(slot));
  for (int32_t slot = 0; slot < kEditEffectSlotCount; ++slot) rest -= CostOf(GetEffectEntry(slot));
  return static_cast<int32_t>(std::clamp<int64_t>(rest, INT32_MIN, INT32_MAX));
}
