// The room base's frame: the change of the room script (steps 0-4), the
// room notices (5-8), the running room (10) and the screenshot (11-12).
#include <cmath>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/UnlockKinds.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/script/CKruVRScript.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/VRSingerQueries.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/AnimContextPool.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kWhite = -1;
constexpr float kFadeSeconds = 0.5f;
// Slightly shorter than the 0.5 second screen fade, so the song is due to be silent before Update
// ends the old script.
constexpr float kMusicFadeSeconds = 0.45f;
// The notice window: window 0 at the default place, 12 characters by 4 rows.
constexpr int32_t kNoticeWindow = 0;
constexpr float kDefaultPlace = -1.0f;
constexpr int32_t kNoticeWidth = 12;
constexpr int32_t kNoticeRows = 4;
constexpr int32_t kNoticeBanner = 4;
constexpr int32_t kFreeCameraBanner = 9;
constexpr int32_t kDecideSound = 3;
constexpr int32_t kAfterShotSound = 2491;
constexpr int32_t kScreenShotWindow = 0;
// Theme keep-out margins: none while a notice is shown, 2 in the room.
constexpr float kNoticeMargin = 0.0f;
constexpr float kRoomMargin = 2.0f;
// The cinema bars' slide.
constexpr float kBarSlideSeconds = 0.25f;
constexpr float kBarWidth = 480.0f;
constexpr float kBarHeight = 22.0f;
// The lower bar's y once it is fully in: with a height of 22 it covers 250 to 272.
constexpr float kLowerBarSlideY = 250.0f;
constexpr int32_t kBarRects[2] = {1, 2};
constexpr float kBarDepth = 5.0f;

// The lines of each notice: the title, then texts 1-3, 1, 4, 5 or 1 alone.
struct NoticeLines {
  RoomTextId lines[3];
  int32_t count;
};
// Indexed by notice number minus one. Only the first count lines are added to the window, so the
// repeated entries of the last notice are filler: its count is 1.
constexpr NoticeLines kNoticeTexts[3] = {
    {{kTextNoticeLine1, kTextNoticeLine2, kTextNoticeLine3}, 3},
    {{kTextNoticeLine1, kTextNoticeLine4, kTextNoticeLine5}, 3},
    {{kTextNoticeLine1, kTextNoticeLine1, kTextNoticeLine1}, 1},
};

// Here n runs from 0 to 2 for notices 1 to 3, the same numbering as kNoticeTexts and the shown
// steps.
bool NoticePending(int32_t n) { return n == 0 ? GetRoomNotice1() : n == 1 ? GetRoomNotice2() : GetRoomNotice3(); }
void ClearNotice(int32_t n) {
  if (n == 0) SetRoomNotice1(false);
  if (n == 1) SetRoomNotice2(false);
  if (n == 2) SetRoomNotice3(false);
}

// One step of a running move into `out`; false (nothing written) when the
// move is not running.
bool StepMove(VRTimedMove& move, float frameTime, float out[3]) {
  if (move.active == 0) return false;
  StepTimedMove(move, frameTime, out);
  return true;
}

// Changes this one task only; a null task is skipped, so callers need not check that the main menu
// exists.
void SetTaskState(IVRTask* task, int32_t state) {
  if (task != nullptr) task->state = state;
}

}  // namespace

// The point the theme keeps its margin around: the rig's eye, or, with the free camera, the point
// it looks at, brought down to height 0.
Gap::Math::igVec3f CKruVRBase::CameraPoint() const {
  if (drive.freeCamera == 0) return cameraRig.eye;
  return {freeCameraBase.target.x, 0.0f, freeCameraBase.target.z};
}

// Works both icons out anew from the timer and the saved visit state, so callers need not know
// what changed. Layout comes last, once both icons are settled.
void CKruVRBase::RefreshStatusIcons() {
  if (IsTimerArmed()) {
    statusIcons.Add(kTimerIcon, kTimerIcon);
  } else {
    statusIcons.Remove(kTimerIcon);
  }
  if (GetGameData().GetSaveData().RoomVisitExpired()) {
    statusIcons.Add(kAbsenceIcon, kAbsenceIcon);
  } else {
    statusIcons.Remove(kAbsenceIcon);
  }
  statusIcons.Layout();
}

