// The MP3 theater's life (set-up, the frame, the tear-down), its state
// change and the windows of its states. The states' input is in
// CKruVRMp3TheaterMenu.cpp, playback in CKruVRMp3TheaterPlayback.cpp.
#include "game/room/activities/CKruVRMp3Theater.h"

#include <cstring>
#include <initializer_list>

#include "game/app/CGameData.h"
#include "game/app/GameSongTable.h"
#include "game/app/GameTextConversion.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/Mp3TheaterMessages.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomSpriteGroup.h"
#include "game/room/support/VRTitleBar.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CWindowBase.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

// The theater's view of the room.
constexpr Gap::Math::igVec3f kCameraEye{17.0f, 12.5f, 13.3f};
constexpr Gap::Math::igVec3f kCameraAngles{22.0f, 225.7f, 0.0f};
constexpr Gap::Math::igVec3f kCameraTarget{4.0f, 225.7f, 0.5f};
constexpr float kCameraDistance = 19.8f;

struct TheaterSprite {
  int32_t id;
  int32_t frame;
  float x, y, depth;
};
// Creating and deleting walk this table, but ShowPlayerSprites walks a range of ids, so the ids
// have to stay consecutive.
constexpr TheaterSprite kSprites[] = {
    {31, 15, 426.0f, 23.0f, 0.9f}, {32, 14, 451.0f, 23.0f, 0.9f}, {33, 1, 53.0f, 204.0f, 1.0f},
    {34, 9, 75.0f, 226.0f, 0.9f},  {35, 2, 75.0f, 226.0f, 0.8f},  {36, 3, 131.0f, 226.0f, 0.8f},
    {37, 4, 187.0f, 226.0f, 0.8f}, {38, 5, 243.0f, 226.0f, 0.8f}, {39, 7, 299.0f, 226.0f, 0.8f},
    {40, 3, 355.0f, 226.0f, 0.8f},
};

// The list windows' place and size in text columns and rows.
constexpr float kTopMenuX = 7.0f;
constexpr float kListY = 86.0f;
constexpr float kTopMenuColumns = 13.0f;
constexpr float kListColumns = 33.5f;
constexpr float kListRows = 6.0f;
constexpr int32_t kTopMenuItems = 5;
// The cursor row stays at the top for the first seven items.
constexpr int32_t kCursorRows = 7;
constexpr float kTitleUnitWidth = 6.0f;
constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kRoomMusicStream = 57;
constexpr int32_t kFillX = 388;
constexpr int32_t kFillY = 89;
constexpr int32_t kRepeatIcon = 2;
constexpr int32_t kShuffleIcon = 3;

// Rebuilds the banner from nothing, so prompts of the previous state cannot linger. The callers
// pass false for slideIn, because ShowStateWindow slides the banner in together with the window.
void FillBanner(std::initializer_list<int32_t> messages, bool slideIn) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Start(0);
  banner.Reset();
  for (int32_t id : messages) banner.Add(id);
  if (slideIn) banner.SlideIn();
}

void FillStateBanner(int32_t state, int32_t listCount, int32_t message) {
  // With a single list there is no other column to move to, and prompt 88 is left out of the play
  // and delete states.
  const bool lists = listCount > 1;
  switch (state) {
    case CKruVRMp3Theater::kStateTopMenu:
      FillBanner({41, 2, 11}, false);
      break;
    case CKruVRMp3Theater::kStatePickPiece:
    case CKruVRMp3Theater::kStateAddPieces:
      FillBanner({41, 88, 2, 11}, false);
      break;
    case CKruVRMp3Theater::kStatePlayList:
      if (lists) {
        FillBanner({41, 88, 23, 2, 11, 65, 60}, false);
      } else {
        FillBanner({41, 23, 2, 11, 65, 60}, false);
      }
      break;
    case CKruVRMp3Theater::kStateEditList:
      FillBanner({41, 86, 84, 38, 20, 11}, false);
      break;
    case CKruVRMp3Theater::kStateDeleteList:
      if (lists) {
        FillBanner({41, 88, 2, 11}, false);
      } else {
        FillBanner({41, 2, 11}, false);
      }
      break;
    case CKruVRMp3Theater::kStateMessage:
      // Relies on the order of the message numbers: those up to kMessageNoListCreate, and
      // kMessageLeave, get two prompts, the rest one. A new message number has to be placed
      // accordingly.
      if (message <= CKruVRMp3Theater::kMessageNoListCreate || message == CKruVRMp3Theater::kMessageLeave) {
        FillBanner({3, 13}, false);
      } else {
        FillBanner({3}, false);
      }
      break;
    default:
      break;
  }
}

