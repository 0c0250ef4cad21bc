// The pool's loaders: the fixed effect groups, several copies of one file
// in one group, and one copy a group from the entries of one file.
#include <algorithm>
#include <iterator>

#include "engine/core/io/igResource.h"
#include "engine/core/services/igStringRefPool.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/app/files/CKruFile.h"

namespace {

// LoadGroup runs one of these steps per call and keeps its place in _loadStep between frames. The
// companion steps are passed over for a single copy, and a failed read leaves the sequence early
// for the cleanup after the switch.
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
// files are registered and their external names are looked up. Pooled as
// the IGB reader pools it: a literal may sit at an odd address, which a
// static reference cannot mark.
void SetEffectFilePath(const char* path) {
  // Setting the path is skipped when there is no resource manager.
  if (Gap::Core::igResource* resources = Gap::Core::igResource::getInstance())
    resources->_relativeFilePath.adopt(Gap::Core::igInternShared(path));
}

// The request, wait, preload and build steps repeat for each fixed group, with _loadIndex naming
// the current one; start and finish run once around them.
enum FixedLoadStep : int32_t {
  kFixedStart = 0,
  kFixedRequestCompanion = 1,
  kFixedWaitCompanion = 2,
  kFixedPreload = 3,
  kFixedBuild = 4,
  kFixedFinish = 5,
};

// These share _loadStep with the other two loaders, so the same number means a different step in
// each. That is why the step has to be reset between loads.
enum SpreadLoadStep : int32_t { kSpreadStart = 0, kSpreadPreload = 1, kSpreadBuild = 2 };

// The game memory pools the fixed groups are built in and the one they
// return to.
constexpr int32_t kFixedGroupPool = 2;
constexpr int32_t kDefaultPool = 1;

}  // namespace

int32_t CObjectPool::LoadFixedGroups() {
  if (_fixedLoaded) return 1;
  File::CKruFile* loader = File::CKruFile::GetInstance();
  // Position in kFixedEffectFiles: group 17 gives 0 and group 22 gives 5. After the last group
  // _loadIndex is 23 and this is 6, outside the table, which is why the finish step is exempt from
  // the restart test below.
  const int32_t fixed = _loadIndex - kPoolFirstFixedGroup;
  // A load step left by another loader starts this one afresh.
  if (_loadStep != kFixedFinish && (fixed < 0 || fixed >= static_cast<int32_t>(std::size(kFixedEffectFiles))))
    _loadStep = kFixedStart;
  switch (_loadStep) {
    case kFixedStart:
      // The memory pool stays selected across frames, until the finish step selects the default
      // one again.
      ui::SelectAllocPool(kFixedGroupPool);
      for (int32_t group = kPoolFirstFixedGroup; group < kPoolGroupCount; ++group) ClearGroup(group, nullptr);
      SetEffectFilePath(kEffectDirectory);
      _loadIndex = kPoolFirstFixedGroup;
      _loadStep = kFixedRequestCompanion;
      return 0;
    case kFixedRequestCompanion:
      if (!loader->IsIdle()) return 0;
      // Group 17 asks for file 62 here and preloads file 63 afterwards.
      loader->RequestIgb(kFixedEffectFiles[fixed] - 1);
      _loadStep = kFixedWaitCompanion;
      return 0;
    case kFixedWaitCompanion:
      if (loader->ProcessLoaded() != 1) return 0;
      // The preload below is polled over several frames with this model, so its step is reset once
      // here; a reset inside the polled step would restart it on each call.
      _models[Index(_loadIndex, 0)].ResetLoadStep();
      _loadStep = kFixedPreload;
      return 0;
    case kFixedPreload:
      if (!stage::CModelObject::PreloadFile(&_models[Index(_loadIndex, 0)], kFixedEffectFiles[fixed])) return 0;
      _loadStep = kFixedBuild;
      return 0;
    case kFixedBuild: {
      const int32_t file = kFixedEffectFiles[fixed];
      // A file that did not read leaves its group empty.
      if (loader->IsLoadOk()) {
        // Group 22 plays for about 0.83 seconds, the other five for about 0.67.
        const int64_t length = _loadIndex == kPoolGroupCount - 1 ? kLastFixedEffectLength : kFixedEffectLength;
        const PoolLoadDescriptor descriptor{stage::kPlayOnce, 0, 0, {}};
        for (int32_t slot = 0; slot < kPoolGroupCopies; ++slot) {
          const int32_t index = Index(_loadIndex, slot);
          // Each slot takes its own pair of numbers: slot 0 uses 0 and 1, slot 3 uses 6 and 7.
          const stage::PumpSelection motion{2 * slot, 2 * slot + 1, length};
          NodeRef node;
          stage::CModelObject::Instantiate(node, &_models[index], slot, motion, stage::kPlayOnce, true, true);
          StoreCopy(index, node, descriptor);
        }
        // The count is set first because DropIfEmptyModel tests it.
        _count[_loadIndex] = kPoolGroupCopies;
        DropIfEmptyModel(_loadIndex);
      }
      // Both files are released whether or not the copies were built, so a failed group does not
      // keep them while the next one loads.
      stage::CModelObject::ReleaseLoadedFile(file);
      loader->ReleaseLoaded(file - 1);
      ++_loadIndex;
      _loadStep = _loadIndex < kPoolGroupCount ? kFixedRequestCompanion : kFixedFinish;
      return 0;
    }
    default:
      loader->FreeBuffer();
      SetEffectFilePath("");
      ui::SelectAllocPool(kDefaultPool);
      // Set even when some group was left empty, so later calls return 1 at once and do not try
      // the files again.
      _fixedLoaded = 1;
      _loadStep = kFixedStart;
      return 1;
  }
}

