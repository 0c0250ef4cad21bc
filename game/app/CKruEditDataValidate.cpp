// The check of a chart that came from outside: a save or a wireless peer
// may bring any bytes, and everything the edit does with its chart trusts
// what this leaves.
#include <cmath>
#include <cstring>

#include "game/app/CKruEditData.h"

namespace {

constexpr int32_t kOpText = 34;
constexpr int32_t kTextColours = 8;
constexpr int32_t kHitSoundSets = 43;
constexpr int32_t kUserRows = stage::kUserCatalogueRows;
// Ids a slot may hold: the built-in catalogue, then the user rows.
constexpr int32_t kStageIds = 274 + kUserRows;
constexpr int32_t kMotionIds = 132 + kUserRows;
constexpr int32_t kHandItemIds = 59 + kUserRows;
constexpr int32_t kEffectIds = 26 + kUserRows;
constexpr int32_t kModuleIds = 106 + kUserRows;

// Counts each value put back to its default.
class Mender {
 public:
  template <class T>
  void Set(T& value, T fallback) {
    if (value == fallback) return;
    value = fallback;
    ++count_;
  }
  void Count() { ++count_; }
  int32_t count() const { return count_; }

 private:
  int32_t count_ = 0;
};

// The kind of the record at `at`, or -1 when its words make none that
// fits in the stream.
int32_t KindAt(const int32_t* stream, int32_t at) {
  if (at + 3 > kEditStreamWords || stream[at] != 1) return -1;
  const int32_t singer = at + 3 < kEditStreamWords ? stream[at + 3] : -1;
  const int32_t second = at + 4 < kEditStreamWords ? stream[at + 4] : -1;
  const int32_t kind = CKruEditEventList::KindOf(stream[at + 2], singer, second);
  if (kind < 0 || at + CKruEditEventList::KindLength(kind) > kEditStreamWords) return -1;
  // A singer record names singer 0 or 1 only.
  if (stream[at + 2] == 37 && singer != 0 && singer != 1) return -1;
  return kind;
}

// Walks the records: known kinds inside the stream, TIMEs in range, in
// slot-then-kind order with one record per kind and slot, text lines in
// the table, then nothing but -1. Rebuilds the free words and planes and
// marks the lines that events show. False for a broken stream.
bool CheckStream(CKruEditEventList& events, bool (&shown)[kEditTextLines]) {
  uint32_t planes[3][kEditPlaneSlots] = {};
  int32_t at = 0;
  int32_t lastTime = -kEditNoteLead - 1;
  int32_t lastKind = kEditEventKinds;
  while (at < kEditStreamWords && events.stream[at] != -1) {
    const int32_t kind = KindAt(events.stream, at);
    if (kind < 0) return false;
    const int32_t time = events.stream[at + 1];
    const int32_t slot = kind == kEventNote ? time + kEditNoteLead : time;
    if (slot < 0 || slot >= kEditPlaneSlots) return false;
    if (time < lastTime || (time == lastTime && kind <= lastKind)) return false;
    uint32_t& plane = planes[CKruEditEventList::PlaneOf(kind)][slot];
    if ((plane & (1u << kind)) != 0) return false;  // two notes at one hit slot
    plane |= 1u << kind;
    if (events.stream[at + 2] == kOpText) {
      const int32_t line = events.stream[at + 3] - 1;
      if (line < 0 || line >= kEditTextLines) return false;
      shown[line] = true;
    }
    lastTime = time;
    lastKind = kind;
    at += CKruEditEventList::KindLength(kind);
  }
  for (int32_t i = at; i < kEditStreamWords; ++i)
    if (events.stream[i] != -1) return false;
  std::memcpy(events.planes, planes, sizeof(planes));
  events.freeWords = kEditStreamWords - at;
  events.zeroWord = 0;
  return true;
}

// A change list: ascending start measures from 0 within the measures,
// values in range; a list that does not start at 0 is replaced by the
// default, a later entry out of order ends the list there.
void CheckChangeList(int32_t* list, int32_t defaultValue, bool (*valid)(int32_t), Mender& mend) {
  if (list[0] != 0) {
    std::memset(list, 0, kChangeListWords * sizeof(int32_t));
    list[0] = 0;
    list[kEditMeasures] = defaultValue;
    for (int32_t i = 1; i < kEditMeasures; ++i) list[i] = -1;
    mend.Count();
    return;
  }
  for (int32_t i = 0; i < kEditMeasures; ++i) {
    if (list[i] == -1) break;
    if (i > 0 && (list[i] <= list[i - 1] || list[i] >= kEditMeasures)) {
      for (int32_t j = i; j < kEditMeasures; ++j) list[j] = -1;
      mend.Count();
      break;
    }
    if (!valid(list[kEditMeasures + i])) mend.Set(list[kEditMeasures + i], defaultValue);
  }
}

void CheckSlots(int32_t* slots, int32_t first, int32_t count, int32_t ids, Mender& mend) {
  for (int32_t i = first; i < first + count; ++i)
    if (slots[i] < -1 || slots[i] >= ids) mend.Set(slots[i], -1);
}

}  // namespace

