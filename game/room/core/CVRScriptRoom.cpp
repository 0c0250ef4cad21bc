/*
 * Carries out a room script's commands on the room base, mostly by finding the character, item or
 * camera record concerned and converting the script's vectors to the engine's. Instant commands
 * write the value at once, while those with a duration only start a timed move in the characters
 * block, from the present value to the target. Loads go through a loader task: SetActiveScript
 * comes first, then AttachLoader, then the load commands, with UpdateLoader reporting progress.
 * StoreView and RestoreView carry camera and effects through the kept room state, and
 * ResetAfterScript clears up once the script task has ended.
 */
#include "game/room/core/CVRScriptRoom.h"

#include <cmath>
#include <numbers>

#include "engine/math/igMatrix44f.h"
#include "game/app/CGameData.h"
#include "game/app/save/ContentTables.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/KeptRoomState.h"
#include "game/room/script/CKruVRScript.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/RoomSounds.h"
#include "game/room/support/VRModelAttach.h"
#include "game/room/support/VRSingerQueries.h"
#include "game/stage/CEyeController.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"
#include "game/ui/AnimContextPool.h"
#include "game/ui/CUiNoticeBanner.h"

namespace LumisongRoom {
namespace {

// Hand item files are numbered on from here: model 3 is file 2607 + 3 = 2610.
constexpr int32_t kHandItemFileBase = 2607;
constexpr int32_t kStandingTarget = 0;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The two overloads convert in opposite directions, between the script's vector type and the
// engine's; the argument type picks the one that runs.
Gap::Math::igVec3f Vec(const VRVector& v) { return {v.x, v.y, v.z}; }
VRVector Vec(const Gap::Math::igVec3f& v) { return {v.x, v.y, v.z}; }

// What the room keeps of a script: its own record, then the view.
struct VRKeptScriptBlock {
  // Handed out by GetKeptScript for the script to fill; StoreView and RestoreView leave this part
  // alone.
  tagVRScriptKept script;
  stage::CameraSetup baseCamera;
  stage::CameraLimits limits;
  // Read from and written back to the camera controller one by one. The angles are in radians, the
  // unit SetFreeCamera gives to the same setters.
  float pitch, yaw, roll, distance;
  Gap::Math::igVec3f pan;
  CVRCameraRig rig;
  // Which camera the room drives (the script's rig or the free camera):
  // without it a kept rig comes back under the free camera's default view.
  VRCameraDrive drive;
};

// Views the script part of the kept room state as this record. Storing and restoring both come
// through here, so they agree on the layout.
VRKeptScriptBlock& KeptBlock() { return KeptRecord<VRKeptScriptBlock>(GetKeptRoomState().script); }

// Takes an untyped base so that it can also serve as the lookup callback in RestoreView; the
// pointer must come from a CKruVRBase. A slot out of range gives null, which the callers treat as
// nothing to do.
stage::CKruPvChara* CharacterOf(void* base, int32_t slot) {
  CVRCharacters& block = static_cast<CKruVRBase*>(base)->GetCharactersBlock();
  return slot >= 0 && slot < kRoomCharacterCount ? block.characters[slot] : nullptr;
}

}  // namespace

// Only forgets the old loader and does not delete it, because it belongs to the previous script
// task. The new script gets its own from AttachLoader.
void CVRScriptRoom::SetActiveScript(IVRTask* script) {
  script_ = script;
  loader_ = nullptr;
}

float CVRScriptRoom::GetFrameTime() const { return GetRoomFrameTime(); }
int32_t CVRScriptRoom::GetRoomSinger() const { return GetGameData().GetRoomCharacter(); }
int32_t CVRScriptRoom::GetSingerModule(int32_t singer) const {
  return GetGameData().GetSaveData().GetRoomModule(singer);
}
CVRScriptSelection& CVRScriptRoom::GetSelection() { return base_.GetScriptSelection(); }
// The namespace in front is needed: a plain StartFadeIn would find this member again and call
// itself without end. The same holds for StartFadeOut and IsKeepRoomState.
void CVRScriptRoom::StartFadeIn(int32_t colour, float seconds) { LumisongRoom::StartFadeIn(colour, seconds); }
void CVRScriptRoom::StartFadeOut(int32_t colour, float seconds) { LumisongRoom::StartFadeOut(colour, seconds); }

// --- Loads ------------------------------------------------------------------

void CVRScriptRoom::AttachLoader() {
  // One loader for each script: a second call changes nothing until SetActiveScript or
  // ResetAfterScript has cleared the pointer.
  if (script_ == nullptr || loader_ != nullptr) return;
  loader_ = new CKruVRLoader();
  // The loader is the script's child: it ends and is deleted with it.
  IVRTask::AddChild(script_, loader_);
}

int32_t CVRScriptRoom::UpdateLoader() { return loader_ != nullptr ? loader_->Update() : 0; }

void CVRScriptRoom::LoadCharacter(int32_t character, int32_t singer, int32_t module, int32_t set) {
  CVRCharacters& block = base_.GetCharactersBlock();
  if (character == 0) {
    // The singer's animations decode in a pool made anew for it.
    ui::ReleaseAnimContextPool();
    ui::CreateAnimContextPool();
  }
  // Recorded before the loader check, so the slot names its new module even when no load is
  // started. ScaleCharacters, LoadMotionSet and PrepareVisitModule rely on this value.
  block.slotModules[character] = module;
  if (loader_ == nullptr) return;
  loader_->SetCharacterJob(block.characters[character], &block.motionLists[character], singer, module, set,
                           character == 0 ? 1 : 0);
}

void CVRScriptRoom::LoadMotionSet(int32_t character, int32_t singer, int32_t listId, int32_t set) {
  CVRCharacters& block = base_.GetCharactersBlock();
  // A reference, so the correction below is written back to the slot and later steps, such as
  // ScaleCharacters, see the module that was really loaded. It also decides the head motion
  // variant requested at the end.
  int32_t& module = block.slotModules[character];
  // A module the loader found missing was replaced by the default one.
  if (GetRoomNotice1() && IsExtraModule(module)) module = GetDefaultModule(singer);
  if (loader_ == nullptr) return;
  loader_->SetMotionSetJob(block.characters[character], &block.motionLists[character], listId, MotionFileOf(set),
                           HeadMotionFileOf(set, GetRoomModuleMotionVariant(singer, module)));
}

void CVRScriptRoom::LoadEffectGroup(int32_t group) {
  if (loader_ != nullptr && (group == 0 || group == 1)) loader_->SetEffectGroupJob(group, 0);
}

int32_t CVRScriptRoom::GetVisitSlot() const { return base_.GetCharactersBlock().visitSlot; }

// Reading uses the prepared visit up: a second call returns -1 until PrepareVisitModule runs
// again. The slot is cleared too, so GetVisitSlot has to be asked before this call.
int32_t CVRScriptRoom::TakeVisitModule() {
  CVRCharacters& block = base_.GetCharactersBlock();
  const int32_t module = block.visitModule;
  block.visitModule = -1;
  block.visitSlot = kNoHandValue;
  return module;
}

// Collects rank and affection for each room singer and lets GetVisitModule choose from these, the
// slot's present module and the room singer's saved module. Nothing is loaded here; the choice
// waits in the characters block until TakeVisitModule fetches it.
void CVRScriptRoom::PrepareVisitModule(int32_t character, int32_t kind, int32_t a, int32_t b) {
  CVRCharacters& block = base_.GetCharactersBlock();
  const CKruSaveData& save = GetGameData().GetSaveData();
  SingerAffinity affinity{};
  for (int32_t s = 0; s < kRoomSingerCount; ++s) {
    affinity.rank[s] = save.AffectionRank(s);
    affinity.level[s] = save.GetAffection(s);
  }
  const int32_t roomModule = save.GetRoomModule(GetRoomSinger());
  block.visitSlot = static_cast<uint8_t>(character);
  block.visitModule = GetVisitModule(kind, block.slotModules[character], a, b, roomModule, affinity);
}

// --- Characters ---------------------------------------------------------------

bool CVRScriptRoom::GetPose(int32_t character, VRVector& position, VRVector& rotation) const {
  const stage::CKruPvChara* c = CharacterOf(&base_, character);
  // On false both outputs keep their old values, so callers must test the result before using
  // them.
  if (c == nullptr) return false;
  position = Vec(c->GetPosition());
  rotation = Vec(c->GetRotation());
  return true;
}

void CVRScriptRoom::SetPosition(int32_t character, const VRVector& position) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->SetPosition(position.x, position.y, position.z);
}

