// What must hold of an event list after any sequence of operations, and of
// a script built from it, as plain checks (tests and fuzz harnesses share
// them): an empty string when it holds, else the first fault found.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/CKruEditEventList.h"
#include "game/app/PvParamCounts.h"

namespace edit_test {

// Whole known records in slot-then-kind order, one per kind and slot, then
// only -1; free words and planes as the records give them.
inline std::string FindListFault(const CKruEditEventList& list) {
  static uint32_t planes[3][kEditPlaneSlots];
  for (auto& plane : planes)
    for (uint32_t& word : plane) word = 0;
  int32_t at = 0;
  int32_t lastTime = -100;
  int32_t lastKind = -1;
  while (at < kEditStreamWords && list.stream[at] != -1) {
    const std::string where = " at word " + std::to_string(at);
    if (list.stream[at] != 1 || at + 4 >= kEditStreamWords) return "no record" + where;
    const int32_t kind = CKruEditEventList::KindOf(list.stream[at + 2], list.stream[at + 3], list.stream[at + 4]);
    if (kind < 0) return "no kind" + where;
    if (at + CKruEditEventList::KindLength(kind) > kEditStreamWords) return "record past the stream" + where;
    const int32_t time = list.stream[at + 1];
    if (!(time > lastTime || (time == lastTime && kind > lastKind))) return "out of order" + where;
    const int32_t slot = kind == kEventNote ? time + kEditNoteLead : time;
    if (slot < 0 || slot >= kEditPlaneSlots) return "slot out of range" + where;
    planes[CKruEditEventList::PlaneOf(kind)][slot] |= 1u << kind;
    lastTime = time;
    lastKind = kind;
    at += CKruEditEventList::KindLength(kind);
  }
  if (list.freeWords != kEditStreamWords - at) return "free words " + std::to_string(list.freeWords);
  for (int32_t i = at; i < kEditStreamWords; ++i)
    if (list.stream[i] != -1) return "no -1 fill at word " + std::to_string(i);
  for (int32_t p = 0; p < 3; ++p)
    for (int32_t s = 0; s < kEditPlaneSlots; ++s)
      if (list.planes[p][s] != planes[p][s]) return "plane " + std::to_string(p) + " slot " + std::to_string(s);
  return {};
}

// The script walks through whole instructions to its end word within its
// `words` words.
inline std::string FindScriptFault(const int32_t* script, int32_t words) {
  for (int32_t at = 0; at < words;) {
    const int32_t op = script[at];
    if (op == 0) return {};
    if (op < 0 || op >= play::kPvOpcodeCount) return "word " + std::to_string(at) + " is " + std::to_string(op);
    at += 1 + play::kPvParamCounts[op];
  }
  return "no end word";
}

}  // namespace edit_test
