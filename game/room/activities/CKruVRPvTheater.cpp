// The theater's life, its stub role, its state windows and the change from
// one state to the next. The states' reactions are in
// CKruVRPvTheaterStates.cpp, the visit's set-up, the start of a music video
// and the way back to the room in CKruVRPvTheaterPlay.cpp.
#include "game/room/activities/CKruVRPvTheater.h"

#include <cstdio>
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/ModeId.h"
#include "game/app/save/ContentTables.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/room/activities/PvSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomSpriteGroup.h"
#include "game/room/support/VRTitleBar.h"
#include "game/stage/ApplyStageSettings.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kWindowY = 86;
constexpr int32_t kMenuX = 7;
constexpr int32_t kWideX = -1;
constexpr float kMenuWidth = 13.0f;
constexpr float kWideWidth = 33.5f;
constexpr float kRows = 6.0f;
constexpr float kCentred = -1.0f;
constexpr int32_t kTopItems = 6;
constexpr int32_t kGameVideos = 46;
// The marks of state 3 and the two sprites no code of the theater shows.
constexpr int32_t kRepeatMark = 33;
constexpr int32_t kShuffleMark = 34;
struct TheaterSprite {
  int32_t id, frame;
  float x, y;
};
constexpr TheaterSprite kSprites[] = {{31, 7, 440, 245}, {32, 2, 410, 245}, {33, 15, 451, 23}, {34, 14, 428, 23}};
constexpr float kSpriteDepth = 0.9f;

// The banner's messages when a state's window opens; a zero ends a row.
struct BannerRow {
  // Ids have to fit in an int8_t, so 127 is the highest. The longest row, kPlay, uses seven of the
  // eight slots; FillBanner would also stop correctly at the end of a full row without a zero.
  int8_t messages[8];
};
// The rows are static, so the returned reference stays valid after the call. With two or more
// lists the play and delete states use rows that add message 88; with one list or none they leave
// it out.
const BannerRow& GetBannerRow(int32_t state, int32_t listCount) {
  static constexpr BannerRow kTop = {{41, 2, 11}};
  static constexpr BannerRow kPick = {{41, 88, 2, 11}};
  static constexpr BannerRow kPlay = {{41, 88, 23, 2, 11, 65, 60}};
  static constexpr BannerRow kPlayOne = {{41, 23, 2, 11, 65, 60}};
  static constexpr BannerRow kEdit = {{41, 86, 84, 38, 20, 11}};
  static constexpr BannerRow kDelete = {{41, 88, 2, 11}};
  static constexpr BannerRow kDeleteOne = {{41, 2, 11}};
  static constexpr BannerRow kSinger = {{41, 32, 2, 11, 66, 69}};
  static constexpr BannerRow kModule = {{41, 88, 32, 2, 11, 66, 69}};
  static constexpr BannerRow kNotice = {{13}};
  static constexpr BannerRow kNone = {{}};
  switch (state) {
    case CKruVRPvTheater::kStateTop:
      return kTop;
    case CKruVRPvTheater::kStatePickGame:
    case CKruVRPvTheater::kStatePickExtra:
    case CKruVRPvTheater::kStateAddGame:
    case CKruVRPvTheater::kStateAddExtra:
      return kPick;
    case CKruVRPvTheater::kStatePlayList:
      return listCount > 1 ? kPlay : kPlayOne;
    case CKruVRPvTheater::kStateEditList:
      return kEdit;
    case CKruVRPvTheater::kStateDeleteList:
      return listCount > 1 ? kDelete : kDeleteOne;
    case CKruVRPvTheater::kStateSinger:
      return kSinger;
    case CKruVRPvTheater::kStateModule:
    case CKruVRPvTheater::kStateExtraModule:
      return kModule;
    case CKruVRPvTheater::kStateLoadExtra:
      return kNotice;
    default:
      return kNone;
  }
}

// Empties the banner and queues the messages in row order before it slides in. A firstExtra above
// zero goes ahead of the row, and zero or less adds nothing.
void FillBanner(const BannerRow& row, int32_t firstExtra) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Start(0);
  banner.Reset();
  if (firstExtra > 0) banner.Add(firstExtra);
  for (int8_t id : row.messages) {
    if (id == 0) break;
    banner.Add(id);
  }
  banner.SlideIn();
}

