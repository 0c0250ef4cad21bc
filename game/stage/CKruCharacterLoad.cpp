// The character's staged loads: actor and motion set 0, further motion
// sets, appended motions.
#include "engine/core/io/igResource.h"
#include "engine/math/igAABox.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igCountedRef.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/stage/CKruCharacter.h"

namespace stage {

namespace {

using Gap::Core::igObjectList;
using Gap::Math::igVec3f;

// The pool the actor file may be read into, and the normal one.
constexpr int32_t kActorPoolSelector = 4;
constexpr int32_t kDefaultPoolSelector = 1;

// A null or empty list gives nullptr. The cast is unchecked, so T must match what the list really
// holds.
template <typename T>
T* First(const igObjectList* list) {
  return list && list->getCount() > 0 ? static_cast<T*>(list->get(0)) : nullptr;
}

// The lookup goes by the loader's current file name, which is why the load steps call this before
// they release the file. It gives nullptr when there is no resource system, no loaded name or no
// such info.
template <typename T>
T* LoadedInfo(const char* className) {
  Gap::Core::igResource* resources = Gap::Core::igResource::getInstance();
  const char* directory = File::CKruFile::GetInstance()->GetLoadedName();
  return resources && directory ? static_cast<T*>(resources->getInfo(directory, className, 0)) : nullptr;
}

Gap::Sg::igAnimationDatabase* LoadedDatabase() {
  return LoadedInfo<Gap::Sg::igAnimationDatabase>("igAnimationDatabase");
}

// Unregisters the file the loader just read, clears its extra-archive flag
// and frees its buffer: the end of every failed read.
void DropLoadedFile(int32_t fileId) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  loader->ReleaseLoaded(fileId);
  loader->SetLoaderExtraArchive(false);
  loader->FreeBuffer();
}

// Requests the file from the extra archive or the disc. A refused request
// never finishes: it ends like a failed read (file dropped) and gives false.
bool Request(int32_t fileId, bool extra) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  loader->SetLoaderExtraArchive(extra);
  if (loader->RequestIgb(fileId) == 0) return true;
  DropLoadedFile(fileId);
  return false;
}

}  // namespace

// Ends a load with an empty transform node instead of nullptr, because nullptr from Load means
// "still running" and a caller polling for a node would otherwise wait forever. The node is not
// registered with the render layers, unlike one from the publish step. actorPool says whether the
// actor's pool is still selected and must be switched back.
CKruCharacter::NodeRef CKruCharacter::FailLoad(bool actorPool) {
  if (actorPool) ui::SelectAllocPool(kDefaultPoolSelector);
  Release();
  // Release does nothing before the first node exists; what the load had
  // built by then goes as well, so a failed load always leaves the
  // character empty.
  ResetFields();
  _transformNode.adopt(Gap::Sg::igTransform::instantiateFromPool(nullptr));
  return _transformNode;
}

