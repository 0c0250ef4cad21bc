// The hub's room entry (hub state 5, shift target 6): the list of the nine
// singer characters whose rooms can be visited, the description of the
// selected one, a confirmation, the singer's reaction, then the room mode
// with the chosen character.
#pragma once

#include <cstdint>

#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomMenuEntries.h"
#include "game/hub/core/CMyRoomRoomWindow.h"
#include "game/hub/core/CThumbnail.h"
#include "game/ui/CWindowCheck.h"

namespace MyRoom {

// The room entry's panel: no pictures, frame style 0; showing it shows the
// plain panel only.
class CThumbnailRoom : public CThumbnail {
 public:
  CThumbnailRoom() : CThumbnail(0, 0) {}

  void Show(bool on) override;
  int32_t GetSetNumber(int32_t /*index*/) override { return -1; }
  int32_t GetImageSet(int32_t /*a*/, int32_t /*b*/) override { return 0; }
  int32_t GetImageFrame(int32_t /*a*/, int32_t /*b*/) override { return 0; }
};

class CMyRoom::CRoom : public CHandlerState<CMyRoom::CRoom> {
 public:
  explicit CRoom(CMyRoom* room);
  ~CRoom() override;

  // Both handlers null, entry and value 0, the lines empty, not leaving,
  // no choice.
  void Reset() override;
  bool Hide() override;
  void Leave() override;

  // Always ready.
  bool Prepare(ModeRecord& record) override;
  void Enter(ModeRecord& record) override;

  int32_t GetEntry() const { return entry; }
  int32_t GetEntryValue() const { return entryValue; }
  int32_t GetChoice() const { return choice; }
  Handler GetUpdateHandler() const { return onUpdate; }
  const ThumbnailText& GetLine(int32_t i) const { return lines[i]; }

  // The handlers.
  bool Transition(ModeRecord& record);
  bool Idle(ModeRecord& record);
  bool ConfirmWait(ModeRecord& record);
  bool ReactionWait(ModeRecord& record);
  bool DrawLines(ModeRecord& record);

 private:
  void SelectEntry(int32_t row, int32_t value);
  void Confirm();
  bool AfterClose(ModeRecord& record);
  void SetLineBrightness(float brightness);

  CWindowRoom window;
  Window::CWindowCheck confirm;
  CHubTransition transition;
  CThumbnailRoom thumbnail;
  int32_t entry = 0;
  int32_t entryValue = 0;
  ThumbnailText lines[kMenuLineCount] = {};
  uint8_t leaving = 0;
  // 1 decided, 0 cancelled.
  int32_t choice = 0;
};

}  // namespace MyRoom