// The state whose title a state shows; -1 none (states 2, 7 and 10 keep
// the title they came with).
int32_t TitleText(int32_t state) {
  // The offsets follow the order of the texts and not the state numbers: kStatePlayList is state 3
  // but takes the first text plus 1, and kStateSinger is state 8 but takes plus 5. A new title
  // needs its own case here.
  switch (state) {
    case CKruVRPvTheater::kStatePickGame:
      return kTextPvTitlePickGame;
    case CKruVRPvTheater::kStatePlayList:
      return kTextPvTitlePickGame + 1;
    case CKruVRPvTheater::kStateEditList:
      return kTextPvTitlePickGame + 2;
    case CKruVRPvTheater::kStateDeleteList:
      return kTextPvTitlePickGame + 3;
    case CKruVRPvTheater::kStateAddGame:
      return kTextPvTitlePickGame + 4;
    case CKruVRPvTheater::kStateSinger:
      return kTextPvTitlePickGame + 5;
    case CKruVRPvTheater::kStateModule:
      return kTextPvTitlePickGame + 6;
    default:
      return -1;
  }
}

// Module names: the theater's own "%d" text, one line a module.
const char* ModuleName(int32_t module) {
  // Each module has its own buffer, so the names of several rows can be held at the same time.
  // Names longer than 23 characters are cut. The text is formatted again on every call, and an
  // index out of range gives an empty string.
  static char names[kBuiltInModules][24];
  if (module < 0 || module >= kBuiltInModules) return "";
  std::snprintf(names[module], sizeof names[module], GetRoomText(kTextPvModuleName), static_cast<int>(module));
  return names[module];
}

// The theater whose columns are being filled (the window's text callbacks
// take no object) and the column.
CKruVRPvTheater* gFilling = nullptr;
// The pair describes the latest ColumnInfo call. A column's texts must therefore be fetched before
// ColumnInfo runs for the next one, or they come from the wrong column.
int32_t gFillingColumn = 0;

const char* FillingText(int32_t source) {
  return gFilling != nullptr ? gFilling->ItemText(gFillingColumn, source) : "";
}

// These two tests take a window row, not a song or module number, and map it through the display
// order first. ColumnInfo hands them to the window as its availability test.
bool GameVideoCleared(const CKruSaveData& save, int32_t row) { return save.AnyDifficultyCleared(SongList(row)); }
bool ModuleRowOwned(const CKruSaveData& save, int32_t row) { return save.IsModuleOwned(ModuleDisplayOrder(row)); }

}  // namespace

// --- Life ----------------------------------------------------------------------

CKruVRPvTheater::CKruVRPvTheater(bool stub)
    : IVRTask(kTaskPvTheater), roomStub(stub ? 1 : 0), windows{{*this, 1}, {*this, 2}, {*this, 3}} {
  singerEntries[0].Reset();
  singerEntries[1].Reset();
  for (CVRPlayList& list : playLists) list.Clear();
  backupList.Clear();
}

CKruVRPvTheater::~CKruVRPvTheater() = default;

void CKruVRPvTheater::Exit() {
  // The stub leaves before anything is released and before the lists are written to the save data.
  if (roomStub != 0) return;
  stage::GetRenderLayers().ClearProjectionOverride();
  stageManager.ReleaseAll();
  ui::GetWidgetPanels().Unload(kPanel);
  ui::GetNoticeBanner().Reset();
  DeleteTitleBar();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // While a play sequence runs, the sprites and their set stay loaded and are just hidden, because
  // ShowStage does not create them again when the theater comes back from play. Otherwise both are
  // freed here.
  if (GetPvSequence().running != 0) {
    for (const TheaterSprite& sprite : kSprites) sprites.SetVisible(kRoomSpriteGroup, sprite.id, 0);
  } else {
    for (const TheaterSprite& sprite : kSprites) sprites.DeleteSprite(kRoomSpriteGroup, sprite.id);
    sprites.FreeSpriteSet(kRoomSpriteGroup, 0);
  }
  // The message window and the list windows share one UI window id, so whatever still exists under
  // that id after this close is deleted next.
  messageWindow.Close();
  if (ui::CUiContext::WindowExists(kWindowId)) ui::CUiContext::DeleteWindow(kWindowId);
  stage::GetPvCharacter().ClearMotionSet(0);
  CKruSaveData& save = GetGameData().GetSaveData();
  // All three slots are written, not just the first listCount, so a slot emptied during the visit
  // also replaces its saved counterpart.
  for (int32_t n = 0; n < kMaxLists; ++n) playLists[n].WriteMusicVideoList(save, n);
}

