/*
 * Runs the hub object through the phases of a mode record: create and set up, update and draw,
 * destroy and hand over. The object is looked up anew on every call, so no pointer is kept between
 * frames.
 */
#include "game/hub/scenes/MyRoomScene.h"

#include <cstdio>
#include <new>

#include "game/app/AppClock.h"
#include "game/app/GamePool.h"
#include "game/app/RunFrame.h"
#include "game/hub/core/CMyRoom.h"

using MyRoom::CMyRoom;

void MyRoomScene(ModeRecord* record) {
  CMyRoom* room = MyRoom::GetMyRoom();
  switch (record->phase) {
    case kModeEnter: {
      if (room == nullptr) {
        void* storage = AllocateFromGamePool(sizeof(CMyRoom));
        if (storage == nullptr) return;
        room = new (storage) CMyRoom();
      }
      PauseAppClock();
      // Setup is called once a frame until it reports ready; the clock is paused only around each
      // call.
      const bool ready = room->Setup(*record);
      ResumeAppClock();
      if (ready) {
        record->phase = kModeRun;
        // For the tools that plan a headless run's presses: the frame whose
        // update is the hub's first.
        std::printf("koru2: the hub is ready at frame %u\n", GetRunFrame() + 1);
        std::fflush(stdout);
      }
      break;
    }
    case kModeRun:
      if (room == nullptr) {
        record->phase = kModeLeave;
        break;
      }
      room->Update(*record);
      room->Draw(*record);
      // Checked after Draw, so the last update is still drawn.
      if (room->IsFinished()) record->phase = kModeLeave;
      break;
    case kModeLeave:
    // An unknown phase is treated as leaving.
    default: {
      record->active = 0;
      // The next scene is read before the hub that holds it is destroyed; without one the record
      // stays inactive.
      ModeFunction next = room != nullptr ? room->GetNextScene() : nullptr;
      if (room != nullptr) {
        room->~CMyRoom();
        FreeToGamePool(room);
      }
      if (next != nullptr) {
        record->function = next;
        record->active = 1;
        record->phase = kModeEnter;
        record->step = 0;
      }
      break;
    }
  }
}
