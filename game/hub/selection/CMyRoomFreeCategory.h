// The hub's free-play category state: the window of the three song
// categories over an empty thumbnail. Decide goes on to the song list of
// the chosen category, cancel back to the top menu.
#pragma once

#include <cstdint>

#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CThumbnail.h"
#include "game/hub/selection/CThumbnailFreeCategory.h"
#include "game/hub/selection/CWindowFreeCategory.h"

namespace MyRoom {

class CMyRoom::CFreeCategory : public CHandlerState<CMyRoom::CFreeCategory> {
 public:
  explicit CFreeCategory(CMyRoom* owner);

  // No steps, row and value 0, decision 0.
  void Reset() override;
  // Hides the thumbnail.
  bool Hide() override;
  // Unloads the thumbnail, closes the window, empties the notices, the
  // help line and the caption.
  void Leave() override;
  // Opens the window on the hub's category and starts the opening.
  void Enter(ModeRecord& record) override;

  // The caption of category 0 to 2 (game text).
  static const char* GetCategoryText(int32_t category);

  // Update steps.
  bool Transition(ModeRecord& record);
  bool Input(ModeRecord& record);

  CWindowFreeCategory window;
  CHubTransition transition;
  CThumbnailFreeCategory thumbnail;
  ThumbnailText lines[CThumbnail::kTextLines] = {};
  int32_t selectedRow = 0;
  int32_t selectedValue = 0;
  // 1 decide, 0 cancel.
  int32_t decision = 0;

 private:
  void StartClosing();
  void Finish();
};

}  // namespace MyRoom