void SetSuspended(IVRTask* task, bool suspended) {
  // The order matters: the checker may sit in the subtree that was just paused, so it is made
  // active afterwards.
  IVRTask::SetStateTree(task, suspended ? kTaskSuspended : kTaskActive);
  // The extra-content sound checker runs whatever the room base does.
  if (IVRTask* checker = IVRTask::FindById(GetRootTask(), kTaskDlcSoundChecker)) checker->state = kTaskActive;
}

}  // namespace

// Refills one static array on each call, so the names follow the current room texts and the
// returned reference stays valid.
DefaultListNames& GetMp3DefaultListNames() {
  static const char* names[kPlayListSlots] = {};
  for (int32_t i = 0; i < kPlayListSlots; ++i) names[i] = GetRoomText(kTextMp3DefaultName0 + i);
  return names;
}

CKruVRMp3Theater::CKruVRMp3Theater() : IVRTask(kTaskMp3Theater) {}

CKruVRMp3Theater::~CKruVRMp3Theater() = default;

void SetRoomBaseSuspended(bool suspended) { SetSuspended(GetVRBase(), suspended); }

// Works in two stages, told apart by initStep. The first call resets the fields, reads the lists
// and places the camera; later calls wait for the panel and then open the top menu. initStep goes
// back to 0 at the end, so another Init starts from the first stage again.
int32_t CKruVRMp3Theater::Init() {
  if (initStep == 0) {
    state = nextState = kStateTopMenu;
    subStep = kOpening;
    messageNumber = listIndex = topMenuItem = entryCursor = 0;
    fast = listStarted = cameraPending = showTitle = playerShown = creating = leaving = 0;
    lastResultCode = lastNextAction = -1;
    roomBusyNotice = 0;
    std::memset(title, 0, sizeof title);
    std::memset(messageName, 0, sizeof messageName);
    for (CVRPlayList& list : lists) list.Clear();
    backup.Clear();
    playing.Clear();
    swap.Clear();
    std::memset(displayNames, 0, sizeof displayNames);
    transport = Mp3TransportState{};
    playStartStep = extraStep = 0;
    streamFailed = 0;
    nowPlayingSong = 0;
    listCount = 0;
    // Reading stops at the first slot that yields nothing, so the lists in use are slots 0 to
    // listCount - 1 without a gap. With slots 0 and 1 filled and slot 2 empty, listCount is 2.
    CKruSaveData& save = GetGameData().GetSaveData();
    while (listCount < kPlayListSlots && lists[listCount].ReadMp3List(save, listCount) != 0) ++listCount;
    SetTheaterCamera();
    initStep = 1;
    return 0;
  }
  // The panel has to be loaded before anything is shown; until then Init returns 0 and is called
  // again.
  if (ui::GetWidgetPanels().Load(kPanel) == 0) return 0;
  ui::GetWidgetPanels().Show(kPanel);
  CreateSprites();
  // The sprites were created hidden already; this also brings playerShown in line with them.
  ShowPlayerSprites(false);
  OpenStateWindow();
  initStep = 0;
  initialized = 1;
  return 1;
}

void CKruVRMp3Theater::SetTheaterCamera() {
  camera.SetUp();
  camera.eye = kCameraEye;
  camera.angles = kCameraAngles;
  camera.target = kCameraTarget;
  camera.distance = kCameraDistance;
  // Equal limits leave the camera no range between them.
  camera.xLimits[0] = camera.xLimits[1] = 0.0f;
  camera.Place(kCameraFromEye);
  camera.Apply(stage::GetSceneCamera(), stage::GetRenderLayers(), GetRoomTime(), GetRoomFrameTime());
}

void CKruVRMp3Theater::CreateSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (const TheaterSprite& sprite : kSprites) {
    sprites.CreateSprite(kRoomSpriteGroup, 0, sprite.id, sprite.frame, 1, sprite.x, sprite.y, sprite.depth);
    sprites.SetVisible(kRoomSpriteGroup, sprite.id, 0);
  }
  // "Next" is "previous" turned round (u reversed, v as it stands).
  sprites.SetMirror(kRoomSpriteGroup, kLastSprite, 0, 1);
}

