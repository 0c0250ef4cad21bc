// The model object: a file read once and kept loaded, and models built from
// the children of its scene's root.
#include "engine/core/io/igResource.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CModelObject.h"

namespace stage {

bool CModelObject::PreloadFile(CModelObject* model, int32_t fileId) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  switch (model->_loadStep) {
    case kLoadIdle:
      if (!loader->IsIdle()) return false;
      [[fallthrough]];
    case kLoadRequest:
      // A refused request (a negative id) would never finish.
      if (loader->RequestIgb(fileId) != 0) break;
      model->_loadStep = kLoadWaiting;
      return false;
    default:
      if (loader->ProcessLoaded() != 1) return false;
      // A file without a scene counts as a failed read, though the loader
      // reports it read.
      if (loader->IsLoadOk() && FindLoadedScene(loader->GetLoadedName())) {
        model->_loadStep = kLoadIdle;
        return true;
      }
      break;
  }
  model->Release();
  model->_loadStep = kLoadIdle;
  return true;
}

void CModelObject::Instantiate(NodeRef& out, CModelObject* model, int32_t childIndex, const PumpSelection& pumps,
                               int32_t playMode, bool billboard, bool timeTransform) {
  out = nullptr;
  const char* directory = File::CKruFile::GetInstance()->GetLoadedName();
  Gap::Sg::igSceneInfo* loaded = FindLoadedScene(directory);
  Gap::Sg::igNode* root = loaded ? loaded->_sceneGraph : nullptr;
  Gap::Sg::igGroup* parent =
      root && root->isOfType(Gap::Sg::igGroup::getClassMeta()) ? static_cast<Gap::Sg::igGroup*>(root) : nullptr;
  if (!parent || childIndex < 0 || childIndex >= parent->getChildCount() || !parent->getChild(childIndex)) {
    model->MakeEmpty(out);
    return;
  }
  model->Release();
  model->_playMode = playMode;
  model->BindActor(directory);
  model->_scene.adopt(Gap::Sg::igSceneInfo::instantiateFromPool(nullptr));
  model->_scene->setSceneGraph(parent->getChild(childIndex));
  model->_scene->_animationEnd = pumps.endTime;
  model->_endTime = pumps.endTime;
  model->_anchor = model->_offset = model->_setOffset = 0;
  model->_rate = 1.0f;
  model->_pumpInfos = nullptr;
  for (int32_t index : {pumps.first, pumps.second}) {
    if (index < 0) break;
    Gap::Core::igInfo* info = Gap::Core::igResource::getInstance()->getInfo(directory, "igDataPumpInfo", index);
    if (!info) continue;
    if (!model->_pumpInfos) model->_pumpInfos.adopt(Gap::Core::igInfoList::instantiateFromPool(nullptr));
    model->_pumpInfos->append(info);
  }
  model->BuildChain(billboard, timeTransform);
  model->Publish(out);
}

}  // namespace stage
