// The staff roll's staged load (one step a call) and its release.
#include <cstring>
#include <new>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "game/app/AppClock.h"
#include "game/app/GamePool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/staffroll/CKruStaffrollChara.h"
#include "game/staffroll/CStaffRollScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/SpriteRecord.h"

namespace staffroll {
namespace {

// The gaps hold one step per item: 6 to 10 for models and 11 to 18 for sprite sets. If
// kStaffModelCount or kStaffSpriteCount grows, the later values must move too, or the ranges
// tested in Load overlap.
enum StaffLoadStep : int32_t {
  kLoadBegin = 0,
  kLoadSinger = 1,
  kLoadCamera = 2,
  kLoadRequestScript = 3,
  kLoadCopyScript = 4,
  kLoadCreateModels = 5,
  kLoadFirstModel = 6,
  kLoadFirstSet = 11,
  kLoadStart = 19,
};

constexpr int32_t kActorFile = 2306;
constexpr int32_t kMotionFile = 2307;
constexpr int32_t kCameraFile = 2308;
constexpr int32_t kFirstModelFile = 2309;
constexpr int32_t kFirstSpriteSet = 2315;
constexpr int32_t kScriptArchive = 1;
constexpr int32_t kScriptFile = 204;
constexpr int32_t kMusicStream = 63;
constexpr int32_t kSoundBanks[] = {147, 149, 2678, 2684};
constexpr const char* kCameraName = "camera_01Shape";

// Sprites of group 15, by sprite id: anchor, position, depth.
struct StaffSprite {
  int32_t anchor;
  float x, y, depth;
};
constexpr StaffSprite kSprites[kStaffSpriteCount] = {
    {ui::kAnchorCentre, 240.0f, 136.0f, 1.0f},   {ui::kAnchorCentre, 240.0f, 136.0f, 1.0f},
    {ui::kAnchorCentre, 240.0f, 136.0f, 1.0f},   {ui::kAnchorCentre, 240.0f, 136.0f, 1.0f},
    {ui::kAnchorCentre, 0.0f, 0.0f, 0.55f},      {ui::kAnchorTopLeft, 240.0f, 136.0f, 0.56f},
    {ui::kAnchorTopLeft, 240.0f, 136.0f, 0.56f}, {ui::kAnchorTopLeft, 240.0f, 136.0f, 0.56f},
};

}  // namespace

// Runs the step in loadStep and returns 0 until the roll has started, then 1. A step that cannot
// finish yet returns without changing loadStep, so the next call tries it again; each step must
// therefore be repeatable.
int32_t CStaffRollScene::Load(ModeRecord& record) {
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  File::CKruFile& loader = GetKruFile();
  CKruStaffrollChara*& singer = StaffRollSinger();
  switch (loadStep) {
    case kLoadBegin:
      ScreenPrintSetFontSize(0);
      if (singer == nullptr) {
        void* storage = AllocateFromGamePool(sizeof(CKruStaffrollChara));
        if (storage == nullptr) return 0;
        singer = new (storage) CKruStaffrollChara();
      }
      singer->BeginLoad();
      loadStep = kLoadSinger;
      return 0;

    case kLoadSinger: {
      if (singer->Load(kActorFile, kMotionFile, false) == nullptr) return 0;
      singer->SetVisible(true, true);
      singer->ChangeMotion(0, 0, false, false, -1.0f);
      for (int32_t part = 0; part < kStaffPartCount; ++part) singer->BindPart(part, kStaffPartNames[part], nullptr);
      singer->SelectPartFrame(0, 0);
      // Resets the camera's own load progress once, before the next step starts polling LoadScene.
      camera.ResetLoadStep();
      loadStep = kLoadCamera;
      return 0;
    }

    case kLoadCamera: {
      if (!camera.LoadScene(0, kCameraFile)) return 0;
      Gap::Core::igStringRef name;
      name.adopt(Gap::Core::igInternShared(kCameraName));
      // The projection is set only when the animation was bound; the load goes on either way.
      if (camera.BindAnimation(nullptr, 0, name, matrix, 0)) stage::GetRenderLayers().SetProjection(matrix);
      loadStep = kLoadRequestScript;
      return 0;
    }

    case kLoadRequestScript:
      // Waits until the loader has no other work, because the next step reads the result from this
      // same loader.
      if (!loader.IsIdle()) return 0;
      loader.SetLoaderExtraArchive(false);
      loader.Request(kScriptArchive, kScriptFile);
      loadStep = kLoadCopyScript;
      return 0;

    case kLoadCopyScript: {
      if (!loader.IsDone()) return 0;
      const int32_t size = loader.IsLoadOk() && loader.GetData() != nullptr ? loader.GetSize() : 0;
      // A missing script leaves an empty roll that ends at once.
      if (size > 0) {
        script = static_cast<uint8_t*>(AllocateFromGamePool(static_cast<uint32_t>(size)));
        // The loader's buffer is still held here, so a failed allocation can be retried on the
        // next call with the data intact.
        if (script == nullptr) return 0;
        std::memcpy(script, loader.GetData(), static_cast<size_t>(size));
        scriptSize = size;
      }
      // Must come after the copy, since the script is read from the loader's own buffer.
      loader.FreeBuffer();
      loadStep = kLoadCreateModels;
      return 0;
    }

    case kLoadCreateModels:
      InitFaceTable();
      for (int32_t i = 0; i < kStaffModelCount; ++i) {
        // Skips models made by an earlier call, so a retry after a failed allocation carries on at
        // the first empty slot and leaks nothing.
        if (models[i] != nullptr) continue;
        void* storage = AllocateFromGamePool(sizeof(stage::CModelObject));
        if (storage == nullptr) return 0;
        models[i] = new (storage) stage::CModelObject();
      }
      loadStep = kLoadFirstModel;
      return 0;

    default:
      if (loadStep >= kLoadFirstModel && loadStep < kLoadFirstModel + kStaffModelCount) {
        // The step number gives the model index: step 8 is model 2 and loads file 2311.
        const int32_t i = loadStep - kLoadFirstModel;
        stage::CModelObject::NodeRef node;
        stage::CModelObject::Load(node, models[i], kFirstModelFile + i,
                                  i == kStaffEffectModel ? stage::kPlayStop : stage::kPlayLoop, false, false);
        if (node == nullptr) return 0;
        ++loadStep;
        return 0;
      }
      if (loadStep >= kLoadFirstSet && loadStep < kLoadFirstSet + kStaffSpriteCount) {
        // Sprite set files are two ids apart: step 13 is set 2 and loads file 2319. The sprite is
        // created only after its set has loaded, and takes the same id as the set.
        const int32_t i = loadStep - kLoadFirstSet;
        if (sprites.LoadSpriteSet(kStaffSpriteGroup, i, kFirstSpriteSet + 2 * i) == 0) return 0;
        const StaffSprite& s = kSprites[i];
        sprites.CreateSprite(kStaffSpriteGroup, i, i, 0, s.anchor, s.x, s.y, s.depth);
        ++loadStep;
        return 0;
      }
      break;
  }

  // kLoadStart: the roll begins.
  (void)record;
  ResumeAppClock();
  ScreenPrintSetScale(1.0f, 1.0f);
  ParseScript();
  // The roll opens on full white, which then fades to transparent over half a second.
  sprites.SetFadeColor(255, 255, 255, 255);
  sprites.StartFade(255, 255, 255, 0, 0.5f);
  // Back to the first step, so that a later Load starts from the beginning. From here on, loaded
  // is what tells Release that there is something to tear down.
  loadStep = 0;
  elapsed = 0.0f;
  startAccumulator = 0.0f;
  loaded = 1;
  ShowStageModel(0);
  // Hides every sprite before picture 0 is shown as the first background. Sprites from
  // kStaffEndPicture on are put in the foreground pass, the earlier ones in the background pass.
  for (int32_t i = 0; i < kStaffSpriteCount; ++i) {
    sprites.SetVisible(kStaffSpriteGroup, i, 0);
    sprites.SetBackground(kStaffSpriteGroup, i, i >= kStaffEndPicture ? ui::kForegroundPass : ui::kBackgroundPass);
  }
  sprites.SetVisible(kStaffSpriteGroup, 0, 1);
  background = 0;
  if (singer != nullptr) singer->ChangeMotion(1, 0, false, false, -1.0f);
  CSoundManager& sound = GetSoundManager();
  sound.PlayBgmWait(1, kMusicStream, 1, 0, 0.0f);
  sound.PlayBgm(1, kMusicStream, 1, 0, 0.0f, 0.0f, 0.0f, 3.0f);
  for (int32_t bank : kSoundBanks) sound.LoadSeBank(bank);
  return 1;
}

// Does nothing unless Load has completed, and clears loaded at the end, so a second call has no
// effect. Pointers are nulled and counts zeroed as their memory goes back to the pool.
void CStaffRollScene::Release() {
  if (!loaded) return;
  CSoundManager& sound = GetSoundManager();
  sound.StopBgm();
  for (int32_t bank : kSoundBanks) sound.UnloadSeBank(bank, 0);
  FreeToGamePool(script);
  script = nullptr;
  scriptSize = 0;
  // The entry array goes back to the pool only when this scene owns it; otherwise just the pointer
  // is dropped.
  if (ownsEntries_) FreeToGamePool(entries);
  entries = nullptr;
  entryCount = 0;
  ownsEntries_ = false;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t i = 0; i < kStaffSpriteCount; ++i) {
    sprites.DeleteSprite(kStaffSpriteGroup, i);
    sprites.FreeSpriteSet(kStaffSpriteGroup, i);
  }
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  for (int32_t i = 0; i < kStaffModelCount; ++i) {
    if (models[i] == nullptr) continue;
    // The node has to leave the render layers while its model still exists; after the model's
    // Release the layers could be left with a node that is gone.
    if (modelShown[i] && models[i]->GetNode() != nullptr) layers.DetachNode(models[i]->GetNode(), 0);
    modelShown[i] = 0;
    models[i]->Release();
    // The models were built with placement new in pool memory, so the destructor is called by hand
    // and the storage returned separately. The singer is treated the same way below.
    models[i]->~CModelObject();
    FreeToGamePool(models[i]);
    models[i] = nullptr;
  }
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  // The camera lets go of its animation before the scenes are released, because the animation was
  // bound from the loaded scene.
  camera.UnbindAnimation();
  layers.ClearProjectionOverride();
  camera.ReleaseScenes();
  CKruStaffrollChara*& singer = StaffRollSinger();
  if (singer != nullptr) {
    singer->SetVisible(false, true);
    singer->Release();
    singer->~CKruStaffrollChara();
    FreeToGamePool(singer);
    // This is a reference to the shared pointer, so clearing it here makes the null checks in
    // SetMotion and UpdateControl take effect.
    singer = nullptr;
  }
  // Load set font size 0 for the roll; this sets it to 1 again on the way out.
  ScreenPrintSetFontSize(1);
  loaded = 0;
}

}  // namespace staffroll