// Must come before Update in a frame, since Update passes the stored time on to the stage.
void CKruVRPvTheater::SetTime(float seconds, int64_t nanoseconds) {
  frameTime = seconds;
  time = nanoseconds;
}

int32_t CKruVRPvTheater::ShowStage() {
  stageManager.Select(0, -1);
  ApplyStageSettings();
  ui::GetWidgetPanels().Show(kPanel);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // After a music video the sprites still exist from before, as Exit kept them, so creating them
  // is skipped.
  if (fromPlay == 0) {
    for (const TheaterSprite& sprite : kSprites) {
      sprites.CreateSprite(kRoomSpriteGroup, 0, sprite.id, sprite.frame, 0, sprite.x, sprite.y, kSpriteDepth);
    }
  }
  // Everything starts hidden; DrawTitle then decides in each running frame whether the repeat and
  // shuffle marks appear.
  for (const TheaterSprite& sprite : kSprites) sprites.SetVisible(kRoomSpriteGroup, sprite.id, 0);
  // A message or the extra-content load that was set up before this call is kept. Any other state
  // starts again at the top menu.
  if (state != kStateMessage && state != kStateLoadExtra) state = kStateTop;
  subStep = kOpening;
  // Called directly and not through ChangeState, because there is no earlier window to close at
  // this point.
  OpenStateWindow();
  return 1;
}

int32_t CKruVRPvTheater::Update() {
  // The stub does no theater work: it names the theater mode as successor, asks for the room state
  // to be kept and requests the leave.
  if (roomStub != 0) {
    SetRoomSuccessor(GetModeFunction(ModeId::kTheater));
    SetKeepRoomState(true);
    RequestLeave();
    return 1;
  }
  if (leaving != 0) return 0;
  // The stage's light runs on the mode's clock.
  stageManager.Update(time);
  // The window is polled once a frame, and just in the running step, so input during the opening
  // or closing animation never reaches a state's reaction.
  const int32_t result = subStep == kRunning ? GetWindowResult() : ui::kWindowNoResult;
  if (subStep == kOpening) {
    // The step waits here until the window and the banner have stopped moving. The values below
    // are then reset once per opening, before the state's reaction runs for the first time in the
    // next frame.
    if (!IsStateWindowBusy()) {
      // Cleared once the new window has settled, so a skipped closing animation does not carry
      // over to the next change.
      fast = 0;
      // The chosen list is forgotten at the top menu and nowhere else in this step, so it carries
      // over between the play, edit, delete and add states.
      if (state == kStateTop) listIndex = 0;
      if (state == kStatePlayList) entryCursor = 0;
      if (state == kStateEditList) entrySwap.Clear();
      if (state == kStateSinger) {
        previewShown = 0;
        turnAngle = 0.0f;
      }
      if (state == kStatePickGame || state == kStateEditList || state == kStateAddGame || state == kStateSinger ||
          state == kStateModule) {
        // The extra-content states are left out because their columns are read from itemList;
        // resetting it there would empty the open window.
        itemList.Reset();
      }
      subStep = kRunning;
    }
  } else if (subStep == kRunning) {
    switch (state) {
      case kStateTop:
        RunTop(result);
        break;
      case kStatePickGame:
        RunPickGame(result);
        break;
      case kStatePlayList:
        RunPlayList(result);
        break;
      case kStateEditList:
        RunEditList(result);
        break;
      case kStateDeleteList:
        RunDeleteList(result);
        break;
      case kStateAddGame:
        RunAddGame(result);
        break;
      case kStateSinger:
        // While a preview loads (previewState 1), the polled result is dropped, so the selection
        // can't change under the load. The two module states do the same.
        if (previewState != 1) RunSinger(result);
        break;
      case kStateModule:
        if (previewState != 1) RunModule(result);
        break;
      case kStatePickExtra:
        RunPickExtra(result);
        break;
      case kStateAddExtra:
        RunAddExtra(result);
        break;
      case kStateExtraModule:
        if (previewState != 1) RunExtraModule(result);
        break;
      case kStateLoadExtra:
        RunLoadExtra();
        break;
      case kStateMessage:
        RunMessage(result);
        break;
      case kStateNameList:
        RunNameList();
        break;
      case kStateStartPv:
        StartPv();
        break;
      case kStateToRoom:
        LeaveToRoom();
        break;
      default:
        break;
    }
  }
  // A reaction above may have set leaving in this very frame; the title, the preview and the state
  // change are then skipped.
  if (leaving != 0) return 0;
  // Runs in the opening and closing steps too, so a preview load keeps advancing while the window
  // moves.
  if (state == kStateSinger || state == kStateModule || state == kStateExtraModule) {
    TurnPreview();
    UpdatePreview();
  }
  DrawTitle();
  // Close sets this step during a reaction, so the change is first tried in the same frame and
  // then repeated each frame until the old window is gone.
  if (subStep == kClosing) ChangeState();
  return 1;
}

