// The layout change's life: its loads and set-up, the frame's order
// (pending loads, dialogs, the carry and pick handlers, the view), and
// writing the layout on leaving. The dialogs are in
// CKruVRLayoutChangeDialogs.cpp, carrying and picking in
// CKruVRLayoutChangeCarry.cpp.
#include "game/room/layout/CKruVRLayoutChange.h"

#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/CatalogueGoods.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/RoomGridMoves.h"
#include "game/room/layout/RoomItemSlots.h"
#include "game/room/layout/RoomPlacement.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/CVRRoomThemeHost.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/VRModelAttach.h"
#include "game/room/support/VRTitleBar.h"
#include "game/ui/CDlcList.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiNoticeBanner.h"

namespace LumisongRoom {
namespace {

// Init's progress. The marker and grid steps last several calls, since at most one model load is
// driven per call.
enum InitStep : int32_t { kInitReset = 0, kInitMarkers = 1, kInitGrids = 2, kInitPanel = 3, kInitStart = 4 };

constexpr int32_t kItemTarget = 0;
constexpr int32_t kWhite = -1;
constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kHelpX = 30;
constexpr int32_t kHelpY = 22;
// The help line's characters are this many pixels wide.
constexpr float kHelpCharWidth = 6.0f;
// The theme's furniture the room's scripts move, kept while editing.
constexpr int32_t kKeptFurniture[2] = {1, 2};

Gap::Math::igVec3f Vec(const float (&v)[3]) { return {v[0], v[1], v[2]}; }

}  // namespace

// The kind's row gives priority 8 and a clear delete flag, so the tree does not delete this task;
// its creator does.
CKruVRLayoutChange::CKruVRLayoutChange() : IVRTask(kTaskLayoutChange) {}

// Exit deletes the loader and nulls the pointer, so this only acts when the task is destroyed
// without a completed Exit.
CKruVRLayoutChange::~CKruVRLayoutChange() {
  if (loader != nullptr) {
    loader->Exit();
    delete loader;
  }
}

// Looked up afresh on each call, so a room base that has gone gives null instead of a stale
// pointer.
tagDerivedItemInfo* CKruVRLayoutChange::Records() {
  CKruVRBase* base = GetRoomBase();
  return base != nullptr ? base->GetRoomStageBlock().items : nullptr;
}

// Drives one model load per call and answers 0 throughout, since Init has more steps to go. A
// non-null node marks a model as loaded; one that is still null is tried again on the next call.
// When both markers have nodes, a call goes to resetting the grids' load steps before the first
// grid is loaded.
int32_t CKruVRLayoutChange::LoadModels() {
  if (initStep == kInitMarkers) {
    for (int32_t i = 0; i < 2; ++i) {
      if (markerNodes[i] != nullptr) continue;
      stage::CModelObject::Load(markerNodes[i], &markers[i], kMarkerFiles[i], i == 0 ? 0 : stage::kPlayLoop, false,
                                true);
      return 0;
    }
    for (stage::CModelObject& grid : grids) grid.ResetLoadStep();
    initStep = kInitGrids;
    return 0;
  }
  for (int32_t i = 0; i < 3; ++i) {
    if (gridNodes[i] != nullptr) continue;
    stage::CModelObject::Load(gridNodes[i], &grids[i], kGridFiles[i], 0, false, false);
    return 0;
  }
  initStep = kInitPanel;
  return 0;
}

int32_t CKruVRLayoutChange::Init() {
  // Without the room there is nothing to load or edit: the task stands
  // ready until the sequence ends it.
  if (GetRoomBase() == nullptr) {
    // Null records are the sign that no edit is running: Update and Exit both return early on it.
    edit.records = nullptr;
    initialized = 1;
    return 1;
  }
  switch (initStep) {
    case kInitReset:
      for (stage::CModelObject& marker : markers) marker.ResetLoadStep();
      initStep = kInitMarkers;
      return 0;
    case kInitMarkers:
    case kInitGrids:
      return LoadModels();
    case kInitPanel:
      if (infoPanel.Load() == 0) return 0;
      initStep = kInitStart;
      return 0;
    default:
      Start();
      // Rewound so that an Init after Exit loads everything again from the first step, as Exit
      // releases the markers, grids and panel.
      initStep = kInitReset;
      initialized = 1;
      return 1;
  }
}

// Begins an edit once everything is loaded; Init has already made sure that the room base exists.
// It hides the characters, hands the placed items to the edit, resets the dialog state and raises
// the placed items to editing height. Exit undoes these changes to items and furniture, so
// whatever is changed here needs its counterpart there.
void CKruVRLayoutChange::Start() {
  CKruVRBase* base = GetRoomBase();
  CGameData& data = GetGameData();
  base->ShowCharacters(false);
  base->ShowHandItems(false);
  CVRLayoutEdit::Records& records = base->GetRoomStageBlock().items;
  edit.Begin(records, data.GetSaveData(), data.GetRoomCharacter());
  inputOn = 1;
  rememberedWindow = kLayoutTypeSelect;
  infoWindow = kLayoutNoWindow;
  rememberedColumn = rememberedRow = -1;
  rememberedCount = 0;
  ApplyPreset(kOverviewPreset);
  if (loader == nullptr) {
    loader = new CKruVRLoader();
    // The loader is not attached to the task tree here: its state is set by hand, RunPending calls
    // its Update, and this class exits and deletes it.
    if (loader != nullptr) loader->state = kTaskActive;
  }
  pendingApply = kPendingNone;
  dialog = requestedDialog = kDialogNone;
  dialogActive = dialogClosing = 0;
  answeredYes = 0;
  windows.Reset();
  // OpenDialog refuses while another dialog is set, so the dialog fields must be cleared first. It
  // opens the window in rememberedWindow and turns inputOn off again.
  OpenDialog(kDialogWindows);
  SetHelp(kTextLayoutHelpDefault);
  app::RefillCatalogueSnapshot(data.GetSaveData());
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
    if (records[slot].IsEmpty()) continue;
    PlaceModel(records[slot], records[slot].placement, kHeightEditing);
    MakeMarkers(records[slot]);
    PlaceMarkers(records[slot], records[slot].placement, kHeightEditing, false);
  }
  // Remembered so that Exit unloads the bank only if this load succeeded.
  bankLoaded = GetSoundManager().LoadSeBank(kSoundBank) >= 0 ? 1 : 0;
  {
    CVRRoomTheme& theme = base->GetRoomStageBlock().theme;
    // The current pose must be read before ResetFurniturePlacement changes it; Exit puts these
    // values back.
    for (int32_t k = 0; k < 2; ++k) {
      const stage::CModelObject& model = theme.GetFurniture(kKeptFurniture[k]).model;
      keptPosition[k] = model.GetPosition();
      keptRotation[k] = {model.GetRotationX(), model.GetRotationY(), model.GetRotationZ()};
    }
    theme.ResetFurniturePlacement(GetRoomTime());
  }
}