// Only starts the change: it records the id, starts the fades and sets the step. The old script
// stays until Update finds the fade finished. A negative event index means the script has no event
// to unlock.
void CKruVRBase::ChangeScript(int32_t id) {
  scriptId = id;
  if (CVRRoomContext* context = GetRoomContext()) context->scriptId = id;
  const int32_t event = EventIndexOfScript(id);
  if (event >= 0) GetGameData().GetSaveData().SetUnlockA(UnlockKind::kSixtySevenKind, event, 1);
  StartFadeOut(kWhite, kFadeSeconds);
  CSoundManager& sound = GetSoundManager();
  // The playing time is taken before the fade-out starts, while the song is still running;
  // StepMusicRestart later plays the song from that time.
  if (MustRestartMusic()) {
    savedMusicTime = sound.GetBgmTime(1);
    musicRestartPending = 1;
    musicStep = 0;
    musicWasPaused = 1;
    // A song that is already paused is not faded. musicWasPaused stays 1 for it, and
    // StepMusicRestart pauses it again after restarting it.
    if (sound.IsBgmPaused() == 0) {
      musicWasPaused = 0;
      sound.FadeOutBgm(1, kMusicFadeSeconds);
    }
  }
  step = kChangeFadeOut;
}

// Runs the current step once a frame and returns 1 on every path. A script change goes from
// kChangeFadeOut through kChangeStart, kChangeInit, kChangeMusic and kChangeFadeIn to kNotices,
// and reaches kRunning when no notice is left to open.
int32_t CKruVRBase::Update() {
  const bool fading = ui::GetSpriteManager().IsFading() != 0;
  switch (step) {
    case kChangeFadeOut:
    case kChangeStart:
      if (fading) break;
      // The first pass after the fade asks the old script to end and clears what the characters
      // took from it. Leaving the switch here puts StartScript in a later frame, never in the one
      // that made the request.
      if (step == kChangeFadeOut) {
        RequestTerminate(script, true, false);
        script = nullptr;
        for (stage::CKruPvChara* character : characters.characters) {
          if (character != nullptr) character->ClearMotionSet(0);
        }
        ui::ReleaseAnimContextPool();
        // For an event script the white fades away again to show the loading display, and
        // kChangeStart waits for that fade too. Otherwise the screen stays white until
        // kChangeFadeIn. The menu suspended here is woken in that same step.
        if (IsEventScript()) {
          StartFadeIn(kWhite, kFadeSeconds);
          ShowRoomLoading(true);
          SetTaskState(mainMenu, kTaskSuspended);
        }
        step = kChangeStart;
        break;
      }
      SetRoomIdle(false);
      StartScript();
      step = kChangeInit;
      [[fallthrough]];
    case kChangeInit:
      SetRoomIdle(false);
      // Any result other than 1 leaves the step as it is, so the script tree's initialization is
      // carried on in the next frame.
      if (InitTree(script) == 1) {
        step = kChangeMusic;
        if (IsEventScript()) {
          cinemaBarState = kBarsSlidingIn;
          freeCamera.ShowOverlay(false);
          clockShown = 0;
          StartFadeOut(kWhite, kFadeSeconds);
          ui::GetNoticeBanner().SlideOut();
        } else {
          cinemaBarState = kBarsHidden;
          clockShown = 1;
        }
        // Both bars start hidden, even for an event; UpdateCinemaBars shows them once their slide
        // runs.
        for (int32_t rect : kBarRects) ui::CUiContext::ShowRect(rect, 0);
      }
      RefreshStatusIcons();
      return 1;
    case kChangeMusic:
      // The new script is ready but the screen stays covered until the song has been loaded. A
      // song that cannot be loaded does not block the change: it raises notice 3, and the next
      // call reports the restart as done.
      if (musicRestartPending != 0 && !StepMusicRestart()) return 1;
      musicRestartPending = 0;
      step = kChangeFadeIn;
      return 1;
    case kChangeFadeIn:
      SetRoomIdle(false);
      if (IsEventScript()) {
        ShowRoomLoading(false);
        SetTaskState(mainMenu, kTaskActive);
      }
      StartFadeIn(kWhite, kFadeSeconds);
      step = kNotices;
      [[fallthrough]];
    case kNotices:
      // False means nothing is waiting and the room can run. After notice 1 or 2 is closed the
      // step comes back here, so several waiting notices are shown one after another.
      if (!OpenPendingNotice()) {
        step = kRunning;
        RefreshStatusIcons();
      } else if (!GetRoomNotice1() && !GetRoomNotice2()) {
        RefreshStatusIcons();
      }
      return 1;
    case kNotice1Shown:
    case kNotice2Shown:
    case kNotice3Shown:
      RunNoticeShown();
      return 1;
    case kNothing:
      RefreshStatusIcons();
      return 1;
    case kRunning:
      RunRoom();
      return 1;
    case kShotBanner:
      freeCamera.RefreshClock(ui::GetNoticeBanner());
      // The shot has to wait until the banner has left the screen, or it would be in the picture.
      if (!ui::GetNoticeBanner().IsSliding()) {
        // Past its first stage the night sleep timer's reminder may sound:
        // silenced for the shot, replayed after it.
        if (IsTimerArmed() && IsNtSleepTimerPastFirstStage()) {
          GetSoundManager().StopAllSe();
          effectsMuted = 1;
        }
        StartScreenShot(screenshot, kScreenShotWindow);
        step = kShotRunning;
      }
      RefreshStatusIcons();
      return 1;
    case kShotRunning:
      RunScreenShot();
      RefreshStatusIcons();
      return 1;
    default:
      return 1;
  }
  // The paths that wait for the screen fade.
  RefreshStatusIcons();
  return 1;
}

