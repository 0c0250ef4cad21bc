// The model object: loading, the node chain, the clock and the transform.
#include "game/app/scene/CModelObject.h"

#include <cmath>
#include <cstdio>

#include "engine/core/io/igResource.h"
#include "engine/sg/igActorInfo.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/utils/igDataPump.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"

namespace stage {

namespace {

using Gap::Core::igObjectList;
using Gap::Core::igResource;
using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// One frame at 60 frames per second; PlayAnimation uses it to turn a blend length in frames into
// nanoseconds.
constexpr float kFrameSeconds = 0.016666668f;
constexpr float kDegreesToRadians = 0.017453292f;

// Animation bindings made on demand by PlayAnimation since the last actor
// was bound; reported, never limited.
int32_t gCreatedBindings = 0;

// The first entry of an object list, null for a missing or empty list.
template <typename T>
T* First(const igObjectList* list) {
  // The cast is unchecked, so T must be the type the list really holds.
  return list && list->getCount() > 0 ? static_cast<T*>(list->get(0)) : nullptr;
}

// T(now) products: the 64-bit time times the rate in double precision,
// truncated.
int64_t Scaled(int64_t time, float rate) {
  // A double holds whole numbers exactly up to 2^53, while a float starts rounding above
  // 16,777,216. Truncation goes toward zero: 1001 at rate 0.5 gives 500.
  return static_cast<int64_t>(static_cast<double>(time) * static_cast<double>(rate));
}

}  // namespace

// Call this repeatedly with the same arguments until out is filled: each call advances at most one
// stage and returns. A failed request, read or build also fills out, with an empty node. Stop
// calling then, because the step is back at idle and another call would start the load again.
void CModelObject::Load(NodeRef& out, CModelObject* model, int32_t fileId, int32_t playMode, bool billboard,
                        bool timeTransform) {
  out = nullptr;
  File::CKruFile* loader = File::CKruFile::GetInstance();
  switch (model->_loadStep) {
    case kLoadIdle:
      // While the loader is busy the step stays idle, and the next call tries again.
      if (!loader->IsIdle()) return;
      [[fallthrough]];
    case kLoadRequest:
      // A refused request (a negative id) would never finish: a failed read.
      if (loader->RequestIgb(fileId) != 0) {
        model->MakeEmpty(out);
        return;
      }
      model->_loadStep = kLoadWaiting;
      return;
    case kLoadWaiting:
      if (loader->ProcessLoaded() != 1) return;
      if (loader->IsLoadOk()) {
        model->_loadStep = kLoadBuild;
        return;
      }
      ReleaseLoadedFile(fileId);
      model->MakeEmpty(out);
      return;
    case kLoadBuild:
      if (!model->Build(fileId, playMode, billboard, timeTransform)) {
        // Build releases the file itself only when it succeeds, so a failed build leaves that to
        // this branch.
        ReleaseLoadedFile(fileId);
        model->MakeEmpty(out);
        return;
      }
      model->_loadStep = kLoadFinish;
      return;
    default:
      // Build has already released the file, so only the buffer is left to free.
      loader->FreeBuffer();
      model->Publish(out);
      return;
  }
}

void CModelObject::InstantiateLoaded(NodeRef& out, CModelObject* model, int32_t fileId, int32_t playMode,
                                     bool billboard, bool timeTransform) {
  // Does the work of Load's later steps in one call; the request itself is not made here.
  out = nullptr;
  File::CKruFile::GetInstance()->FinishIgbLoad();
  if (!model->Build(fileId, playMode, billboard, timeTransform)) {
    File::CKruFile::GetInstance()->ReleaseLoaded(fileId);
    model->MakeEmpty(out);
    return;
  }
  model->Publish(out);
}

void CModelObject::ReleaseLoadedFile(int32_t fileId) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  loader->ReleaseLoaded(fileId);
  loader->FreeBuffer();
}

void CModelObject::MakeEmpty(NodeRef& out) {
  // Detaches any earlier chain before _node is replaced. The new node lets callers attach and move
  // the model as usual, but unlike Publish this does not register it with the render layers.
  Release();
  _loadStep = kLoadIdle;
  _node.adopt(Gap::Sg::igTransform::instantiateFromPool(nullptr));
  out = _node;
}

