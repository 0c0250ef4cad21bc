// The hub's options (hub state 6): music and effect volumes and the two
// switches change with LEFT and RIGHT, apply at once and go into the save
// record; leaving checks the switches (either may be turned off with a
// message), saves the system data and returns to the menu. The fifth item,
// while offered, leads to the system-data scene.
#pragma once

#include <cstdint>

#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomMenuEntries.h"
#include "game/hub/core/CMyRoomMenuThumbnail.h"
#include "game/hub/core/CMyRoomOptionItems.h"
#include "game/hub/core/CMyRoomOptionWindow.h"
#include "game/hub/core/CThumbnail.h"
#include "game/ui/CWindowCheck.h"

namespace MyRoom {

class CMyRoom::COption : public CHandlerState<CMyRoom::COption> {
 public:
  explicit COption(CMyRoom* room);
  ~COption() override;

  void Reset() override;
  bool Hide() override;
  void Leave() override;

  // Always ready.
  bool Prepare(ModeRecord& record) override;
  void Enter(ModeRecord& record) override;

  int32_t GetItem() const { return item; }
  Handler GetUpdateHandler() const { return onUpdate; }
  const char* GetLabel(int32_t n) const { return n >= 0 && n < kOptionValueItems ? labels[n] : ""; }
  // Description line i, 0 to 3.
  const ThumbnailText& GetLine(int32_t i) const { return lines[i]; }

  // The handlers.
  bool Transition(ModeRecord& record);
  bool Idle(ModeRecord& record);
  bool ConfirmWait(ModeRecord& record);
  bool MessageWait(ModeRecord& record);
  bool ReactionWait(ModeRecord& record);
  bool SaveAndReturn(ModeRecord& record);
  bool DrawLines(ModeRecord& record);

 private:
  void SelectItem(int32_t row, int32_t value);
  // One LEFT or RIGHT on the selected item.
  void Adjust(int32_t direction);
  void FormatLabel(int32_t n);
  void RefreshMarks();
  void Confirm();
  bool AfterClose(ModeRecord& record);
  bool CheckAutoSave();
  bool CheckInstalledData();
  // A message window of `count` lines, the hub texts `texts`.
  void OpenMessage(int32_t width, const int16_t* texts, int32_t count);
  void SetLineBrightness(float brightness);

  CWindowOption window;
  CHubTransition transition;
  CThumbnailOption thumbnail;
  int32_t item = 0;
  int32_t itemValue = 0;
  ThumbnailText lines[kMenuLineCount] = {};
  char labels[kOptionValueItems][kOptionLabelBytes] = {};
  Window::CWindowCheck confirm;
  uint8_t leaving = 0;
  int32_t choice = 0;
};

}  // namespace MyRoom