int32_t CKruEditData::ValidateChart(EditChart& chart) {
  CKruEditEventList& events = chart.events;
  bool shown[kEditTextLines] = {};
  if (!CheckStream(events, shown)) return -1;
  Mender mend;
  for (int32_t line = 0; line < kEditTextLines; ++line) {
    mend.Set(events.textIds[line], shown[line] ? line : -1);
    mend.Set(events.texts[line][kEditTextLineBytes - 1], '\0');
    if (events.textColours[line] < 0 || events.textColours[line] >= kTextColours) mend.Set(events.textColours[line], 0);
  }
  CheckChangeList(
      chart.tempos, 120, [](int32_t bpm) { return bpm > 0; }, mend);
  CheckChangeList(
      chart.signatures, 3, [](int32_t index) { return index >= 0 && index <= 3; }, mend);
  if (chart.songLength < 0 || chart.songLength > kEditMeasures) mend.Set(chart.songLength, kEditMeasures);
  if (chart.modules[0] < 0 || chart.modules[0] >= kModuleIds) mend.Set(chart.modules[0], 0);
  if (chart.modules[1] < -1 || chart.modules[1] >= kModuleIds) mend.Set(chart.modules[1], -1);
  CheckSlots(chart.slots, kEditStageSlotFirst, kEditStageSlotCount, kStageIds, mend);
  CheckSlots(chart.slots, kEditMotionSlotFirst, kEditMotionSlotCount, kMotionIds, mend);
  if (chart.slots[kEditMotionSlotFirst] < 0) mend.Set(chart.slots[kEditMotionSlotFirst], 0);
  CheckSlots(chart.slots, kEditHandItemSlotFirst, kEditHandItemSlotCount, kHandItemIds, mend);
  CheckSlots(chart.slots, kEditEffectSlotFirst, kEditEffectSlotCount, kEffectIds, mend);
  int32_t& hitSound = chart.slots[kEditHitSoundSetEntry];
  if (hitSound < 0 || hitSound >= kHitSoundSets) mend.Set(hitSound, 0);
  const bool noBonus = chart.bonusStart == -1 && chart.bonusEnd == -1;
  const bool bonusInRange =
      chart.bonusStart >= 0 && chart.bonusStart < chart.bonusEnd && chart.bonusEnd < kEditPlaneSlots;
  if (!noBonus && !bonusInRange) {
    mend.Set(chart.bonusStart, -1);
    mend.Set(chart.bonusEnd, -1);
  }
  if (!std::isfinite(chart.preroll)) mend.Set(chart.preroll, 0.0f);
  if (chart.titleLength < 0 || chart.titleLength > kEditNameBytes) mend.Set(chart.titleLength, 0);
  if (chart.subtitleLength < 0 || chart.subtitleLength > kEditNameBytes) mend.Set(chart.subtitleLength, 0);
  return mend.count();
}

int32_t CKruEditData::ValidateChart() { return ValidateChart(chart_); }