// Both marks are set each time, also to hidden. They can show in the play-list state alone, and
// there just while the title is visible.
void CKruVRPvTheater::DrawTitle() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const PvSequence& sequence = GetPvSequence();
  bool repeat = false;
  bool shuffle = false;
  if (showTitle != 0) {
    ShowTitleBar(1);
    // The title is printed twice, first in black one unit to the right and down, then in white at
    // its place, which gives it a shadow. The order matters, as the white text must lie on top.
    ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
    ScreenPrintf(31, 23, "%s", title);
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenPrintf(30, 22, "%s", title);
    if (state == kStatePlayList) {
      repeat = sequence.repeat != 0;
      shuffle = sequence.shuffle != 0;
    }
  } else {
    ShowTitleBar(0);
  }
  sprites.SetVisible(kRoomSpriteGroup, kRepeatMark, repeat ? 1 : 0);
  sprites.SetVisible(kRoomSpriteGroup, kShuffleMark, shuffle ? 1 : 0);
  // Shuffle moves to the outer place when it is alone. With both on, repeat is at 451 and shuffle
  // at 428; with shuffle alone, shuffle is at 451.
  if (shuffle) sprites.SetPosition(kRoomSpriteGroup, kShuffleMark, repeat ? 428.0f : 451.0f, 23.0f);
}

void CKruVRPvTheater::SetTitle(const char* text) {
  // The bar is sized by the full length of the text, while the stored copy holds at most 63
  // characters. The copy also serves later states that set no title of their own.
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  CreateTitleBar(length, 6.0f);
  std::snprintf(title, sizeof title, "%s", text);
}

// --- Windows -------------------------------------------------------------------

CPvTheaterWindow& CKruVRPvTheater::ListWindow() {
  // windows[n - 1] is the window with n columns. Three lists in the play state give windows[2];
  // the editor with three lists still gives windows[0], as it shows one list. listCount must not
  // exceed kMaxLists, or the index runs past the array.
  const bool lists = state == kStatePlayList || state == kStateDeleteList;
  const int32_t columns = lists && listCount > 1 ? listCount : 1;
  return windows[columns - 1];
}

void CKruVRPvTheater::Close(int32_t next) {
  // Must be set before CloseStateWindow, which looks at the next state to decide whether the title
  // stays. The current state remains in force until ChangeState has finished.
  nextState = next;
  subStep = kClosing;
  CloseStateWindow();
}

void CKruVRPvTheater::ShowMessage(int32_t number) {
  message = number;
  // Taken before the change, while state still names the one that asked.
  returnState = state;
  Close(kStateMessage);
}

