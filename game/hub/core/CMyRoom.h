// The hub scene object: the 3D room with the singer, the nine hub states
// and the white screen fade that every state change goes through. One
// exists at a time (GetMyRoom); the hub's mode function builds it anew on
// every entry, sets it up over several frames, runs it, and destroys it
// when a shift has chosen the next scene. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "game/app/ModeSlots.h"
#include "game/hub/core/CHubMusic.h"
#include "game/hub/core/HubCameraControl.h"
#include "game/hub/core/HubDecoration.h"
#include "game/hub/core/HubDlcCheck.h"
#include "game/hub/core/HubRoomView.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/hub/core/HubTaskState.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"

class CKruSaveData;
struct SaveEntry;
namespace stage {
class CKruPvChara;
class CModelObject;
}  // namespace stage

namespace MyRoom {

// What the screen fade is doing.
enum FadePhase : int32_t {
  kFadeNone = 0,
  kFadeOut = 1,
  kFadeOutThenIn = 2,
  kFadeIn = 3,
};
// What happens when a fade-out ends.
enum FadeAction : int32_t {
  kFadeActionNone = 0,
  kFadeActionHideLoading = 1,
  kFadeActionShowLoading = 2,
  kFadeActionShift = 3,
};
// Bits of CMyRoom::fadeFlags: the current state's update also runs while
// the screen fades out / in.
constexpr uint32_t kFadeUpdateWhileOut = 1u << 0;
constexpr uint32_t kFadeUpdateWhileIn = 1u << 1;

class CMyRoom {
 public:
  // The states, one file each.
  class CShift;
  class CMenu;
  class CFree;
  class CModuleCategory;
  class CModule;
  class CRoom;
  class COption;
  class CFreeCategory;
  class CHelp;

  // The fields at their construction values.
  CMyRoom();
  // Terminate, then the members.
  ~CMyRoom();
  CMyRoom(const CMyRoom&) = delete;
  CMyRoom& operator=(const CMyRoom&) = delete;

  // Staged set-up, called once a frame: true on the call that completes it.
  bool Setup(ModeRecord& record);
  // The screen fade, the current state's update, then the singers, stage,
  // props and music. Answers the state's result (nobody reads it).
  bool Update(ModeRecord& record);
  // The current state's draw slot.
  bool Draw(ModeRecord& record);
  bool IsFinished() const { return finished != 0; }
  ModeFunction GetNextScene() const { return nextScene; }

  // A white fade-out over `outSeconds`; `action` (a FadeAction) runs when
  // it ends, and a fade-in of `inSeconds` follows when `thenFadeIn`.
  void StartFadeOut(uint32_t flags, int32_t action, bool thenFadeIn, float outSeconds, float inSeconds);
  // A white fade-in over `seconds`.
  void StartFadeIn(uint32_t flags, float seconds);
  // Releases everything set-up created; the fields back to their
  // construction values. Safe after a partial set-up and a second time.
  void Terminate();

  // Stores `state` in the empty slot `index`; a taken slot (or an index
  // outside 0 to 8) destroys the offered state and answers false.
  bool SetState(int32_t index, ITaskState* state);
  // Leaves and hides the current state, makes states[index] current and,
  // when `reset`, resets it. Always true.
  bool SwitchState(int32_t index, bool reset);
  // Makes the shift state current (reset) with `target` (a ShiftTarget);
  // the shift's handler runs from its next update.
  bool RequestShift(int32_t target);

  // --- The room around the states (CMyRoomShow.cpp) ---
  // Shows or hides the parts flagged: the widget panels (hiding them also
  // slides the notice banner out and empties it), the stage, each singer
  // (a shown one with its extra node as attachSingerNode says) and prop
  // slot 0.
  void ShowRoom(bool show, bool panels, bool stage, bool firstSinger, bool secondSinger, bool props);
  // Empties the notice banner; the list states (room entry, category, help)
  // then show their standard notices at once.
  void ShowNotices(int32_t state);
  // Stores `attach` for ShowRoom and hangs the singer's extra node, its
  // ground shadow, in render layer 3 while `attach` holds and the game
  // data's coloured background is off; otherwise takes it down. Null: the
  // first singer.
  void AttachSingerNode(bool attach, ::stage::CKruPvChara* chosen = nullptr);
  // The first (or second) singer at the transform's place and angles, at
  // scale 1.
  void PlaceSinger(const Gap::Math::igMatrix44f& transform, bool first);
  // The first (or second) singer's hub motion by its character's affection
  // rank (motions 1 to 3), blended over `blendFrames`, with that motion's
  // face.
  void SetSingerMotionByRank(bool first, float blendFrames);
  // `motion` on `chosen` and its face (and decoration).
  void ChangeSingerMotion(stage::CKruPvChara& chosen, int32_t motion, float blendFrames);
  // The decoration of `kind` from the record's time; -1 only hides the
  // shown one.
  void SetDecoration(int32_t kind);
  // The singer's reaction to a choice: its sound, the decoration of `kind`
  // and the first singer facing front.
  void StartReaction(int32_t kind);
  // True once the reaction's decoration has played (at once without one).
  bool UpdateReaction(float frameTime);
  // One frame of the pad camera, turning the singer being dressed.
  void ProcessCamera(const ModeRecord& record);

