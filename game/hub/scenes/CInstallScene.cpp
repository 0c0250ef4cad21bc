// The title scene's object: its fields, its sprites, its background and
// the release of everything it loaded.
#include "game/hub/scenes/CInstallScene.h"

#include <cstring>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CKruInstall.h"
#include "game/hub/scenes/TitleAttract.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/SpriteRecord.h"

namespace {

// One title sprite: its set slot, first frame, place and depth.
struct TitleSpriteRow {
  int32_t slot;
  int32_t frame;
  float x, y, depth;
};
// The row number is the sprite id, so the order must match TitleSprite: row 2 is the prompt with
// frame 6, and rows 3 to 5 are the menu items with their normal frames 1, 3 and 5.
constexpr TitleSpriteRow kTitleSprites[kTitleSpriteCount] = {
    {1, 0, 0.0f, 0.0f, 30.0f},    {0, 8, 215.0f, 50.0f, 0.005f}, {0, 6, 272.0f, 238.0f, 0.004f},
    {0, 1, 0.0f, 205.0f, 0.004f}, {0, 3, 0.0f, 228.0f, 0.004f},  {0, 5, 0.0f, 251.0f, 0.004f},
};

// The camera of the title stages and the binding slot it takes.
constexpr const char* kStageCameraName = "camera_01Shape";
constexpr int32_t kStageCameraBinding = 2;
constexpr int32_t kReleasedClock = 333;

// Lives outside the scene object, so the chosen background, the movie flag and the deck survive
// ReleaseAll and Reset.
TitleState gTitle;

}  // namespace

TitleState& GetTitleState() { return gTitle; }

CInstallScene::CInstallScene() { Reset(); }

// Deletes just the two wrappers. The title's sprites, sound bank and camera binding are given back
// by ReleaseAll, not here.
CInstallScene::~CInstallScene() {
  DestroySystemSave();
  DestroyInstall();
}

// Clears systemSave and install without deleting them, so outside the constructor both must be
// destroyed first, as ReleaseAll does.
void CInstallScene::Reset() {
  finished = 0;
  successor = nullptr;
  loadStep = 0;
  loadIndex = 0;
  update = nullptr;
  draw = nullptr;
  cursor = kItemLoad;
  systemSave = nullptr;
  install = nullptr;
  subStep = 0;
  goToHub = 0;
  attract = -1;
  idleTimer = kTitleIdleSeconds;
  movieSkipped = 0;
  std::memset(lines, 0, sizeof(lines));
  std::memset(sizeLine, 0, sizeof(sizeLine));
  Gap::Math::igMatrix44f::makeIdentity(projection);
  cameraBound = 0;
  backgroundShown = 0;
}

void CInstallScene::CreateSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id < kTitleSpriteCount; ++id) {
    const TitleSpriteRow& row = kTitleSprites[id];
    // The place is the sprite's top left corner. Id 4, for example, is the load item: slot 0,
    // frame 3, at 0, 228.
    sprites.CreateSprite(kTitleSpriteGroup, row.slot, id, row.frame, ui::kAnchorTopLeft, row.x, row.y, row.depth);
    sprites.SetVisible(kTitleSpriteGroup, id, 0);
  }
}

void CInstallScene::DeleteSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The sprites go before the sets their frames come from.
  for (int32_t id = 0; id < kTitleSpriteCount; ++id) sprites.DeleteSprite(kTitleSpriteGroup, id);
  for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(kTitleSpriteSets)); ++slot)
    sprites.FreeSpriteSet(kTitleSpriteGroup, slot);
}

// Swaps the item's frame and leaves its visibility alone. Item 1 is sprite 4, with frame 2 when
// selected and 3 when not; an item outside 0 to 2 is ignored.
void CInstallScene::SetItemSelected(int32_t item, bool selected) {
  if (item < 0 || item >= kTitleItemCount) return;
  ui::GetSpriteManager().SetFrame(kTitleSpriteGroup, kTitleFirstItem + item, 0, kItemFrames[item][selected ? 1 : 0]);
}

