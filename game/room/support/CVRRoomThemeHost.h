// The room object as the theme load's host: the room singer from the game
// data, notice 2 and the extra-content list from the room context, the
// room theme in the system save record, file routing through the file
// loader, the time from the room's mode record.
#pragma once

#include "game/room/support/CVRRoomTheme.h"

namespace LumisongRoom {

class CVRRoomThemeHost : public IVRThemeHost {
 public:
  int32_t GetSinger() override;
  bool GetNotice2() override;
  void SetNotice2() override;
  void SaveTheme(int32_t singer, int32_t theme) override;
  int32_t PrepareExtraTheme(int32_t record, int32_t files[kFurnitureCount + 1]) override;
  void RouteToExtra(bool extra) override;
  int64_t GetNow() override;
};

// The theme a room loads for singer `singer`'s saved theme (the own theme
// for one that is neither built in nor an extra theme the list holds).
int32_t GetRoomThemeToLoad(int32_t singer);

}  // namespace LumisongRoom