// A state machine to be called repeatedly: it does at most one stage per call and returns nullptr
// until the node is ready. With motions the path is request actor, wait, request motions, wait,
// publish; without them it goes from the actor straight to publish. useActorPool is read again on
// later calls, so it must stay the same until the actor has been read, or the pool selection is
// not restored.
CKruCharacter::NodeRef CKruCharacter::Load(int32_t actorFileId, int32_t motionFileId, bool useActorPool) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  switch (_loadStep) {
    case kStepIdle:
      // The loader is shared, so a load begins only when it is idle. Until then the step does not
      // move and the file ids are not taken.
      if (!loader->IsIdle()) return nullptr;
      // Both ids are kept here, and the later stages use these copies; id arguments passed while
      // the load is running have no effect.
      _actorFileId = actorFileId;
      _motionFileId = motionFileId;
      [[fallthrough]];
    case kStepRequestActor:
      if (useActorPool) ui::SelectAllocPool(kActorPoolSelector);
      if (!Request(_actorFileId, _actorFromExtra != 0)) return FailLoad(useActorPool);
      _loadStep = kStepWaitActor;
      return nullptr;
    case kStepWaitActor: {
      // Any result other than 1 means the read is not finished, and the same step is polled again
      // on the next call.
      if (loader->ProcessLoaded() != 1) return nullptr;
      if (!loader->IsLoadOk()) {
        DropLoadedFile(_actorFileId);
        return FailLoad(useActorPool);
      }
      // A negative motion file id marks a character without animation: it takes the scene from the
      // file, drops motion sets and combiner, and skips both motion steps.
      if (_motionFileId < 0) {
        _staticScene = LoadedInfo<Gap::Sg::igSceneInfo>("igSceneInfo");
        for (auto& set : _motionSets) set = nullptr;
        _combiner = nullptr;
        _loadStep = kStepPublish;
      } else {
        Gap::Sg::igAnimationDatabase* database = LoadedDatabase();
        _actor.adopt(Gap::Sg::igActor::instantiateFromPool(nullptr));
        _appearance.adopt(Gap::Sg::igAppearance::instantiateFromPool(nullptr));
        if (database) {
          // A skeleton already held is replaced only when this file brings one. If there is still
          // none, AdoptMotionSet0 takes it from the motion file.
          if (Gap::Sg::igSkeleton* skeleton = First<Gap::Sg::igSkeleton>(database->_skeletonList)) _skeleton = skeleton;
          _skin = First<Gap::Sg::igSkin>(database->_skinList);
        }
        Gap::Sg::igSetCountedRef(_appearance->_skin, _skin.get());
        Gap::Sg::igSetCountedRef(_actor->_appearance, _appearance.get());
        _loadStep = kStepRequestMotions;
      }
      // The file is released only after the members above have taken what they need from it.
      loader->ReleaseLoaded(_actorFileId);
      // The actor pool serves the actor file only; the motion file and everything after it use the
      // default pool again.
      if (useActorPool) ui::SelectAllocPool(kDefaultPoolSelector);
      return nullptr;
    }
    case kStepRequestMotions:
      if (!Request(_motionFileId, _motionsFromExtra != 0)) return FailLoad(false);
      _loadStep = kStepWaitMotions;
      return nullptr;
    case kStepWaitMotions: {
      if (loader->ProcessLoaded() != 1) return nullptr;
      Gap::Sg::igAnimationDatabase* database = loader->IsLoadOk() ? LoadedDatabase() : nullptr;
      // A read that succeeded but holds no animation database counts as failed too, since set 0
      // cannot be built without one.
      if (!database) {
        DropLoadedFile(_motionFileId);
        return FailLoad(false);
      }
      AdoptMotionSet0(database);
      // The actor's bound is its own copy of the skin's box.
      Gap::Math::igAABox* bound = Gap::Math::igAABox::instantiateFromPool(nullptr);
      Gap::Math::igVolume* skinBound = _skin ? _skin->_bound : nullptr;
      // The copy goes into an igAABox, so it is made only when the skin's bound is of that type.
      // With another type, or no skin, the actor gets the box as it was created.
      if (skinBound && skinBound->isOfType(Gap::Math::igAABox::getClassMeta())) bound->shallowCopy(skinBound);
      Gap::Sg::igSetCountedRef(_actor->_bound, static_cast<Gap::Math::igVolume*>(bound));
      // The actor now holds its own reference, so the one from creation is given up; otherwise the
      // box would never be freed.
      bound->release();
      loader->ReleaseLoaded(_motionFileId);
      loader->SetLoaderExtraArchive(false);
      _loadStep = kStepPublish;
      return nullptr;
    }
    default:
      break;
  }
  // Publish.
  _transformNode.adopt(Gap::Sg::igTransform::instantiateFromPool(nullptr));
  // Without a body node the transform is still published, just with no child.
  Gap::Sg::igNode* body = GetBodyNode();
  if (body) _transformNode->appendChild(body);
  _position = igVec3f(0.0f, 0.0f, 0.0f);
  _rotation = igVec3f(0.0f, 0.0f, 0.0f);
  _scale = igVec3f(1.0f, 1.0f, 1.0f);
  _transformDirty = 0;
  // -1 matches no motion index, so the first ChangeMotion is carried out even when it asks for
  // motion 0.
  _currentMotion = -1;
  loader->FreeBuffer();
  _loadStep = kStepIdle;
  GetRenderLayers().RegisterModel(_transformNode);
  return _transformNode;
}

// Makes the database set 0 and rebuilds everything that depends on it: the other sets are dropped,
// the combiner is replaced and motion 0 is started. Both Load and LoadMotionSet come through here,
// so the character is in the same state whichever way set 0 arrived.
void CKruCharacter::AdoptMotionSet0(Gap::Sg::igAnimationDatabase* database) {
  _motionSets[0] = database;
  for (int32_t set = 1; set < kMotionSetCount; ++set) _motionSets[set] = nullptr;
  _currentMotionSet = 0;
  _setChangePending = 0;
  igObjectList* animations = database->_animationList;
  // Records the length before AppendMotions adds anything; TrimAnimationList cuts the list back to
  // this count.
  _motionCount = animations ? animations->getCount() : 0;
  if (_combiner) _combiner->removeAllAnimations();
  _combiner.adopt(Gap::Sg::igAnimationCombiner::instantiateFromPool(nullptr));
  if (!_skeleton) _skeleton = First<Gap::Sg::igSkeleton>(database->_skeletonList);
  // The combiner needs its skeleton before the motions are bound and before the actor is given the
  // combiner.
  _combiner->setSkeleton(_skeleton);
  BindMotionsToSkeleton();
  if (_actor) _actor->setAnimationSystem(_combiner);
  _combiner->removeAllAnimations();
  Gap::Sg::igAnimation* first = GetMotion(0, 0);
  // A set without motions leaves the combiner empty but still attached to the actor.
  if (!first) return;
  Gap::Sg::igAnimationBlendParameters initial;
  initial.setAnimation(first);
  initial._combineMode = Gap::Sg::igAnimationState::kOverride;
  initial._transitionMode = Gap::Sg::igAnimationState::kEaseInReplaceAll;
  initial._status = Gap::Sg::igAnimationState::kAwaitingTransitionPoint;
  initial._blendStartRatio = 0.0f;
  initial._blendEndRatio = 1.0f;
  // With a zero duration there is no visible blend into the first motion.
  initial._blendDuration = 0;
  initial._startTime = 0;
  _combiner->addAnimation(initial);
}