void CKruVRLayoutChange::Exit() {
  tagDerivedItemInfo* records = Records();
  // Nothing was started without the room.
  if (records == nullptr || edit.records == nullptr) return;
  // A new item's model was loaded only for the carry. It has to be released while edit.selected
  // still names its slot, so before CancelCarry.
  if (edit.IsCarryingNew()) ReleaseModel(records[edit.selected]);
  edit.CancelCarry();
  // Written after the carry is cancelled, so that the layout is saved with no move still under
  // way.
  edit.WriteLayout();
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
    ReleaseMarkers(records[slot]);
    // Lowers each placed item from the editing height back to the standing height on its own
    // surface.
    if (!records[slot].IsEmpty()) PlaceModel(records[slot], records[slot].placement, kHeightStanding);
  }
  ShowCursor(false);
  cursorMarker.Release();
  ShowGrids(false);
  DeleteTitleBar();
  for (int32_t i = 0; i < 2; ++i) {
    markers[i].Release();
    markerNodes[i] = nullptr;
  }
  for (int32_t i = 0; i < 3; ++i) {
    grids[i].Release();
    gridNodes[i] = nullptr;
  }
  message1.Close();
  message2.Close();
  // A window still open closes for good at once.
  if (windows.GetCurrentWindow() != kLayoutNoWindow) {
    windows.CloseWindow(true);
    windows.Update();
  }
  windows.Reset();
  infoPanel.Show(0);
  infoPanel.Unload();
  ui::GetNoticeBanner().SlideOut();
  if (bankLoaded != 0) GetSoundManager().UnloadSeBank(kSoundBank, 1);
  bankLoaded = 0;
  if (CKruVRBase* base = GetRoomBase()) {
    CVRRoomTheme& theme = base->GetRoomStageBlock().theme;
    // Resets first and then sets the kept poses, so the two pieces end where Start found them and
    // not where the reset puts them.
    theme.ResetFurniturePlacement(GetRoomTime());
    for (int32_t k = 0; k < 2; ++k) {
      theme.SetFurniturePosition(kKeptFurniture[k], keptPosition[k]);
      theme.SetFurnitureRotation(kKeptFurniture[k], keptRotation[k]);
    }
  }
  if (loader != nullptr) {
    loader->Exit();
    delete loader;
    loader = nullptr;
  }
  dialog = requestedDialog = kDialogNone;
  pendingApply = kPendingNone;
  // Cleared last: the test at the top of Exit needs it, and from here on a second Exit or a late
  // Update does nothing.
  edit.records = nullptr;
}

