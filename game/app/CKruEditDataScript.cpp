// The playable script of an edit: its event records copied as they stand,
// a tempo header, the music-start and end groups put in place, then slots
// turned into script times.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/app/EditSlotTimes.h"
#include "game/app/GameSongTable.h"
#include "game/app/PvParamCounts.h"

namespace {

constexpr int32_t kOpTime = 1;
constexpr int32_t kOpMusicStart = 25;
constexpr int32_t kOpTempo = 28;
constexpr int32_t kOpCamera = 31;
constexpr int32_t kOpStop = 32;
constexpr int32_t kOpText = 34;
constexpr int32_t kOpNote = 35;
constexpr int32_t kOpMove = 38;
constexpr int32_t kOpEyePreset = 41;
// TIME of a note that enters before the script starts.
constexpr int32_t kEarlyNoteTime = -1000;
// The end group lands this long after the end slot (1/100,000 s).
constexpr int32_t kEndDelay = 12500;
constexpr float kTimeUnits = 100000.0f;
constexpr float kSpanUnits = 1000.0f;

// `seconds` x `scale` truncated toward zero, held within int32: a tiny
// tempo makes times no int can hold.
int32_t Truncate(float seconds, float scale) {
  const float value = seconds * scale;
  if (!(value == value)) return 0;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t AddClamped(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

bool IsHoldNote(int32_t type) { return type >= 8 && type <= 11; }

}  // namespace

void CKruEditData::RemoveBonusMarkers() {
  CKruEditEventList& events = chart_.events;
  for (int32_t i = 0; i < 2; ++i)
    events.Remove(kEventBonusMarker, events.LastTimeAtOrBefore(kEditPlaneSlots, kEventBonusMarker));
}

int32_t CKruEditData::BuildPvScript(int32_t* script) {
  CKruEditEventList& events = chart_.events;
  RemoveBonusMarkers();
  if (chart_.bonusStart >= 0 && chart_.bonusStart < chart_.bonusEnd) {
    events.PutBonusMarker(1, chart_.bonusStart);
    events.PutBonusMarker(3, chart_.bonusEnd);
  }
  // The music-start slot, its time and the TIME word of its group.
  int32_t startSlot = 0;
  float startSeconds = 0.0f;
  int32_t startTime = 0;
  if (songId_ >= 0) {
    const stage::GameSongRow* song = GetGameSongEntry(songId_);
    startSlot = song != nullptr ? song->startOffset : 0;
    startSeconds = SlotToSeconds(startSlot);
    startTime = startSlot;
  } else if (songId_ == kUserSong) {
    const float preroll = GetPreroll();
    if (preroll >= 0.0f) {
      events.EndOfRecordsAtOrBefore(0, &startTime);
    } else {
      startSeconds = -preroll;
      SecondsToSlot(startSeconds, nullptr, nullptr, &startSlot);
      startTime = -1;
    }
  }
  // The records that run by the music start, from the first on: every
  // kind but notes while its TIME is not after the start slot, notes while
  // they enter the screen by the start time. Summing them over the planes
  // instead would count a note that enters on a boundary time together
  // with records of its slot left out, and put the group inside a record.
  const EditSlotTimes times(*this);
  int32_t startAt = 0;
  const auto word = [&events](int32_t at) { return at < kEditStreamWords ? events.stream[at] : -1; };
  while (word(startAt) != -1) {
    const int32_t kind = CKruEditEventList::KindOf(word(startAt + 2), word(startAt + 3), word(startAt + 4));
    if (kind < 0) break;
    const int32_t time = word(startAt + 1);
    const bool started = kind == kEventNote ? times.SecondsAt(time) <= startSeconds : time <= startSlot;
    if (!started) break;
    startAt += CKruEditEventList::KindLength(kind);
  }
  const int32_t endSlot = MeasureStartSlot(chart_.songLength + 1);
  int32_t lastTime = 0;
  int32_t endAt = events.EndOfRecordsAtOrBefore(endSlot - 1, &lastTime);
  const int32_t endTime = std::max(lastTime, endSlot);

  std::fill(script, script + kPlayScriptWords, -1);
  const int32_t header[] = {kOpTime, 0, kOpTempo, TempoAt(0), 3};
  std::copy(std::begin(header), std::end(header), script);
  constexpr int32_t kHeaderWords = 5;
  int32_t offset = kHeaderWords;
  for (int32_t i = kHeaderWords; i < kPlayScriptWords;) {
    if (i == startAt + kHeaderWords) {
      const int32_t group[] = {kOpTime, startTime, kOpMusicStart};
      for (int32_t w : group)
        if (i < kPlayScriptWords) script[i++] = w;
      offset += 3;
      endAt += 3;
      continue;
    }
    if (i == endAt + kHeaderWords) {
      const int32_t group[] = {kOpTime, endTime, kOpStop, 0};
      for (int32_t w : group)
        if (i < kPlayScriptWords) script[i++] = w;
      offset += 4;
      startAt = INT32_MAX - kHeaderWords;  // placed once
      continue;
    }
    script[i] = events.stream[i - offset];
    ++i;
  }
  ConvertScriptTimes(script);
  return 1;
}

void CKruEditData::ConvertScriptTimes(int32_t* script) {
  const int32_t endSlot = MeasureStartSlot(chart_.songLength + 1);
  int32_t notes = 0;
  float holdEnd = 0.0f;
  int32_t origin = 0;   // the slot spans count from
  int32_t current = 0;  // the TIME of the instruction being read
  // Every instruction looks slot times up: a table of the lists as they
  // are, instead of a walk over the measures each time.
  const EditSlotTimes times(*this);
  const auto seconds = [&times](int64_t slot) { return times.SecondsAt(AddClamped(slot, 0)); };
  int32_t at = 0;
  while (at < kPlayScriptWords) {
    const int32_t op = script[at];
    if (op <= 0 || op >= play::kPvOpcodeCount) break;
    const int32_t length = 1 + play::kPvParamCounts[op];
    if (at + length > kPlayScriptWords) break;
    int32_t* p = &script[at + 1];
    const int32_t next = at + length < kPlayScriptWords ? script[at + length] : 0;
    switch (op) {
      case kOpTime: {
        const int32_t t = p[0];
        if (next == kOpNote && at + length + 6 <= kPlayScriptWords) {
          int32_t* note = &script[at + length + 1];
          if (static_cast<int64_t>(t) + note[4] < static_cast<int64_t>(endSlot) - kEditNoteLead) {
            notes += note[4] == 0 ? 1 : 2;
          } else {
            note[0] = 12;
          }
          current = t;
          p[0] = t < 0 ? kEarlyNoteTime : Truncate(times.SecondsAt(t), kTimeUnits);
          origin = t;
        } else if (t == -1) {
          current = -1;
          p[0] = Truncate(-GetPreroll(), kTimeUnits);
          origin = -1;
        } else if (next == kOpStop) {
          current = t;
          p[0] = AddClamped(Truncate(times.SecondsAt(t), kTimeUnits), kEndDelay);
        } else {
          current = t;
          p[0] = Truncate(times.SecondsAt(t), kTimeUnits);
          origin = t;
        }
        break;
      }
      case kOpCamera:
      case kOpMove: {
        const int64_t span = static_cast<uint32_t>(p[0]) % kEditNoPreset;
        p[0] = Truncate(seconds(origin + span) - seconds(origin), kSpanUnits);
        break;
      }
      case kOpEyePreset:
        p[1] = Truncate(seconds(static_cast<int64_t>(origin) + p[1]) - seconds(origin), kSpanUnits);
        break;
      case kOpText:
        p[1] = Truncate(seconds(static_cast<int64_t>(current) + p[1]) - seconds(current), kSpanUnits);
        break;
      case kOpNote: {
        const float hit = seconds(static_cast<int64_t>(current) + kEditNoteLead);
        const float release = seconds(static_cast<int64_t>(current) + p[4] + kEditNoteLead);
        const float entry = seconds(current);
        if (entry < holdEnd) {
          // Enters while an earlier hold is still to be released: not
          // counted after all; its hold length stays in slots.
          if (p[0] != 12) notes -= IsHoldNote(p[0]) ? 2 : 1;
        } else if (IsHoldNote(p[0])) {
          holdEnd = release - (hit - entry);
          p[4] = Truncate(release - hit, kSpanUnits);
        }
        break;
      }
      default:
        break;
    }
    at += length;
  }
  noteCount_ = notes;
}
