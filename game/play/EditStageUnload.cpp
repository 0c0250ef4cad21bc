// The edit's stage state from a fresh start to everything given back: the
// singers held, the second singer's life, and the unloading of all that
// the loaders brought onto the stage.
#include <algorithm>
#include <new>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"

void CKruEditData::ResetStage() {
  std::fill(std::begin(stageLoaded_), std::end(stageLoaded_), 0);
  for (auto& handles : propHandles_) std::fill(std::begin(handles), std::end(handles), -1);
  std::fill(std::begin(motionLoaded_), std::end(motionLoaded_), 0);
  attachmentsLoaded_ = 0;
  loadStep_ = 0;
  loadPhase_ = 0;
  loadSlotIndex_ = 0;
  for (int32_t i = 0; i < 2; ++i) {
    singerCharas_[i] = nullptr;
    for (int32_t& file : singerFiles_[i]) file = -1;
    for (int32_t& file : singerMotionFiles_[i]) file = -1;
    singerStates_[i] = SingerState{};
    singerMoves_[i] = SingerMove{};
  }
  singerCharas_[0] = &stage::GetPvCharacter();
  cameraMove_ = CameraMove{};
  scanFailed_ = 0;
  effectSlot_ = -1;
  effectHandle_ = -1;
  SetRefresh();
}

void CKruEditData::ReleaseSingers() {
  if (stage::CKruPvChara* first = singerCharas_[0]) {
    first->RemoveAllBoneAttachments();
    first->Release();
  }
  singerCharas_[0] = nullptr;
  ReleaseSecondSinger();
}

void CKruEditData::ReleaseSecondSinger() {
  stage::CKruPvChara* second = singerCharas_[1];
  if (second == nullptr) return;
  second->RemoveAllBoneAttachments();
  second->Release();
  second->~CKruPvChara();
  FreeToGamePool(second);
  singerCharas_[1] = nullptr;
}

// The second singer lives in the game pool, which may be full: the slot
// then stays empty and the caller refuses.
stage::CKruPvChara* CKruEditData::EnsureSecondSinger() {
  if (singerCharas_[1] != nullptr) return nullptr;
  void* block = AllocateFromGamePool(sizeof(stage::CKruPvChara));
  if (block == nullptr) return nullptr;
  singerCharas_[1] = new (block) stage::CKruPvChara();
  return singerCharas_[1];
}

bool CKruEditData::EnsureChartSingers() {
  if (GetSettingWord(1) == -1) return true;
  if (singerCharas_[1] == nullptr) EnsureSecondSinger();
  return singerCharas_[1] != nullptr;
}

void CKruEditData::UnloadResources() {
  ReleaseAttachmentModels();
  for (int32_t slot = 0; slot < kEditStageSlotCount; ++slot) {
    if (stageLoaded_[slot] != 0) ReleaseStageSlot(slot);
    if (chart_.slots[kEditStageSlotFirst + slot] >= 0) stageLoaded_[slot] = 0;
  }
  for (SingerState& state : singerStates_) state.motion = 0;
  ReleaseHandItems();
  for (stage::CKruPvChara* singer : singerCharas_) {
    if (singer != nullptr) singer->ClearMotionSet(0);
  }
  for (int32_t slot = 1; slot < kEditMotionSlotCount; ++slot) {
    if (chart_.slots[kEditMotionSlotFirst + slot] >= 0) motionLoaded_[slot] = 0;
  }
  for (int32_t i = 0; i < 2; ++i) {
    stage::CKruPvChara* singer = singerCharas_[i];
    if (singer == nullptr) continue;
    singer->SetVisible(false, false);
    singer->Release();
    // The module is stored again so that the next load brings it back.
    const int32_t module = chart_.modules[i];
    chart_.modules[i] = -1;
    if (module != -1) SetSingerModule(i, module);
  }
  ClearEffects();
  SetRefresh();
}
