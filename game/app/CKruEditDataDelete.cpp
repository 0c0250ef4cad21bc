// Whole families of events deleted from the edit at once, as the event
// deletion page asks; slot 0 keeps a defined start.
#include <cstring>

#include "game/app/CKruEditData.h"

int32_t CKruEditData::DeleteEventKinds(const uint8_t (&kinds)[kEditEventKinds], bool clearMarks) {
  CKruEditEventList& events = chart_.events;
  if (clearMarks) std::memset(chart_.measureFlags, 0, sizeof(chart_.measureFlags));
  if (kinds[kEventNote] != 0) SetBonusRange(-1, -1);
  // Which flagged kinds start at slot 0, before the walk takes them.
  bool atStart[kEditEventKinds] = {};
  for (int32_t kind = 0; kind < kEditEventKinds; ++kind) atStart[kind] = kinds[kind] != 0 && events.HasEvent(0, kind);
  const int32_t removed = events.RemoveKinds(kinds);
  for (int32_t kind = 0; kind < kEditEventKinds; ++kind) {
    if (atStart[kind]) PutDefaultEvent(kind);
  }
  if (kinds[kEventText] != 0) {
    for (int32_t& id : events.textIds) id = -1;
    std::memset(events.texts, 0, sizeof(events.texts));
    std::memset(events.textColours, 0, sizeof(events.textColours));
    std::memset(events.textFlags, 0, sizeof(events.textFlags));
  }
  return removed;
}
