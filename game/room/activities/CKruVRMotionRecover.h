// Puts the room singer back as it stood before the present scene changed
// it. Set up when the present scene opens, it records the character's
// place, angles, motion and the time within that motion's loop; added to
// the tree when the room view returns, its Init reloads the character
// from the room singer's module with the same motion sets in the order the
// character's motion-set list holds them, through a loader of its own,
// restores the recorded pose and motion, and ends itself. The character
// is left paused: the sequence resumes every room animation together.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/room/core/IVRTask.h"
#include "game/room/support/VRMotionSetList.h"

namespace stage {
class CKruPvChara;
}  // namespace stage

namespace LumisongRoom {

class CKruVRLoader;

class CKruVRMotionRecover : public IVRTask {
 public:
  enum Step : int32_t { kStepStart = 0, kStepCharacter = 1, kStepRun = 2, kStepNextSet = 3, kStepRestore = 4 };

  CKruVRMotionRecover();
  ~CKruVRMotionRecover() override;

  // Records the character and its list, its pose, current motion, the
  // loop time of the motion playing and whether its eyes are open; makes
  // the loader (null when the pool is full: nothing is reloaded then).
  void SetUp(stage::CKruPvChara* target, VRMotionSetList* list);
  // Whether there is a character to restore.
  bool IsReady() const { return character != nullptr; }

  // Polled by the tree; without a character or list it is ready at once.
  // Ends itself once the pose is back.
  int32_t Init() override;
  // Forgets the character and destroys the loader; a second call does
  // nothing more.
  void Exit() override;
  int32_t Update() override { return 0; }
  int32_t StoreState() override { return 0; }

  stage::CKruPvChara* character = nullptr;
  VRMotionSetList* motionList = nullptr;
  Gap::Math::igVec3f position{0.0f, 0.0f, 0.0f};
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  float rotationZ = 0.0f;
  int32_t motion = 0;
  int32_t step = kStepStart;
  CKruVRLoader* loader = nullptr;
  // Within the loop of the motion playing at set-up; 0 without one.
  int64_t loopTime = 0;
  uint8_t eyesOpen = 1;

 private:
  void DestroyLoader();
};

// The motion-set list entry the running recovery reloads (one for the
// program, as only one recovery runs at a time).
int32_t& MotionRecoverEntry();

}  // namespace LumisongRoom