bool CKruVRPvTheater::IsStateWindowBusy() const {
  // The banner counts as part of the window, so both the opening and the closing step also wait
  // for its slide.
  return ui::CUiContext::IsWindowAnimating(kWindowId) || messageWindow.IsAnimating() ||
         ui::GetNoticeBanner().IsSliding();
}

void CKruVRPvTheater::CloseStateWindow() {
  // This just starts the hiding; the window itself is removed in ChangeState once the animation
  // has ended.
  if (windowOpen == 1) ui::CUiContext::HideWindow(kWindowId);
  if (windowOpen == 2) messageWindow.Show(0);
  // Jumps to the end of the list window's animation. The banner still slides out normally, so the
  // change can take a few frames even then.
  if (fast != 0 && ui::CUiContext::WindowExists(kWindowId)) ui::CUiContext::FinishWindowAnimation(kWindowId);
  ui::GetNoticeBanner().SlideOut();
  // The title goes at once when the next state has none. For the remaining states it stays up, so
  // the bar doesn't blink between two titled menus.
  switch (nextState) {
    case kStateTop:
    case kStateLoadExtra:
    case kStateMessage:
    case kStateNameList:
    case kStateStartPv:
    case kStateToRoom:
      showTitle = 0;
      break;
    default:
      break;
  }
}

int32_t CKruVRPvTheater::GetWindowResult() {
  // Uses the index noted at opening and not ListWindow, because a reaction may have changed
  // listCount since, which would pick a window that was never opened.
  if (windowOpen == 1) return windows[openedList].Update();
  if (windowOpen == 2) return messageWindow.Poll();
  return ui::kWindowNoResult;
}

int32_t CKruVRPvTheater::GetSelectedRow() const {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindowId, GetColumn());
  // Without a list the answer is 0, which is also a valid row, so callers can't tell the two
  // apart.
  return list != nullptr ? list->GetSelected() : 0;
}

int32_t CKruVRPvTheater::GetColumn() const {
  return ui::CUiContext::WindowExists(kWindowId) ? ui::CUiContext::GetWindowColumn(kWindowId) : 0;
}

void CKruVRPvTheater::ChangeState() {
  ui::CUiContext::SetDimmed(0);
  if (windowOpen != 0) {
    // Returns without changing anything while something still moves; Update calls again in the
    // next frame because subStep stays at kClosing.
    if (IsStateWindowBusy()) return;
    if (windowOpen == 1) {
      windows[openedList].Close();
    } else {
      messageWindow.Close();
    }
    windowOpen = 0;
  } else if (nextState != kStateNameList && nextState != kStateToRoom) {
    ui::GetWidgetPanels().Show(kPanel);
    stageManager.SetVisible(true);
  }
  state = nextState;
  subStep = kOpening;
  // The new window opens in the same frame in which the old one is removed.
  OpenStateWindow();
}

