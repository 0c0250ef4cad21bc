/*
 * Runs a system save while the room is hidden and silent. StartRoomSave comes first,
 * FinishRoomSave is then called each frame until it answers true, and ShowRoomAfterSave brings the
 * room back. The caller holds the save pointer in between.
 */
#include "game/room/activities/RoomSaveRun.h"

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kRoomMusicKind = 1;
constexpr int32_t kRoomMusicStream = 57;
constexpr float kMusicFadeSeconds = 0.5f;

// Null when the current base is of another type or there is none, so each use tests it.
CKruVRBase* RoomBase() { return dynamic_cast<CKruVRBase*>(GetVRBase()); }

}  // namespace

CKruSystemSave* StartRoomSave(int32_t operation) {
  auto* save = new CKruSystemSave();
  if (save != nullptr) {
    save->SetData(&GetGameData().GetSaveData(), static_cast<int32_t>(sizeof(CKruSaveData)));
    save->Start(operation);
  }
  GetSoundManager().FadeOutBgm(1, kMusicFadeSeconds);
  // Hidden even when no save was made, so ShowRoomAfterSave is needed in that case too.
  if (CKruVRBase* base = RoomBase()) base->ShowRoom(false);
  return save;
}

bool FinishRoomSave(CKruSystemSave*& save, bool& succeeded) {
  succeeded = false;
  if (save != nullptr) {
    // `succeeded` stays false on the frames before the end and means something only once true is
    // returned.
    if (save->Update() == 0) return false;
    succeeded = save->IsSucceeded();
    delete save;
    save = nullptr;
  }
  return true;
}

void ShowRoomAfterSave() {
  GetSoundManager().PlayBgm(kRoomMusicKind, kRoomMusicStream, 1, 0, 0.0f, 0.0f, kMusicFadeSeconds, 0.0f);
  if (CKruVRBase* base = RoomBase()) {
    base->ShowRoom(true);
    base->GetEffectSlots().ShowAllAgain(GetRoomTime());
  }
  ShowRoomStatusTray(true);
}

void ShowRoomStatusTray(bool show) {
  if (CKruVRBase* base = RoomBase()) base->statusIcons.ShowAll(show ? 1 : 0);
}

}  // namespace LumisongRoom