// Copies the preset's values, so later stick input changes the camera and not the preset. An
// unknown number leaves the camera as it was.
void CKruVRLayoutChange::ApplyPreset(int32_t preset) {
  const RoomCameraPreset* p = GetRoomCameraPreset(preset);
  if (p == nullptr) return;
  camera.eye = Vec(p->position);
  camera.angles = Vec(p->angles);
  camera.target = Vec(p->target);
  camera.distance = p->distance;
  camera.xLimits[0] = p->angleXLimits[0];
  camera.xLimits[1] = p->angleXLimits[1];
  camera.yLimits[0] = p->angleYLimits[0];
  camera.yLimits[1] = p->angleYLimits[1];
  camera.limitsOn = p->limitsOn;
}

// Opens dialog n only when none is set; a call during another dialog is dropped, which is why
// other code sets requestedDialog and lets Update open it later. An unknown n leaves dialog and
// inputOn alone but has already cleared the answer and put-down fields.
void CKruVRLayoutChange::OpenDialog(int32_t n) {
  if (dialog != kDialogNone) return;
  constexpr float kCentred = -1.0f;
  constexpr int32_t kHints = 1;
  answeredYes = 0;
  putDownStep = 0;
  putDownDone = 0;
  switch (n) {
    case kDialogWindows:
      windows.OpenWindow(rememberedWindow);
      infoPanel.Show(0);
      break;
    case kDialogPutDown:
      message1.OpenMessage(n, kCentred, kCentred, GetRoomText(kTextLayoutAskPutDown), kHints);
      message1.Show(1);
      break;
    case kDialogRemove:
    case kDialogRemoveAll:
    case kDialogLeave: {
      const int32_t text = n == kDialogRemove      ? kTextLayoutAskRemove
                           : n == kDialogRemoveAll ? kTextLayoutAskRemoveAll
                                                   : kTextLayoutAskLeave;
      message2.OpenMessage(n, kCentred, kCentred, GetRoomText(text), kHints);
      message2.Show(1);
      break;
    }
    case kDialogNothingPlaced:
      message2.OpenPlainMessage(n, kCentred, kCentred, GetRoomText(kTextLayoutNothingPlaced));
      message2.Show(1);
      break;
    case kDialogPutOver:
      message2.OpenMessage(n, kCentred, kCentred, GetRoomText(kTextLayoutAskPutOver0), kHints);
      message2.AddLine(GetRoomText(kTextLayoutAskPutOver0 + 1), 0);
      message2.Show(1);
      break;
    case kDialogFull:
      message2.OpenSizedPlainMessage(n, kCentred, kCentred, 15, 2, GetRoomText(kTextLayoutFull0));
      message2.AddLine(GetRoomText(kTextLayoutFull0 + 1), 0);
      message2.Show(1);
      break;
    case kDialogUnreadable:
      // The layout windows' own no-content notice.
      message2.OpenSizedPlainMessage(6, kCentred, kCentred, 12, 4, GetRoomText(kTextLayoutNoContent0));
      message2.AddLine(GetRoomText(kTextLayoutNoContent0 + 1), 0);
      message2.Show(1);
      break;
    default:
      return;
  }
  dialog = n;
  dialogActive = 1;
  // Carrying, picking and camera turning stay off until CloseDialog turns input on again.
  inputOn = 0;
}

