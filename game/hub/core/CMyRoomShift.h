// The shift state (state 0): every change of hub state or scene runs
// through it. A target chooses a handler; the handler prepares and enters
// a destination state, leaves the hub for another scene, saves the system
// data, or shows the start notice, over as many frames as it needs.
#pragma once

#include <cstdint>

#include "game/hub/core/CMyRoom.h"

class CKruSystemSave;

namespace MyRoom {

// What a target's handler does.
enum class ShiftKind : uint8_t { kNone, kEnterState, kLeaveHub, kSystemSave, kStartNotice };

struct ShiftTargetRow {
  ShiftKind kind;
  // The destination state (kEnterState), else -1.
  int8_t state;
  // kEnterState: switch with the destination's Reset; target 1 switches
  // without.
  bool resetOnSwitch;
  // kEnterState: the prepare runs with the application clock paused (not
  // for the options).
  bool pauseClock;
  // kEnterState: the handler keeps a step (0 starts, 1 polls, others end).
  bool stepped;
  // kLeaveHub: the scene that follows the hub.
  ModeFunction scene;
};
// The row of target 1 to 19; null outside.
const ShiftTargetRow* FindShiftTarget(int32_t target);

class CMyRoom::CShift : public CTaskState {
 public:
  using Handler = bool (CShift::*)(ModeRecord& record);

  explicit CShift(CMyRoom* owner);
  // Leave.
  ~CShift() override;

  // step 0, no handler, no save job.
  void Reset() override;
  // True without a handler, else the handler's result.
  bool Update(ModeRecord& record) override;
  bool Draw(ModeRecord&) override { return true; }
  // Deletes the save job, then Reset.
  void Leave() override;

  // Chooses the handler of `target`; any other value leaves none. Keeps
  // `step`. Always true.
  bool SetTarget(int32_t target);
  int32_t GetTarget() const { return target; }

  int32_t step;
  Handler handler;
  CKruSystemSave* saveJob;

 private:
  bool EnterState(ModeRecord& record);
  bool LeaveHub(ModeRecord& record);
  bool SystemSave(ModeRecord& record);
  bool StartNotice(ModeRecord& record);

  int32_t target = 0;
};

}  // namespace MyRoom
