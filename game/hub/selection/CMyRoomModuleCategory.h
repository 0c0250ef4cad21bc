// The hub's module category state: the window of the nine singers and the
// extra-content modules, entered from the top menu or from a song of the
// song list. From a song it first readies the song's singers (a second one
// for a duet, loaded from the saved second module, falling back with a
// notice when that module's extra content is missing), places them side by
// side, and START switches which one is dressed. Decide goes on to the
// module window of the chosen category; cancel goes back to the menu (or
// through it to the song list) and releases the second singer.
#pragma once

#include <cstdint>

#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/selection/CThumbnailModule.h"
#include "game/hub/selection/CWindowModuleCategory.h"

namespace MyRoom {

class CMyRoom::CModuleCategory : public CHandlerState<CMyRoom::CModuleCategory> {
 public:
  explicit CModuleCategory(CMyRoom* owner);

  void Reset() override;
  bool Hide() override;
  // Leaving the module states (cancel) also unloads the thumbnail, releases
  // the decoration groups 0 to 4 and hides the second singer.
  void Leave() override;
  // Polled: the singers of the song (staged), the decoration and the
  // thumbnail's pictures; at once when they are ready from a first visit.
  bool Prepare(ModeRecord& record) override;
  void Enter(ModeRecord& record) override;

  // Update steps and the draw step.
  bool Notice(ModeRecord& record);
  bool Transition(ModeRecord& record);
  bool Input(ModeRecord& record);
  bool MoveWait(ModeRecord& record);
  bool DrawLines(ModeRecord& record);

  int32_t stepCounter = 0;
  CWindowModuleCategory window;
  CHubTransition transition;
  CThumbnailModule thumbnail;
  SingerMove move{};
  ThumbnailText lines[2] = {};
  int32_t selectedRow = 0;
  int32_t selectedValue = 0;
  uint8_t thumbnailShown = 1;
  // 1 decide, 0 cancel.
  int32_t decision = 0;

 private:
  void OpenWindow();
  void PlaceSingers();
  void StartOpening(ModeRecord& record);
  void OnRowChanged(int32_t row, int32_t value);
  void StartClosing();
  void Finish();
};

}  // namespace MyRoom