// Opens the lowest-numbered waiting notice and returns false if there is none. The notice's flag
// stays set while its window is open; RunNoticeShown clears it on closing.
bool CKruVRBase::OpenPendingNotice() {
  int32_t n = 0;
  while (n < 3 && !NoticePending(n)) ++n;
  if (n == 3) return false;
  const NoticeLines& notice = kNoticeTexts[n];
  messageWindow.OpenSizedPlainMessage(kNoticeWindow, kDefaultPlace, kDefaultPlace, kNoticeWidth, kNoticeRows,
                                      GetRoomText(kTextNoticeTitle));
  for (int32_t line = 0; line < notice.count; ++line) messageWindow.AddLine(GetRoomText(notice.lines[line]), 0);
  messageWindow.Show(1);
  SetBannerContext(kNoticeBanner, true);
  freeCamera.ShowOverlay(false);
  clockShown = 0;
  noticeClosing = 0;
  SetRoomNoticeShown(true);
  // A pending module update puts the singer's saved module back to the default as soon as notice 1
  // opens, without waiting for the player to confirm.
  if (n == 0 && IsModuleUpdatePending()) {
    const int32_t singer = GetGameData().GetRoomCharacter();
    GetGameData().GetSaveData().SetRoomModuleAt(singer, GetDefaultModule(singer));
  }
  // Notices 1 and 2 stop the script and, in an event, the animation as well. Notice 3 changes
  // neither here.
  if (n < 2) {
    SetStateTree(script, kTaskSuspended);
    if (IsEventScript()) FreezeRoomAnimation(true);
    ShowCharacters(true);
  }
  // Relies on the three shown steps being consecutive and in notice order: n = 1 gives
  // kNotice2Shown. RunNoticeShown subtracts the same base to get n back.
  step = kNotice1Shown + n;
  return true;
}

