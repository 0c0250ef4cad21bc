// The script's effect models: groups of the object pool shown at a point,
// their handles kept in six 1-based handle slots for a later hide. The demo
// leaves out its song's own effect group.
#include <iterator>

#include "engine/sg/igTransform.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/play/CPvScriptPlayerEffects.h"
#include "game/play/SongTable.h"
#include "game/play/SongTableBillboards.h"

namespace play {

namespace {

// The effect group each built-in song leaves out in the demo; 0 for songs
// past the table (extra songs).
constexpr int32_t kDemoEffectGroups[47] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  2, 0,
                                           2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 4, 0, 0, 5, 0, 0, 5, 0, 0, 3, 0, 15, 0};

// Set when the demo left a group out: the next hide (or replacement) of a
// handle slot is skipped, as that slot holds no model of the group.
uint8_t gEffectSkip = 0;

int32_t DemoEffectGroup(int32_t song) {
  return song >= 0 && song < static_cast<int32_t>(std::size(kDemoEffectGroups)) ? kDemoEffectGroups[song] : 0;
}

// The only effects shown over the coloured background.
bool ShownOnColouredBackground(int32_t song, int32_t group) {
  return (song == 22 && group == 5) || (song == 24 && group == 0) || (song == 39 && group == 1);
}

// Places an overlay-space model: translation, then the look from the origin
// down -z, then back out of the camera's overlay view (row vectors).
void PlaceInOverlay(Gap::Sg::igTransform* node, const stage::CSceneCamera& camera, float x, float y, float z) {
  using Gap::Math::igMatrix44f;
  using Gap::Math::igVec3f;
  igMatrix44f place;
  igMatrix44f::makeTranslation(place, igVec3f(x, y, z));
  igMatrix44f look;
  igMatrix44f::makeLookAt(look, igVec3f(0.0f, 0.0f, 0.0f), igVec3f(0.0f, 0.0f, -1.0f), igVec3f(0.0f, 1.0f, 0.0f));
  igMatrix44f inverseView;
  igMatrix44f::invert(inverseView, camera.GetOverlayViewMatrix());
  igMatrix44f placed;
  igMatrix44f::multiply(placed, place, look);
  igMatrix44f::multiply(node->_m, placed, inverseView);
}

}  // namespace

int32_t CPvScriptPlayer::ShowEffectGroup(int32_t group, float x, float y, float z, int64_t now) {
  const int32_t song = scene_ != nullptr ? scene_->GetSongId() : -1;
  if (gameData_ != nullptr && gameData_->GetPlayType() == kPlayDemo && group == DemoEffectGroup(song)) {
    gEffectSkip = 1;
    return -1;
  }
  if (objectPool_ == nullptr) return -1;
  const int32_t handle = objectPool_->Show(group, now, kPoolKeepLayer, nullptr);
  if (handle == -1) return -1;
  // A built-in song's record may turn the group's models to the viewer;
  // extra songs and edit play (source -1) keep the model's own mode.
  const int32_t source = scene_ != nullptr ? scene_->GetSongSource() : -1;
  if (int32_t mode = 0; GetSongBillboard(GetSongRecord(source), group, &mode)) {
    if (Gap::Sg::igBillboard* billboard = GetPoolModelBillboard(handle); billboard != nullptr) billboard->_mode = mode;
  }
  if (objectPool_->GetExtra(handle) == 0) {
    objectPool_->SetModelPosition(handle, x, y, z);
  } else if (stage::CModelObject* model = objectPool_->GetModel(handle); model != nullptr && model->GetNode()) {
    PlaceInOverlay(model->GetNode(), *camera_, x, y, z);
  }
  return handle;
}

void CPvScriptPlayer::HideEffectSlot(int32_t slot) {
  // An empty slot holds -1, which the pool would take for every copy.
  if (objectPool_ != nullptr && effectHandles_[slot] != -1) objectPool_->Hide(effectHandles_[slot], nullptr);
}

bool CPvScriptPlayer::ExecuteEffectModel(int32_t opcode, const int32_t* p, int64_t now) {
  if (opcode == kOpEffectModelHide) {
    const int32_t slot = p[0] - 1;
    if (slot >= 0 && slot < kEffectSlots) HideEffectSlot(slot);
    return true;
  }
  if (opcode != kOpEffectModel) return false;
  const int32_t previous = p[0];
  const int32_t group = p[1] == -1 ? -1 : p[1] - 1;
  const float x = PvThousandths(p[2]);
  const float y = PvThousandths(p[3]);
  const float z = PvThousandths(p[4]);
  const int32_t slot = p[5] == -1 ? -1 : p[5] - 1;
  const bool slotValid = slot >= 0 && slot < kEffectSlots;
  // A slot word naming none of the six does nothing, but -1 (no slot) may
  // show a group without keeping it.
  if (slot != -1 && !slotValid) return true;
  if (gameData_ != nullptr && gameData_->GetColoredBackground() &&
      !ShownOnColouredBackground(scene_ != nullptr ? scene_->GetSongId() : -1, group)) {
    return true;
  }
  if (previous == -1) {
    if (group == -1 || !slotValid) return true;
    HideEffectSlot(slot);
    const int32_t handle = ShowEffectGroup(group, x, y, z, now);
    if (gEffectSkip == 0) effectHandles_[slot] = handle;
    gEffectSkip = 0;
  } else if (group == -1) {
    if (gEffectSkip == 0 && slotValid) HideEffectSlot(slot);
    gEffectSkip = 0;
  } else {
    const int32_t handle = ShowEffectGroup(group, x, y, z, now);
    if (slotValid && gEffectSkip == 0) effectHandles_[slot] = handle;
  }
  return true;
}

}  // namespace play