void CModelObject::Publish(NodeRef& out) {
  _loadStep = kLoadIdle;
  GetRenderLayers().RegisterModel(_node);
  out = _node;
}

Gap::Sg::igSceneInfo* CModelObject::FindLoadedScene(const char* directory) {
  igResource* resources = igResource::getInstance();
  // Every model hangs its scene's root in the chain: a file without a scene
  // is no model.
  auto* scene =
      resources ? static_cast<Gap::Sg::igSceneInfo*>(resources->getInfo(directory, "igSceneInfo", 0)) : nullptr;
  return scene && scene->_sceneGraph ? scene : nullptr;
}

bool CModelObject::Build(int32_t fileId, int32_t playMode, bool billboard, bool timeTransform) {
  const char* directory = File::CKruFile::GetInstance()->GetLoadedName();
  // Checked before any member changes, so a failed build leaves the object as it was. TakeScene
  // relies on this check, and BuildChain needs the scene that TakeScene stores. The file is
  // released only after the last lookup by directory.
  if (!FindLoadedScene(directory)) return false;
  _playMode = playMode;
  BindActor(directory);
  TakeScene(directory);
  BuildChain(billboard, timeTransform);
  File::CKruFile::GetInstance()->ReleaseLoaded(fileId);
  return true;
}

void CModelObject::BindActor(const char* directory) {
  // Everything is cleared first because a file without actor info is still a valid model;
  // PlayAnimation then returns at once for lack of a database.
  _currentAnimation = -1;
  _actor = nullptr;
  _database = nullptr;
  _combiner = nullptr;
  _appearance = nullptr;
  _skeleton = nullptr;
  _skin = nullptr;
  auto* info = static_cast<Gap::Sg::igActorInfo*>(igResource::getInstance()->getInfo(directory, "igActorInfo", 0));
  if (!info) return;
  _actor = First<Gap::Sg::igActor>(info->_actorList);
  _database = info->_animationDatabase;
  _combiner = First<Gap::Sg::igAnimationCombiner>(info->_combinerList);
  _appearance = First<Gap::Sg::igAppearance>(info->_appearanceList);
  if (_database) {
    _skeleton = First<Gap::Sg::igSkeleton>(_database->_skeletonList);
    _skin = First<Gap::Sg::igSkin>(_database->_skinList);
  }
  gCreatedBindings = 0;
  // Comes last because it uses the database, combiner and skeleton found above. A blend of 0
  // replaces whatever animations the combiner already holds.
  PlayAnimation(0, 0, 0.0f, true);
}

void CModelObject::TakeScene(const char* directory) {
  igResource* resources = igResource::getInstance();
  _scene = static_cast<Gap::Sg::igSceneInfo*>(resources->getInfo(directory, "igSceneInfo", 0));
  _endTime = _scene->_animationEnd;
  _anchor = _offset = _setOffset = 0;
  _rate = 1.0f;
  // A list of its own: the one held before may be a source's, shared.
  _pumpInfos = nullptr;
  // A file may hold several pump infos, so the index runs until a lookup gives null. The list is
  // made on the first find and stays null without one, which Update tests.
  for (int index = 0;; ++index) {
    Gap::Core::igInfo* pumps = resources->getInfo(directory, "igDataPumpInfo", index);
    if (!pumps) break;
    if (!_pumpInfos) _pumpInfos.adopt(Gap::Core::igInfoList::instantiateFromPool(nullptr));
    _pumpInfos->append(pumps);
  }
}

