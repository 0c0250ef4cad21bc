#include "game/app/GameSongTable.h"

const stage::GameSongRow* GetGameSongEntry(int32_t song) {
  if (song < 0 || song >= stage::kGameSongCount) return nullptr;
  return &stage::kGameSongRows[song];
}

// The lists show the songs in id order: the built-in songs, then the further
// edit songs.
int32_t GetSongList56(int32_t position) { return position >= 0 && position < stage::kGameSongCount ? position : -1; }