void CKruVRPvTheater::OpenStateWindow() {
  const int32_t titleText = TitleText(state);
  if (titleText >= 0) {
    showTitle = 1;
    SetTitle(GetRoomText(titleText));
  } else if (state == kStatePickExtra || state == kStateAddExtra || state == kStateExtraModule) {
    showTitle = 1;
  } else {
    showTitle = 0;
  }
  float x = kWideX;
  float width = kWideWidth;
  switch (state) {
    case kStateTop:
    case kStateSinger:
    case kStateModule:
    case kStateExtraModule:
      // The four menu states take the narrow shape and then fall through to share the opening code
      // with the wide lists.
      x = kMenuX;
      width = kMenuWidth;
      [[fallthrough]];
    case kStatePickGame:
    case kStatePickExtra:
    case kStateAddExtra:
    case kStatePlayList:
    case kStateEditList:
    case kStateDeleteList:
    case kStateAddGame: {
      CPvTheaterWindow& window = ListWindow();
      // If the window does not open, windowOpen stays 0 and no result is polled, though the banner
      // is still filled.
      if (window.Open(static_cast<int32_t>(x), kWindowY, 1, Window::kStyleSized, width, kRows) != 0) {
        ui::CUiContext::ShowWindow(kWindowId);
        windowOpen = 1;
        // The distance from the start of the array is the window's index, kept for polling and
        // closing.
        openedList = static_cast<int32_t>(&window - windows);
        if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindowId, 0)) {
          // The top menu and the editor return to the row remembered from before, so a detour
          // through another state doesn't lose the place.
          if (state == kStateTop) list->SetSelected(topMenuItem);
          if (state == kStateEditList) list->SetSelected(entryCursor);
        }
        if ((state == kStatePlayList || state == kStateDeleteList) && listCount > 1) {
          ui::CUiContext::SetWindowColumn(kWindowId, listIndex);
        }
      }
      FillBanner(GetBannerRow(state, listCount), 0);
      return;
    }
    case kStateMessage: {
      // One row per message: -1 ends it, -2 stands for messageName and -3 for an empty line.
      // Message 2 is thus text 6825, then the name, then text 6826.
      static constexpr int16_t kLines[11][3] = {{6820, 6821, -1},   {6822, 6823, 6824}, {6825, -2, 6826},
                                                {6827, 6828, 6829}, {6830, 6831, 6832}, {6833, 6834, -1},
                                                {-3, 6835, -1},     {6836, -1, -1},     {-3, 6837, -1},
                                                {6838, -3, -1},     {6839, 6840, -1}};
      // A number outside 0 to 10 falls back to message 7, which has a single line.
      const int32_t m = message >= 0 && message <= 10 ? message : 7;
      auto line = [&](int32_t id) -> const char* {
        if (id == -2) return messageName;
        if (id == -3) return "";
        return GetRoomText(id);
      };
      // The plain messages are exactly those that don't get banner message 13 below, so a new
      // message has to be sorted in both places.
      const bool plain = m == 6 || m == 8 || m == 9 || m == 10;
      if (m == 7) {
        messageWindow.OpenMessage(kWindowId, kCentred, kCentred, line(kLines[m][0]), 1);
      } else if (plain) {
        messageWindow.OpenSizedPlainMessage(kWindowId, kCentred, kCentred, 22, 4, line(kLines[m][0]));
      } else {
        messageWindow.OpenSizedMessage(kWindowId, kCentred, kCentred, 22, 4, line(kLines[m][0]), 1);
      }
      // Starts at 1 because the call that opened the window already took the first line.
      for (int32_t i = 1; i < 3 && kLines[m][i] != -1; ++i) messageWindow.AddLine(line(kLines[m][i]), 0);
      messageWindow.Show(1);
      windowOpen = 2;
      FillBanner(BannerRow{{3}}, 0);
      if (m <= 5 || m == 7) ui::GetNoticeBanner().Add(13);
      return;
    }
    case kStateLoadExtra:
      messageWindow.OpenNotice(kWindowId, GetRoomText(kTextPvLoadNotice0));
      messageWindow.AddLine(GetRoomText(kTextPvLoadNotice0 + 1), 0);
      messageWindow.AddLine(GetRoomText(kTextPvLoadNotice0 + 2), 0);
      messageWindow.Show(1);
      // The load notice counts as a message window, so ChangeState closes it through
      // messageWindow.
      windowOpen = 2;
      FillBanner(GetBannerRow(state, listCount), 0);
      return;
    default:
      return;
  }
}

// --- Columns -------------------------------------------------------------------

const char* CKruVRPvTheater::ColumnTitle(int32_t column) {
  switch (state) {
    case kStateTop:
      return GetRoomText(kTextPvTopTitle);
    // In the play and delete states each column is one list, so the column number is the list
    // number. The editor has a single column and uses listIndex instead.
    case kStatePlayList:
    case kStateDeleteList:
      return GetList(column).GetName();
    case kStateEditList:
      return GetList(listIndex).GetName();
    case kStateSinger:
      return GetRoomText(kTextPvSingerColumn0 + (singerSlot == 0 ? 0 : 1));
    default:
      return title;
  }
}