// Calls getBinding on each motion of set 0 for the current skeleton and drops the binding it hands
// back; the call itself is the point. False means there was nothing to bind. Motions in the other
// sets are not covered.
bool CKruCharacter::BindMotionsToSkeleton() {
  igObjectList* animations = _motionSets[0] ? _motionSets[0]->_animationList : nullptr;
  if (!animations || animations->getCount() == 0) return false;
  for (int i = 0; i < animations->getCount(); ++i) {
    auto* animation = static_cast<Gap::Sg::igAnimation*>(animations->get(i));
    Gap::Sg::igAnimationBinding* binding = nullptr;
    if (animation) animation->getBinding(_skeleton, binding);
  }
  return true;
}

// Called repeatedly like Load, but true only means "finished": an out-of-range set, a refused
// request and a failed read return true as well. To learn whether the set arrived, look at the set
// itself. The set argument is read on every call and must not change while the load runs.
bool CKruCharacter::LoadMotionSet(int32_t set, int32_t motionFileId) {
  if (set < 0 || set >= kMotionSetCount) return true;
  File::CKruFile* loader = File::CKruFile::GetInstance();
  switch (_loadStep) {
    case 0:
      if (!loader->IsIdle()) return false;
      // Clearing set 0 also drops the other sets and the combiner, so reloading it means loading
      // the others again.
      if (_motionSets[set]) ClearMotionSet(set);
      _motionFileId = motionFileId;
      [[fallthrough]];
    case 1:
      if (!Request(_motionFileId, _motionsFromExtra != 0)) return true;
      _loadStep = 2;
      return false;
    case 2: {
      if (loader->ProcessLoaded() != 1) return false;
      Gap::Sg::igAnimationDatabase* database = loader->IsLoadOk() ? LoadedDatabase() : nullptr;
      if (!database) {
        DropLoadedFile(_motionFileId);
        return true;
      }
      // Set 0 carries the combiner, the motion count and the bindings, so it is adopted in full;
      // any other set only needs its database stored.
      if (set == 0) {
        AdoptMotionSet0(database);
      } else {
        _motionSets[set] = database;
      }
      loader->ReleaseLoaded(_motionFileId);
      loader->SetLoaderExtraArchive(false);
      _loadStep = 3;
      return false;
    }
    default:
      _position = igVec3f(0.0f, 0.0f, 0.0f);
      _rotation = igVec3f(0.0f, 0.0f, 0.0f);
      _scale = igVec3f(1.0f, 1.0f, 1.0f);
      _transformDirty = 0;
      // If the set in use was replaced, its current index now names a different animation.
      // Resetting it keeps ChangeMotion from skipping a request for the same index.
      if (set == _currentMotionSet) _currentMotion = -1;
      loader->FreeBuffer();
      _loadStep = 0;
      return true;
  }
}

// Adds another file's motions to the end of set 0 in two stages, request and then poll. As in
// LoadMotionSet, true means finished, not necessarily that motions were added.
bool CKruCharacter::AppendMotions(int32_t motionFileId) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  if (_loadStep == 0) {
    if (!loader->IsIdle()) return false;
    if (!Request(motionFileId, _motionsFromExtra != 0)) return true;
    _loadStep = 1;
    return false;
  }
  if (loader->ProcessLoaded() != 1) return false;
  Gap::Sg::igAnimationDatabase* database = loader->IsLoadOk() ? LoadedDatabase() : nullptr;
  // A failed read leaves the step where it is, like every failed load.
  if (!database) {
    DropLoadedFile(motionFileId);
    return true;
  }
  // With 10 motions in set 0 and 5 in the file, 4 are appended and the list grows to 14, while
  // _motionCount stays 10.
  igObjectList* target = _motionSets[0] ? _motionSets[0]->_animationList : nullptr;
  igObjectList* source = database->_animationList;
  // Index 0 of an appended file is skipped.
  for (int i = 1; target && source && i < source->getCount(); ++i) target->append(source->get(i));
  // The success path uses the same cleanup as a failure: the motions are already in set 0's list,
  // and the file and buffer are no longer needed.
  DropLoadedFile(motionFileId);
  _loadStep = 0;
  return true;
}

// Undoes AppendMotions by shortening set 0 to its own motions; a list that was never extended is
// left alone.
void CKruCharacter::TrimAnimationList() {
  igObjectList* animations = _motionSets[0] ? _motionSets[0]->_animationList : nullptr;
  if (animations && animations->getCount() > _motionCount) animations->setCount(_motionCount);
}

}  // namespace stage
