// The staged set-up: the note models of file 74 for every slot, the five
// trail attribute sets with the images of files 75 to 79, the trails.
#include <iterator>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igImage.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/MainWindow.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"

namespace play {

namespace {

// The game pool the note objects live in, and the one restored after.
constexpr int32_t kNotePool = 2;
constexpr int32_t kDefaultPool = 1;
// Scene children of the note model file: the appear effect, then the
// targets and the flying models of kinds 0 to 11.
constexpr int32_t kAppearChild = 0;
constexpr int32_t kFirstTargetChild = 1;
constexpr int32_t kFirstFlyingChild = 13;
constexpr int64_t kAppearLength = 633333325;
constexpr int64_t kTargetLength = 1000000000;
constexpr int32_t kTrailImageCount = kTrailSetCount;
// Request's answer while another read runs.
constexpr int32_t kLoaderBusy = -2;

}  // namespace

int32_t CNoteContainer::Init() {
  // Step 0 falls through to the next step in the same call.
  if (_setupStep == kStepStart) {
    ui::SelectAllocPool(kNotePool);
    for (CNoteSlot& slot : _slots) {
      slot.Clear();
      slot.appearModel.ResetLoadStep();
      for (int32_t kind = 0; kind < kNoteKindCount; ++kind) {
        slot.targetModels[kind].ResetLoadStep();
        slot.flyingModels[kind].ResetLoadStep();
      }
    }
    _head = nullptr;
    _layers = &stage::GetRenderLayers();
    _camera = &stage::GetSceneCamera();
    _pad = GetPadState();
    _pool = &GetObjectPool();
    _gameData = &GetGameData();
    _context = GetVisualContext();
    _attachedCount = 0;
    _flyTime = 1.0f;
    _notesHidden = 0;
    _hitSoundsOn = 0;
    ClearPlayState();
    if (_initialized) {
      _setupStep = kStepFinish;
      return 0;
    }
    _setupStep = kStepPreload;
  }
  return RunSetupStep();
}

int32_t CNoteContainer::RunSetupStep() {
  switch (_setupStep) {
    case kStepPreload:
      if (stage::CModelObject::PreloadFile(&_slots[0].appearModel, kNoteModelFile)) _setupStep = kStepAppear;
      return 0;
    case kStepAppear:
    case kStepTargets:
    case kStepFlying:
      BuildNoteModels(_setupStep);
      ++_setupStep;
      return 0;
    case kStepFinish:
      FinishSetup();
      return 1;
    default: {
      const int32_t image = (_setupStep - kStepFirstImage) / 2;
      if (image < 0 || image >= kTrailImageCount) {
        _setupStep = kStepFinish;
        return 0;
      }
      if (LoadTrailImage(image)) ++_setupStep;
      if (_setupStep >= kStepFirstImage + 2 * kTrailImageCount) _setupStep = kStepFinish;
      return 0;
    }
  }
}

void CNoteContainer::BuildNoteModels(int32_t step) {
  stage::CModelObject::NodeRef node;
  for (CNoteSlot& slot : _slots) {
    if (step == kStepAppear) {
      stage::CModelObject::Instantiate(node, &slot.appearModel, kAppearChild, {-1, -1, kAppearLength}, stage::kPlayOnce,
                                       true, true);
      continue;
    }
    for (int32_t kind = 0; kind < kNoteKindCount; ++kind) {
      if (step == kStepTargets)
        stage::CModelObject::Instantiate(node, &slot.targetModels[kind], kFirstTargetChild + kind,
                                         {-1, -1, kTargetLength}, stage::kPlayStop, false, true);
      else
        stage::CModelObject::Instantiate(node, &slot.flyingModels[kind], kFirstFlyingChild + kind, {-1, -1, 0},
                                         stage::kPlayLoop, false, true);
    }
  }
  if (step == kStepFlying) stage::CModelObject::ReleaseLoadedFile(kNoteModelFile);
}

// Even steps request the image, odd steps wait for it; true when the step
// is done.
bool CNoteContainer::LoadTrailImage(int32_t set) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  const bool request = (_setupStep - kStepFirstImage) % 2 == 0;
  if (request) {
    if (!loader->IsIdle()) return false;
    if (set > 0) loader->FreeBuffer();
    const int32_t started = loader->RequestData(kFirstTrailImageFile + set);
    if (started == kLoaderBusy) return false;
    // A loader that cannot read at all leaves the trail untextured.
    if (started != 0) {
      MakeTrailSet(set, nullptr);
      ++_setupStep;
    }
    return true;
  }
  if (!loader->IsDone()) return false;
  Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
  if (loader->IsLoadOk()) loader->CreateImageFromLoaded(image);
  MakeTrailSet(set, image);
  return true;
}

void CNoteContainer::MakeTrailSet(int32_t set, Gap::Gfx::igImage* image) {
  using namespace Gap::Attrs;
  Gap::Core::igMemoryPool* pool = Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleAttribute);
  _trailTextures[set] = nullptr;
  if (image) {
    _trailTextures[set].adopt(igTextureAttr::instantiateFromPool(pool));
    igTextureAttr* texture = _trailTextures[set];
    texture->setImage(image, 0);
    // The ribbon scrolls along u: repeat there, clamp across it.
    texture->setMagFilter(Gap::Gfx::IG_GFX_TEXTURE_FILTER_LINEAR);
    texture->setMinFilter(Gap::Gfx::IG_GFX_TEXTURE_FILTER_LINEAR);
    texture->setWrapS(Gap::Gfx::IG_GFX_TEXTURE_WRAP_REPEAT);
    texture->setWrapT(Gap::Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
    texture->_source = Gap::Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE;
    if (_context) texture->apply(_context);
  }
  _trailSets[set].adopt(Gap::Sg::igAttrSet::instantiateFromPool(pool));
  _blendStates[set].adopt(igBlendStateAttr::instantiateFromPool(pool));
  _blendStates[set]->setEnabled(true);
  _trailSets[set]->appendAttr(_blendStates[set]);
  _blendFunctions[set].adopt(igBlendFunctionAttr::instantiateFromPool(pool));
  _blendFunctions[set]->setSrc(Gap::Gfx::IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA);
  _blendFunctions[set]->setDst(Gap::Gfx::IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA);
  _trailSets[set]->appendAttr(_blendFunctions[set]);
  // Without its image the trail draws untextured.
  _textureStates[set].adopt(igTextureStateAttr::instantiateFromPool(pool));
  _textureStates[set]->setEnabled(image != nullptr);
  _trailSets[set]->appendAttr(_textureStates[set]);
  _textureBinds[set] = nullptr;
  if (image) {
    _textureBinds[set].adopt(igTextureBindAttr::instantiateFromPool(pool));
    _textureBinds[set]->setTexture(_trailTextures[set]);
    _trailSets[set]->appendAttr(_textureBinds[set]);
  }
}

void CNoteContainer::FinishSetup() {
  for (CNoteSlot& slot : _slots) BuildTrail(slot);
  File::CKruFile::GetInstance()->FreeBuffer();
  _initialized = 1;
  _setupStep = kStepStart;
  ui::SelectAllocPool(kDefaultPool);
}

}  // namespace play
