#include "game/app/EditSlotTidier.h"

#include "game/app/CKruEditData.h"

namespace {

// Words of a record: TIME, slot, op, then the op's words.
constexpr int32_t kSlotWord = 1;
constexpr int32_t kSingerRefWord = 5;
constexpr int32_t kMotionBlendWord = 7;
constexpr int32_t kStageRefWord = 5;
constexpr int32_t kEffectRefWord = 3;
constexpr int32_t kEffectSpeedWord = 4;
constexpr int32_t kNormalSpeed = 1000;

// One slot list and the events that name its entries: the reference word
// holds entry + bias, and `empty` is the reference of no entry at slot 0.
// A motion rewritten at slot 0 starts unblended (its blend word, -1 none).
struct SlotList {
  int32_t first;
  int32_t count;
  int32_t kinds[2];
  int32_t refWord;
  int32_t bias;
  int32_t empty;
  int32_t blendWord;
};
constexpr SlotList kStageList = {
    kEditStageSlotFirst, kEditStageSlotCount, {kEventStageSet, -1}, kStageRefWord, 1, 1, -1};
constexpr SlotList kMotionList = {kEditMotionSlotFirst, kEditMotionSlotCount, {2, 9}, kSingerRefWord, 0, 0,
                                  kMotionBlendWord};
constexpr SlotList kHandItemList = {
    kEditHandItemSlotFirst, kEditHandItemSlotCount, {20, 21}, kSingerRefWord, 0, -1, -1};
constexpr SlotList kEffectList = {
    kEditEffectSlotFirst, kEditEffectSlotCount, {kEventStageEffect, -1}, kEffectRefWord, 0, -1, -1};

// The kind of the record at `at`, or -1 when no whole record starts there.
int32_t RecordKind(const int32_t* stream, int32_t at) {
  if (at + 3 > kEditStreamWords || stream[at] != 1) return -1;
  const int32_t singer = at + 3 < kEditStreamWords ? stream[at + 3] : -1;
  const int32_t second = at + 4 < kEditStreamWords ? stream[at + 4] : -1;
  const int32_t kind = CKruEditEventList::KindOf(stream[at + 2], singer, second);
  if (kind < 0 || at + CKruEditEventList::KindLength(kind) > kEditStreamWords) return -1;
  return kind;
}

int32_t RefWordOf(int32_t kind) {
  switch (kind) {
    case kEventStageSet:
      return kStageRefWord;
    case 2:
    case 9:
    case 20:
    case 21:
      return kSingerRefWord;
    case kEventStageEffect:
      return kEffectRefWord;
    default:
      return -1;
  }
}

bool InList(const SlotList& list, int32_t kind) { return kind == list.kinds[0] || kind == list.kinds[1]; }

// Calls `visit` with each record of `list` (kind, words); `visit` answers
// false to have the record removed. Stops where the stream stops making
// records.
template <class Visit>
void SweepRecords(CKruEditEventList& events, const SlotList& list, Visit&& visit) {
  for (int32_t at = 0; at < kEditStreamWords && events.stream[at] != -1;) {
    const int32_t kind = RecordKind(events.stream, at);
    if (kind < 0) return;
    const int32_t length = CKruEditEventList::KindLength(kind);
    if (!InList(list, kind) || visit(kind, &events.stream[at])) {
      at += length;
      continue;
    }
    // The stream closes up over the removed record.
    if (!events.Remove(kind, events.stream[at + kSlotWord])) at += length;
  }
}

// One pass of the pack: events naming entry `from` name `to` (from -1:
// none moves); events naming an empty entry go, or take the empty
// reference at slot 0.
void Sweep(CKruEditData& data, const SlotList& list, int32_t from, int32_t to) {
  const int32_t* slots = data.GetChart().slots + list.first;
  SweepRecords(*data.GetEventList(), list, [&](int32_t kind, int32_t* words) {
    int32_t& ref = words[list.refWord];
    const int32_t entry = ref - list.bias;
    const bool atStart = words[kSlotWord] == 0;
    if (from >= 0 && entry == from) {
      ref = to + list.bias;
    } else if (entry >= 0 && entry < list.count && slots[entry] == -1) {
      if (!atStart) return false;
      ref = list.empty;
      if (kind == kEventStageEffect) words[kEffectSpeedWord] = kNormalSpeed;
    } else {
      return true;
    }
    if (atStart && list.blendWord >= 0) words[list.blendWord] = 0;
    return true;
  });
}

void Compact(CKruEditData& data, const SlotList& list) {
  int32_t* slots = data.GetChart().slots + list.first;
  for (;;) {
    int32_t free = -1;
    int32_t used = -1;
    for (int32_t i = 0; i < list.count && used < 0; ++i) {
      if (slots[i] == -1 && free < 0)
        free = i;
      else if (slots[i] != -1 && free >= 0)
        used = i;
    }
    if (used < 0) break;
    Sweep(data, list, used, free);
    slots[free] = slots[used];
    slots[used] = -1;
  }
  Sweep(data, list, -1, -1);
}

}  // namespace

void EditSlotTidier::CompactStageSlots(CKruEditData& data) { Compact(data, kStageList); }

void EditSlotTidier::CompactMotionSlots(CKruEditData& data) { Compact(data, kMotionList); }

void EditSlotTidier::CompactHandItemSlots(CKruEditData& data) {
  data.ReleaseHandItems();
  Compact(data, kHandItemList);
}

void EditSlotTidier::CompactEffectSlots(CKruEditData& data) {
  data.ClearEffects();
  Compact(data, kEffectList);
}

int32_t RewriteResourceRefs(CKruEditData& data, int32_t kind, int32_t oldValue, int32_t newValue) {
  const int32_t refWord = RefWordOf(kind);
  if (refWord < 0) return 0;
  const SlotList list = {0, 0, {kind, -1}, refWord, 0, 0, -1};
  int32_t changed = 0;
  SweepRecords(*data.GetEventList(), list, [&](int32_t, int32_t* words) {
    if (words[refWord] == oldValue) {
      words[refWord] = newValue;
      ++changed;
    }
    return true;
  });
  return changed;
}
