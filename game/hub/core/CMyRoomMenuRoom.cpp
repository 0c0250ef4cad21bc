#include "game/hub/core/CMyRoomMenuRoom.h"

#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/stage/CKruPvChara.h"

namespace MyRoom {
namespace {

constexpr int32_t kReactionSound = 104;
constexpr int32_t kStageSlot = 0;

}  // namespace

void ShowMenuRoom(CMyRoom& room, const ModeRecord& record) {
  room.stage.Select(kStageSlot, static_cast<int64_t>(record.absoluteTime));
  room.stage.SetVisible(true);
  if (room.singer != nullptr) room.singer->SetVisible(true, false);
}

void ProcessMenuCamera(CMyRoom& /*room*/, const ModeRecord& /*record*/) {
  // The hub object holds no camera control yet.
}

void StartMenuReaction(CMyRoom& /*room*/) { GetSoundManager().PlaySe(kReactionSound, 0); }

bool UpdateMenuReaction(CMyRoom& /*room*/, float /*frameTime*/) {
  // Without a decoration model the reaction is done at once.
  return true;
}

void PlayMenuTrack(CMyRoom& /*room*/, int32_t /*track*/) {
  // The hub object holds no music controller yet.
}

}  // namespace MyRoom