  // --- The singers the module states dress (CMyRoomSetupLinks.cpp) ---
  // Module `module` as the first (or second) singer's selection (with
  // `entry` for an extra module) and that singer's files from it; a module
  // the tables cannot place keeps the singer's last files.
  void SetSingerFiles(int32_t module, bool first, const SaveEntry* entry);
  // Polled: the first (or second) singer's load; true when it has ended
  // (the file loader then tells whether it failed).
  bool LoadSinger(bool first);
  // Both singers at once at the targets of `layout` (0: the first singer
  // dressed, 1: the second).
  void SetSingerPositions(int32_t layout);
  // A move of both singers towards `layout` over 0.2 s; UpdateSingerMove
  // advances it and is true when both stand.
  void StartSingerMove(SingerMove& move, int32_t layout);
  bool UpdateSingerMove(SingerMove& move, const ModeRecord& record);
  // The decoration group's staged load again (the module states reload it
  // after a second singer has taken pool memory).
  void ResetDecorationLoad();
  bool LoadDecoration();

  // The hub's running state and what the states share.
  uint8_t finished;
  ModeFunction nextScene;
  int32_t setupStep;
  int32_t setupIndex;
  // 1 until the menu's first entry has faded in.
  uint8_t firstEntry;
  ITaskState* current;
  ITaskState* states[kStateCount];
  int32_t previousIndex;
  int32_t currentIndex;
  int32_t fadePhase;   // FadePhase
  int32_t fadeAction;  // FadeAction
  uint32_t fadeFlags;
  float fadeInTime;
  // Free-play category: 0, 1, or 2 for extra-content songs.
  int32_t freeCategory;
  // The module window the module states open: 0 to 8 a singer, 9 extra
  // content.
  int32_t moduleWindow;
  // 0 when the module states came from the menu; 1 or 2 (the song's
  // singers) when they came from the song list.
  int32_t moduleSingerCount;
  // 1: the module windows and the camera work on the first singer; 0: the
  // second.
  uint8_t dressFirstSinger;
  // Set-up found the saved selection on missing extra content and reset it.
  uint8_t selectionReset;
  // The module states' singers: the category's preparation showed the
  // loading indicator; the singers are ready; leaving the module states
  // releases the second singer.
  uint8_t modulePrepLoading;
  uint8_t modulesPrepared;
  uint8_t releaseModuleSingers;
  int32_t shiftTarget;
  // The program-wide singer (not owned) and an optional second one (owned).
  ::stage::CKruPvChara* singer;
  ::stage::CKruPvChara* secondSinger;
  // 1: a shown singer's extra node hangs in render layer 3.
  uint8_t attachSingerNode;
  ::stage::CStageManager stage;
  ::stage::CPropManager props;
  // The room's named places and cameras.
  CRoomView view;
  // The room-layout model, alive only during set-up.
  ::stage::CModelObject* layoutModel;
  CHubMusic music;
  CHubCamera cameraControl;
  CHubDecoration decoration;
  CDlcCheck dlcCheck;
  ModeRecord* mode;
  CKruSaveData* save;

 private:
  void ClearFields();
  // `shown` visible or hidden; shown, its extra node follows
  // attachSingerNode. Null: nothing.
  void ShowSinger(::stage::CKruPvChara* shown, bool show);
  // The mode record's absolute time; 0 before the hub has one.
  int64_t Now() const { return mode != nullptr ? static_cast<int64_t>(mode->absoluteTime) : 0; }
  // Set-up's steps that reach the room view, decoration, singer, camera and
  // music (CMyRoomSetupLinks.cpp).
  bool ReadLayoutModel();
  void CreateHubSprites();
  bool CheckFirstSingerContent();
  bool IsFirstSingerContentPresent() const;
  void SetFirstSingerFiles();
  bool LoadFirstSinger();
  bool IsFirstSingerLoadOk() const;
  void StartCameraControl();
  void StartHubMusic(int32_t track);
  void ResetContentCheck();
};

// The hub while it exists; null otherwise.
CMyRoom* GetMyRoom();

}  // namespace MyRoom
