/*
 * Builds the task for a menu index: either the real activity or a placeholder that carries the
 * same kind. Both functions answer null for an index out of range, but only the real one accepts
 * the main menu's -1.
 */
#include "game/room/core/VRTaskFactory.h"

#include <iterator>

#include "game/room/activities/CKruVRAlarmClock.h"
#include "game/room/activities/CKruVRMp3Theater.h"
#include "game/room/activities/CKruVRNavigateTimer.h"
#include "game/room/activities/CKruVRPresent.h"
#include "game/room/activities/CKruVRPvTheater.h"
#include "game/room/activities/CKruVRSleepTimer.h"
#include "game/room/activities/CKruVRVisualLibrary.h"
#include "game/room/core/CKruVRMainMenu.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRPlaceholderMenu.h"
#include "game/room/layout/CKruVRLayoutChange.h"

namespace LumisongRoom {
namespace {

// The kinds of menus -1 to 7.
constexpr VRTaskKind kMenuKinds[] = {kTaskMainMenu,   kTaskLayoutChange,  kTaskPresent,
                                     kTaskMp3Theater, kTaskPvTheater,     kTaskVisualLibrary,
                                     kTaskSleepTimer, kTaskNavigateTimer, kTaskAlarmClock};
// The table has one entry more than there are menu activities because it starts with the main
// menu; a missing or extra entry stops the build.
static_assert(std::size(kMenuKinds) == kMenuTaskCount + 1, "the main menu and the menu tasks");

}  // namespace

void DestroyVRTask(IVRTask* task) { delete task; }

IVRTask* CreateMenuTask(int32_t index) {
  if (index < kMenuMain || index >= kMenuTaskCount) return nullptr;
  if (index == kMenuMain) return CreateVRTask<CKruVRMainMenu>();
  if (index == kMenuPresent) return CreateVRTask<CKruVRPresent>();
  if (index == kMenuSleepTimer) return CreateVRTask<CKruVRSleepTimer>();
  if (index == kMenuNavigateTimer) return CreateVRTask<CKruVRNavigateTimer>();
  if (index == kMenuAlarmClock) return CreateVRTask<CKruVRAlarmClock>();
  if (index == kMenuMp3Theater) return CreateVRTask<CKruVRMp3Theater>();
  if (index == kMenuPvTheater) return CreateVRTask<CKruVRPvTheater>(true);
  if (index == kMenuLayoutChange) return CreateVRTask<CKruVRLayoutChange>();
  // Only the visual library's index is left here, as the range test turned away anything outside
  // the menus.
  return CreateVRTask<CKruVRVisualLibrary>();
}

IVRTask* CreateMenuStandIn(int32_t index) {
  if (index < 0 || index >= kMenuTaskCount) return nullptr;
  // Shifted by one to pass the main menu: index 0 takes kMenuKinds[1], the layout change, and
  // index 7 takes kMenuKinds[8], the alarm clock.
  return CreateVRTask<CVRPlaceholderMenu>(kMenuKinds[index + 1], index, GetMenuActivityName(index));
}

}  // namespace LumisongRoom
