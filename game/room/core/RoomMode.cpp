/*
 * Runs one phase of the room per call and moves on through the record's phase field. Entering
 * repeats until the room exists and its set-up answers nonzero; running ends when the room is gone
 * or its Update answers 0.
 */
#include "game/room/core/RoomMode.h"

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/ModeId.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CLoadingIndicator.h"

namespace LumisongRoom {
namespace {

void EnterRoom(ModeRecord& record) {
  CVRRoom* room = CVRRoom::GetInstance();
  if (room == nullptr) return;
  // The staged set-up's loads count as no frame time.
  PauseAppClock();
  if (room->SetUp(&record) == 0) return;
  ResumeAppClock();
  SetRoomSuccessor(GetModeFunction(ModeId::kHub));
  record.phase = kModeRun;
}

void LeaveRoom(ModeRecord& record) {
  record.active = 0;
  PauseAppClock();
  // The hub saves the room's changes when it starts.
  GetGameData().SetSaveRequest(true);
  if (CVRRoom* room = CVRRoom::PeekInstance()) room->Leave();
  CVRRoom::DestroyInstance();
  ui::GetLoadingIndicator().Show(1);
  // Read after Leave has run, so a successor chosen up to then counts. Phase and step are reset
  // for it to start from its entry.
  record.function = GetRoomSuccessor();
  record.active = 1;
  record.phase = kModeEnter;
  record.step = 0;
}

}  // namespace

void RoomMode(ModeRecord* record) {
  switch (record->phase) {
    case kModeEnter:
      EnterRoom(*record);
      break;
    case kModeRun: {
      CVRRoom* room = CVRRoom::PeekInstance();
      if (room == nullptr || room->Update() == 0) record->phase = kModeLeave;
      break;
    }
    default:
      LeaveRoom(*record);
      break;
  }
}

}  // namespace LumisongRoom
