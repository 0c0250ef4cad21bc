/*
 * Keeps the play sequence in one static record and decides which queue entry plays next.
 * AdvancePvSequence moves the caller's play index after a video, and HasQueueEntry is the test for
 * the queue's end that the other rules share.
 */
#include "game/room/activities/PvSequence.h"

namespace LumisongRoom {
namespace {

PvSequence MakePvSequence() {
  PvSequence sequence{};
  sequence.savedEntries[0].Reset();
  sequence.savedEntries[1].Reset();
  // Zero cannot stand for "nothing saved", since 0 is a module id that ApplyTwoSingerRule can
  // return.
  sequence.savedModules[0] = kNoSavedModule;
  sequence.savedModules[1] = kNoSavedModule;
  return sequence;
}

}  // namespace

PvSequence& GetPvSequence() {
  static PvSequence sequence = MakePvSequence();
  return sequence;
}

void ClearPvSequenceFlags(PvSequence& sequence) {
  sequence.running = 0;
  sequence.repeat = 0;
  sequence.shuffle = 0;
  sequence.roomSelectionsSaved = 0;
  sequence.listStarted = 0;
  sequence.nextIsExtra = 0;
}

int32_t ApplyTwoSingerRule(int32_t first, int32_t second) {
  if (first != second) return second;
  return first == kSecondSingerFallback ? 0 : kSecondSingerFallback;
}

bool HasQueueEntry(const CVRPlayList& queue, int32_t index) {
  // The range is tested first, so index -1 or 70 never reaches GetEntryId.
  return index >= 0 && index < kPlayListCapacity && queue.GetEntryId(index) != -1;
}

int32_t GetPvPlayType(const CVRPlayList& queue) { return HasQueueEntry(queue, 1) ? 3 : 4; }

PvNextPlay DecidePvNextPlay(const CVRPlayList& queue, int32_t playIndex, bool repeat) {
  if (HasQueueEntry(queue, playIndex + 1) || repeat) return {kPvPlayNext, true};
  return {kPvPlayEnd, false};
}

bool AdvancePvSequence(PvSequence& sequence, int32_t instruction, int32_t& playIndex, ui::IRandomSource& rng) {
  if (sequence.running != 0) {
    if (instruction == kPvPlayNext) {
      ++playIndex;
    } else if (instruction == kPvPlayPrevious) {
      --playIndex;
    } else {
      playIndex = 0;
      sequence.running = 0;
    }
  }
  if (sequence.running == 0) {
    playIndex = 0;
    return false;
  }
  // Stepping next from the last of three entries gives index 3, and previous from the first gives
  // -1. Both find no entry and go on to the restart or stop below.
  if (HasQueueEntry(sequence.queue, playIndex)) return true;
  playIndex = 0;
  if (sequence.listStarted != 0 && sequence.repeat != 0) {
    if (sequence.shuffle != 0) sequence.queue.Shuffle(rng);
    return true;
  }
  sequence.running = 0;
  return false;
}

}  // namespace LumisongRoom
