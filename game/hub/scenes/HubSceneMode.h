// The mode record's three phases around a hub scene that the hub leaves to
// and that returns to it (the catalogue, the profile cards): its object from
// the game pool, its staged load with the application clock paused, its
// updates until it asks to leave, then its release and the hub again.
#pragma once

#include <cstdint>
#include <cstdio>

#include "game/app/AppClock.h"
#include "game/app/ModeSlots.h"
#include "game/app/RunFrame.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"

namespace hub {

// The record goes back to the hub, entered afresh.
inline void ReturnToHub(ModeRecord& record) {
  record.function = &MyRoomScene;
  record.active = 1;
  record.phase = kModeEnter;
  record.step = 0;
}

// `Scene` offers IsLoaded (), Load (record) (one step a call), Update
// (frame time, absolute time; true to leave) and Release (). Without room
// in the game pool the scene cannot run: a line names it (`name`, e.g. "the
// catalogue") and the hub comes back. With `announceReady` the frame of the
// scene's first update is printed, for the tools that plan a headless run's
// presses ("koru2: <name> are ready at frame N").
template <typename Scene>
void RunHubScene(ModeRecord& record, Scene*& scene, const char* name, bool announceReady) {
  switch (record.phase) {
    case kModeEnter:
      if (scene == nullptr) scene = NewSceneObject<Scene>();
      if (scene == nullptr) {
        std::printf("koru2: no memory is free for %s\n", name);
        std::fflush(stdout);
        ReturnToHub(record);
        return;
      }
      // The frame after the load reports done starts the scene.
      if (scene->IsLoaded()) {
        record.phase = kModeRun;
        if (announceReady) {
          std::printf("koru2: %s are ready at frame %u\n", name, GetRunFrame() + 1);
          std::fflush(stdout);
        }
        return;
      }
      PauseAppClock();
      scene->Load(record);
      ResumeAppClock();
      return;
    case kModeRun:
      if (scene->Update(record.frameTime, static_cast<int64_t>(record.absoluteTime))) record.phase = kModeLeave;
      return;
    case kModeLeave:
      record.active = 0;
      if (scene != nullptr) scene->Release();
      DeleteSceneObject(scene);
      ReturnToHub(record);
      return;
    default:
      return;
  }
}

}  // namespace hub
