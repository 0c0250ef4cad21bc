// The full-screen movie player: plays a movie of the movie table through
// the kit's movie player and copies each decoded picture straight into a
// display frame buffer by DMA, flipping on the vertical blank; the graphics
// engine is not used meanwhile. One program-wide instance, main thread only.
//
// A frame while open: Update (state, power tick, current picture), then
// Draw (copy, release, flip). Open -> Start -> the movie ends (or Stop)
// -> Close; the open flag stays set until Close, the playing flag drops
// when the kit reports the movie stopped or finished.
#pragma once

#include <cstdint>

#include "platform/kit/cri_mw.h"

// The movie table: index 0, the opening movie.
enum MovieIndex : int32_t { kMovieOpening = 0, kMovieCount = 1 };

class CMoviePlayer {
 public:
  // 0 when already open; else loads the codec modules, readies the disc,
  // sets the display up, starts the kit's movie use and takes the frame
  // info from the game pool: 1. 0 (with a message, nothing held) when the
  // game pool cannot give the frame info.
  static int Open();
  // 0 when not open or while a movie plays; else gives back everything
  // Open took: 1.
  static int Close();
  // 0 when not open, already playing or `index` is outside the movie
  // table; 0 with a message (the movie skipped) when the kit's player
  // cannot be made; else starts the movie: 1.
  static int Start(int32_t index);
  // 0 when not open or not playing; else asks the kit to stop (once for
  // the whole play): 1. The playing flag drops at the next Update.
  static int Stop();
  // The open flag: the frame draws only the movie while it is set.
  static int IsPlaying();
  // The playing flag: from Start until the kit reports the movie ended.
  static int IsMoviePlaying();
  // Once a frame; does nothing while no movie plays.
  static void Update();
  // Once a frame while open, after Update; does nothing while no movie
  // plays. Waits for the vertical blank after the one Update marked.
  static void Draw();
};

// The program-wide movie player. Its state belongs to the class, so every
// call through this object reaches the one player.
inline CMoviePlayer& GetMoviePlayer() {
  static CMoviePlayer player;
  return player;
}
