// What the room script's commands act on: the room's two characters, their
// loads, the camera rig and controllers, the effect slots, the theme's
// furniture, the hand items, the room sounds, the screen fade and the
// script selection. The room gives the script task one such object; every
// value it receives has passed the command's checks (characters 0 or 1,
// hand-item models 0 to 3, theme models 1 to 5, sounds 0 to 47).
#pragma once

#include <cstdint>

namespace LumisongRoom {

class CVRScriptSelection;
struct tagVRScriptKept;

struct VRVector {
  float x, y, z;
};

class IVRScriptRoom {
 public:
  // --- The room ---------------------------------------------------------
  // Seconds of the current frame.
  virtual float GetFrameTime() const = 0;
  // The singer whose room it is (0 to 8).
  virtual int32_t GetRoomSinger() const = 0;
  // The module the player chose for `singer` (0 to 8).
  virtual int32_t GetSingerModule(int32_t singer) const = 0;
  virtual CVRScriptSelection& GetSelection() = 0;
  // Fades the screen from (in) or to (out) 0xRRGGBB (-1 white).
  virtual void StartFadeIn(int32_t colour, float seconds) = 0;
  virtual void StartFadeOut(int32_t colour, float seconds) = 0;

  // --- Loads (the start block) -------------------------------------------
  // Gives the loader its task under the script.
  virtual void AttachLoader() = 0;
  // One step of the loader: 0 when nothing is left to load.
  virtual int32_t UpdateLoader() = 0;
  // Character `character` of `singer` in `module` with motion set `set`.
  virtual void LoadCharacter(int32_t character, int32_t singer, int32_t module, int32_t set) = 0;
  virtual void LoadMotionSet(int32_t character, int32_t singer, int32_t listId, int32_t set) = 0;
  virtual void LoadEffectGroup(int32_t group) = 0;
  // The visit module prepared for a character (slot 255: none), and its
  // preparation from a kind and two values.
  virtual int32_t GetVisitSlot() const = 0;
  virtual int32_t TakeVisitModule() = 0;
  virtual void PrepareVisitModule(int32_t character, int32_t kind, int32_t a, int32_t b) = 0;

  // --- Characters --------------------------------------------------------
  // False when the character does not exist.
  virtual bool GetPose(int32_t character, VRVector& position, VRVector& rotation) const = 0;
  virtual void SetPosition(int32_t character, const VRVector& position) = 0;
  virtual void SetRotation(int32_t character, const VRVector& degrees) = 0;
  virtual int32_t GetCurrentMotion(int32_t character) const = 0;
  // Motion `motion` of the set under `listId`, blended over `frames`.
  virtual void PlayMotion(int32_t character, int32_t listId, int32_t motion, float frames) = 0;
  // A motion index as it was, blended over 0 frames (restoring a pose).
  virtual void ChangeMotion(int32_t character, int32_t index) = 0;
  virtual void SetVisible(int32_t character, bool on) = 0;
  virtual void SetExpression(int32_t character, int32_t preset) = 0;
  virtual void SetMouthShape(int32_t character, int32_t shape, float seconds) = 0;
  virtual void SelectPartShape(int32_t character, int32_t group, int32_t shape) = 0;
  virtual void SetEyeShape(int32_t character, int32_t shape, float seconds, float value) = 0;
  virtual void Blink(int32_t character, int32_t type, float seconds) = 0;
  virtual void MoveCharacter(int32_t character, float seconds, const VRVector& target) = 0;
  virtual void TurnCharacter(int32_t character, float seconds, const VRVector& degrees) = 0;
  // The root-bone scale of the characters' singers (after the start block).
  virtual void ScaleCharacters() = 0;

  // --- Camera ------------------------------------------------------------
  virtual void SetRigEye(const VRVector& eye) = 0;
  virtual void SetRigTarget(const VRVector& target) = 0;
  virtual void SetRigAngles(const VRVector& degrees) = 0;
  virtual void SetRigDistance(float distance) = 0;
  virtual void MoveRigEye(float seconds, const VRVector& eye) = 0;
  // Turns the angles by `delta` from their current values.
  virtual void TurnRig(float seconds, const VRVector& delta) = 0;
  virtual void MoveRigDistance(float seconds, float distance) = 0;
  virtual void MoveControllerTarget(float seconds, const VRVector& target) = 0;
  virtual void SetFreeCamera(bool on) = 0;
  virtual void SetRigMode(int32_t mode) = 0;
  virtual void AimRigAtHead(int32_t character, const VRVector& offset) = 0;
  virtual void SetHeadFollow(bool on, int32_t character, const VRVector& offset) = 0;
  // Limit record 0 pitch, 1 yaw, 2 distance, 3 pan, 4 roll (angles in radians).
  virtual void SetControllerLimit(int32_t record, bool on, float min, float max) = 0;

  // --- Effects, furniture, hand items, sounds -----------------------------
  // Character -1: a free effect at `offset`.
  virtual void StartEffect(int32_t id, int32_t character, int32_t kind, const VRVector& offset) = 0;
  virtual void StopEffect(int32_t id) = 0;
  virtual void AimEffect(int32_t id, const VRVector& axis) = 0;
  // Theme model 1 to 5.
  virtual void PlaceFurniture(int32_t model, const VRVector& position) = 0;
  virtual void TurnFurniture(int32_t model, const VRVector& degrees) = 0;
  virtual void LoadHandItem(int32_t slot, int32_t model, int32_t playMode, bool first, bool second) = 0;
  virtual void ShowHandItem(int32_t slot, bool show) = 0;
  virtual void PlaceHandItem(int32_t slot, const VRVector& position) = 0;
  virtual void TurnHandItem(int32_t slot, const VRVector& degrees) = 0;
  // Hand 0 left ("L_hand"), 1 right ("R_hand").
  virtual void PutHandItem(int32_t character, int32_t hand, int32_t slot) = 0;
  virtual void TakeHandItem(int32_t character, int32_t hand) = 0;
  virtual void LoadSound(int32_t sound) = 0;
  virtual void PlaySound(int32_t sound) = 0;

  // --- Leaving and coming back -------------------------------------------
  // Undoes what a script leaves on the room when it ends: bone
  // attachments, effect slots, furniture placement, sound banks.
  virtual void ResetAfterScript() = 0;
  // The room was left with its state kept and is being entered again.
  virtual bool IsKeepRoomState() const = 0;
  // The script's record in the kept room state.
  virtual tagVRScriptKept& GetKeptScript() = 0;
  // The camera and effect slots into (and back from) the kept room state.
  virtual void StoreView() = 0;
  virtual void RestoreView() = 0;

 protected:
  ~IVRScriptRoom() = default;
};

}  // namespace LumisongRoom
