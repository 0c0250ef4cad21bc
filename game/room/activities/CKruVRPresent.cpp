// The present scene's life: its staged set-up, the frame and the camera
// presets. The states are in CKruVRPresentStates.
#include "game/room/activities/CKruVRPresent.h"

#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/CatalogueGoods.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/CVRCameraRig.h"
#include "game/room/support/VRTitleBar.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiPanelSet.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kRoomPanel = 8;
constexpr int32_t kEffectGroup = 0;
constexpr uint8_t kSingerLoad = 1;
constexpr int32_t kFirstMotionSet = 0;
// The title is printed twice: a black shadow, then white over it.
constexpr int32_t kTitleX = 30;
constexpr int32_t kTitleY = 22;

struct CameraPreset {
  Gap::Math::igVec3f position;
  float pitch;  // degrees, applied negated
  float yaw;
  float roll;
  Gap::Math::igVec3f target;
};
constexpr CameraPreset kCameraPresets[] = {
    {{-7.0f, 8.0f, 0.0f}, 0.7f, 0.0f, 0.0f, {-6.5f, 8.0f, -11.5f}},
    {{-10.5f, 8.6f, -6.2f}, 23.0f, 0.0f, 0.0f, {-10.5f, 5.9f, -12.6f}},
    {{-5.6f, 14.0f, -3.5f}, 55.4f, 90.1f, 0.0f, {-15.6f, 0.7f, -3.5f}},
    {{-2.4f, 11.0f, 1.7f}, 0.0f, 0.0f, 0.0f, {0.0f, 5.8f, -5.0f}},
};
static_assert(std::size(kCameraPresets) == kPresentCameraPresets, "presets 0 to 3");

}  // namespace

stage::CameraSetup MakePresentCamera(int32_t preset) {
  // Row 3 also serves any preset outside 0 to 3, so a bad number still gives a usable view.
  const CameraPreset& row = kCameraPresets[preset >= 0 && preset < kPresentCameraPresets ? preset : kPresentSingerView];
  CVRCameraRig frame;
  frame.SetUp();
  frame.eye = row.position;
  // The pitch changes sign here: row 1's 23 degrees become -23 in the rig. Eye and angles have to
  // be set before PlaceFromEye, after which the matrix is taken.
  frame.angles = {-row.pitch, row.yaw, row.roll};
  frame.PlaceFromEye();
  stage::CameraSetup setup{};
  setup.matrix = frame.matrix;
  setup.target = row.target;
  setup.fieldOfView = kRoomFieldOfView;
  setup.nearPlane = kRoomNearPlane;
  setup.farPlane = kRoomFarPlane;
  return setup;
}

CKruVRPresent::CKruVRPresent() : IVRTask(kTaskPresent) {}

CKruVRPresent::~CKruVRPresent() {
  // Until the end of Init the scene owns the loader; once it is attached, the task tree ends it,
  // and deleting it here would free it twice.
  if (!loaderAttached) delete loader;
}

// The controller is given the addresses of the two members, so they are filled first and belong to
// the scene rather than to this call.
void CKruVRPresent::ApplyCameraPreset(int32_t preset) {
  baseCamera = MakePresentCamera(preset);
  cameraLimits = stage::CameraLimits{};
  cameraController.Init(&baseCamera, &cameraLimits, true);
}

void CKruVRPresent::PlayIdleMotion() {
  if (singer == nullptr) return;
  // There is no singer before Init's first step or after Exit. Character 2 gets motion 17 + 2 =
  // 19.
  singer->ChangeMotion(kIdleMotionBase + GetGameData().GetRoomCharacter(), 0, false, false, kMotionBlendFrames);
}