void CVRScriptRoom::SetRotation(int32_t character, const VRVector& degrees) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->SetRotation(degrees.x, degrees.y, degrees.z);
}

int32_t CVRScriptRoom::GetCurrentMotion(int32_t character) const {
  const stage::CKruPvChara* c = CharacterOf(&base_, character);
  return c != nullptr ? c->GetCurrentMotion() : 0;
}

void CVRScriptRoom::PlayMotion(int32_t character, int32_t listId, int32_t motion, float frames) {
  CVRCharacters& block = base_.GetCharactersBlock();
  // The script names a motion by list id and number; this turns the pair into an index into the
  // slot's own motion list. The change then goes through the characters block, unlike ChangeMotion
  // below, which takes a finished index straight to the character.
  const int32_t index = GetAnimationIndex(block.motionLists[character], listId, motion, GetRoomSinger());
  block.ChangeMotion(character, index, frames);
}

void CVRScriptRoom::ChangeMotion(int32_t character, int32_t index) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->ChangeMotion(index, 0, false, false, 0.0f);
}

void CVRScriptRoom::SetVisible(int32_t character, bool on) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->SetVisible(on, true);
}

void CVRScriptRoom::SetExpression(int32_t character, int32_t preset) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->SetExpression(preset);
}

void CVRScriptRoom::SetMouthShape(int32_t character, int32_t shape, float seconds) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->SetMouthShape(shape, seconds);
}

