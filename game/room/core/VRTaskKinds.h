// The room's task kinds: each task class passes its kind's priority, id and
// delete flag to the task base. Ids 7 and 12 are not used.
#pragma once

#include <cstdint>
#include <iterator>

namespace LumisongRoom {

enum VRTaskKind : int16_t {
  kTaskSequence = 0,
  kTaskBase = 1,
  kTaskScript = 2,
  kTaskFade = 3,
  kTaskLoader = 4,
  kTaskMainMenu = 5,
  kTaskAlarmClock = 6,
  kTaskLayoutChange = 8,
  kTaskMp3Theater = 9,
  kTaskPresent = 10,
  kTaskPvTheater = 11,
  kTaskSleepTimer = 13,
  kTaskAlarmTimer = 14,
  kTaskNtSleepTimer = 15,
  kTaskVisualLibrary = 16,
  kTaskNavigateTimer = 17,
  kTaskMotionRecover = 18,
  kTaskDlcSoundChecker = 19,
};

struct VRTaskKindRow {
  VRTaskKind kind;  // also the task's id
  int16_t priority;
  uint8_t deleteFlag;
};

// Lower priorities come first among siblings under a parent.
inline constexpr VRTaskKindRow kVRTaskKinds[] = {
    {kTaskSequence, 0, 1},      {kTaskBase, 3, 1},          {kTaskScript, 4, 1},
    {kTaskFade, 5, 1},          {kTaskLoader, 6, 1},        {kTaskMainMenu, 7, 0},
    {kTaskAlarmClock, 8, 0},    {kTaskLayoutChange, 8, 0},  {kTaskMp3Theater, 8, 0},
    {kTaskPresent, 8, 0},       {kTaskPvTheater, 8, 0},     {kTaskSleepTimer, 8, 0},
    {kTaskAlarmTimer, 2, 0},    {kTaskNtSleepTimer, 2, 0},  {kTaskVisualLibrary, 8, 0},
    {kTaskNavigateTimer, 8, 0}, {kTaskMotionRecover, 8, 0}, {kTaskDlcSoundChecker, 0, 0},
};
static_assert(std::size(kVRTaskKinds) == 18, "the room's 18 task kinds");

// The row of `kind`; the sequence's row for a kind that is not listed.
constexpr const VRTaskKindRow& GetVRTaskKind(VRTaskKind kind) {
  for (const VRTaskKindRow& row : kVRTaskKinds) {
    if (row.kind == kind) return row;
  }
  return kVRTaskKinds[0];
}

}  // namespace LumisongRoom
