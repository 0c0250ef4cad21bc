// The songs an edit can be made to: the game-song table (name, length in
// measures, music stream, music start slot) and the order the song lists
// show them in.
#pragma once

#include <cstdint>

#include "game/app/BuiltInSongRows.h"

// The row of song 0..55; null for any other id.
const stage::GameSongRow* GetGameSongEntry(int32_t song);
// The song id at position 0..55 of the song lists; position 0 is the song of
// a new edit. -1 outside the positions.
int32_t GetSongList56(int32_t position);
