// The hub's help-item state: the player picks the help item the next song
// is played with (or none), reading each item's description beside the
// list. Entered from the song list, it always returns there.
#pragma once

#include <cstdint>

#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CThumbnail.h"
#include "game/hub/selection/CThumbnailHelp.h"
#include "game/hub/selection/CWindowFreeHelp.h"
#include "game/hub/selection/HelpDescription.h"

namespace MyRoom {

class CMyRoom::CHelp : public CHandlerState<CMyRoom::CHelp> {
 public:
  explicit CHelp(CMyRoom* owner);

  // No steps, row and value 0, the lines empty.
  void Reset() override;
  bool Hide() override;
  void Leave() override;
  // Opens the window on item 0 and starts the opening.
  void Enter(ModeRecord& record) override;

  bool Transition(ModeRecord& record);
  bool Input(ModeRecord& record);
  bool DrawLines(ModeRecord& record);

  CWindowFreeHelp window;
  CHubTransition transition;
  CThumbnailHelp thumbnail;
  int32_t selectedRow = 0;
  int32_t selectedValue = 0;
  HelpLine lines[kHelpLines] = {};

 private:
  void OnRowChanged(int32_t row, int32_t value);
};

}  // namespace MyRoom