void CVRScriptRoom::SelectPartShape(int32_t character, int32_t group, int32_t shape) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->SelectPartShape(group, shape);
}

void CVRScriptRoom::SetEyeShape(int32_t character, int32_t shape, float seconds, float value) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->SetEyeShape(shape, seconds, value);
}

void CVRScriptRoom::Blink(int32_t character, int32_t type, float seconds) {
  if (stage::CKruPvChara* c = CharacterOf(&base_, character)) c->Blink(type, seconds);
}

void CVRScriptRoom::MoveCharacter(int32_t character, float seconds, const VRVector& target) {
  VRVector position{}, rotation{};
  // Besides giving the start point, this check guards the indexing below: it fails for a slot out
  // of range or without a character.
  if (!GetPose(character, position, rotation)) return;
  // Position and rotation have separate move records, so a turn does not overwrite a move in
  // progress. Passing the address of x hands over three floats, which relies on x, y and z lying
  // next to each other.
  StartTimedMove(base_.GetCharactersBlock().characterMoves[character][kMovePosition], &position.x, &target.x, seconds);
}

void CVRScriptRoom::TurnCharacter(int32_t character, float seconds, const VRVector& degrees) {
  VRVector position{}, rotation{};
  if (!GetPose(character, position, rotation)) return;
  StartTimedMove(base_.GetCharactersBlock().characterMoves[character][kMoveRotation], &rotation.x, &degrees.x, seconds);
}

void CVRScriptRoom::ScaleCharacters() {
  CVRCharacters& block = base_.GetCharactersBlock();
  for (int32_t i = 0; i < kRoomCharacterCount; ++i) {
    stage::CKruPvChara* c = block.characters[i];
    const int32_t module = block.slotModules[i];
    // A module of -1 marks a slot without a module, which has no singer to take a scale from.
    if (c == nullptr || module == -1) continue;
    int32_t singer = ModuleSinger(module);
    // For an extra module the singer is taken from the room singer's save entry and not from the
    // module number; without an entry singer 0 is used.
    if (IsExtraModule(module)) {
      const SaveEntry* entry = GetGameData().GetSaveData().GetRoomEntry(GetRoomSinger());
      singer = entry != nullptr ? CKruSaveData::GetEntrySinger(*entry) : 0;
    }
    const float scale = stage::GetCharaTableFloat(singer);
    // Clearing first keeps repeated calls from piling up "root" attachments, but it also drops
    // every other bone attachment of the character.
    c->RemoveAllBoneAttachments();
    c->CreateBoneAttachment("root");
    c->SetBoneAttachmentScale("root", scale, scale, scale);
  }
}

// --- Camera -------------------------------------------------------------------

