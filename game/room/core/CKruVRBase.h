// The room itself as a task: the 3D room with its theme and eleven item
// slots, the two room characters, the scripted camera rig and the free
// camera, the room's head-up sprites and sound banks, the room script that
// animates the characters, and the notices and cinema bars over the room.
// A top-level task appended after the task sequence; Init loads it in
// stages, Update runs the room once a frame (script changes, notices, the
// running room, screenshots).
//
// Scaffolding: the alarm and night-sleep timers and the sound checker do
// not exist yet, so every use of them is skipped; the MP3 theater and the
// alarm answer "no song", so the music restart after a script change
// never becomes pending.
#pragma once

#include <cstdint>

#include "game/app/scene/CModelObject.h"
#include "game/room/core/CVRScriptRoom.h"
#include "game/room/core/IVRTask.h"
#include "game/room/layout/tagDerivedItemInfo.h"
#include "game/room/support/CVRCameraRig.h"
#include "game/room/support/CVRCharacters.h"
#include "game/room/support/CVREffectSlots.h"
#include "game/room/support/CVRFreeCamera.h"
#include "game/room/support/CVRMessageWindow.h"
#include "game/room/support/CVRRoomTheme.h"
#include "game/room/support/CVRScriptBuffer.h"
#include "game/room/support/CVRScriptSelection.h"
#include "game/room/support/CVRStatusIcons.h"
#include "game/room/support/VRTimedMove.h"
#include "game/stage/CCameraController.h"
#include "game/ui/CScreenShotTask.h"

namespace LumisongRoom {

class CKruVRScript;
class CKruVRLoader;

inline constexpr int32_t kRoomDataFile = 205;
inline constexpr int32_t kStartUpScript = 206;
// Seconds a finished script stays before the next one starts.
inline constexpr float kScriptEndSeconds = 3.0f;
// Status icons: the long absence and an armed timer.
inline constexpr int32_t kAbsenceIcon = 2;
inline constexpr int32_t kTimerIcon = 3;

// Cinema bar states.
enum VRCinemaBars : int32_t { kBarsSlidingIn = 0, kBarsShown = 1, kBarsSlidingOut = 2, kBarsHidden = 3 };

// The theme and the item records.
struct VRRoomStageBlock {
  CVRRoomTheme theme;
  // Slots 0-7 placed items, 8-10 the present items.
  tagDerivedItemInfo items[kItemRecordCount];
};

// The camera-path flag, the rig's mode and the head follow that the script
// sets and the base applies every frame.
struct VRCameraDrive {
  uint8_t freeCamera = 1;
  int32_t rigMode = 0;
  uint8_t headFollow = 0;
  int32_t headCharacter = 0;
  Gap::Math::igVec3f headOffset{0.0f, 0.0f, 0.0f};
};

// The room-wide timed moves of the characters block.
enum VRRoomMove : int32_t { kMoveRigEye = 0, kMoveRigAngles = 1, kMoveControllerTarget = 2, kMoveRigDistance = 3 };
// The per-character moves.
enum VRCharacterMove : int32_t { kMovePosition = 0, kMoveRotation = 1 };

class CKruVRBase : public IVRTask {
 public:
  CKruVRBase();
  ~CKruVRBase() override;

  // Staged set-up: 0 until the room is loaded; leaves the step at 5 so
  // the room starts by showing pending notices.
  int32_t Init() override;
  void Exit() override;
  // One frame of the room (steps 0-12).
  int32_t Update() override;
  // The running script id into the kept room state; 0.
  int32_t StoreState() override;

  // --- Shows and hides, also used by the menu activities ------------------
  void ShowCharacters(bool show);
  void ShowHandItems(bool show);
  void ShowRoom(bool show);
  void ShowItems(bool show);
  // The record's model and fires hung into the room (or taken out).
  void SetItemShown(tagDerivedItemInfo& record, bool show);
  // Only while an event script runs.
  void ShowCinemaBars(bool show);
  void SetCinemaBarState(int32_t state) { cinemaBarState = state; }
  // The free camera as the main menu finds it: idle for 3 s, applied.
  void ResetFreeCameraForMenu();

  // A script task for the current script id, attached as a child; the
  // characters block, motions and the furniture reset for it.
  void StartScript();
  // Fades out and switches to script `id` (steps 0-4).
  void ChangeScript(int32_t id);
  bool IsScriptFinished() const;

  CVRCharacters& GetCharactersBlock() { return characters; }
  VRRoomStageBlock& GetRoomStageBlock() { return stageBlock; }
  CVRFreeCamera& GetFreeCamera() { return freeCamera; }
  CVRCameraRig& GetCameraRig() { return cameraRig; }
  CVRScriptSelection& GetScriptSelection() { return selection; }
  CVREffectSlots& GetEffectSlots() { return effects; }
  stage::CCameraController& GetCameraController() { return cameraController; }
  VRCameraDrive& GetCameraDrive() { return drive; }

