// The hub's free-play song list: the songs of the hub's category, the info
// panel and thumbnail of the selected song, the music preview, the
// difficulty selector and the question before play. It leaves to the play
// mode with the choice in the game data (and comes back to the same song),
// or to the help items, the modules, or the categories.
#pragma once

#include <cstdint>

#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/selection/CThumbnailFree.h"
#include "game/hub/selection/CWindowFree.h"
#include "game/hub/selection/SongPanel.h"
#include "game/ui/CWindowCheck.h"

namespace MyRoom {

// What the song list leaves for.
enum FreeDecision : int32_t {
  kFreeBack = 0,
  kFreePlay = 1,
  kFreeHelp = 2,
  kFreeModules = 3,
};

class CMyRoom::CFree : public CHandlerState<CMyRoom::CFree> {
 public:
  explicit CFree(CMyRoom* owner);

  // Every field to its first value; the current window the category-0 one.
  void Reset() override;
  bool Hide() override;
  // Unloads the thumbnail, resets the catalogue, closes the window and
  // clears the notices, help line and caption.
  void Leave() override;
  // Loads the thumbnail's pictures, once a frame until done.
  bool Prepare(ModeRecord& record) override;
  // Opens the category's list (after the extra-content check in category
  // 2), on the song returned to when coming back from play, help or
  // modules.
  void Enter(ModeRecord& record) override;

  // Update steps and the draw step.
  bool ExtraCheck(ModeRecord& record);
  bool Transition(ModeRecord& record);
  bool SongList(ModeRecord& record);
  bool Difficulty(ModeRecord& record);
  bool Confirmation(ModeRecord& record);
  bool Leaving(ModeRecord& record);
  bool DrawPanel(ModeRecord& record);

  // The song the choice is of: the row's song, or for an extra-content row
  // the selected record's item number + 47 (-1 when that lies outside the
  // song records).
  int32_t ChosenSong() const;

  int32_t stepCounter = 0;
  CWindowFreeC00 windowC00;
  CWindowFreeC01 windowC01;
  CWindowFreeDLC windowDlc;
  CWindowFree* window = &windowC00;
  Window::CWindowCheck confirmation;
  CHubTransition transition;
  CThumbnailFree thumbnail;
  int32_t selectedRow = 0;
  int32_t song = 0;
  uint8_t previewPlaying = 0;
  uint8_t selectorOpen = 0;
  int32_t difficulty = 0;
  int32_t difficultyCount = 0;
  uint8_t thumbnailShown = 1;
  SongPanel panel;
  uint8_t confirmPending = 0;
  int32_t decision = kFreeBack;

 private:
  CWindowFree* WindowOf(int32_t category);
  ui::CUiListMenu* List() const;
  // Opens the current window, selects the first row and runs the row change.
  void OpenSongWindow(bool returning);
  void OnSongChanged(int32_t row, int32_t songId);
  void BuildSongPanel();
  void BuildDifficultyPanel();
  void StartClosing();
  void StopPreview();
  void OpenConfirmation();
  // Back from the difficulty selector or the question to the list.
  void ReturnToList();
  void Finish();
};

}  // namespace MyRoom