// Links the chain from the top: _node, the optional time transform, the optional billboard with
// its inner node, then the scene's root. The linking below tests the members and not the
// arguments, so a part that is not wanted must already be null on entry.
void CModelObject::BuildChain(bool billboard, bool timeTransform) {
  if (billboard) {
    _innerNode.adopt(Gap::Sg::igTransform::instantiateFromPool(nullptr));
    _billboard.adopt(Gap::Sg::igBillboard::instantiateFromPool(nullptr));
    _billboard->_mode = kBillboardMode;
    _billboard->appendChild(_innerNode);
  }
  if (timeTransform) {
    _timeTransform.adopt(Gap::Sg::igTimeTransform::instantiateFromPool(nullptr));
    _timeTransform->setScale(1.0f);
    _timeTransform->setBias(0);
  }
  _node.adopt(Gap::Sg::igTransform::instantiateFromPool(nullptr));
  Gap::Sg::igGroup* lowest = _node;
  if (_timeTransform) {
    lowest->appendChild(_timeTransform);
    lowest = _timeTransform;
  }
  if (_billboard) {
    lowest->appendChild(_billboard);
    lowest = _innerNode;
  }
  lowest->appendChild(_scene->_sceneGraph);
  _position = igVec3f(0.0f, 0.0f, 0.0f);
  _rotation = igVec3f(0.0f, 0.0f, 0.0f);
  _scale = igVec3f(1.0f, 1.0f, 1.0f);
  // The values above describe no movement, turn or scaling, so there is nothing to apply yet.
  _dirty = 0;
}

// Must mirror the order in BuildChain: Release removes the scene's root from the node given here.
Gap::Sg::igGroup* CModelObject::GetLowestNode() const {
  if (_innerNode) return _innerNode;
  if (_timeTransform) return _timeTransform;
  return _node;
}

void CModelObject::Release() {
  if (!_node) return;
  // Worked out while the chain members are still set; the children are detached before the
  // references to them are dropped.
  Gap::Sg::igGroup* lowest = GetLowestNode();
  if (_scene && _scene->_sceneGraph) lowest->removeChild(_scene->_sceneGraph);
  // A clone's actor, and a cloned source's, hang beside the scene's root.
  if (_actor) lowest->removeChild(_actor);
  if (_billboard && _innerNode) _billboard->removeChild(_innerNode);
  _pumpInfos = nullptr;
  _node = nullptr;
  _timeTransform = nullptr;
  _billboard = nullptr;
  _innerNode = nullptr;
  _skin = nullptr;
  _skeleton = nullptr;
  _appearance = nullptr;
  _database = nullptr;
  _combiner = nullptr;
  _actor = nullptr;
  _scene = nullptr;
}

// Answers false without a scene, and in kPlayOnce when the end is passed. A changed transform is
// applied even in kPlayNone, which skips the clock and the pumps.
bool CModelObject::Update(int64_t now) {
  if (!_scene) return false;
  if (_dirty) ApplyTransform();
  if (_playMode == kPlayNone) return true;
  // The model's time as the pumps take it: a single-precision sum of the
  // clock's bias and the scaled time, truncated.
  int64_t t = static_cast<int64_t>(static_cast<float>(_offset - Scaled(_anchor, _rate)) +
                                   static_cast<float>(Scaled(now, _rate)));
  // Every change of offset or anchor below also goes to the time transform,
  // so that the subtree keeps seeing the model's time.
  switch (_playMode) {
    case kPlayLoop:
      // One wrap a frame; this frame's pumps still see t.
      if (t >= _endTime) {
        // Carries the overshoot into the next round: with an end of 1000 and t at 1030, the model
        // continues from 30 instead of 0.
        _offset = t - _endTime;
        _anchor = now;
        ++_loopCount;
        ApplyClock();
      }
      break;
    case kPlayStop:
      if (t > _endTime) {
        _offset = 0;
        ++_loopCount;
        ApplyClock();
        // Holds the pumps at the end. While the time stays past the end this branch runs again
        // each frame, and _loopCount grows with it.
        t = _endTime;
      }
      break;
    case kPlayOnce:
      if (t > _endTime) {
        _offset = 0;
        ++_loopCount;
        ApplyClock();
        // Returns before the pumps run, so they keep the last time they were given.
        return false;
      }
      break;
    default:
      break;
  }
  if (_pumpInfos) {
    for (int i = 0; i < _pumpInfos->getCount(); ++i) {
      auto* info = static_cast<Gap::Utils::igDataPumpInfo*>(_pumpInfos->get(i));
      Gap::Utils::igDataPumpList* pumps = info ? info->_dataPumpList : nullptr;
      if (!pumps) continue;
      for (int p = 0; p < pumps->getCount(); ++p) {
        if (Gap::Utils::igDataPump* pump = pumps->getPump(p)) pump->update(t);
      }
    }
  }
  return true;
}

