// The edit's tempo and time-signature change lists and the conversions
// between measures, eighth-note slots and seconds.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/EditSongTempoMaps.h"

namespace {

constexpr int32_t kEntries = kEditMeasures;

// Slots of a measure of signature index 0..3 (1/4..4/4); any other index
// reads as 4/4.
int32_t SlotsOfSignature(int32_t index) { return index >= 0 && index <= 3 ? (index + 1) * 2 : 8; }

void ClearChangeList(int32_t* list) {
  std::memset(list, 0, kChangeListWords * sizeof(int32_t));
  list[0] = -1;
}

}  // namespace

int32_t CKruEditData::ChangeValueAt(const int32_t* list, int32_t m) {
  int32_t value = 0;
  for (int32_t i = 0; i < kEntries; ++i) {
    const int32_t start = list[i];
    if (start == -1 || m < start) return value;
    if (m == start) return list[kEntries + i];
    value = list[kEntries + i];
  }
  return value;
}

void CKruEditData::SetChangeValue(int32_t* list, int32_t m, int32_t v) {
  for (int32_t i = 0; i < kEntries; ++i) {
    if (list[i] != -1 && list[i] < m) continue;
    list[i] = m;
    list[kEntries + i] = v;
    for (int32_t j = i + 1; j < kEntries; ++j) {
      list[j] = -1;
      list[kEntries + j] = -1;
    }
    return;
  }
}

void CKruEditData::ClearTempos() { ClearChangeList(chart_.tempos); }

void CKruEditData::ClearTimeSignatures() { ClearChangeList(chart_.signatures); }

void CKruEditData::ApplySongTempoMap(int32_t song) {
  const EditSongTempoMap* map = GetEditSongTempoMap(song);
  if (map == nullptr) return;
  ClearTempos();
  for (const auto& pair : map->tempos) {
    if (pair[0] == -1) break;
    SetTempo(pair[0], pair[1]);
  }
  ClearTimeSignatures();
  for (const auto& pair : map->signatures) {
    if (pair[0] == -1) break;
    SetTimeSignature(pair[0], pair[1]);
  }
}

int32_t CKruEditData::SlotsInMeasure(int32_t m) const { return SlotsOfSignature(TimeSignatureAt(m)); }

float CKruEditData::SlotSeconds(int32_t m) const {
  const int32_t bpm = TempoAt(m);
  if (bpm <= 0) return 0.0f;
  return 60.0f / static_cast<float>(bpm) * 0.5f;
}

int32_t CKruEditData::MeasureStartSlot(int32_t m) const {
  if (m <= 0) return 0;
  // The list's first change is taken to start at measure 0; a list out of
  // order never moves the covered count back.
  const int32_t* list = chart_.signatures;
  int64_t sum = 0;
  int32_t covered = 0;
  for (int32_t i = 0; i < kEntries; ++i) {
    const int32_t slots = SlotsOfSignature(list[kEntries + i]);
    const int32_t next = i + 1 < kEntries ? list[i + 1] : -1;
    if (next == -1) {
      sum += static_cast<int64_t>(m - covered) * slots;
      break;
    }
    const int32_t upTo = std::min(m, next);
    if (upTo > covered) {
      sum += static_cast<int64_t>(upTo - covered) * slots;
      covered = upTo;
    }
    if (covered >= m) break;
  }
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

float CKruEditData::SlotToSeconds(int32_t s) const {
  if (s <= 0) return 0.0f;
  float seconds = 0.0f;
  int32_t count = 0;
  for (int32_t m = 0; m < kEntries; ++m) {
    const int32_t slots = SlotsInMeasure(m);
    if (s - count < slots) return seconds + static_cast<float>(s - count) * SlotSeconds(m);
    seconds += MeasureSeconds(m);
    count += slots;
  }
  // Past the last measure every slot lasts as one of measure 599; added in
  // one step so that a stray slot number costs no long walk.
  return seconds + static_cast<float>(s - count) * SlotSeconds(kEntries - 1);
}

void CKruEditData::SecondsToSlot(float seconds, int32_t* measure, int32_t* slotInMeasure, int32_t* slot) const {
  int32_t m = 0;
  int32_t within = 0;
  int32_t absolute = 0;
  if (seconds > 0.0f) {
    float sum = 0.0f;
    bool found = false;
    for (m = 0; m < kEntries && !found; ++m) {
      const int32_t slots = SlotsInMeasure(m);
      const float slotSeconds = SlotSeconds(m);
      for (within = 0; within < slots; ++within, ++absolute) {
        sum += slotSeconds;
        if (sum >= seconds) {
          found = true;
          break;
        }
      }
    }
    if (found) {
      --m;  // the loop stepped past the measure found
    } else {
      within = SlotsInMeasure(kEntries - 1);
    }
  }
  if (measure != nullptr) *measure = m;
  if (slotInMeasure != nullptr) *slotInMeasure = within;
  if (slot != nullptr) *slot = absolute;
}

int32_t CKruEditData::SlotToMeasure(int32_t s, int32_t* slotInMeasure) const {
  int32_t sum = 0;
  for (int32_t m = 0; m < kEntries; ++m) {
    const int32_t slots = SlotsInMeasure(m);
    sum += slots;
    if (sum > s) {
      if (slotInMeasure != nullptr) *slotInMeasure = s - (sum - slots);
      return m;
    }
  }
  // Past the last measure the slot output still gets a value, so no caller
  // reads a word it never set.
  if (slotInMeasure != nullptr) *slotInMeasure = 0;
  return kEntries;
}

int32_t CKruEditData::StepSlotByMeasure(int32_t s, int32_t direction) const {
  int32_t column = 0;
  const int32_t measure = SlotToMeasure(s, &column);
  const int32_t next = measure + (direction > 0 ? 1 : -1);
  if (s < 0 || measure >= kEntries || next < 0 || next >= kEntries) return -1;
  const int32_t slots = SlotsInMeasure(next);
  return MeasureStartSlot(next) + (column < slots ? column : slots - 1);
}
