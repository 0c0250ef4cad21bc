// The scene camera's staged load of a camera-scene file.
#include <cstring>

#include "engine/core/io/igResource.h"
#include "game/app/GamePool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CSceneCamera.h"

namespace stage {

namespace {
// The step lives in _loadStep between calls and is shared by both slots, so one load runs at a
// time. A caller keeps polling with the same index and file until LoadScene answers true.
enum LoadStep : int32_t { kLoadIdle = 0, kLoadRequest = 1, kLoadWaiting = 2 };
}  // namespace

void CSceneCamera::TakeScene(int32_t index, const char* directory) {
  if (index < 0 || index >= kCameraSceneSlots) return;
  Gap::Core::igResource* resources = Gap::Core::igResource::getInstance();
  Gap::Core::igInfo* scene = resources ? resources->getInfo(directory, "igSceneInfo", 0) : nullptr;
  _scenes[index] = static_cast<Gap::Sg::igSceneInfo*>(scene);
  _boundPumps = nullptr;
  CameraPumpList& list = _pumpLists[index];
  ReleasePumpList(list);
  if (!resources) return;
  // Counted first to size the array, then fetched again. Infos at 0, 1 and 2 with none at 3 give a
  // count of 3.
  int32_t count = 0;
  while (resources->getInfo(directory, "igDataPumpInfo", count)) ++count;
  if (count == 0) return;
  const uint32_t bytes = static_cast<uint32_t>(count) * sizeof(Gap::Utils::igDataPumpInfo*);
  auto* infos = static_cast<Gap::Utils::igDataPumpInfo**>(AllocateFromGamePool(bytes));
  if (!infos) return;
  std::memset(infos, 0, bytes);
  for (int32_t i = 0; i < count; ++i) {
    infos[i] = static_cast<Gap::Utils::igDataPumpInfo*>(resources->getInfo(directory, "igDataPumpInfo", i));
    // The array holds raw pointers, so each info needs its own reference; ReleasePumpList gives it
    // back.
    Gap::Core::igObject::addRefIfSet(infos[i]);
  }
  list = {count, infos};
}

bool CSceneCamera::LoadScene(int32_t index, int32_t fileId) {
  // Answers finished, so that a caller polling with a bad index does not wait forever.
  if (index < 0 || index >= kCameraSceneSlots) return true;
  File::CKruFile* loader = File::CKruFile::GetInstance();
  if (_loadStep == kLoadIdle) {
    if (!loader->IsIdle()) return false;
    // Reloading an occupied slot empties both slots, while loading into an empty one keeps the
    // other's scene.
    if (_scenes[index]) ReleaseScenes();
    _loadStep = kLoadRequest;
  }
  // Reached in the same call that found the loader idle, so the request goes out without losing a
  // frame.
  if (_loadStep == kLoadRequest) {
    loader->RequestIgb(fileId);
    _loadStep = kLoadWaiting;
    return false;
  }
  if (loader->ProcessLoaded() != 1) return false;
  if (loader->IsLoadOk()) {
    // The scene and pump infos are taken while the load is still held, before the loader releases
    // it.
    TakeScene(index, loader->GetLoadedName());
    loader->ReleaseLoaded(fileId);
    loader->FreeBuffer();
  } else {
    loader->ReleaseLoaded(fileId);
    loader->FreeBuffer();
    ReleaseScenes();
    UnbindAnimation();
  }
  _loadStep = kLoadIdle;
  return true;
}

}  // namespace stage