  // --- Init steps (one a call unless a step goes on) ----------------------
  enum InitStep : int32_t {
    kInitStart = 0,
    kInitRoomData = 1,
    kInitStartUpScript = 3,
    kInitTheme = 4,
    kInitScript = 5,
    kInitSprites = 6,
    kInitSpriteSet = 7,
    kInitRoomModel = 8,
    kInitSoundBanks = 9,
    kInitItems = 10,
    kInitPanel = 11,
    kInitFinish = 12,
  };
  // --- Update steps --------------------------------------------------------
  enum UpdateStep : int32_t {
    kChangeFadeOut = 0,
    kChangeStart = 1,
    kChangeInit = 2,
    kChangeMusic = 3,
    kChangeFadeIn = 4,
    kNotices = 5,
    kNotice1Shown = 6,
    kNotice2Shown = 7,
    kNotice3Shown = 8,
    kNothing = 9,
    kRunning = 10,
    kShotBanner = 11,
    kShotRunning = 12,
  };

  int32_t step = kInitStart;
  stage::CameraSetup baseCamera{};
  stage::CameraLimits cameraLimits{};
  // The free camera's own base record, set from the rig when the script
  // hands the view to the free camera.
  stage::CameraSetup freeCameraBase{};
  stage::CCameraController cameraController;
  CKruVRScript* script = nullptr;
  CVRCharacters characters;
  VRCameraDrive drive;
  IVRTask* mainMenu = nullptr;
  CVRMessageWindow messageWindow;
  CVRCameraRig cameraRig;
  CVRScriptBuffer roomData{kRoomDataFile};
  CVREffectSlots effects;
  CVRScriptSelection selection;
  float scriptEndTimer = 0.0f;
  VRRoomStageBlock stageBlock;
  int32_t itemLoadSlot = 0;
  int32_t scriptId = -1;
  int32_t subStep = 0;
  int32_t cinemaBarState = kBarsHidden;
  VRTimedMove cinemaBarTween{};
  float cinemaBarOffset = 0.0f;
  CVRFreeCamera freeCamera;
  CScreenShotTask screenshot;
  CVRStatusIcons statusIcons;
  stage::CModelObject roomModel;
  stage::CModelObject::NodeRef roomModelNode;
  CKruVRLoader* itemLoader = nullptr;
  uint8_t effectsMuted = 0;
  uint8_t musicRestartPending = 0;
  uint8_t musicWasPaused = 0;
  float savedMusicTime = 0.0f;
  // The music restart's sub-step and song.
  int32_t musicStep = 0;
  int32_t musicSong = -1;
  // The character 1 the base owns (character 0 is the program-wide singer).
  stage::CKruPvChara* ownCharacter = nullptr;
  // The start-up script while Init runs it.
  CKruVRScript* startUpScript = nullptr;
  // Which sound bank Init loads next, and the sprite-set load counter.
  int32_t bankStep = 0;
  int32_t spriteLoads = 0;
  // Notice 2 as it stood before the item in load: the loader sets it when
  // the item cannot be loaded.
  uint8_t notice2BeforeItem = 0;
  // The free camera's clock is drawn (not while a notice or an event shows).
  uint8_t clockShown = 1;
  // The notice window was closed with the decide button and is closing.
  uint8_t noticeClosing = 0;
  // The room script's view of the base.
  CVRScriptRoom scriptRoom;

 private:
  // A script task for `id`, not attached; null when the pool is full.
  CKruVRScript* MakeScript(int32_t id);
  // The item records filled from the room singer's saved slots.
  void FillItemRecords();
  // Item loading, one slot a pass: 1 when every slot is done.
  int32_t LoadItems();
  // A missing extra item: every placed item back to the inventory.
  void ReturnItemsToInventory();
  void ReleaseItems();
  void DestroyItemLoader();
  void CreateHeadUpSprites();
  void DeleteHeadUpSprites();
  void FinishInit();
  // Refills the notice banner with the free camera's messages.
  static void FillFreeCameraBanner(ui::CUiNoticeBanner& banner);

  // --- Per-frame parts ----------------------------------------------------
  void RefreshStatusIcons();
  void RunScriptChange();
  // Step 5: opens the first pending notice; false when none is.
  bool OpenPendingNotice();
  void RunNoticeShown();
  void RunRoom();
  void UpdateCharacters();
  void UpdateCamera();
  void UpdateModels();
  void UpdateCinemaBars();
  void RunScreenShot();
  // Whether a script change must bring the playing extra-content song back
  // afterwards (ChangeScript's decision).
  bool MustRestartMusic() const;
  // Step 3's music restart, one sub-step a call: true once it has ended.
  bool StepMusicRestart();
  // Whether the current script is an event script (232-298).
  bool IsEventScript() const;
  // The theme update's camera point.
  Gap::Math::igVec3f CameraPoint() const;
};

// The room base of the running room, null without one (or when the room
// was given a stand-in task as its base).
CKruVRBase* GetRoomBase();

}  // namespace LumisongRoom