void CInstallScene::ShowMenuItems(bool visible, bool withMark) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t item = 0; item < kTitleItemCount; ++item)
    sprites.SetVisible(kTitleSpriteGroup, kTitleFirstItem + item, visible ? 1 : 0);
  // Without withMark the mark keeps its present state; it is not hidden.
  if (withMark) sprites.SetVisible(kTitleSpriteGroup, kTitleMark, visible ? 1 : 0);
}

void CInstallScene::ShowBackground(bool show, int64_t time) {
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  stage::CModelObject* models[] = {&modelA, &modelB};
  if (show) {
    // Attached once: a second show only restarts the animations.
    for (stage::CModelObject* model : models) {
      // A model without a node, such as one not loaded yet, is passed over both here and when
      // hiding.
      if (model->GetNode() == nullptr) continue;
      if (!backgroundShown) layers.AttachNode(model->GetNode(), 0);
      model->PlayAnimation(0, 0, 0.0f, true);
    }
    backgroundShown = 1;
    stages.Select(0, time);
    return;
  }
  // Detaches only what an earlier show attached, so hiding twice in a row does not detach a node a
  // second time.
  if (backgroundShown) {
    for (stage::CModelObject* model : models)
      if (model->GetNode() != nullptr) layers.DetachNode(model->GetNode(), 0);
  }
  backgroundShown = 0;
  // Outside the test above: the stages are hidden even when the models were never shown.
  stages.HideAll();
}

void CInstallScene::SetNotices(int32_t count, const int32_t* ids) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  // Emptied first, so ids from an earlier window do not mix with the new ones.
  banner.Reset();
  banner.Start(0);
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] != -1) banner.Add(ids[i]);
  banner.SlideIn();
}

void CInstallScene::ClearNotices() {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.SlideOut();
  banner.Reset();
}

void CInstallScene::BindStageCamera(int64_t time) {
  // Both fields take their unbound values first, so each early return below leaves them
  // consistent.
  Gap::Math::igMatrix44f::makeIdentity(projection);
  cameraBound = 0;
  // A stage that failed to load leaves slot 0 without a scene: the camera
  // stays unbound and the projection identity.
  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> scene = stages.GetSceneInfo(0);
  if (!scene) return;
  Gap::Core::igStringRef name;
  name.adopt(Gap::Core::igInternShared(kStageCameraName));
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  if (!camera.BindAnimation(scene, kStageCameraBinding, name, projection, time)) return;
  cameraBound = 1;
  stage::GetRenderLayers().SetProjection(projection);
  // A first update with no elapsed time puts the camera at `time` straight after binding.
  camera.Update(time, 0.0f);
}

// Hiding comes first because the nodes must be detached from the layer while the models still hold
// them; the stages and models are released last.
void CInstallScene::ReleaseBackground() {
  ShowBackground(false, 0);
  stage::GetSceneCamera().UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  cameraBound = 0;
  stages.ReleaseAll();
  modelA.Release();
  modelB.Release();
}

void CInstallScene::ReleaseAll() {
  DeleteSprites();
  GetSoundManager().UnloadSeBank(kTitleSeBank, 0);
  ReleaseBackground();
  // Ends the 222 MHz setting that the load's kLoadStart step made.
  SetClockFrequency(kReleasedClock);
  DestroySystemSave();
  DestroyInstall();
  // Must stay last: it clears the pointers and flags that the calls above still read.
  Reset();
}

// Leaves the full-screen picture as it is, so a caller coming from the install windows hides it
// itself.
void CInstallScene::RestoreTitle(int64_t time) {
  ShowMenuItems(true, true);
  ui::GetSpriteManager().SetVisible(kTitleSpriteGroup, kTitlePrompt, 1);
  ShowBackground(true, time);
}

void CInstallScene::DestroySystemSave() {
  // Deleting a null pointer does nothing, and clearing it afterwards lets this be called again at
  // any time.
  delete systemSave;
  systemSave = nullptr;
}

void CInstallScene::DestroyInstall() {
  delete install;
  install = nullptr;
}