void CModelObject::ApplyTransform() {
  // With a billboard, the inner node takes scale and rotation and _node takes the position, so the
  // billboard's own turn falls between them. Without one, _node takes all three.
  igMatrix44f& m = _billboard ? _innerNode->_m : _node->_m;
  // Overwrites the matrix, so it has to come before the rotation and translation are multiplied
  // in.
  igMatrix44f::makeScale(m, _scale);
  igMatrix44f rotation;
  igMatrix44f::makeEulerRotation(rotation, _rotation.x * kDegreesToRadians, _rotation.y * kDegreesToRadians,
                                 _rotation.z * kDegreesToRadians);
  igMatrix44f::preMultiply(m, rotation);
  igMatrix44f* translated = &m;
  if (_billboard) {
    // The translation is added to what the matrix holds, so last time's position has to be cleared
    // first.
    igMatrix44f::makeIdentity(_node->_m);
    translated = &_node->_m;
  }
  if (std::isnan(_position.x) || std::isnan(_position.y) || std::isnan(_position.z)) {
    // Storing the origin also lets AddPosition work again, since any sum with a NaN stays NaN.
    _position = igVec3f(0.0f, 0.0f, 0.0f);
  } else {
    igMatrix44f::postTranslate(*translated, _position);
  }
  _dirty = 0;
}

void CModelObject::ApplyClock() {
  if (!_timeTransform) return;
  _timeTransform->setScale(_rate);
  // Makes the model's time _offset + _rate * (time - _anchor). With rate 2, anchor 100 and offset
  // 0, the bias is -200 and time 150 becomes 100.
  _timeTransform->setBias(_offset - Scaled(_anchor, _rate));
}

// With scale 1 and bias 0 the model's time equals the time passed to Update.
void CModelObject::ResetClock() {
  _rate = 1.0f;
  _anchor = _offset = _setOffset = 0;
  if (_timeTransform) {
    _timeTransform->setScale(1.0f);
    _timeTransform->setBias(0);
  }
}

void CModelObject::SetStartTime(int64_t start) {
  // The model's time equals _offset at the start time given. A negative start drops the rate and
  // the offset as well.
  if (start >= 0) {
    _anchor = start;
    ApplyClock();
  } else {
    ResetClock();
  }
  _loopCount = 0;
}

void CModelObject::SetPlaybackRate(float rate) {
  if (!_timeTransform) return;
  if (rate < 0.0f) {
    ResetClock();
    return;
  }
  // Anchor and offset stay, so the model's time can jump: with both at 0, going from rate 1 to 2
  // at time 100 moves it from 100 to 200. ChangePlaybackRate avoids this.
  _rate = rate;
  ApplyClock();
}

void CModelObject::ChangePlaybackRate(int64_t now, float rate) {
  if (!_timeTransform) return;
  // The old scale and bias must be read before ApplyClock overwrites them. They give the model's
  // time at now, which becomes the new offset. From scale 1 and bias 0, changing to rate 2 at time
  // 100 gives a bias of -100, so 100 still maps to 100 and 150 maps to 200.
  const float scale = _timeTransform->getScale();
  const int64_t bias = _timeTransform->getBias();
  _rate = rate;
  _anchor = now;
  _offset = bias + Scaled(now, scale);
  ApplyClock();
}

void CModelObject::SetTimeOffset(int64_t offset) {
  if (!_timeTransform) return;
  // _setOffset keeps the value given here, while Update may change _offset when the end is
  // reached.
  _offset = _setOffset = offset;
  ApplyClock();
}

