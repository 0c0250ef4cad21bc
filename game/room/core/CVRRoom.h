// The single room object of the room mode: the root of the room's task tree,
// the staged set-up, the per-frame update and the tear-down, and the room
// context that every room task reaches through the free accessors below
// instead of being handed references. The kept room state outlives the room
// object, so that a room left for another mode comes back as it was.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/room/core/IVRTask.h"
#include "game/room/core/KeptRoomState.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {

class CKruVRSequence;
class CKruVRFade;
class CVRCharacters;
class CVRRoomTheme;

struct CVRRoomContext {
  ModeRecord* modeRecord = nullptr;
  CKruVRSequence* rootTask = nullptr;
  // The room itself, the top-level sibling after the sequence (null only
  // when the pool had no room for it).
  IVRTask* roomBase = nullptr;
  CKruVRFade* fadeTask = nullptr;
  // Each alone in its own task list (null only when the pool was full).
  IVRTask* ntSleepTimer = nullptr;
  IVRTask* alarmTimer = nullptr;
  uint8_t leaveRequested = 0;
  // 1 while no fade runs and the loading indicator is hidden.
  uint8_t idle = 1;
  uint8_t timerArmed = 0;
  uint8_t longAbsenceNoticed = 0;
  // The room's extra-content themes, items, modules and sounds.
  CDlcList dlcList;
  // A room notice waits for the room base: 1 a module, 2 an item or theme,
  // 3 a song of extra content is not available.
  uint8_t notice1 = 0;
  uint8_t notice2 = 0;
  uint8_t notice3 = 0;
  int32_t armedTimerKind = 0;
  uint8_t dlcSoundBusy = 0;
  // Attached by EnableDlcSoundChecker (null only when the pool was full).
  IVRTask* dlcSoundChecker = nullptr;
  // The room singer's module changed under the loader: the room base acts.
  uint8_t moduleUpdatePending = 0;
  // Set by the room base while it exists (null, -1 otherwise): its
  // characters block, its theme and the id of the running room script.
  CVRCharacters* characters = nullptr;
  CVRRoomTheme* theme = nullptr;
  int32_t scriptId = -1;
  // The room base shows a notice (set by the room base).
  uint8_t noticeShown = 0;
  // The main menu shows its window or a question (set by the main menu).
  uint8_t menuWindowBusy = 0;
};

class CVRRoom {
 public:
  // The room object, built in the game pool on first use (null when the
  // pool is full).
  static CVRRoom* GetInstance();
  // Destroys and frees it; the next GetInstance builds a fresh one.
  static void DestroyInstance();
  // The room object when one exists, without building one.
  static CVRRoom* PeekInstance();

  // Staged: 0 while not done, 1 when the room is ready (faded out to white
  // over the last picture).
  int32_t SetUp(ModeRecord* record);
  // One frame: 1 to go on, 0 when the room is to be left.
  int32_t Update();
  // Tears the task tree down and frees the room's own tasks.
  void Leave();

  CKruVRSequence* rootTask = nullptr;
  // Set-up and update step: 0, 1 or 2.
  int32_t step = 0;
  CVRRoomContext context;
};

// --- Accessors of the one room object (all room tasks use them) ----------
// Each answers a neutral value (null, 0) while no room object exists.
CVRRoomContext* GetRoomContext();
ModeRecord* GetRoomModeRecord();
// The mode record's absolute time (nanoseconds) and frame time (seconds).
int64_t GetRoomTime();
float GetRoomFrameTime();
IVRTask* GetRootTask();
// The room base task.
IVRTask* GetVRBase();
CKruVRFade* GetFadeTask();
IVRTask* GetNtSleepTimer();
IVRTask* GetAlarmTimer();
CDlcList* GetRoomDlcList();
// Plays the extra-content song the room's list has loaded (nothing without
// one) on the music stream from `startSeconds`, fading in over
// `fadeInSeconds`; its files come from the extra archive.
void PlayRoomDlcSong(float startSeconds, float fadeInSeconds);
// Fades the screen from (in) or to (out) the colour 0xRRGGBB (-1 white) over
// `seconds`: cuts off a running fade, arms the fade task, adds it under the
// root and clears idle until the fade has ended.
void StartFadeIn(int32_t colour, float seconds);
void StartFadeOut(int32_t colour, float seconds);
// Asks the sequence for menu `index` (-1 the main menu, 0 to 7 a menu task).
void RequestMenu(int32_t index);
// The sequence's current menu; -2 without a sequence.
int32_t GetCurrentMenu();
// The first call sets the flag and fades out to white; later calls nothing.
void RequestLeave();
bool IsLeaveRequested();
void SetRoomIdle(bool idle);
bool IsRoomIdle();
// 1: shows the loading indicator and clears idle; 0: hides it, sets idle.
void ShowRoomLoading(bool show);
// 1: attaches the extra-content sound checker once; 0: ends it. Nothing
// while the checker does not exist.
void EnableDlcSoundChecker(bool on);
KeptRoomState& GetKeptRoomState();
void SetKeepRoomState(bool keep);
bool IsKeepRoomState();
// The mode that follows the room (the hub unless changed).
void SetRoomSuccessor(ModeFunction successor);
ModeFunction GetRoomSuccessor();
void SetRoomNotice1(bool on);
bool GetRoomNotice1();
void SetRoomNotice2(bool on);
bool GetRoomNotice2();
void SetRoomNotice3(bool on);
bool GetRoomNotice3();
void SetDlcSoundBusy(bool on);
bool IsDlcSoundBusy();
void SetModuleUpdatePending(bool on);
bool IsModuleUpdatePending();
void SetArmedTimerKind(int32_t kind);
int32_t GetArmedTimerKind();
void SetTimerArmed(bool on);
bool IsTimerArmed();
void SetLongAbsenceNoticed(bool on);
bool IsLongAbsenceNoticed();
// The running room script is an event script (ids 232 to 298).
bool IsEventScriptRunning();
void SetRoomNoticeShown(bool on);
bool IsRoomNoticeShown();
void SetMenuWindowBusy(bool on);
bool IsMenuWindowBusy();
// Freezing sets the animation rate of both characters and of the theme's
// models to 0 and keeps the characters' blend state; thawing sets the
// rates back to 1. Nothing for what the room lacks.
void FreezeRoomAnimation(bool frozen);
// Writes the kept blend state back, so that frozen characters stand still.
void HoldRoomAnimationTimes();

}  // namespace LumisongRoom
