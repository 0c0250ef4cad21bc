// The hub's top menu (hub state 1): the ten-entry list beside the room, the
// description of the selected entry, the confirmation before an entry that
// leaves the hub, the singer's reaction, and the shift to the entry's
// destination. It opens on the entry chosen last time.
#pragma once

#include <cstdint>

#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomMenuEntries.h"
#include "game/hub/core/CMyRoomMenuThumbnail.h"
#include "game/hub/core/CMyRoomMenuWindow.h"
#include "game/hub/core/CThumbnail.h"
#include "game/ui/CWindowCheck.h"

namespace MyRoom {

class CMyRoom::CMenu : public CHandlerState<CMyRoom::CMenu> {
 public:
  explicit CMenu(CMyRoom* room);
  ~CMenu() override;

  // Both handlers null, entry and value 0, the lines empty, not leaving.
  void Reset() override;
  bool Hide() override;
  void Leave() override;

  // Always ready.
  bool Prepare(ModeRecord& record) override;
  // Right after the shift made the menu current.
  void Enter(ModeRecord& record) override;

  int32_t GetEntry() const { return entry; }
  int32_t GetEntryValue() const { return entryValue; }
  Handler GetUpdateHandler() const { return onUpdate; }
  bool IsLeaving() const { return leaving != 0; }
  // Description line i, 0 to 3.
  const ThumbnailText& GetLine(int32_t i) const { return lines[i]; }

  // The handlers.
  bool Transition(ModeRecord& record);
  bool Idle(ModeRecord& record);
  bool ConfirmWait(ModeRecord& record);
  bool ReactionWait(ModeRecord& record);
  bool DrawLines(ModeRecord& record);

 private:
  void SelectEntry(int32_t row, int32_t value);
  bool Choose(int32_t row, bool triangle);
  void Confirm();
  bool AfterClose(ModeRecord& record);
  void SetLineBrightness(float brightness);

  CWindowMenu window;
  Window::CWindowCheck confirm;
  CHubTransition transition;
  CThumbnailMenu thumbnail;
  int32_t entry = 0;
  int32_t entryValue = 0;
  ThumbnailText lines[kMenuLineCount] = {};
  uint8_t leaving = 0;
};

}  // namespace MyRoom