void CVRScriptRoom::SetRigEye(const VRVector& eye) { base_.GetCameraRig().eye = Vec(eye); }
void CVRScriptRoom::SetRigTarget(const VRVector& target) { base_.GetCameraRig().target = Vec(target); }
void CVRScriptRoom::SetRigAngles(const VRVector& degrees) { base_.GetCameraRig().angles = Vec(degrees); }
void CVRScriptRoom::SetRigDistance(float distance) { base_.GetCameraRig().distance = distance; }

void CVRScriptRoom::MoveRigEye(float seconds, const VRVector& eye) {
  const CVRCameraRig& rig = base_.GetCameraRig();
  StartTimedMove(base_.GetCharactersBlock().moves[kMoveRigEye], &rig.eye.x, &eye.x, seconds);
}

// The angles are relative, unlike the targets of the other moves. The sum is not wrapped: from 350
// degrees a delta of 20 aims at 370, not at 10.
void CVRScriptRoom::TurnRig(float seconds, const VRVector& delta) {
  const Gap::Math::igVec3f& from = base_.GetCameraRig().angles;
  const float to[3] = {from.x + delta.x, from.y + delta.y, from.z + delta.z};
  StartTimedMove(base_.GetCharactersBlock().moves[kMoveRigAngles], &from.x, to, seconds);
}

void CVRScriptRoom::MoveRigDistance(float seconds, float distance) {
  // A timed move works on three floats, so the single distance goes in the first and the other two
  // stay 0.
  const float from[3] = {base_.GetCameraRig().distance, 0.0f, 0.0f};
  const float to[3] = {distance, 0.0f, 0.0f};
  StartTimedMove(base_.GetCharactersBlock().moves[kMoveRigDistance], from, to, seconds);
}

// Moves the target of the base camera setup, which is separate from the rig's target that
// SetRigTarget changes.
void CVRScriptRoom::MoveControllerTarget(float seconds, const VRVector& target) {
  StartTimedMove(base_.GetCharactersBlock().moves[kMoveControllerTarget], &base_.baseCamera.target.x, &target.x,
                 seconds);
}

void CVRScriptRoom::SetFreeCamera(bool on) {
  // Switching off only clears the flag; the free camera's own settings stay as they are.
  base_.GetCameraDrive().freeCamera = on ? 1 : 0;
  if (!on) return;
  // The free camera starts where the rig looks from and at.
  const CVRCameraRig& rig = base_.GetCameraRig();
  // A scratch rig, so that LookAtTarget builds its matrix here and the room's own rig is not
  // changed.
  CVRCameraRig frame;
  frame.SetUp();
  frame.eye = rig.eye;
  frame.target = rig.target;
  frame.LookAtTarget();
  stage::CameraSetup& setup = base_.freeCameraBase;
  // Starts as a copy of the base camera, so everything except the matrix and target set next is
  // taken over from it.
  setup = base_.baseCamera;
  setup.matrix = frame.matrix;
  setup.target = rig.target;
  stage::CCameraController& controller = base_.GetFreeCamera().controller;
  // Carried across Init and put back afterwards, so restarting the controller does not change the
  // auto-rotate setting.
  const int8_t rotate = controller.autoRotate;
  controller.Init(&setup, &base_.cameraLimits, false);
  controller.SetPitch(rig.angles.x * kRadiansPerDegree);
  // The controller's yaw is half a turn away from the rig's: a rig yaw of 0 becomes pi, and 90
  // degrees becomes 270, or 1.5 pi.
  controller.SetYaw((180.0f + rig.angles.y) * kRadiansPerDegree);
  controller.SetRoll(rig.angles.z * kRadiansPerDegree);
  controller.autoRotate = rotate;
  controller.Apply();
}

void CVRScriptRoom::SetRigMode(int32_t mode) { base_.GetCameraDrive().rigMode = mode; }

void CVRScriptRoom::AimRigAtHead(int32_t character, const VRVector& offset) {
  Gap::Math::igVec3f head{};
  // Aims once, at where the head is now. Without a head position the rig keeps its old target.
  if (!GetHeadPosition(CharacterOf(&base_, character), head)) return;
  base_.GetCameraRig().target = {head.x + offset.x, head.y + offset.y, head.z + offset.z};
}