// Keeps the characters, camera and models alive behind the window, then handles the window in two
// phases told apart by noticeClosing: wait for the circle button, then wait for the closing
// animation before the window is really closed.
void CKruVRBase::RunNoticeShown() {
  const int64_t now = GetRoomTime();
  UpdateCharacters();
  if (drive.freeCamera == 0) {
    // The rig is placed in orbit whatever drive.rigMode says, and the camera moves are not
    // stepped, so they wait until the room runs again.
    cameraRig.Place(kCameraOrbit);
    cameraRig.Apply(stage::GetSceneCamera(), stage::GetRenderLayers(), now, GetRoomFrameTime());
  } else {
    // Only applied, not stepped: the free camera holds its view and takes no pad input while the
    // notice is open.
    freeCamera.controller.Apply();
  }
  UpdateModels();
  stageBlock.theme.UpdateRoomTheme(now, Gap::Math::igVec3f(0.0f, 0.0f, 0.0f), kNoticeMargin);
  SetRoomIdle(false);
  // Both phases wait here. A press during the screen fade or the opening animation is ignored, and
  // after the press this test holds back the Close below until the window has finished hiding.
  if (ui::GetSpriteManager().IsFading() != 0 || ui::CUiContext::IsFocusedWindowAnimating() ||
      messageWindow.IsAnimating()) {
    RefreshStatusIcons();
    return;
  }
  const int32_t n = step - kNotice1Shown;
  if (noticeClosing == 0) {
    if (GetPadState()->IsPressed(kPadCircle)) {
      GetSoundManager().PlaySe(kDecideSound, 0);
      messageWindow.Show(0);
      ui::GetNoticeBanner().SlideOut();
      noticeClosing = 1;
    }
    RefreshStatusIcons();
    return;
  }
  messageWindow.Close();
  noticeClosing = 0;
  SetRoomNoticeShown(false);
  // Notice 3 is the last in order, so the room runs at once; after notices 1 and 2 the others are
  // looked for first.
  step = n == 2 ? kRunning : kNotices;
  ClearNotice(n);
  SetStateTree(script, kTaskActive);
  if (IsEventScript()) {
    FreezeRoomAnimation(false);
    HoldRoomAnimationTimes();
  }
  // The room stays busy while another notice waits: it becomes idle only
  // after the last one.
  const bool another = GetRoomNotice1() || GetRoomNotice2() || GetRoomNotice3();
  SetRoomIdle(!another);
  RefreshStatusIcons();
}

// One frame of the normal room. Waiting notices come first, then an open menu, then the script's
// end; each of these returns early, so the later parts may rely on none of them having happened.
void CKruVRBase::RunRoom() {
  const int64_t now = GetRoomTime();
  const float frameTime = GetRoomFrameTime();
  if (GetRoomNotice1() || GetRoomNotice2() || GetRoomNotice3()) {
    SetStateTree(script, kTaskSuspended);
    step = kNotices;
    RefreshStatusIcons();
    return;
  }
  // While a popup of the main menu is up only the camera goes on; characters, models, bars, script
  // end and the screenshot button all wait.
  if (IsMenuWindowBusy()) {
    UpdateCamera();
    RefreshStatusIcons();
    return;
  }
  // The order matters: the characters move first because the camera may follow a head, and the
  // theme comes after the camera because CameraPoint reads the eye or target just set.
  UpdateCharacters();
  UpdateCamera();
  UpdateModels();
  UpdateCinemaBars();
  stageBlock.theme.UpdateRoomTheme(now, CameraPoint(), kRoomMargin);
  // The time is added only in frames where the script is finished. Once it exceeds
  // kScriptEndSeconds the next script is chosen.
  if (IsScriptFinished()) {
    scriptEndTimer += frameTime;
    if (scriptEndTimer > kScriptEndSeconds) {
      scriptEndTimer = 0.0f;
      const int32_t singer = GetGameData().GetRoomCharacter();
      ChangeScript(selection.ChooseNext(singer, CSaveAffinity(GetGameData().GetSaveData())));
      RefreshStatusIcons();
      // Leaves at once, because a press of R below would overwrite the step that ChangeScript has
      // just set and the change would be lost.
      return;
    }
  }
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  if (!IsEventScript()) {
    // The free camera's clock and banner; its pad input only while it
    // drives the view.
    if (drive.freeCamera != 0) {
      freeCamera.Step(now, frameTime, banner, GetCurrentMenu() == kMenuMp3Theater, &FillFreeCameraBanner);
    } else {
      freeCamera.RefreshClock(banner);
    }
    if (clockShown != 0) freeCamera.Draw();
  }
  // Clears the screen for the picture: banner out, icons hidden, menu suspended, music paused.
  // RunScreenShot brings the icons, the menu and the music back.
  if (GetPadState()->IsPressed(kPadR)) {
    banner.SlideOut();
    banner.FinishSlide();
    SetTaskState(mainMenu, kTaskSuspended);
    GetSoundManager().PauseBgm(1);
    statusIcons.ShowAll(0);
    step = kShotBanner;
  }
  RefreshStatusIcons();
}

