#include "game/app/CKruEditData.h"

#include <algorithm>
#include <iterator>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/GameSongTable.h"

namespace {

using stage::kCatalogueNameLength;
using stage::kUserCatalogueRows;

// A user row found by a lookup is made safe to read in place: its name ends
// within the row, and a stage keeps no pointer from a saved file.
void TrustUserRow(stage::StageCatalogueRow& row) { row.props = nullptr; }
template <class Row>
void TrustUserRow(Row&) {}

template <class Row, int32_t kBuiltIn>
const Row* FindRow(int32_t id, const Row (&builtIn)[kBuiltIn], Row (&user)[kUserCatalogueRows]) {
  if (id < 0) return nullptr;
  if (id < kBuiltIn) return &builtIn[id];
  if (id - kBuiltIn >= kUserCatalogueRows) return nullptr;
  Row& row = user[id - kBuiltIn];
  row.name[kCatalogueNameLength] = '\0';
  if (row.name[0] == '\0') return nullptr;
  TrustUserRow(row);
  return &row;
}

// The id in slot `slot` of a kind whose slots start at entry `first`; -1
// (no row) for a slot outside the kind's `count`.
int32_t SlotId(const int32_t* slots, int32_t first, int32_t count, int32_t slot) {
  if (slot < 0 || slot >= count) return -1;
  return slots[first + slot];
}

}  // namespace

CKruEditData::CKruEditData() {
  for (auto& handles : propHandles_) std::fill(std::begin(handles), std::end(handles), -1);
  songId_ = GetSongList56(0);
  ClearClipboard(clipboard_, this);
  ClearChart();
  SetTempo(0, 120);
  SetTimeSignature(0, 3);
  InitExtraScan(extraScan_);
}

const stage::StageCatalogueRow* CKruEditData::GetStageEntry(int32_t slot) {
  return FindStageEntry(SlotId(chart_.slots, kEditStageSlotFirst, kEditStageSlotCount, slot));
}

const stage::MotionCatalogueRow* CKruEditData::GetMotionEntry(int32_t slot) {
  return FindMotionEntry(SlotId(chart_.slots, kEditMotionSlotFirst, kEditMotionSlotCount, slot));
}

const stage::HandItemCatalogueRow* CKruEditData::GetHandItemEntry(int32_t slot) {
  return FindHandItemEntry(SlotId(chart_.slots, kEditHandItemSlotFirst, kEditHandItemSlotCount, slot));
}

const stage::EffectCatalogueRow* CKruEditData::GetEffectEntry(int32_t slot) {
  return FindEffectEntry(SlotId(chart_.slots, kEditEffectSlotFirst, kEditEffectSlotCount, slot));
}

const stage::StageCatalogueRow* CKruEditData::FindStageEntry(int32_t id) {
  return FindRow(id, stage::kBuiltInStageRows, chart_.userRows.stages);
}

const stage::MotionCatalogueRow* CKruEditData::FindMotionEntry(int32_t id) {
  return FindRow(id, stage::kBuiltInMotionRows, chart_.userRows.motions);
}

const stage::HandItemCatalogueRow* CKruEditData::FindHandItemEntry(int32_t id) {
  return FindRow(id, stage::kBuiltInHandItemRows, chart_.userRows.handItems);
}

const stage::EffectCatalogueRow* CKruEditData::FindEffectEntry(int32_t id) {
  return FindRow(id, stage::kBuiltInEffectRows, chart_.userRows.effects);
}

void CKruEditData::ResetPlayback(int32_t value) {
  playbackTime_ = 0.0f;
  playbackByte_ = static_cast<uint8_t>(value);
  playbackStartSlots_[0] = -1;
  playbackStartSlots_[1] = -1;
  cameraProgress_ = 0.0f;
}