// Called again and again until it returns 1; a 0 means the set-up needs another call. initStep
// keeps the place, and a step's work starts only when the load before it is over: the singer
// first, then the panel, then the effect models.
int32_t CKruVRPresent::Init() {
  switch (initStep) {
    case 0: {
      singer = &stage::GetPvCharacter();
      if (CKruVRBase* base = GetRoomBase()) base->ShowCharacters(false);
      std::snprintf(itemName, sizeof itemName, "%s", GetRoomText(kTextPresentDefaultName));
      shownEntry = -1;
      itemIndex = -1;
      itemKind = -1;
      extra = 0;
      reaction = kReactionNone;
      effectHandle = -1;
      // A loader left by a set-up that did not finish is still owned here and goes before the new
      // one is made.
      if (!loaderAttached) delete loader;
      loader = new CKruVRLoader();
      loaderAttached = 0;
      if (loader != nullptr) loader->state = kTaskActive;
      initStep = 1;
      return 0;
    }
    case 1: {
      const int32_t roomSinger = GetGameData().GetRoomCharacter();
      const int32_t module = GetGameData().GetSaveData().GetRoomModule(roomSinger);
      if (loader != nullptr) loader->SetCharacterJob(singer, nullptr, roomSinger, module, kFirstMotionSet, kSingerLoad);
      initStep = 2;
      return 0;
    }
    // Both waits share this code: step 2 goes on to 3, and step 6 to 7, which is the default
    // below. The loader is not yet in the task tree, so its update has to be run by hand.
    case 2:
    case 6:
      if (loader != nullptr) {
        IVRTask::UpdateTree(loader);
        if (loader->IsBusy()) return 0;
      }
      ++initStep;
      return 0;
    case 3:
      singer->SetPosition(0.0f, 0.0f, kSingerZ);
      singer->SetRotation(0.0f, 0.0f, 0.0f);
      singer->SetScale(1.0f, 1.0f, 1.0f);
      singer->SetVisible(true, false);
      PlayIdleMotion();
      initStep = 4;
      return 0;
    case 4:
      if (panel.Load() == 0) return 0;
      initStep = 5;
      return 0;
    case 5:
      if (loader != nullptr) loader->SetEffectGroupJob(kEffectGroup, kFirstEffectPoolGroup);
      initStep = 6;
      return 0;
    default:
      break;
  }
  itemList.Reset();
  SetPresentState(kStateChoose);
  nextState = kStateNone;
  stateClosing = 0;
  if (loader != nullptr) {
    // From here on the loader is updated with the tree, and loaderAttached keeps Exit and the
    // destructor from deleting it.
    IVRTask::AddChild(this, loader);
    loaderAttached = 1;
  }
  ApplyCameraPreset(kPresentSingerView);
  ui::GetWidgetPanels().Show(kRoomPanel);
  app::RefillCatalogueSnapshot(GetGameData().GetSaveData());
  shownCategory = 0;
  initStep = 0;
  shownHasOne = 0;
  initialized = 1;
  return 1;
}

void CKruVRPresent::Exit() {
  // Needs the singer's head mount, so it comes before the pointer is cleared.
  if (singer != nullptr && effectHandle != -1) GetObjectPool().Hide(effectHandle, singer->GetHeadMount());
  effectHandle = -1;
  singer = nullptr;
  panel.Show(0);
  panel.Unload();
  DeleteTitleBar();
  ui::GetWidgetPanels().Hide(kRoomPanel);
  ReleaseItemList();
  message.Close();
  state = kStateNone;
  nextState = kStateNone;
  stateClosing = 0;
  // An attached loader ended with the scene's subtree.
  if (!loaderAttached) delete loader;
  loader = nullptr;
  loaderAttached = 0;
  initStep = 0;
}

int32_t CKruVRPresent::Update() {
  if (singer != nullptr) singer->Update(GetRoomFrameTime(), GetRoomTime());
  if (state == kStateNone) cameraController.Step(GetRoomTime(), GetRoomFrameTime());
  if (state == kStateChoose) {
    const char* title = GetRoomText(kTextPresentTitle);
    ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
    ScreenPrintf(kTitleX + 1, kTitleY + 1, "%s", title);
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenPrintf(kTitleX, kTitleY, "%s", title);
  }
  // The states stand still while the loader works. That is how the give state waits for a gift's
  // model that was requested in the confirm state.
  if (loader == nullptr || !loader->IsBusy()) {
    RunPresentState();
    panel.Draw();
  }
  return 1;
}

}  // namespace LumisongRoom