void CKruVRMp3Theater::DeleteSprites() {
  for (const TheaterSprite& sprite : kSprites) ui::GetSpriteManager().DeleteSprite(kRoomSpriteGroup, sprite.id);
}

void CKruVRMp3Theater::ShowPlayerSprites(bool show) {
  for (int32_t id = kBarSprite; id <= kLastSprite; ++id) {
    ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, id, show ? 1 : 0);
  }
  playerShown = show ? 1 : 0;
}

// Undoes what Init and the current state set up, then puts the lists back into the save data. It
// can run in whichever state the theater is in, so it has to work out which window is open.
void CKruVRMp3Theater::Exit() {
  naming.Close();
  ui::GetWidgetPanels().Unload(kPanel);
  ui::GetNoticeBanner().SlideOut();
  DeleteTitleBar();
  if (CKruVRBase* base = GetRoomBase()) {
    base->GetEffectSlots().ShowAllAgain(GetRoomTime());
    base->statusIcons.Remove(kRepeatMark);
    base->statusIcons.Remove(kShuffleMark);
  }
  DeleteSprites();
  // In these two states the window belongs to the selector, which has to close it; in the others
  // it is deleted directly. ChangeState makes the same split.
  if (state == kStatePickPiece || state == kStateAddPieces) {
    selector.Close();
  } else {
    message.Close();
    ui::CUiContext::DeleteWindow(kWindowId);
  }
  CSoundManager& sound = GetSoundManager();
  sound.StopBgm();
  sound.DisableBgmKinds(kBgmKindMp3);
  CKruSaveData& save = GetGameData().GetSaveData();
  // Writes the slots beyond listCount too, so a list deleted during the visit does not survive in
  // the save data.
  for (int32_t i = 0; i < kPlayListSlots; ++i) lists[i].WriteMp3List(save, i);
}

// Returns 1 while the theater runs and 0 once it is leaving. The state's handler comes first, then
// the title, then the change of state, so a GoTo made by a handler is taken up in the same frame.
int32_t CKruVRMp3Theater::Update() {
  if (leaving != 0) return 0;
  // While the room is busy no state is handled; the notice keeps the reason, 2 for an event script
  // and 1 for anything else.
  if (!IsRoomIdle()) {
    roomBusyNotice = IsEventScriptRunning() ? 2 : 1;
    return 1;
  }
  switch (state) {
    case kStateTopMenu:
      UpdateTopMenu();
      break;
    case kStatePickPiece:
    case kStateAddPieces:
      UpdateSelector();
      break;
    case kStatePlayList:
      UpdatePlayList();
      break;
    case kStateEditList:
      UpdateEditList();
      break;
    case kStateDeleteList:
      UpdateDeleteList();
      break;
    case kStateMessage:
      UpdateMessage();
      break;
    case kStateNameList:
      UpdateNameList();
      break;
    case kStatePlayback:
      UpdatePlayback();
      break;
    default:
      break;
  }
  DrawTitle();
  // Called again on each frame of the closing step, because ChangeState gives up early while a
  // fade or a window animation runs.
  if (subStep == kClosing) ChangeState();
  // Reached in the same frame in which ChangeState enters the leaving state. The flag makes later
  // updates return at once, so the menu is requested a single time.
  if (state == kStateLeaving) {
    RequestMenu(-1);
    leaving = 1;
    return 0;
  }
  return 1;
}

void CKruVRMp3Theater::DrawTitle() {
  CKruVRBase* base = GetRoomBase();
  if (showTitle != 0) {
    ShowTitleBar(1);
    ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The black copy, offset by one to the right and down, is a shadow and has to be printed
    // before the white text that covers it.
    ScreenPrintf(31, 23, "%s", title);
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenPrintf(30, 22, "%s", title);
    if (base == nullptr) return;
    // Adding and removing is repeated each frame rather than done on a change, so it relies on
    // repeats for a mark already shown or gone being harmless.
    if (state == kStatePlayList && transport.repeat != 0) {
      base->statusIcons.Add(kRepeatIcon, kRepeatMark);
    } else {
      base->statusIcons.Remove(kRepeatMark);
    }
    if (state == kStatePlayList && transport.shuffle != 0) {
      base->statusIcons.Add(kShuffleIcon, kShuffleMark);
    } else {
      base->statusIcons.Remove(kShuffleMark);
    }
    return;
  }
  ShowTitleBar(0);
  // During playback the marks are left as they are.
  if (base != nullptr && state != kStatePlayback) {
    base->statusIcons.Remove(kRepeatMark);
    base->statusIcons.Remove(kShuffleMark);
  }
}