// Stores the request without moving the camera. Character and offset are overwritten even when
// following is switched off.
void CVRScriptRoom::SetHeadFollow(bool on, int32_t character, const VRVector& offset) {
  VRCameraDrive& drive = base_.GetCameraDrive();
  drive.headFollow = on ? 1 : 0;
  drive.headCharacter = character;
  drive.headOffset = Vec(offset);
}

void CVRScriptRoom::SetControllerLimit(int32_t record, bool on, float min, float max) {
  // The order of this table is the meaning of the record number: 0 pitch, 1 yaw, 2 distance, 3
  // pan, 4 roll. Other numbers are ignored. SetFreeCamera passes the same limits to its
  // controller.
  stage::CameraLimit* limits[] = {&base_.cameraLimits.pitch, &base_.cameraLimits.yaw, &base_.cameraLimits.distance,
                                  &base_.cameraLimits.pan, &base_.cameraLimits.roll};
  if (record < 0 || record >= 5) return;
  *limits[record] = {static_cast<uint8_t>(on ? 1 : 0), min, max};
}

// --- Effects, furniture, hand items, sounds -----------------------------------

void CVRScriptRoom::StartEffect(int32_t id, int32_t character, int32_t kind, const VRVector& offset) {
  // Slots other than 0 and 1 are stored as no character, and this test comes before the narrowing
  // so that -1 does not turn into 255. Effect ids are narrowed as well and must lie in 0 to 255.
  const uint8_t slot = character == 0 || character == 1 ? static_cast<uint8_t>(character) : kNoEffectCharacter;
  base_.GetEffectSlots().Show(static_cast<uint8_t>(id), kind, slot, CharacterOf(&base_, character), Vec(offset),
                              GetRoomTime());
}

void CVRScriptRoom::StopEffect(int32_t id) { base_.GetEffectSlots().Remove(static_cast<uint8_t>(id)); }

void CVRScriptRoom::AimEffect(int32_t id, const VRVector& axis) {
  base_.GetEffectSlots().Turn(static_cast<uint8_t>(id), Vec(axis));
}

void CVRScriptRoom::PlaceFurniture(int32_t model, const VRVector& position) {
  base_.GetRoomStageBlock().theme.SetFurniturePosition(model, Vec(position));
}

void CVRScriptRoom::TurnFurniture(int32_t model, const VRVector& degrees) {
  base_.GetRoomStageBlock().theme.SetFurnitureRotation(model, Vec(degrees));
}

void CVRScriptRoom::LoadHandItem(int32_t slot, int32_t model, int32_t playMode, bool first, bool second) {
  CVRCharacters& block = base_.GetCharactersBlock();
  // Needs an attached loader as well as an existing model object in the slot, since the load fills
  // that object and does not create one.
  if (loader_ == nullptr || slot < 0 || slot >= kHandItemCount || block.handModels[slot] == nullptr) return;
  loader_->SetItemJob(kHandItemFileBase + model, block.handModels[slot], playMode, first ? 1 : 0, second ? 1 : 0, 0);
}

void CVRScriptRoom::ShowHandItem(int32_t slot, bool show) {
  CVRCharacters& block = base_.GetCharactersBlock();
  if (slot < 0 || slot >= kHandItemCount || block.handModels[slot] == nullptr) return;
  if (show) {
    // Attach and detach must name the same target, or hiding would leave the model on its layers.
    // The flag set afterwards records which of the two happened last.
    AttachModelToLayers(*block.handModels[slot], kStandingTarget);
  } else {
    DetachModelFromLayers(*block.handModels[slot], kStandingTarget);
  }
  block.shownInRoom[slot] = show ? 1 : 0;
}

void CVRScriptRoom::PlaceHandItem(int32_t slot, const VRVector& position) {
  CVRCharacters& block = base_.GetCharactersBlock();
  if (slot >= 0 && slot < kHandItemCount && block.handModels[slot] != nullptr) {
    block.handModels[slot]->SetPosition(position.x, position.y, position.z);
  }
}

void CVRScriptRoom::TurnHandItem(int32_t slot, const VRVector& degrees) {
  CVRCharacters& block = base_.GetCharactersBlock();
  if (slot < 0 || slot >= kHandItemCount || block.handModels[slot] == nullptr) return;
  block.handModels[slot]->SetRotationX(degrees.x);
  block.handModels[slot]->SetRotationY(degrees.y);
  block.handModels[slot]->SetRotationZ(degrees.z);
}