// Only starts the closing. The dialog number is kept, so Update goes on calling RunDialog and no
// other dialog can open yet. The put-down question uses message1 and the other messages use
// message2.
void CKruVRLayoutChange::CloseDialog() {
  if (dialog == kDialogWindows) {
    windows.CloseWindow(false);
  } else {
    (dialog == kDialogPutDown ? message1 : message2).Show(0);
  }
  dialogClosing = 1;
  inputOn = 1;
}

// Runs one frame in a fixed order of precedence: a pending load, then a requested dialog, then the
// open dialog, then carrying or picking. Only one of them gets the frame, but the view is updated
// whichever it is. Nothing happens while the room is not idle or no edit is running.
int32_t CKruVRLayoutChange::Update() {
  if (!IsRoomIdle() || edit.records == nullptr) return 1;
  const bool helpShown = dialog == kDialogNone || dialog == kDialogWindows;
  ShowTitleBar(helpShown ? 1 : 0);
  if (helpShown) {
    ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The text is drawn in black one pixel right and down, then in white on top, which gives it a
    // shadow; the order matters.
    ScreenPrintf(kHelpX + 1, kHelpY + 1, "%s", GetRoomText(helpText));
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenPrintf(kHelpX, kHelpY, "%s", GetRoomText(helpText));
  }
  // A pending load holds back dialogs and input, yet the view still runs so that the room keeps
  // moving.
  if (RunPending()) {
    UpdateView();
    return 1;
  }
  if (infoPanel.IsShown() != 0) infoPanel.Draw();
  if (dialog == kDialogNone && requestedDialog != kDialogNone) {
    const int32_t n = requestedDialog;
    // Cleared before opening, so the request is used once; RunDialog first sees the new dialog in
    // the next frame.
    requestedDialog = kDialogNone;
    OpenDialog(n);
  } else if (dialog != kDialogNone) {
    RunDialog();
  } else if (edit.selected != kSelectNone && inputOn != 0) {
    if (edit.editMode == kEditCarry) {
      RunCarry();
    } else {
      RunPick();
    }
    const CPadState* pad = GetPadState();
    if (pad != nullptr) {
      constexpr float kDegreesPerRadian = 57.295776f;
      const float frameTime = GetRoomFrameTime();
      // Stick times frame time is taken as radians and turned into degrees: a stick value of 1
      // over a frame time of 1/60 adds about 0.95 degrees.
      camera.angles.x += pad->GetStickY() * frameTime * kDegreesPerRadian;
      camera.angles.y += pad->GetStickX() * frameTime * kDegreesPerRadian;
    }
  }
  UpdateView();
  return 1;
}

// Places the camera from its angles before applying it to the scene, then updates items, grids,
// markers and theme with one shared time. Models without a node are skipped, as slots may be empty
// and grids not loaded.
void CKruVRLayoutChange::UpdateView() {
  const int64_t now = GetRoomTime();
  camera.Place(kCameraOrbit);
  camera.Apply(stage::GetSceneCamera(), stage::GetRenderLayers(), now, GetRoomFrameTime());
  tagDerivedItemInfo* records = Records();
  if (records == nullptr) return;
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
    if (records[slot].model.GetNode() != nullptr) records[slot].model.Update(now);
  }
  for (stage::CModelObject& grid : grids) {
    if (grid.GetNode() != nullptr) grid.Update(now);
  }
  UpdateMarkers(now);
  if (CKruVRBase* base = GetRoomBase()) {
    base->GetRoomStageBlock().theme.UpdateRoomTheme(now, Gap::Math::igVec3f(0.0f, 0.0f, 0.0f), 0.0f);
  }
}

