/*
 * Plays a model's animation once as a mode scene and then hands the record to the hub. The mode
 * function creates the scene object, calls Load once a frame until it returns true, then runs
 * Update, which calls whichever handler _update points to: Start, FadeIn, Play, then Idle. Every
 * handler takes its time from the record's absoluteTime, so camera and model share one time base.
 * A load that fails skips the run phase and goes straight to leaving, so Release has to cope with
 * a scene that was only partly built.
 */
#include "game/hub/scenes/DemoScene.h"

#include <cstdio>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/math/igMatrix44f.h"
#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/ClearColor.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace hub {
namespace {

CDemoScene* gScene = nullptr;

constexpr int32_t kDemoModelFile = 119;
constexpr int32_t kDemoSoundBank = 120;
constexpr int32_t kDemoSound = 120;
constexpr int32_t kRenderTarget = 0;
constexpr int32_t kCameraBinding = 2;
constexpr const char* kCameraName = "camera_01Shape";
constexpr uint8_t kIndicatorOverBlack = 1;

// Steps of the enter phase: the object is made in one frame, and its load is polled in the frames
// after it.
enum DemoEnterStep : int32_t { kCreate = 0, kLoad = 1 };

void DetachModel(stage::CModelObject& model) {
  // A model that has no node yet has nothing in the layers, so it is passed over.
  if (stage::CModelObject::NodeRef node = model.GetNode()) stage::GetRenderLayers().DetachNode(node, kRenderTarget);
}

}  // namespace

CDemoScene::~CDemoScene() { Release(); }

bool CDemoScene::Load(const ModeRecord& record) {
  (void)record;
  // Runs on the first call only; later calls find the model and go on polling the same load.
  if (_model == nullptr) {
    _model = NewSceneObject<stage::CModelObject>();
    if (_model == nullptr) {
      std::fprintf(stderr, "demo: no memory for the model; the scene is skipped\n");
      // Returning true with _failed set ends the polling; false would keep the mode function
      // waiting for a model that does not exist.
      _failed = 1;
      return true;
    }
    SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  }
  PumpFileSystem();
  File::CKruFile::GetInstance()->Pump();
  stage::CModelObject::NodeRef node;
  stage::CModelObject::Load(node, _model, kDemoModelFile, stage::kPlayOnce, false, true);
  // No node yet means the read is still running, so the next frame asks again.
  if (node == nullptr) return false;
  // A failed read ends with an empty model: no scene to play or to take a
  // camera from.
  if (_model->GetSceneInfo() == nullptr) {
    std::fprintf(stderr, "demo: model %d cannot be loaded; the scene is skipped\n", kDemoModelFile);
    _failed = 1;
    return true;
  }
  // Set only on success: a failed scene keeps the Idle handler and never touches the model through
  // Start.
  _update = &CDemoScene::Start;
  GetSoundManager().LoadSeBank(kDemoSoundBank);
  _loaded = 1;
  return true;
}

void CDemoScene::Start(const ModeRecord& record) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(0, 0, 0, 255);
  // The overlay starts as opaque black (alpha 255) and fades to alpha 0, uncovering the model
  // attached below.
  sprites.StartFade(0, 0, 0, 0, kSceneFadeSeconds);
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  layers.AttachNode(_model->GetNode(), kRenderTarget);
  _attached = 1;
  // One time stamp serves the camera and the model, so both animations start at the same moment.
  const int64_t now = static_cast<int64_t>(record.absoluteTime);
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  Gap::Core::igStringRef name;
  name.adopt(Gap::Core::igInternShared(kCameraName));
  Gap::Math::igMatrix44f projection;
  // The projection is handed to the layers only when the camera was bound; otherwise the layers
  // keep the one they have.
  if (camera.BindAnimation(_model->GetSceneInfo(), kCameraBinding, name, projection, now)) {
    layers.SetProjection(projection);
    camera.Update(now, record.frameTime);
  }
  _model->SetStartTime(now);
  _model->SetPlaybackRate(1.0f);
  _model->Update(now);
  GetSoundManager().PlaySe(kDemoSound, 0);
  _update = &CDemoScene::FadeIn;
}

void CDemoScene::FadeIn(const ModeRecord& record) {
  _model->Update(static_cast<int64_t>(record.absoluteTime));
  // The model already advances under the fade, so the change to Play causes no jump in its
  // animation.
  if (!ui::GetSpriteManager().IsFading()) _update = &CDemoScene::Play;
}

void CDemoScene::Play(const ModeRecord& record) {
  // A true result means the animation is still running; the first false one ends the scene.
  if (_model->Update(static_cast<int64_t>(record.absoluteTime))) return;
  DetachModel(*_model);
  _attached = 0;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(255, 255, 255, 255);
  // The flash starts opaque white and fades out over a layer the model has already left.
  sprites.StartFade(255, 255, 255, 0, kSceneFadeSeconds);
  _update = &CDemoScene::Idle;
  // Finished is set while the flash still fades; the mode function waits for the fade as well
  // before it leaves.
  _finished = 1;
}

void CDemoScene::Release() {
  // Only a complete load asked for the sound bank, so _loaded decides whether there is one to
  // unload.
  if (_loaded) GetSoundManager().UnloadSeBank(kDemoSoundBank, 0);
  _loaded = 0;
  if (_model == nullptr) return;
  stage::GetSceneCamera().UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  // Play detaches the model at its normal end; this covers a release that comes earlier.
  if (_attached) DetachModel(*_model);
  _attached = 0;
  _model->Release();
  DeleteSceneObject(_model);
}

const CDemoScene* GetDemoScene() { return gScene; }

}  // namespace hub

void DemoScene(ModeRecord* record) {
  using hub::gScene;
  switch (record->phase) {
    case kModeEnter:
      if (record->step == hub::kCreate) {
        if (gScene == nullptr) gScene = hub::NewSceneObject<hub::CDemoScene>();
        // With no memory the step stays at kCreate, and the next frame tries again with the clock
        // still running.
        if (gScene == nullptr) return;
        // The clock stays paused over all the load frames and resumes only once Load returns true.
        PauseAppClock();
        record->step = hub::kLoad;
        return;
      }
      if (!gScene->Load(*record)) return;
      ResumeAppClock();
      // A scene that cannot play goes straight on to the hub.
      record->phase = gScene->IsFailed() ? kModeLeave : kModeRun;
      return;
    case kModeRun:
      gScene->Update(*record);
      if (gScene->IsFinished() && !ui::GetSpriteManager().IsFading()) record->phase = kModeLeave;
      return;
    case kModeLeave:
      record->active = 0;
      gScene->Release();
      hub::DeleteSceneObject(gScene);
      GetGameData().RestartPlayTime();
      ui::GetLoadingIndicator().Show(hub::kIndicatorOverBlack);
      record->function = &MyRoomScene;
      record->active = 1;
      record->phase = kModeEnter;
      record->step = 0;
      return;
    default:
      return;
  }
}
