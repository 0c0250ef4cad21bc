// The routines the setup pages share: the extra-content scan dialog of a
// page's extra-content list and its failure path, which takes every entry of
// the kind out of the edit when the stick no longer gives them, and the
// setup pages' camera.
#include "game/edit/setup/EditSetupShared.h"

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace edit {

// Modules are mapped by name, while the four slot kinds rely on their table number being one below
// the kind. Reordering either enumeration breaks that subtraction. An unknown kind gives -1.
int32_t ExtraKindTable(int32_t kind) {
  switch (kind) {
    case kExtraKindModules:
      return kExtraModules;
    case kExtraKindMotions:
    case kExtraKindHandItems:
    case kExtraKindStages:
    case kExtraKindEffects:
      return kind - 1;
    default:
      return -1;
  }
}

ExtraListBanner GetExtraListBanner(int32_t kind, bool twoSingers) {
  // Every list starts with the list's own lines: 41 move, 88 extra content,
  // 32 choose, 2 decide, 11 back.
  constexpr ExtraListBanner kModules{{41, 88, 32, 2, 11, 66, 69, -1}};
  constexpr ExtraListBanner kPlain{{41, 88, 32, 2, 11, -1, -1, -1}};
  switch (kind) {
    case kExtraKindModules:
      return kModules;
    case kExtraKindMotions:
      return twoSingers ? ExtraListBanner{{41, 88, 32, 2, 11, 58, -1, -1}} : kPlain;
    case kExtraKindHandItems:
      return twoSingers ? ExtraListBanner{{41, 88, 32, 2, 11, 66, 58, 69}} : kModules;
    default:
      return kPlain;
  }
}

// Looks at found alone; RunExtraScan still accepts such a scan when it holds entries.
bool IsExtraScanUnready(const ExtraContentScan& scan) { return scan.found == 0; }

// Hands out the chart's own list, so a write through the pointer changes the edit.
int32_t* GetEditTimeSignatureList(CKruEditData& edit) { return edit.GetChart().signatures; }

int32_t* GetEditTempoList(CKruEditData& edit) { return edit.GetChart().tempos; }

}  // namespace edit

namespace {

// A good scan runs 0, 1, 2 and back to 0; a failed one runs 0, 1, 10, 11. kScanOpen has to stay 0
// because RemoveExtraEntries rearms the dialog with a plain 0.
enum ScanStep : int32_t {
  kScanOpen = 0,
  kScanReading = 1,
  kScanFound = 2,
  kScanFailed = 10,
  kScanFailureShown = 11,
};

constexpr int32_t kWindow = 0;
constexpr float kWindowColumns = 16.0f;
constexpr float kScanRows = 3.0f;
constexpr float kFailureRows = 3.0f;
// Notice banner messages: 13 "please wait", 3 "CIRCLE: on".
constexpr int32_t kBannerWait = 13;
constexpr int32_t kBannerDecide = 3;
constexpr int32_t kSoundDecide = 3;
// The setup pages look at the singers from the front, a little from above.
constexpr float kEye[3] = {1.0f, 6.2f, 18.0f};
// From the eye, the line of sight runs 18 along z and 5 along x while dropping 2.
constexpr float kTarget[3] = {-4.0f, 4.2f, 0.0f};

// Leaves the screen dimmed. Whoever ends the dialog has to lift that, as the found step and
// RemoveExtraEntries do.
void OpenMessageWindow(int32_t type, float rows, std::initializer_list<int32_t> lines) {
  ui::CUiContext::CreateSizedWindow(kWindow, 1, type, 0, -1.0f, -1.0f, kWindowColumns, rows);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
    list->SetStyleFlag(1);
    for (int32_t id : lines) list->AddItem(edit::GetEditText(id), 0);
  }
  ui::CUiContext::SetDimmed(1);
  ui::CUiContext::ShowWindow(kWindow);
}

void OpenFailureWindow(CKruEditSession& session) {
  OpenMessageWindow(ui::kWindowPanel, kFailureRows, {edit::kEditTextExtraFailure0, edit::kEditTextExtraFailure1});
  session.ShowNoticeBanner({kBannerDecide});
}

// Every slot of a list holding an id at or above the built-in count is
// emptied.
template <typename Setter>
void EmptyExtraSlots(const int32_t* slots, int32_t count, int32_t builtIn, Setter empty) {
  // The setter receives the index within this list, not within the whole slot array. With a
  // built-in count of 10, the ids 3, 12, -1 lead to one call, for index 1; a slot already at -1 is
  // below the count and is left alone.
  for (int32_t i = 0; i < count; ++i) {
    if (slots[i] >= builtIn) empty(i);
  }
}

}  // namespace

// Called repeatedly until it returns 1, which happens once, when the list may open. Failure has no
// return value of its own: the result stays 0, and RemoveExtraEntries sends the page back by
// setting pageStep.
int32_t CKruEditSession::RunExtraScan(int32_t kind) {
  if (edit == nullptr) return 0;
  ExtraContentScan& scan = *edit->GetExtraScan();
  // The dialog answers the pad itself.
  inputArmed = 0;
  switch (extraSubStep) {
    case kScanOpen:
      OpenMessageWindow(ui::kWindowPanelSpinner, kScanRows,
                        {edit::kEditTextExtraScan0, edit::kEditTextExtraScan1, edit::kEditTextExtraScan2});
      ShowNoticeBanner({kBannerWait});
      extraSubStep = kScanReading;
      return 0;
    case kScanReading:
      // Zero means the rows are still being read, so the same step runs again on the next call.
      if (LoadExtraRows(scan, edit::ExtraKindTable(kind), *edit) == 0) return 0;
      ui::CUiContext::HideWindow(kWindow);
      // Either sign of success is enough. Only a scan with nothing found and no entries is reset
      // and reported as failed.
      if (!edit::IsExtraScanUnready(scan) || scan.entryCount > 0) {
        extraSubStep = kScanFound;
      } else {
        ResetExtraScan(scan);
        extraSubStep = kScanFailed;
      }
      return 0;
    case kScanFound:
      // The window was told to hide in the previous step and is deleted only once that animation
      // has ended.
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      ShowExtraListBanner(kind);
      ui::CUiContext::SetDimmed(0);
      extraSubStep = kScanOpen;
      return 1;
    case kScanFailed:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      OpenFailureWindow(*this);
      extraSubStep = kScanFailureShown;
      return 0;
    case kScanFailureShown:
      // Once the message has finished opening, each call polls for CIRCLE through
      // RemoveExtraEntries, and this step stays until it is pressed.
      if (!ui::CUiContext::IsWindowAnimating(kWindow)) RemoveExtraEntries(kind);
      return 0;
    default:
      extraSubStep = kScanOpen;
      return 0;
  }
}

