// The room as the room script sees it: the script's commands reach the room
// base's characters block, camera rig and controllers, effect slots, theme,
// hand items, room sounds, script selection and the screen fade through
// this one object. It also gives each script task its loader: the loader
// task of the script that the base has made active, attached under it.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/room/script/IVRScriptRoom.h"

namespace stage {
class CKruPvChara;
}  // namespace stage

namespace LumisongRoom {

class CKruVRBase;
class CKruVRLoader;
class IVRTask;

class CVRScriptRoom final : public IVRScriptRoom {
 public:
  explicit CVRScriptRoom(CKruVRBase& base) : base_(base) {}
  CVRScriptRoom(const CVRScriptRoom&) = delete;
  CVRScriptRoom& operator=(const CVRScriptRoom&) = delete;

  // The script task whose Init and commands come next (its loader hangs
  // under it); null forgets it.
  void SetActiveScript(IVRTask* script);
  CKruVRLoader* GetLoader() const { return loader_; }

  float GetFrameTime() const override;
  int32_t GetRoomSinger() const override;
  int32_t GetSingerModule(int32_t singer) const override;
  CVRScriptSelection& GetSelection() override;
  void StartFadeIn(int32_t colour, float seconds) override;
  void StartFadeOut(int32_t colour, float seconds) override;

  void AttachLoader() override;
  int32_t UpdateLoader() override;
  void LoadCharacter(int32_t character, int32_t singer, int32_t module, int32_t set) override;
  void LoadMotionSet(int32_t character, int32_t singer, int32_t listId, int32_t set) override;
  void LoadEffectGroup(int32_t group) override;
  int32_t GetVisitSlot() const override;
  int32_t TakeVisitModule() override;
  void PrepareVisitModule(int32_t character, int32_t kind, int32_t a, int32_t b) override;

  bool GetPose(int32_t character, VRVector& position, VRVector& rotation) const override;
  void SetPosition(int32_t character, const VRVector& position) override;
  void SetRotation(int32_t character, const VRVector& degrees) override;
  int32_t GetCurrentMotion(int32_t character) const override;
  void PlayMotion(int32_t character, int32_t listId, int32_t motion, float frames) override;
  void ChangeMotion(int32_t character, int32_t index) override;
  void SetVisible(int32_t character, bool on) override;
  void SetExpression(int32_t character, int32_t preset) override;
  void SetMouthShape(int32_t character, int32_t shape, float seconds) override;
  void SelectPartShape(int32_t character, int32_t group, int32_t shape) override;
  void SetEyeShape(int32_t character, int32_t shape, float seconds, float value) override;
  void Blink(int32_t character, int32_t type, float seconds) override;
  void MoveCharacter(int32_t character, float seconds, const VRVector& target) override;
  void TurnCharacter(int32_t character, float seconds, const VRVector& degrees) override;
  void ScaleCharacters() override;

  void SetRigEye(const VRVector& eye) override;
  void SetRigTarget(const VRVector& target) override;
  void SetRigAngles(const VRVector& degrees) override;
  void SetRigDistance(float distance) override;
  void MoveRigEye(float seconds, const VRVector& eye) override;
  void TurnRig(float seconds, const VRVector& delta) override;
  void MoveRigDistance(float seconds, float distance) override;
  void MoveControllerTarget(float seconds, const VRVector& target) override;
  void SetFreeCamera(bool on) override;
  void SetRigMode(int32_t mode) override;
  void AimRigAtHead(int32_t character, const VRVector& offset) override;
  void SetHeadFollow(bool on, int32_t character, const VRVector& offset) override;
  void SetControllerLimit(int32_t record, bool on, float min, float max) override;

  void StartEffect(int32_t id, int32_t character, int32_t kind, const VRVector& offset) override;
  void StopEffect(int32_t id) override;
  void AimEffect(int32_t id, const VRVector& axis) override;
  void PlaceFurniture(int32_t model, const VRVector& position) override;
  void TurnFurniture(int32_t model, const VRVector& degrees) override;
  void LoadHandItem(int32_t slot, int32_t model, int32_t playMode, bool first, bool second) override;
  void ShowHandItem(int32_t slot, bool show) override;
  void PlaceHandItem(int32_t slot, const VRVector& position) override;
  void TurnHandItem(int32_t slot, const VRVector& degrees) override;
  void PutHandItem(int32_t character, int32_t hand, int32_t slot) override;
  void TakeHandItem(int32_t character, int32_t hand) override;
  void LoadSound(int32_t sound) override;
  void PlaySound(int32_t sound) override;

  void ResetAfterScript() override;
  bool IsKeepRoomState() const override;
  tagVRScriptKept& GetKeptScript() override;
  void StoreView() override;
  void RestoreView() override;

 private:
  CKruVRBase& base_;
  IVRTask* script_ = nullptr;
  CKruVRLoader* loader_ = nullptr;
};

// The world position of the character's "head" bone; false, `out`
// untouched, without a character or bone.
bool GetHeadPosition(const stage::CKruPvChara* character, Gap::Math::igVec3f& out);

}  // namespace LumisongRoom