void CKruVRMp3Theater::SetTitle(const char* text) {
  DeleteTitleBar();
  // The bar is made for the text's length in bytes, so a title of 10 bytes passes 10 with a unit
  // width of 6. The copy below is cut to leave a final zero in the buffer.
  CreateTitleBar(static_cast<int32_t>(std::strlen(text)), kTitleUnitWidth);
  std::memset(title, 0, sizeof title);
  std::memcpy(title, text, strnlen(text, sizeof title - 1));
}

void CKruVRMp3Theater::ShowStateWindow() {
  ui::CUiContext::ShowWindow(kWindowId);
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.SlideIn();
  // With fast set, the window and the banner jump to their end positions, and the next change of
  // state need not wait for them.
  if (fast != 0) {
    ui::CUiContext::FinishWindowAnimation(kWindowId);
    banner.FinishSlide();
  }
}

void CKruVRMp3Theater::CloseStateWindow() {
  if (state == kStateMessage) {
    message.Show(0);
  } else {
    ui::CUiContext::HideWindow(kWindowId);
  }
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.SlideOut();
  if (fast != 0) {
    ui::CUiContext::FinishWindowAnimation(kWindowId);
    banner.FinishSlide();
  }
  // Depends on the order of the state numbers: the title goes for the top menu and for states from
  // kStateMessage on. Between the selector and list states it stays up while the windows change.
  if (nextState == kStateTopMenu || nextState >= kStateMessage) showTitle = 0;
}

bool CKruVRMp3Theater::IsStateWindowBusy() const {
  return ui::CUiContext::IsWindowAnimating(kWindowId) || ui::GetNoticeBanner().IsSliding();
}

// Only starts the change. state keeps its old value until ChangeState has seen the old window
// close, and CloseStateWindow needs that old value to know which window to hide.
void CKruVRMp3Theater::GoTo(int32_t next) {
  nextState = next;
  subStep = kClosing;
  CloseStateWindow();
}

void CKruVRMp3Theater::GoToMessage(int32_t number) {
  // Set before the change starts, because the banner and the message window read it when the new
  // state opens.
  messageNumber = number;
  GoTo(kStateMessage);
}

// Finishes what GoTo began, returning early as often as needed: first a running fade has to end,
// then the old window and banner have to come to rest. Only then is the old window removed and the
// next state opened.
void CKruVRMp3Theater::ChangeState() {
  ui::CUiContext::SetDimmed(0);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (sprites.IsFading()) return;
  // The camera jump is hidden behind opaque white, which then fades to alpha 0 over half a second.
  // Clearing the flag keeps this from starting again on the next poll.
  if (cameraPending != 0) {
    SetTheaterCamera();
    ShowPlayerSprites(false);
    if (CKruVRBase* base = GetRoomBase()) base->ShowCharacters(false);
    cameraPending = 0;
    sprites.SetFadeColor(255, 255, 255, 255);
    sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
  }
  if (ui::CUiContext::WindowExists(kWindowId)) {
    if (IsStateWindowBusy()) return;
    if (state == kStatePickPiece || state == kStateAddPieces) {
      selector.Close();
    } else {
      message.Close();
      ui::CUiContext::DeleteWindow(kWindowId);
    }
  } else if (nextState != kStateNameList && nextState != kStatePlayback && nextState != kStateLeaving) {
    // Reached when there is no window to close, as after playback, which opens none. The panel
    // comes back unless the next state opens no window either.
    ui::GetWidgetPanels().Show(kPanel);
  }
  // Has to precede OpenStateWindow, which picks the banner and the window by state.
  state = nextState;
  subStep = kOpening;
  OpenStateWindow();
}

