// The pool's scene groups: several copies of one effect file in one group.
#include <algorithm>

#include "engine/core/io/igResource.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"

namespace {

enum GroupLoadStep : int32_t {
  kGroupStart = 0,
  kGroupRequestCompanion = 1,
  kGroupWaitCompanion = 2,
  kGroupRequestFile = 3,
  kGroupWaitFile = 4,
  kGroupBuild = 5,
  kGroupFinish = 6,
};

// The resource manager's search directory, where the effect files' memory
// files are registered and their external names are looked up.
void SetEffectFilePath(const char* path) {
  if (Gap::Core::igResource* resources = Gap::Core::igResource::getInstance()) resources->_relativeFilePath.set(path);
}

}  // namespace

int32_t CObjectPool::LoadGroup(int32_t fileId, int32_t group, int32_t count, const PoolLoadDescriptor& descriptor,
                               int32_t argument, bool skip) {
  if (!_initialised || !IsPoolCopy(group, 0)) return 1;
  // More copies than a group holds are never built.
  const int32_t copies = std::min(count, kPoolGroupCopies);
  File::CKruFile* loader = File::CKruFile::GetInstance();
  stage::CModelObject& first = _models[Index(group, 0)];
  switch (_loadStep) {
    case kGroupStart:
      if (skip && _nodes[Index(group, 0)]) return 1;
      ClearGroup(group, nullptr);
      if (copies < 1) return 1;
      SetEffectFilePath(kEffectDirectory);
      // A single copy needs no companion file.
      _loadStep = copies == 1 ? kGroupRequestFile : kGroupRequestCompanion;
      return 0;
    case kGroupRequestCompanion:
      if (!loader->IsIdle()) return 0;
      loader->RequestIgb(fileId - 1);
      _loadStep = kGroupWaitCompanion;
      return 0;
    case kGroupWaitCompanion:
      if (loader->ProcessLoaded() != 1) return 0;
      if (!loader->IsLoadOk()) break;
      _loadStep = kGroupRequestFile;
      return 0;
    case kGroupRequestFile:
      if (!loader->IsIdle()) return 0;
      _loadIndex = 0;
      first.ResetLoadStep();
      loader->RequestMemoryFile(fileId);
      _loadStep = kGroupWaitFile;
      return 0;
    case kGroupWaitFile:
      if (loader->ProcessLoaded() != 1) return 0;
      if (!loader->IsLoadOk()) {
        loader->ReleaseLoaded(fileId);
        break;
      }
      _loadStep = kGroupBuild;
      return 0;
    case kGroupBuild:
      for (; _loadIndex < copies; ++_loadIndex) {
        const int32_t index = Index(group, _loadIndex);
        NodeRef node;
        // Each copy is read anew from the memory file: the build unloads it.
        loader->FinishIgbLoad();
        stage::CModelObject::InstantiateLoaded(node, &_models[index], fileId, descriptor.playMode, argument != 0, true);
        StoreCopy(index, node, descriptor);
      }
      _count[group] = copies;
      if (copies > 1) loader->ReleaseLoaded(fileId - 1);
      loader->FreeBuffer();
      _loadStep = kGroupFinish;
      return 0;
    default:
      SetEffectFilePath("");
      _loadStep = kGroupStart;
      return 1;
  }
  // A failed read: the group stays empty.
  if (copies > 1) loader->ReleaseLoaded(fileId - 1);
  loader->FreeBuffer();
  ClearGroup(group, nullptr);
  SetEffectFilePath("");
  _loadStep = kGroupStart;
  return 1;
}
