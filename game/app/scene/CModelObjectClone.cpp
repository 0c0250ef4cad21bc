// The model object: further instances of a loaded model.
#include "engine/math/igVolume.h"
#include "engine/sg/igCountedRef.h"
#include "game/app/scene/CModelObject.h"

namespace stage {

void CModelObject::CloneFrom(NodeRef& out, CModelObject* model, CModelObject* source, int64_t start) {
  out = nullptr;
  if (!source || source == model || !source->_scene || !source->_scene->_sceneGraph || !source->_node) {
    // A refused clone leaves nothing half built.
    if (source != model) model->Release();
    return;
  }
  model->Release();
  model->_playMode = source->_playMode;
  model->_currentAnimation = -1;
  model->_actor = nullptr;
  model->_combiner = nullptr;
  model->_database = nullptr;
  model->_appearance = nullptr;
  model->_skeleton = nullptr;
  model->_skin = nullptr;
  if (source->_actor) model->MakeActorLike(*source);
  model->_scene = source->_scene;
  model->_pumpInfos = source->_pumpInfos;
  model->_endTime = source->_endTime;
  model->_rate = 1.0f;
  model->BuildChain(source->_billboard != nullptr, start >= 0);
  if (model->_timeTransform) model->_timeTransform->setBias(-start);

  if (source->_actor) {
    // The shared graph keeps no actor: the source's moves beside the root in
    // its own chain, and every instance draws its own there.
    Gap::Core::igSmartPointer<Gap::Sg::igActor> moved = source->_actor;
    if (moved->getParentCount() > 0) {
      moved->getParent(0)->removeChild(moved);
      source->GetLowestNode()->appendChild(moved);
    }
    model->GetLowestNode()->appendChild(model->_actor);
  }

  model->_anchor = start < 0 ? 0 : start;
  model->_offset = model->_setOffset = 0;
  Gap::Math::igMatrix44f::makeIdentity(model->_node->_m);
  model->Publish(out);
}

void CModelObject::MakeActorLike(const CModelObject& source) {
  _actor.adopt(Gap::Sg::igActor::instantiateFromPool(nullptr));
  _combiner.adopt(Gap::Sg::igAnimationCombiner::instantiateFromPool(nullptr));
  _database = source._database;
  _appearance = source._appearance;
  _skeleton = source._skeleton;
  _skin = source._skin;
  _combiner->setSkeleton(_skeleton);
  _actor->setAnimationSystem(_combiner);
  Gap::Sg::igSetCountedRef(_actor->_appearance, _appearance.get());
  PlayAnimation(0, 0, 0.0f, true);
  Gap::Sg::igSetCountedRef(_actor->_bound, source._actor->_bound);
}

}  // namespace stage