void CKruVRBase::RunScreenShot() {
  // The shot is over when Update returns 1 or when it is no longer running, so one that stopped
  // without reporting 1 does not hold the room in this step.
  if (screenshot.Update() != 1 && screenshot.IsRunning()) return;
  step = kRunning;
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  if (!IsEventScript()) {
    SetBannerContext(kFreeCameraBanner, false);
    banner.SlideOut();
    banner.FinishSlide();
  } else if (GetCurrentMenu() == kMenuMp3Theater) {
    banner.SlideIn();
  }
  freeCamera.SetIdleTime(kFreeCameraIdleSeconds);
  SetTaskState(mainMenu, kTaskActive);
  if (effectsMuted != 0) {
    GetSoundManager().PlaySe(kAfterShotSound, 0);
    effectsMuted = 0;
  }
  GetSoundManager().PauseBgm(0);
  statusIcons.ShowAll(1);
}

// Handed to the free camera's step as a plain function, so it has no room base object and works
// from the banner it is given and the current menu.
void CKruVRBase::FillFreeCameraBanner(ui::CUiNoticeBanner& banner) {
  ApplyBannerContext(kFreeCameraBanner, false, GetCurrentMenu());
  banner.FinishSlide();
}

// The moves are stepped before the character's own update, so a new position or rotation counts in
// the same frame. For an absent character the moves are not stepped either.
void CKruVRBase::UpdateCharacters() {
  const int64_t now = GetRoomTime();
  const float frameTime = GetRoomFrameTime();
  for (int32_t c = 0; c < kRoomCharacterCount; ++c) {
    stage::CKruPvChara* character = characters.characters[c];
    if (character == nullptr) continue;
    float value[3];
    if (StepMove(characters.characterMoves[c][kMovePosition], frameTime, value)) {
      character->SetPosition(value[0], value[1], value[2]);
    }
    if (StepMove(characters.characterMoves[c][kMoveRotation], frameTime, value)) {
      character->SetRotation(value[0], value[1], value[2]);
    }
    character->Update(frameTime, now);
  }
}

// Steps the scripted moves first, whichever camera is in use, then lets either the free camera or
// the rig drive the view.
void CKruVRBase::UpdateCamera() {
  const int64_t now = GetRoomTime();
  const float frameTime = GetRoomFrameTime();
  float value[3];
  if (StepMove(characters.moves[kMoveRigEye], frameTime, value)) cameraRig.eye = {value[0], value[1], value[2]};
  if (StepMove(characters.moves[kMoveRigAngles], frameTime, value)) cameraRig.angles = {value[0], value[1], value[2]};
  if (StepMove(characters.moves[kMoveControllerTarget], frameTime, value)) {
    baseCamera.target = {value[0], value[1], value[2]};
    // The distance is the length of the target vector, measured from the origin: a target of (3,
    // 0, 4) gives 5. The controller is then set up anew from baseCamera, so the new target has to
    // be stored there first.
    cameraController.SetDistance(std::sqrt(value[0] * value[0] + value[1] * value[1] + value[2] * value[2]));
    cameraController.Init(&baseCamera, &cameraLimits, false);
    cameraController.Apply();
  }
  if (StepMove(characters.moves[kMoveRigDistance], frameTime, value)) cameraRig.distance = value[0];
  if (drive.freeCamera != 0) {
    // Outside events the free camera's own step (with its clock) runs.
    if (IsEventScript()) freeCamera.controller.Step(now, frameTime);
    return;
  }
  if (drive.headFollow != 0) {
    Gap::Math::igVec3f head{};
    // Every value other than 1 means character 0, which keeps the index in range. If no head
    // position is available, the rig keeps its last target.
    const int32_t c = drive.headCharacter == 1 ? 1 : 0;
    if (GetHeadPosition(characters.characters[c], head)) {
      cameraRig.target = {head.x + drive.headOffset.x, head.y + drive.headOffset.y, head.z + drive.headOffset.z};
    }
  }
  cameraRig.Place(drive.rigMode);
  cameraRig.Apply(stage::GetSceneCamera(), stage::GetRenderLayers(), now, frameTime);
}

