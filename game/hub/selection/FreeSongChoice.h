// The choices of the free-play song list that need no window: the row the
// list opens on and the difficulty a song starts at and moves between.
// Difficulties 0 to count - 1 are offered, count being the number of the
// song's available difficulties (all four for an extra-content song).
#pragma once

#include <cstdint>
#include <span>

class CKruSaveData;
struct SongSelection;

namespace MyRoom {

// The row the list opens on. `rowSongs` holds each row's song id (for an
// extra-content row its item number + 47). Outside category 2 the candidate
// is the first row whose song is available; when returning it is
// `returnSong` instead. The row of the candidate, or row 0 when there is
// no candidate or no row holds it.
int32_t FindInitialRow(int32_t category, std::span<const int32_t> rowSongs, const CKruSaveData& save, bool returning,
                       int32_t returnSong);

// Available difficulties 0 to 3 of the song; 4 in category 2.
int32_t CountFreeDifficulties(const CKruSaveData& save, int32_t category, int32_t song);
// After a row change: NORMAL (1) when at least two are offered, else EASY
// (0); -1 when none is.
int32_t InitialFreeDifficulty(int32_t count);
// One LEFT (-1) or RIGHT (+1) step: the new difficulty, or the same one
// when the step would leave 0 .. count - 1.
int32_t StepFreeDifficulty(int32_t difficulty, int32_t step, int32_t count);
// The difficulty kept in the game data, brought back on return, kept
// within 0 .. count - 1 (-1 when none is offered), since the save can
// have changed since it was written.
int32_t RestoreFreeDifficulty(int32_t saved, int32_t count);

// The singers of the chosen song: 2 for a duet (built-in songs 20, 23, 26,
// 37 and 41; an extra-content song whose record names a second singer),
// else 1.
int32_t CountFreeSongSingers(int32_t category, int32_t song, const SongSelection& extra);

// What the song list leaves for, by decision (back, play, help, modules):
// the shift request, what it writes into the game data besides nothing
// (back) or the difficulty and song (the others), and whether a running
// preview gives way to the song lists' track.
struct FreeExit {
  int32_t request;
  uint8_t writesChoice;
  uint8_t setsPlayType;
  uint8_t fadesIn;
  uint8_t stopsPreview;
};
// The row of decision 0 to 3; the row of 0 (back) for any other.
const FreeExit& GetFreeExit(int32_t decision);

}  // namespace MyRoom