void CModelObject::PlayAnimation(int32_t index, int64_t start, float blend, bool force) {
  // Asking for the current animation again does nothing unless forced, so repeated calls do not
  // restart it.
  if (!_database || !_combiner || (index == _currentAnimation && !force)) return;
  igObjectList* animations = _database->_animationList;
  if (!animations || index < 0 || index >= animations->getCount()) return;
  auto* animation = static_cast<Gap::Sg::igAnimation*>(animations->get(index));
  if (!animation) return;
  Gap::Sg::igAnimationBlendParameters record;
  record.setAnimation(animation);
  record._blendStartRatio = 0.0f;
  record._blendEndRatio = 1.0f;
  if (blend <= 0.0f) {
    // Without a blend the change is a cut: the old animations go and the new one plays at once.
    _combiner->removeAllAnimations();
    record._combineMode = Gap::Sg::igAnimationState::kOverride;
    record._transitionMode = Gap::Sg::igAnimationState::kNone;
    record._status = Gap::Sg::igAnimationState::kPlaying;
    record._blendDuration = 0;
    record._startTime = start;
  } else {
    // Keeps both the blend length and the start inside the animation. A blend of 10 frames is
    // about 167 million nanoseconds, cut to this limit for a shorter animation.
    const int64_t last = animation->_duration - 1;
    const int64_t blendTime = static_cast<int64_t>(blend * kFrameSeconds * 1e9f);
    record._combineMode = Gap::Sg::igAnimationState::kBlend;
    record._transitionMode = Gap::Sg::igAnimationState::kEaseInReplaceAll;
    record._status = Gap::Sg::igAnimationState::kAwaitingTransitionPoint;
    record._blendDuration = blendTime < last ? blendTime : last;
    record._startTime = start < last ? start : last;
  }
  _combiner->addAnimation(record);
  Gap::Sg::igAnimationBinding* binding = nullptr;
  if (animation->findBinding(_skeleton, binding) < 0) {
    std::printf(
        "WARNING: >> create new igAnimationBinding(from CurrentMemoryPool) in "
        "igAnimation.[getAnimation(%02d)][SetMotion()count=%d]\n",
        index, gCreatedBindings);
    ++gCreatedBindings;
  }
  // Set only once the animation has been added; the early returns keep the old index, so the same
  // request can be tried again.
  _currentAnimation = index;
}

// Like the other setters, only stores the value and marks it; the matrices change at the next
// Update, once for any number of calls.
void CModelObject::SetPosition(float x, float y, float z) {
  _position = igVec3f(x, y, z);
  _dirty = 1;
}

void CModelObject::AddPosition(float dx, float dy, float dz) {
  _position = igVec3f(_position.x + dx, _position.y + dy, _position.z + dz);
  _dirty = 1;
}

void CModelObject::SetRotationX(float degrees) {
  _rotation.x = degrees;
  _dirty = 1;
}
void CModelObject::SetRotationY(float degrees) {
  _rotation.y = degrees;
  _dirty = 1;
}
void CModelObject::SetRotationZ(float degrees) {
  _rotation.z = degrees;
  _dirty = 1;
}
void CModelObject::SetScaleX(float scale) {
  _scale.x = scale;
  _dirty = 1;
}
void CModelObject::SetScaleY(float scale) {
  _scale.y = scale;
  _dirty = 1;
}
void CModelObject::SetScaleZ(float scale) {
  _scale.z = scale;
  _dirty = 1;
}

// Writes the matrices at once, unlike the setters, and drops changes that were not applied yet.
void CModelObject::ResetTransform() {
  if (_node) igMatrix44f::makeIdentity(_node->_m);
  if (_innerNode) igMatrix44f::makeIdentity(_innerNode->_m);
  _position = igVec3f(0.0f, 0.0f, 0.0f);
  _rotation = igVec3f(0.0f, 0.0f, 0.0f);
  _scale = igVec3f(1.0f, 1.0f, 1.0f);
  _dirty = 0;
}

CModelObject::NodeRef CModelObject::FindTransform(const char* name) const {
  // The search starts at the scene's root, so the chain nodes above it are not searched. An empty
  // model has no scene and gives null.
  if (!_scene || !_scene->_sceneGraph) return nullptr;
  return static_cast<Gap::Sg::igTransform*>(
      Gap::Sg::igNode::findNamedNode(_scene->_sceneGraph, name, Gap::Sg::igTransform::getClassMeta()));
}

}  // namespace stage
