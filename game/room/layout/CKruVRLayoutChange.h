// The room's menu task for changing the layout (menu task 0): the room's
// characters hidden, the camera on fixed presets, the player picks a theme
// or an item in the layout windows, carries a new or a placed item over the
// placement grid, puts it down, moves or removes placed items, and leaves;
// on leaving the layout goes into the save record.
//
// Dialogs: 0 the layout windows; questions 1 (put down), 2 (remove the
// picked item), 3 (remove all), 4 (leave), 6 (put down over other items);
// notices 5 (nothing placed), 7 (all places used), 10 (extra content that
// cannot be read). One dialog at a time; a requested dialog opens once the
// previous one has closed.
#pragma once

#include <cstdint>

#include "game/app/scene/CModelObject.h"
#include "game/room/activities/CVRLayoutWindowSet.h"
#include "game/room/core/IVRTask.h"
#include "game/room/layout/CVRLayoutEdit.h"
#include "game/room/layout/RoomCameraPresets.h"
#include "game/room/support/CVRCameraRig.h"
#include "game/room/support/CVRInfoPanel.h"
#include "game/room/support/CVRMessageWindow.h"

namespace LumisongRoom {

class CKruVRLoader;

class CKruVRLayoutChange : public IVRTask {
 public:
  enum Dialog : int32_t {
    kDialogNone = -1,
    kDialogWindows = 0,
    kDialogPutDown = 1,
    kDialogRemove = 2,
    kDialogRemoveAll = 3,
    kDialogLeave = 4,
    kDialogNothingPlaced = 5,
    kDialogPutOver = 6,
    kDialogFull = 7,
    kDialogUnreadable = 10,
  };
  enum Pending : int32_t { kPendingNone = -1, kPendingItem = 0, kPendingTheme = 1 };
  static constexpr int32_t kMarkerFiles[2] = {2374, 2375};
  static constexpr int32_t kGridFiles[3] = {2373, 2372, 2371};  // walls, shelf, floors
  static constexpr int32_t kSoundBank = 2699;

  CKruVRLayoutChange();
  ~CKruVRLayoutChange() override;

  // Staged: the markers, the grids and the information panel load, then the
  // editor starts on the windows. Each use loads again.
  int32_t Init() override;
  // Writes the layout and puts the room back into its room-view posture.
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // Opens dialog n when none is open; input off while it shows.
  void OpenDialog(int32_t n);
  // Starts hiding the open dialog; input on again.
  void CloseDialog();
  void ApplyPreset(int32_t preset);

  int32_t initStep = 0;
  CVRCameraRig camera;
  stage::CModelObject markers[2];
  stage::CModelObject::NodeRef markerNodes[2];
  stage::CModelObject cursorMarker;
  stage::CModelObject grids[3];
  stage::CModelObject::NodeRef gridNodes[3];
  uint8_t dialogActive = 0;
  uint8_t dialogClosing = 0;
  CKruVRLoader* loader = nullptr;
  int32_t pendingApply = kPendingNone;
  // Notice 2 as it stood before the pending load.
  uint8_t notice2Before = 0;
  CVRMessageWindow message1;
  CVRMessageWindow message2;
  int32_t dialog = kDialogNone;
  uint8_t inputOn = 1;
  int32_t requestedDialog = kDialogNone;
  // The question was answered yes (put down, remove, leave).
  uint8_t answeredYes = 0;
  CVRLayoutEdit edit;
  int32_t helpText = 0;
  CVRInfoPanel infoPanel;
  // Themes allowed: the four kinds.
  CVRLayoutWindowSet windows{true};
  // The window dialog 0 opens, and what the information panel shows.
  int32_t rememberedWindow = kLayoutTypeSelect;
  int32_t infoWindow = kLayoutNoWindow;
  int32_t rememberedColumn = -1;
  int32_t rememberedRow = -1;
  int32_t rememberedCount = 0;
  // Putting down: the seconds left of the current half-second step, and
  // the step (0 the answer's wait, 1 after the item is down).
  float putDownTimer = 0.0f;
  int32_t putDownStep = 0;
  uint8_t putDownDone = 0;
  // The furniture places the theme keeps while the layout is edited.
  Gap::Math::igVec3f keptPosition[2]{};
  Gap::Math::igVec3f keptRotation[2]{};
  uint8_t bankLoaded = 0;

 private:
  int32_t LoadModels();
  void Start();
  bool RunPending();
  void RunDialog();
  void RunWindows();
  void RunWindowButtons();
  // The entry under a list window's cursor.
  struct LayoutEntry {
    int32_t category;  // 0 a theme, 1-3 an item kind
    int32_t id;        // theme id or item id
    int32_t row;
    bool extra;
    bool obtained;
    int32_t count;  // how many may be placed (1 for extra content)
    int32_t sizeKind;
  };
  // False when the window lists nothing there.
  bool GetWindowEntry(int32_t window, int32_t column, int32_t row, LayoutEntry& entry) const;
  void DecideEntry(const LayoutEntry& entry);
  void RunQuestion();
  void RunNotice();
  void AfterDialogClosed(int32_t closed);
  void RunCarry();
  void RunPick();
  void PutDownCarried();
  void FinishEditing();
  void StartPick(int32_t mode);
  // The grid of surface group `group` (every grid for kGroupNone), or
  // none.
  void ShowGrids(bool show, int32_t group = -1);
  // The help line, on the title plate sized to it.
  void SetHelp(int32_t text);
  void ShowInfo(int32_t window, int32_t column, int32_t row, const LayoutEntry& entry);
  // The record's model at `height` on the current surface (carried) or its
  // own (standing).
  void PlaceModel(tagDerivedItemInfo& record, int32_t surface, float height);
  // The record's model and markers released.
  void ReleaseModel(tagDerivedItemInfo& record);
  // Copies of the marker models for each cell of the record's footprint.
  void MakeMarkers(tagDerivedItemInfo& record);
  void ReleaseMarkers(tagDerivedItemInfo& record);
  // Set A (carrying) or B (standing) shown on the record's cells on
  // `surface`, lifted by `height` above a shelf or floor; the other set
  // hidden.
  void PlaceMarkers(tagDerivedItemInfo& record, int32_t surface, float height, bool carrying);
  // The cursor's marker on its cell, or hidden.
  void ShowCursor(bool show);
  void UpdateMarkers(int64_t now);
  void FollowWithCamera(const tagItemInfo& record);
  void UpdateView();
  // The records of the room base.
  tagDerivedItemInfo* Records();
};

}  // namespace LumisongRoom