void CKruVRPvTheater::ColumnInfo(int32_t column, Window::tagColumnInfo& info) {
  // Starts from defaults, so each state sets just what differs; a state without a case ends up
  // with no rows.
  info = Window::tagColumnInfo{};
  // Must be set before the window asks for texts, since its callback gets a row and no object.
  gFilling = this;
  gFillingColumn = column;
  info.text = &FillingText;
  info.current = -2;
  switch (state) {
    case kStateTop:
      info.itemCount = kTopItems;
      break;
    case kStatePickGame:
    case kStateAddGame:
      info.itemCount = kGameVideos;
      info.available = &GameVideoCleared;
      break;
    case kStatePlayList:
    case kStateDeleteList:
      info.itemCount = GetList(column).GetCount();
      break;
    case kStateEditList:
      info.itemCount = GetList(listIndex).GetCount();
      info.squarePerItem = 1;
      info.trianglePerItem = 1;
      break;
    case kStateSinger:
      // Row 0 is the singer of the current slot and row 1 the entry that finishes the choice,
      // matching ItemText.
      info.itemCount = 2;
      info.squarePerItem = 1;
      break;
    case kStatePickExtra:
    case kStateAddExtra:
      // itemList is shared by music videos (category 1) and modules (category 2). If it holds the
      // other kind, the column has no rows, so entries are not read as the wrong type.
      info.itemCount = itemList.GetCategory() == 1 ? itemList.GetCount() : 0;
      break;
    case kStateExtraModule:
      info.itemCount = itemList.GetCategory() == 2 ? itemList.GetCount() : 0;
      info.squarePerItem = 1;
      break;
    case kStateModule:
      info.itemCount = kBuiltInModules;
      info.available = &ModuleRowOwned;
      info.squarePerItem = 1;
      info.current = -2;
      break;
    default:
      break;
  }
}

const char* CKruVRPvTheater::ItemText(int32_t column, int32_t source) {
  const CKruSaveData& save = GetGameData().GetSaveData();
  switch (state) {
    case kStateTop:
      return source >= 0 && source < kTopItems ? GetRoomText(kTextPvTopItem0 + source) : "";
    case kStatePickGame:
    case kStateAddGame:
      // A video not yet cleared keeps its row but shows the locked text instead of its title.
      // Modules that aren't owned are treated the same way below.
      return GameVideoCleared(save, source) ? Window::GetSongTitle(SongList(source)) : GetRoomText(kTextPvLocked);
    case kStatePlayList:
    case kStateDeleteList:
      return GetList(column).GetEntryText(source);
    case kStateEditList:
      return GetList(listIndex).GetEntryText(source);
    case kStateSinger: {
      if (source == 1) return GetRoomText(kTextPvSingerDone);
      const int32_t slot = singerSlot == 0 ? 0 : 1;
      const int32_t module = singerModules[slot];
      // Numbers from kBuiltInModules upwards are extra modules, whose names come from the slot's
      // stored entry; lower ones use the numbered text.
      return module >= kBuiltInModules ? singerEntries[slot].name : ModuleName(module);
    }
    case kStateModule: {
      const int32_t module = ModuleDisplayOrder(source);
      return save.IsModuleOwned(module) ? ModuleName(module) : GetRoomText(kTextPvLocked);
    }
    case kStatePickExtra:
    case kStateAddExtra: {
      const DlcEntry1* entry = itemList.GetEntry1(source);
      return entry != nullptr && entry->name != nullptr ? entry->name : "";
    }
    case kStateExtraModule: {
      const DlcEntry2* entry = itemList.GetEntry2(source);
      return entry != nullptr && entry->name != nullptr ? entry->name : "";
    }
    default:
      return "";
  }
}

bool CKruVRPvTheater::ItemReacts(int32_t button) const {
  // The answer depends on the state and the button, not on the row, so a locked row reacts like an
  // open one. The built-in lists use R where the extra lists use L.
  switch (state) {
    case kStatePickGame:
    case kStateAddGame:
      return button == kPadR;
    case kStatePlayList:
      return button == kPadTriangle;
    case kStateEditList:
      return button == kPadSquare || button == kPadTriangle || button == kPadL || button == kPadR;
    case kStateSinger:
      return button == kPadSquare;
    case kStateModule:
      return button == kPadSquare || button == kPadR;
    case kStatePickExtra:
    case kStateAddExtra:
      return button == kPadL;
    case kStateExtraModule:
      return button == kPadSquare || button == kPadL;
    default:
      return false;
  }
}

}  // namespace LumisongRoom
