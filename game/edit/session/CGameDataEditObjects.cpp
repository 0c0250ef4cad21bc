// The game data's edit objects, made and freed where the session's type is
// known.
#include <new>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/edit/session/CKruEditSession.h"

int32_t CGameData::AllocEditObjects() {
  if (editSession_ != nullptr || editData_ != nullptr) return 0;
  void* sessionBlock = AllocateFromGamePool(sizeof(CKruEditSession));
  void* editBlock = AllocateFromGamePool(sizeof(CKruEditData));
  if (sessionBlock == nullptr || editBlock == nullptr) {
    // Half an edit mode cannot run: the caller goes back to the hub.
    FreeToGamePool(sessionBlock);
    FreeToGamePool(editBlock);
    return 0;
  }
  editSession_ = new (sessionBlock) CKruEditSession();
  editData_ = new (editBlock) CKruEditData();
  return 1;
}

int32_t CGameData::FreeEditObjects() {
  if (editSession_ == nullptr || editData_ == nullptr) return 0;
  // The session gives back what the edit loaded before the edit goes.
  editSession_->edit = editData_;
  editSession_->Leave();
  editSession_->~CKruEditSession();
  FreeToGamePool(editSession_);
  editSession_ = nullptr;
  editData_->PrepareDestroy();
  editData_->~CKruEditData();
  FreeToGamePool(editData_);
  editData_ = nullptr;
  return 1;
}