// Updates only models that have a node, since an item may be not yet loaded or may stand without
// its fires. A record with item id -1 is empty and is skipped with its fires.
void CKruVRBase::UpdateModels() {
  const int64_t now = GetRoomTime();
  for (stage::CModelObject* model : characters.handModels) {
    if (model != nullptr && model->GetNode() != nullptr) model->Update(now);
  }
  for (tagDerivedItemInfo& record : stageBlock.items) {
    if (record.itemId == -1) continue;
    if (record.model.GetNode() != nullptr) record.model.Update(now);
    for (stage::CModelObject& sub : record.fires) {
      if (sub.GetNode() != nullptr) sub.Update(now);
    }
  }
}

// One tween drives both bars, and only its first value is used: as x while sliding in, as y while
// sliding out. Nothing moves while the room is busy, so the slide waits for loading and notices to
// end.
void CKruVRBase::UpdateCinemaBars() {
  if (!IsRoomIdle()) return;
  if (cinemaBarState != kBarsSlidingIn && cinemaBarState != kBarsSlidingOut) return;
  const bool in = cinemaBarState == kBarsSlidingIn;
  // An inactive tween in a sliding state means the slide has just begun. In runs from 480 to 0,
  // out from 0 to -22.
  if (cinemaBarTween.active == 0) {
    const float from[3] = {in ? kBarWidth : 0.0f, 0.0f, 0.0f};
    const float to[3] = {in ? 0.0f : -kBarHeight, 0.0f, 0.0f};
    StartTimedMove(cinemaBarTween, from, to, kBarSlideSeconds);
  }
  float value[3] = {cinemaBarOffset, 0.0f, 0.0f};
  const int32_t running = StepTimedMove(cinemaBarTween, GetRoomFrameTime(), value);
  cinemaBarOffset = value[0];
  const float offset = cinemaBarOffset;
  if (in) {
    ui::CUiContext::FillRect(kBarRects[0], 0, 0, 0, 255, offset, 0.0f, kBarWidth, kBarHeight, kBarDepth);
    // The opposite sign brings the bars in from opposite sides: at offset 480 the upper one starts
    // at x 480 and the lower one at x -480, and both end at 0.
    ui::CUiContext::FillRect(kBarRects[1], 0, 0, 0, 255, -offset, kLowerBarSlideY, kBarWidth, kBarHeight, kBarDepth);
  } else {
    // Going out, the bars leave upwards and downwards: at offset -22 the upper one is at y -22 and
    // the lower one at 250 + 22 = 272.
    ui::CUiContext::FillRect(kBarRects[0], 0, 0, 0, 255, 0.0f, offset, kBarWidth, kBarHeight, kBarDepth);
    ui::CUiContext::FillRect(kBarRects[1], 0, 0, 0, 255, 0.0f, kLowerBarSlideY - offset, kBarWidth, kBarHeight,
                             kBarDepth);
  }
  for (int32_t rect : kBarRects) ui::CUiContext::ShowRect(rect, 1);
  // The last position has been drawn by now, so the state changes only after the bars have reached
  // their end.
  if (running == 0) cinemaBarState = in ? kBarsShown : kBarsHidden;
}

}  // namespace LumisongRoom