void CVRScriptRoom::PutHandItem(int32_t character, int32_t hand, int32_t slot) {
  base_.GetCharactersBlock().PutHandItem(character, hand, slot);
}

void CVRScriptRoom::TakeHandItem(int32_t character, int32_t hand) {
  base_.GetCharactersBlock().TakeHandItem(character, hand);
}

void CVRScriptRoom::LoadSound(int32_t sound) { LoadRoomSound(sound); }
void CVRScriptRoom::PlaySound(int32_t sound) { PlayRoomSound(sound); }

// --- Leaving and coming back -----------------------------------------------------

void CVRScriptRoom::ResetAfterScript() {
  // Removes what a script leaves on the shared room: bone attachments, effects, furniture
  // placement and sounds. Camera, rig, hand items and a prepared visit module stay as they are.
  CVRCharacters& block = base_.GetCharactersBlock();
  for (int32_t i = 0; i < kRoomCharacterCount; ++i) {
    // Tests the same two conditions as ScaleCharacters, so each slot that was scaled there is
    // covered.
    if (block.characters[i] != nullptr && block.slotModules[i] != -1) block.characters[i]->RemoveAllBoneAttachments();
  }
  base_.GetEffectSlots().Clear();
  base_.GetRoomStageBlock().theme.ResetFurniturePlacement(GetRoomTime());
  UnloadAllRoomSounds();
  // The loader was the script's child and has gone with it.
  loader_ = nullptr;
  script_ = nullptr;
}

bool CVRScriptRoom::IsKeepRoomState() const { return LumisongRoom::IsKeepRoomState(); }

// A reference into the kept state itself, so whatever the script writes through it is stored at
// once.
tagVRScriptKept& CVRScriptRoom::GetKeptScript() { return KeptBlock().script; }

// Copies the values out of the live objects, so the kept view does not depend on the room base
// staying alive. RestoreView is the exact counterpart; a field added to one has to be added to the
// other.
void CVRScriptRoom::StoreView() {
  VRKeptScriptBlock& kept = KeptBlock();
  const stage::CCameraController& controller = base_.GetCameraController();
  kept.baseCamera = base_.baseCamera;
  kept.limits = base_.cameraLimits;
  kept.pitch = controller.GetPitch();
  kept.yaw = controller.GetYaw();
  kept.roll = controller.GetRoll();
  kept.distance = controller.GetDistance();
  kept.pan = controller.GetPan();
  kept.rig = base_.GetCameraRig();
  kept.drive = base_.GetCameraDrive();
  base_.GetEffectSlots().KeepInRoomState();
}

void CVRScriptRoom::RestoreView() {
  const VRKeptScriptBlock& kept = KeptBlock();
  // Characters are looked up again by slot in this room's base, because pointers from the earlier
  // room would no longer hold. They therefore have to be in their slots before this call.
  base_.GetEffectSlots().RestoreFromRoomState(&CharacterOf, &base_, GetRoomTime());
  base_.baseCamera = kept.baseCamera;
  base_.cameraLimits = kept.limits;
  stage::CCameraController& controller = base_.GetCameraController();
  controller.SetPitch(kept.pitch);
  controller.SetYaw(kept.yaw);
  controller.SetRoll(kept.roll);
  controller.SetDistance(kept.distance);
  controller.SetPan(kept.pan);
  // Comes after all five values are set, so the controller applies the complete view in one go.
  controller.Apply();
  base_.GetCameraRig() = kept.rig;
  base_.GetCameraDrive() = kept.drive;
}

bool GetHeadPosition(const stage::CKruPvChara* character, Gap::Math::igVec3f& out) {
  Gap::Math::igMatrix44f world;
  // The null test stands first, so the actor and bone are asked for only when there is a
  // character. The position is the translation part of the bone's world matrix.
  if (character == nullptr || !stage::GetBoneWorldMatrix(character->GetActor(), character->GetHeadBone(), world))
    return false;
  Gap::Math::igMatrix44f::getTranslation(world, out);
  return true;
}

}  // namespace LumisongRoom