// Fills the banner first and shows it last, together with the window. Playback, naming and leaving
// return before that last step, as they have no window here to show.
void CKruVRMp3Theater::OpenStateWindow() {
  FillStateBanner(state, listCount, messageNumber);
  switch (state) {
    case kStateTopMenu:
      showTitle = 0;
      OpenTopMenu();
      break;
    case kStatePickPiece:
    case kStateAddPieces:
      showTitle = 1;
      SetTitle(GetRoomText(state == kStatePickPiece ? kTextMp3TitlePick : kTextMp3TitleAddPieces));
      lastResultCode = lastNextAction = -1;
      selector.Open(CMusicSelector::kModeTheater, 0, 1);
      break;
    case kStatePlayList:
      showTitle = 1;
      SetTitle(GetRoomText(kTextMp3TitlePlayList));
      OpenListWindow(false, true);
      break;
    case kStateEditList:
      showTitle = 1;
      SetTitle(GetRoomText(kTextMp3TitleEditList));
      OpenListWindow(true, false);
      break;
    case kStateDeleteList:
      showTitle = 1;
      SetTitle(GetRoomText(kTextMp3TitleDeleteList));
      OpenListWindow(false, false);
      break;
    case kStateMessage:
      showTitle = 0;
      OpenMessageWindow();
      break;
    case kStatePlayback: {
      ui::CSpriteManager& sprites = ui::GetSpriteManager();
      // Starts from transparent and fades to full white. ChangeState waits for running fades, so
      // it cannot switch to another state in the middle of this one.
      sprites.SetFadeColor(255, 255, 255, 0);
      sprites.StartFade(255, 255, 255, 255, kFadeSeconds);
      return;
    }
    default:
      return;
  }
  ShowStateWindow();
}

void CKruVRMp3Theater::OpenTopMenu() {
  if (ui::CUiContext::CreateSizedWindow(kWindowId, 1, ui::kWindowList, 0, kTopMenuX, kListY, kTopMenuColumns,
                                        kListRows) == 0) {
    return;
  }
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindowId, 0);
  if (list == nullptr) return;
  list->Reallocate(kTopMenuItems);
  list->SetTitle(GetRoomText(kTextMp3MenuTitle));
  for (int32_t i = 0; i < kTopMenuItems; ++i) list->AddItem(GetRoomText(kTextMp3MenuItem0 + i), i);
  list->SetAllCancelReact(1);
  list->Select(topMenuItem);
  list->SetCursorRow(topMenuItem < kCursorRows ? 0 : topMenuItem - (kCursorRows - 1));
}

void CKruVRMp3Theater::OpenListWindow(bool editing, bool playing) {
  // Editing shows just the list at listIndex in a single column; otherwise each list in use gets
  // its own column, numbered like its slot. With no lists no window is made.
  const int32_t columns = editing ? 1 : listCount;
  if (columns <= 0 || ui::CUiContext::CreateSizedWindow(kWindowId, columns, ui::kWindowList, 0, -1.0f, kListY,
                                                        kListColumns, kListRows) == 0) {
    return;
  }
  for (int32_t column = 0; column < columns; ++column) {
    const int32_t slot = editing ? listIndex : column;
    const CVRPlayList& source = lists[slot];
    // The names must be built before the items are added, because GetEntryText returns pointers
    // into displayNames.
    MakeDisplayNames(source, slot);
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindowId, column);
    if (list == nullptr) continue;
    list->Reallocate(kPlayListCapacity);
    list->SetTitle(source.GetName());
    for (int32_t i = 0; i < source.GetCount(); ++i) list->AddItem(GetEntryText(source, slot, i), i);
    list->SetAllCancelReact(1);
    if (playing || editing) list->SetAllButton6React(1);
    if (editing) {
      list->SetAllButton5React(1);
      list->Select(entryCursor);
      // Entries 0 to 6 keep the list at its top. Entry 9 gives 9 - 6 = 3, so the list is scrolled
      // just far enough to reach it.
      list->SetCursorRow(entryCursor < kCursorRows ? 0 : entryCursor - (kCursorRows - 1));
      // A swap in progress survives the window being opened again, so its picked entry needs its
      // mark back.
      if (swap.IsPicked()) list->SetItemFlag(swap.GetPicked(), Window::kIconMark, 1);
    } else {
      list->Select(0);
    }
  }
  if (!editing) ui::CUiContext::SetWindowColumn(kWindowId, listIndex);
}