int32_t CObjectPool::LoadGroup(int32_t fileId, int32_t group, int32_t count, const PoolLoadDescriptor& descriptor,
                               int32_t argument, bool skip) {
  if (!_initialised || !IsPoolCopy(group, 0)) return 1;
  // More copies than a group holds are never built.
  const int32_t copies = std::min(count, kPoolGroupCopies);
  File::CKruFile* loader = File::CKruFile::GetInstance();
  stage::CModelObject& first = _models[Index(group, 0)];
  switch (_loadStep) {
    case kGroupStart:
      // Only the first slot is tested. The step is still at start and nothing has been requested,
      // so there is nothing to undo.
      if (skip && _nodes[Index(group, 0)]) return 1;
      ClearGroup(group, nullptr);
      // The group has already been cleared by now, so a count of 0 or less serves to empty it.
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
      // Leaving the switch leads to the shared failure cleanup at the end of the method.
      if (!loader->IsLoadOk()) break;
      _loadStep = kGroupRequestFile;
      return 0;
    case kGroupRequestFile:
      if (!loader->IsIdle()) return 0;
      _loadIndex = 0;
      // Reset together with _loadIndex before the request, so the build starts from the first
      // slot.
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
      // The loop has no early exit, so all copies are built within a single call.
      for (; _loadIndex < copies; ++_loadIndex) {
        const int32_t index = Index(group, _loadIndex);
        NodeRef node;
        stage::CModelObject::InstantiateLoaded(node, &_models[index], fileId, descriptor.playMode, argument != 0, true);
        StoreCopy(index, node, descriptor);
      }
      _count[group] = copies;
      DropIfEmptyModel(group);
      // Released only when it was requested: three copies of file 40 also used file 39, a single
      // copy did not.
      if (copies > 1) loader->ReleaseLoaded(fileId - 1);
      // The buffer is freed only after the last copy, since each one is built from the loaded
      // memory file.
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
  // Reached only through a break from one of the two wait steps. The search path and step are put
  // back as the finish step would, and the result is still 1, so callers must look at GetCount to
  // tell a failure.
  loader->FreeBuffer();
  ClearGroup(group, nullptr);
  SetEffectFilePath("");
  _loadStep = kGroupStart;
  return 1;
}

int32_t CObjectPool::LoadGroupSpread(int32_t fileId, int32_t firstGroup, int32_t groupCount,
                                     const stage::PumpSelection* motions, const PoolLoadDescriptor* descriptors,
                                     const uint8_t* groupBytes, uint8_t defaultByte, bool skip) {
  if (!_initialised || !IsPoolCopy(firstGroup, 0) || !motions || !descriptors) return 1;
  File::CKruFile* loader = File::CKruFile::GetInstance();
  stage::CModelObject& first = _models[Index(firstGroup, 0)];
  switch (_loadStep) {
    case kSpreadStart:
      // Only the first group decides this; the groups after it are not looked at.
      if (skip && _nodes[Index(firstGroup, 0)]) return 1;
      first.ResetLoadStep();
      _loadStep = kSpreadPreload;
      return 0;
    case kSpreadPreload:
      if (!stage::CModelObject::PreloadFile(&first, fileId)) return 0;
      // On failure the old contents of the groups stay, because clearing happens only in the build
      // step.
      if (!loader->IsLoadOk()) {
        stage::CModelObject::ReleaseLoadedFile(fileId);
        _loadStep = kSpreadStart;
        return 1;
      }
      _loadStep = kSpreadBuild;
      // Building follows in the same call as the finished preload, so no frame passes between
      // them.
      [[fallthrough]];
    default: {
      // The groups end at the pool's last.
      const int32_t groups = std::min(groupCount, kPoolGroupCount - firstGroup);
      // With firstGroup 20 and groupCount 5, only min(5, 23 - 20) = 3 groups are built: 20, 21 and
      // 22.
      for (int32_t i = 0; i < groups; ++i) {
        const int32_t group = firstGroup + i;
        const int32_t index = Index(group, 0);
        // Clearing detaches a copy that is still shown; StoreCopy would otherwise overwrite its
        // node and flag while it was attached.
        ClearGroup(group, nullptr);
        const uint8_t billboard = groupBytes ? groupBytes[i] : defaultByte;
        NodeRef node;
        stage::CModelObject::Instantiate(node, &_models[index], i, motions[i], descriptors[i].playMode, billboard != 0,
                                         true);
        StoreCopy(index, node, descriptors[i]);
        _count[group] = 1;
        DropIfEmptyModel(group);
      }
      // The file is shared by all the groups, so it is released only after the last of them is
      // built.
      stage::CModelObject::ReleaseLoadedFile(fileId);
      return 1;
    }
  }
}