// The same failure message without a scan before it. It shares extraSubStep with RunExtraScan but
// counts differently: here 0 means the message is still to be opened and 1 that it is up. One
// dialog therefore has to finish, which sets the counter back to 0, before the other starts.
void CKruEditSession::ShowExtraFailure(int32_t kind) {
  inputArmed = 0;
  if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
  if (extraSubStep == 0) {
    ui::CUiContext::DeleteWindow(kWindow);
    OpenFailureWindow(*this);
    extraSubStep = 1;
    return;
  }
  RemoveExtraEntries(kind);
}

// Does nothing until CIRCLE is pressed, so callers may run it on every update while the message
// stands. The press closes the message, clears the extra entries of this kind only, and resets the
// page's progress.
void CKruEditSession::RemoveExtraEntries(int32_t kind) {
  const CPadState* pad = GetPadState();
  if (edit == nullptr || pad == nullptr || !pad->IsPressed(kPadCircle)) return;
  CKruEditData& data = *edit;
  ui::CUiContext::HideWindow(kWindow);
  GetSoundManager().PlaySe(kSoundDecide, 0);
  data.UnloadResources();
  const int32_t* slots = data.GetChart().slots;
  EditSlotTidier& tidier = *data.GetSlotTidier();
  switch (kind) {
    case edit::kExtraKindModules:
      // The first singer falls back to module 0, whereas the second is released and its slot set
      // to -1, meaning no singer. moduleOnEntry follows the replacement.
      if (data.GetSingerModule(0) >= ExtraTableBase(kExtraModules)) {
        data.SetSingerModule(0, 0);
        moduleOnEntry = 0;
      }
      if (data.GetSingerModule(1) >= ExtraTableBase(kExtraModules)) {
        data.ReleaseSecondSinger();
        data.SetSingerModule(1, -1);
        moduleOnEntry = -1;
      }
      break;
    case edit::kExtraKindMotions:
      // The pointer is moved to the first motion slot so that the index matches what SetMotionSlot
      // expects. Emptying comes before the tidier's pass, which then sees the new gaps; the other
      // slot kinds follow the same order.
      EmptyExtraSlots(slots + kEditMotionSlotFirst, kEditMotionSlotCount, ExtraTableBase(kExtraMotions),
                      [&](int32_t i) { data.SetMotionSlot(i, -1); });
      tidier.CompactMotionSlots(data);
      break;
    case edit::kExtraKindHandItems:
      data.ReleaseHandItems();
      EmptyExtraSlots(slots + kEditHandItemSlotFirst, kEditHandItemSlotCount, ExtraTableBase(kExtraHandItems),
                      [&](int32_t i) { data.SetHandItemSlot(i, -1); });
      tidier.CompactHandItemSlots(data);
      break;
    case edit::kExtraKindStages:
      EmptyExtraSlots(slots + kEditStageSlotFirst, kEditStageSlotCount, ExtraTableBase(kExtraStages),
                      [&](int32_t i) { data.SetStageSlot(i, -1); });
      tidier.CompactStageSlots(data);
      break;
    case edit::kExtraKindEffects:
      EmptyExtraSlots(slots + kEditEffectSlotFirst, kEditEffectSlotCount, ExtraTableBase(kExtraEffects),
                      [&](int32_t i) { data.SetEffectSlot(i, -1); });
      tidier.CompactEffectSlots(data);
      break;
    default:
      break;
  }
  // The page resumes at step 1, not at its opening step 0. The preview flags are cleared because
  // the edit's resources were unloaded above, and a zero extraSubStep lets either dialog start
  // afresh.
  pageStep = 1;
  previewLoaded[0] = previewLoaded[1] = 0;
  lastRow = 0;
  extraSubStep = 0;
  ui::CUiContext::SetDimmed(0);
}

void CKruEditSession::ShowExtraListBanner(int32_t kind) {
  // Without an edit the list counts as having one singer.
  const edit::ExtraListBanner banner = edit::GetExtraListBanner(kind, edit != nullptr && edit->GetSinger(1) != nullptr);
  const int32_t* ids = banner.ids;
  ShowNoticeBanner({ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7]});
}

// Bound scenes, the camera animation and the projection override are all dropped before the fixed
// view is set, so that none of them is left over from an earlier screen.
void CKruEditSession::SetupCameraView() {
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  camera.ReleaseScenes();
  camera.UnbindAnimation();
  layers.ClearProjectionOverride();
  layers.SetProjection(farProjection);
  camera.SetEye(kEye[0], kEye[1], kEye[2]);
  camera.SetTarget(kTarget[0], kTarget[1], kTarget[2]);
  camera.SetUp(0.0f, 1.0f, 0.0f);
}
