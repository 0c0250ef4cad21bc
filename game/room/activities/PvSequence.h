// The music-video theater's play sequence: what must outlive the theater
// object, which the theater mode destroys and builds anew around every
// music video the play mode shows. One static record, not part of the save
// data; the rules that move through it are plain functions so that they
// can be checked without a theater.
#pragma once

#include <cstdint>

#include "game/app/save/SaveRecords.h"
#include "game/room/activities/CVRPlayList.h"

namespace ui {
class IRandomSource;
}

namespace LumisongRoom {

// Music-video ids: 0-46 the game's, 47 + n extra-content music video n.
inline constexpr int32_t kFirstExtraPv = 47;
// Module ids of the two-singer rule.
inline constexpr int32_t kSecondSingerFallback = 75;
// The room's modules before any visit.
inline constexpr int32_t kNoSavedModule = 106;

// The after-play instruction the game data carries between the theater and
// the play mode.
enum PvAfterPlay : int32_t { kPvPlayNext = 0, kPvPlayPrevious = 1, kPvPlayEnd = 2 };

struct PvSequence {
  uint8_t running;
  uint8_t repeat;
  uint8_t shuffle;
  uint8_t roomSelectionsSaved;
  uint8_t listStarted;
  uint8_t nextIsExtra;
  // The room's (the save record's main) singer selection, saved on the
  // first visit of a sequence and given back when the player goes back to
  // the room.
  SaveEntry savedEntries[2];
  int32_t savedModules[2];
  CVRPlayList queue;
};

// The one record.
PvSequence& GetPvSequence();
// The six flags cleared together (back to the room).
void ClearPvSequenceFlags(PvSequence& sequence);

// The second module when both singers would wear the same one: 75, or 0
// when both are 75. Otherwise the second module unchanged.
int32_t ApplyTwoSingerRule(int32_t first, int32_t second);

// The queue holds an entry at `index` (below 70 and not the -1 that ends
// it).
bool HasQueueEntry(const CVRPlayList& queue, int32_t index);

// Play type 4 for a queue of fewer than two entries, else 3.
int32_t GetPvPlayType(const CVRPlayList& queue);

// What follows a music video about to start at `playIndex`: another one
// (instruction next, has-next set) while the queue has the next entry or
// repeat is on; otherwise the end.
struct PvNextPlay {
  int32_t instruction;
  bool hasNext;
};
PvNextPlay DecidePvNextPlay(const CVRPlayList& queue, int32_t playIndex, bool repeat);

// After a music video: the play index moved by the instruction (next +1,
// previous -1, end 0 with the sequence stopped), then, while the sequence
// runs, either the entry there is played (true) or the queue has ended: the
// index goes back to 0 and a list with repeat on starts again (reshuffled
// when shuffle is on), else the sequence stops. A stopped sequence answers
// false with index 0.
bool AdvancePvSequence(PvSequence& sequence, int32_t instruction, int32_t& playIndex, ui::IRandomSource& rng);

}  // namespace LumisongRoom