void CKruVRMp3Theater::OpenMessageWindow() {
  const Mp3TheaterMessage& row = GetMp3TheaterMessage(messageNumber);
  const char* first = GetMp3TheaterMessageLine(row, 0, messageName);
  // Three forms of window: plain, sized by the message window itself when the row gives width 0,
  // and sized by the row.
  if (row.plain) {
    message.OpenSizedPlainMessage(kWindowId, -1.0f, -1.0f, row.width, row.rows, first);
  } else if (row.width == 0) {
    message.OpenMessage(kWindowId, -1.0f, -1.0f, first, 1);
  } else {
    message.OpenSizedMessage(kWindowId, -1.0f, -1.0f, row.width, row.rows, first, 1);
  }
  for (int32_t line = 1; line < row.lines; ++line) {
    message.AddLine(GetMp3TheaterMessageLine(row, line, messageName), 0);
  }
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindowId, 0)) list->SetStyleFlag(1);
  message.Show(1);
}

// Keeps only the part after the last slash: an entry "MUSIC/Pop/song.mp3" becomes "song.mp3", and
// a text without a slash stays whole. Numbers out of range are ignored.
void CKruVRMp3Theater::MakeDisplayName(const CVRPlayList& list, int32_t slot, int32_t entry) {
  if (slot < 0 || slot >= kPlayListSlots || entry < 0 || entry >= kPlayListCapacity) return;
  char converted[kPlayListTextBytes + 1] = {};
  ui::Utf8ToGameText(converted, kPlayListTextBytes - 1, list.GetEntryText(entry));
  const char* name = std::strrchr(converted, '/');
  name = name != nullptr ? name + 1 : converted;
  // One flat array holds the names of all slots: entry 3 of slot 2 is at 2 * kPlayListCapacity +
  // 3.
  char* out = displayNames[slot * kPlayListCapacity + entry];
  std::memset(out, 0, kDisplayNameBytes);
  std::memcpy(out, name, strnlen(name, kDisplayNameBytes - 1));
  ui::CutGameText(out, kDisplayNameBytes - 1);
}

void CKruVRMp3Theater::MakeDisplayNames(const CVRPlayList& list, int32_t slot) {
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (list.IsEntryFile(i)) MakeDisplayName(list, slot, i);
  }
}

// Takes the name from one of three places: displayNames for a file, the entry's own text for an
// extra-content song, the game's song table for the rest. A file's name is there only after
// MakeDisplayNames has run for its slot. An unknown entry gives an empty string, not null.
const char* CKruVRMp3Theater::GetEntryText(const CVRPlayList& list, int32_t slot, int32_t entry) const {
  if (entry < 0 || entry >= kPlayListCapacity) return "";
  if (list.IsEntryFile(entry)) {
    return slot >= 0 && slot < kPlayListSlots ? displayNames[slot * kPlayListCapacity + entry] : "";
  }
  const int32_t id = list.GetEntryId(entry);
  if (id >= CMusicSelector::kExtraSongBase) return list.GetEntryText(entry);
  const stage::GameSongRow* row = GetGameSongEntry(id);
  return row != nullptr && row->name != nullptr ? row->name : "";
}

const char* CKruVRMp3Theater::GetDefaultListName() const {
  return LumisongRoom::GetDefaultListName(lists, GetMp3DefaultListNames());
}

CVRPlayList& CKruVRMp3Theater::WorkedList() {
  // Clamps the index, so the reference is valid even for -1, which gives slot 0, or for an index
  // past the end, which gives the last slot.
  return lists[listIndex < 0 ? 0 : (listIndex >= kPlayListSlots ? kPlayListSlots - 1 : listIndex)];
}

// There is one backup for all slots, so a second call replaces the first copy. RestoreList does
// not check which list was saved and has to be given the same number.
void CKruVRMp3Theater::BackUpList(int32_t list) {
  if (list >= 0 && list < kPlayListSlots) CopyPlayList(backup, lists[list]);
}

void CKruVRMp3Theater::RestoreList(int32_t list) {
  if (list >= 0 && list < kPlayListSlots) CopyPlayList(lists[list], backup);
}

void CKruVRMp3Theater::DeleteList(int32_t list) { DeletePlayList(lists, list, listCount, listIndex); }

void CKruVRMp3Theater::RestartRoomMusic() {
  GetSoundManager().PlayBgm(kBgmKindStream, kRoomMusicStream, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CKruVRMp3Theater::PrintListFill(int32_t count) {
  char fill[16];
  FormatListFill(fill, sizeof fill, count);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // The text goes through "%s", so a percent sign in it is printed as it stands.
  ScreenPrintf(kFillX, kFillY, "%s", fill);
}

}  // namespace LumisongRoom
