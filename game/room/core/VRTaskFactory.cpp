#include "game/room/core/VRTaskFactory.h"

#include <iterator>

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
static_assert(std::size(kMenuKinds) == kMenuTaskCount + 1, "the main menu and the menu tasks");

}  // namespace

void DestroyVRTask(IVRTask* task) { delete task; }

IVRTask* CreateMenuTask(int32_t index) {
  if (index < kMenuMain || index >= kMenuTaskCount) return nullptr;
  if (index == kMenuMain) return CreateVRTask<CKruVRMainMenu>();
  if (index == kMenuLayoutChange) return CreateVRTask<CKruVRLayoutChange>();
  // Until the activities exist, each is the placeholder of its kind.
  return CreateVRTask<CVRPlaceholderMenu>(kMenuKinds[index + 1], index, GetMenuActivityName(index));
}

}  // namespace LumisongRoom