// Finishes a load that was asked for earlier. True means that Update must skip dialogs and input
// for this frame; false lets it go on, so a notice requested here can open in the same frame if no
// dialog is set.
bool CKruVRLayoutChange::RunPending() {
  if (pendingApply == kPendingNone) return false;
  tagDerivedItemInfo* records = Records();
  if (pendingApply == kPendingItem) {
    if (loader != nullptr && loader->Update() != 0) return true;
    if (loader != nullptr && loader->extraFlag != 0) {
      if (CDlcList* list = GetRoomDlcList()) list->ClearItem();
    }
    pendingApply = kPendingNone;
    // A load reports failure through the room's second notice. It counts only if the notice was
    // off before the load and is on now; one that was already on says nothing about this load.
    const bool failed = notice2Before == 0 && GetRoomNotice2();
    if (failed || records == nullptr || edit.selected == kSelectNone || edit.selected == kSelectCursor) {
      // The model goes before CancelCarry, while edit.selected still points at its record.
      if (records != nullptr && edit.IsCarryingNew()) ReleaseModel(records[edit.selected]);
      edit.CancelCarry();
      SetRoomNotice2(false);
      requestedDialog = kDialogUnreadable;
      return false;
    }
    tagDerivedItemInfo& record = records[edit.selected];
    AttachModelToLayers(record.model, kItemTarget);
    // The item is shown on the surface it is being carried over, which need not be its record's
    // own placement, and at the carried height.
    PlaceModel(record, edit.currentSurface, kHeightCarried);
    MakeMarkers(record);
    PlaceMarkers(record, edit.currentSurface, kHeightCarried, true);
    // The surface number also serves as the camera preset number, so the view turns to the surface
    // being edited.
    ApplyPreset(edit.currentSurface);
    ShowGrids(true, GetSurfaceGroup(record.kindWord));
    SetHelp(kTextLayoutHelpCarry);
    return false;
  }
  CKruVRBase* base = GetRoomBase();
  if (base == nullptr) {
    pendingApply = kPendingNone;
    return false;
  }
  CVRRoomThemeHost host;
  if (base->GetRoomStageBlock().theme.LoadRoomTheme(host, edit.theme, false) == kThemeLoading) return true;
  StartFadeIn(kWhite, kFadeSeconds);
  pendingApply = kPendingNone;
  if (notice2Before == 0 && GetRoomNotice2()) {
    // The theme fell back to the singer's own.
    edit.SetTheme(base->GetRoomStageBlock().theme.GetCurrentTheme());
    SetRoomNotice2(false);
    CloseDialog();
    // The notice has to wait as a request, because the dialog just told to close is still set.
    requestedDialog = kDialogUnreadable;
    return false;
  }
  base->GetRoomStageBlock().theme.ResetFurniturePlacement(GetRoomTime());
  // True although the load is done: dialogs and input start again in the next frame.
  return true;
}

// Turns the record's grid cell and size into a position and rotation on the given surface. The
// surface is passed apart from the record, so a carried item can be shown away from its stored
// placement. An unknown surface or an empty record leaves the model where it is.
void CKruVRLayoutChange::PlaceModel(tagDerivedItemInfo& record, int32_t surface, float height) {
  const PlacementSurface* on = GetPlacementSurface(surface);
  if (on == nullptr || record.IsEmpty()) return;
  const PlacementVec position = GetItemModelPosition(*on, record.x, record.y, record.columns, record.rows, height);
  const PlacementVec rotation = GetItemModelRotation(*on);
  record.model.SetPosition(position.x, position.y, position.z);
  record.model.SetRotationX(rotation.x);
  record.model.SetRotationY(rotation.y);
  record.model.SetRotationZ(rotation.z);
}

void CKruVRLayoutChange::ReleaseModel(tagDerivedItemInfo& record) {
  ReleaseMarkers(record);
  // Taken out of the render layers before its release, so that they do not keep a released model.
  DetachModelFromLayers(record.model, kItemTarget);
  record.model.Release();
  // Rewound so that the slot's model can be loaded again from the start.
  record.model.ResetLoadStep();
  for (stage::CModelObject& fire : record.fires) {
    DetachModelFromLayers(fire, kItemTarget);
    fire.Release();
  }
}

// Keeps the text's id, which Update looks up on each draw, and sizes the title bar by strlen. That
// counts bytes, so a multi-byte character counts more than once.
void CKruVRLayoutChange::SetHelp(int32_t text) {
  helpText = text;
  CreateTitleBar(static_cast<int32_t>(std::strlen(GetRoomText(text))), kHelpCharWidth);
}

void CKruVRLayoutChange::ShowGrids(bool show, int32_t group) {
  // The grids are in group order: walls, shelf, floors.
  for (int32_t g = 0; g < 3; ++g) {
    // With group 1 the shelf grid is attached and the other two are detached; kGroupNone attaches
    // all three, and show false detaches them whatever the group.
    if (show && (group == kGroupNone || group == g)) {
      AttachModelToLayers(grids[g], kItemTarget);
    } else {
      DetachModelFromLayers(grids[g], kItemTarget);
    }
  }
}

}  // namespace LumisongRoom
