/*
 * Runs one room load at a time as a state machine: a Set call stores the parameters and the job
 * kind, and each Update then runs one step of that job. A job step returns 0 to be called again
 * and 1 when done, the reverse of what Update gives its caller. The Set calls leave jobStep alone,
 * and it goes back to 0 when a job ends or the loader is reset, so a new job may be set only while
 * the loader is idle. Extra content also needs the shared file loader routed to the extra archive
 * while its files load.
 */
#include "game/room/support/CKruVRLoader.h"

#include <cstring>
#include <iterator>

#include "engine/sg/igTransform.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/room/core/CVRRoom.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kDlcModules = 2;
// HeadMotionFileOf turns this variant into -1, so no head motion file is asked for.
constexpr int32_t kNoVariant = 3;

// The two effect groups: six models each, played looping over these lengths.
struct EffectGroupRow {
  int32_t kind;
  int32_t file;
  int32_t modelCount;
};
constexpr EffectGroupRow kEffectGroups[] = {{0, 2628, 6}, {6, 2629, 6}};
// Indexed by model and shared by both groups. A row's modelCount must not exceed 6, the size of
// this table and of the arrays in RunEffectGroupJob.
constexpr int64_t kEffectLengths[6] = {500000000, 500000000, 3966666698, 3966666698, 1000000000, 2000000000};

// Built-in items take their fire sub-models under these nodes, by count.
constexpr const char* kOneFireNode = "ef_fire01";
constexpr const char* kTwoFireNodes[2] = {"ef_fire02", "ef_fire03"};

// The start step has to stay 0 here and in ItemStep, because Update and ResetJob put jobStep back
// to 0. The last step of each job is handled by the default label of its switch.
enum CharacterStep : int32_t { kCharStart = 0, kCharExtra = 1, kCharFiles = 2, kCharSet = 3, kCharLoad = 4 };
enum ItemStep : int32_t {
  kItemStart = 0,
  kItemRoute = 1,
  kItemLoad = 2,
  kItemMaster = 3,
  kItemClones = 4,
  kItemPlace = 5,
  kItemFinish = 6
};

// The switch sits on the shared file loader and not on this task, so a job that turns it on has to
// turn it off again before it ends.
void RouteExtra(bool on) { GetKruFile().SetLoaderExtraArchive(on); }

}  // namespace

CKruVRLoader::CKruVRLoader() : IVRTask(kTaskLoader) {
  ResetJob();
  Init();
}

CKruVRLoader::~CKruVRLoader() = default;

int32_t CKruVRLoader::Init() {
  initialized = 1;
  return 1;
}

void CKruVRLoader::Exit() { ResetJob(); }

// Pointers are dropped and nothing is released: the character, lists and models belong to whoever
// set the job.
void CKruVRLoader::ResetJob() {
  jobStep = 0;
  jobKind = kJobIdle;
  character = nullptr;
  bodyFile = motionFile = headFile = headMotionFile = 0;
  module = motionIndex = tag = 0;
  loadFlag = 0;
  effectGroup = -1;
  firstPoolGroup = 0;
  itemFile = itemPlayMode = 0;
  itemModel = nullptr;
  attachFlag = 0;
  motionList = nullptr;
  extraFlag = 0;
  extraList = nullptr;
  subModels = nullptr;
  subModelCount = 0;
  masterSubModel = nullptr;
  subModelNames[0] = subModelNames[1] = nullptr;
  countOut = nullptr;
  extraCategory = 0;
  animationCountBefore = 0;
  singer = 0;
  singerModuleRecord = nullptr;
  subModelFile = -1;
  extraVariant = kNoVariant;
  std::memset(extraNames, 0, sizeof extraNames);
}

void CKruVRLoader::SetCharacterJob(stage::CKruPvChara* target, VRMotionSetList* list, int32_t singerIndex,
                                   int32_t moduleId, int32_t motion, uint8_t flag) {
  character = target;
  motionList = list;
  singer = singerIndex;
  module = moduleId;
  // A motion set outside 0 to 8 names no file: the first set loads.
  motionIndex = motion >= 0 && motion < kMotionSetCountRoom ? motion : 0;
  loadFlag = flag;
  jobKind = kJobCharacter;
}

void CKruVRLoader::SetMotionSetJob(stage::CKruPvChara* target, VRMotionSetList* list, int32_t listTag,
                                   int32_t bodyMotion, int32_t headMotion) {
  character = target;
  motionList = list;
  tag = listTag;
  motionFile = bodyMotion;
  headMotionFile = headMotion;
  jobKind = kJobMotionSet;
}

// The group number is checked when the job runs, not here.
void CKruVRLoader::SetEffectGroupJob(int32_t group, int32_t firstGroup) {
  effectGroup = group;
  firstPoolGroup = firstGroup;
  jobKind = kJobEffectGroup;
  // Together with the reset at the end of RunEffectGroupJob, this keeps one group's load state
  // from carrying over into the next.
  GetObjectPool().ResetLoadState();
}

// The two unnamed bytes are not used. With extraFlag set, file is the item's id within
// extraCategory and is replaced by the real file id once the record is read; otherwise it is the
// model file itself.
void CKruVRLoader::SetItemJob(int32_t file, stage::CModelObject* model, int32_t playMode, uint8_t, uint8_t,
                              uint8_t attach) {
  itemFile = file;
  itemModel = model;
  itemPlayMode = playMode;
  attachFlag = attach;
  jobKind = kJobItem;
}

int32_t CKruVRLoader::Update() {
  int32_t done = 1;
  switch (jobKind) {
    case kJobCharacter:
      done = RunCharacterJob();
      break;
    case kJobMotionSet:
      done = RunMotionSetJob();
      break;
    case kJobEffectGroup:
      done = RunEffectGroupJob();
      break;
    case kJobItem:
      done = RunItemJob();
      break;
    default:
      return 0;
  }
  // Only the kind and the step are cleared when a job is done; the other fields keep what the job
  // left in them until a Set call or ResetJob writes them.
  if (done == 0) return 1;
  jobKind = kJobIdle;
  jobStep = 0;
  return 0;
}

// Clearing extraFlag is what sends the next pass of kCharFiles down the built-in branch. Singer 1,
// for example, gets module 61 with its files and motion variant taken from the tables.
void CKruVRLoader::FallBackToDefaultModule() {
  SetRoomNotice1(true);
  module = GetDefaultModule(singer);
  extraFlag = 0;
  extraList = nullptr;
  singerModuleRecord = nullptr;
  if (singer == GetGameData().GetRoomCharacter()) {
    // The room base changes the room singer's saved module itself.
    SetModuleUpdatePending(true);
  } else {
    SetModuleUpdatePending(false);
    // The next visit does not try the missing module again.
    GetGameData().GetSaveData().SetRoomModuleAt(singer, module);
  }
}

int32_t CKruVRLoader::RunCharacterJob() {
  switch (jobStep) {
    case kCharStart: {
      // Modules 0 to 105 are built in and skip the content lookup; 106 is the first extra one and
      // becomes 0 after the subtraction below.
      if (module < kBuiltInModuleCount) {
        jobStep = kCharFiles;
        return 0;
      }
      extraFlag = 1;
      extraList = GetRoomDlcList();
      if (extraList != nullptr) extraList->ClearItem();
      module -= kBuiltInModuleCount;
      singerModuleRecord = GetGameData().GetSaveData().GetRoomEntry(singer);
      jobStep = kCharExtra;
      return 0;
    }
    case kCharExtra: {
      const auto* entry = static_cast<const SaveEntry*>(singerModuleRecord);
      // A missing list or save entry counts as a failed load, so it takes the same fallback as
      // content that cannot be loaded. While the list is busy the step stays the same and asks
      // again at the next Update.
      const int32_t result = extraList != nullptr && entry != nullptr
                                 ? extraList->LoadCategoryItem(kDlcModules, entry->contentId)
                                 : static_cast<int32_t>(CDlcList::kFailed);
      if (result == CDlcList::kBusy) return 0;
      const DlcLoadedItem2* files = result == CDlcList::kLoaded ? extraList->GetLoadedItem2() : nullptr;
      if (files == nullptr) {
        FallBackToDefaultModule();
      } else {
        bodyFile = files->file00;
        headFile = files->file10;
        // The built-in variant table ends at module 105, so an extra module's variant comes from
        // its save entry.
        extraVariant = entry->values[2];
      }
      jobStep = kCharFiles;
      return 0;
    }
    case kCharFiles: {
      int32_t variant = extraVariant;
      if (extraFlag == 0) {
        bodyFile = module + stage::kModuleBodyFileBase;
        headFile = module + stage::kModuleHeadFileBase;
        variant = GetModuleMotionVariant(module);
      }
      // Motion set 2 gives body file 2335 + 4 * 2 = 2343; with variant 1 the head file is 2343 + 1
      // + 1 = 2345, and with variant 3 it is -1.
      motionFile = MotionFileOf(motionIndex);
      headMotionFile = HeadMotionFileOf(motionIndex, variant);
      jobStep = kCharSet;
      return 0;
    }
    case kCharSet:
      if (character == nullptr) return 1;
      character->SetFiles(bodyFile, motionFile, headFile, headMotionFile);
      if (motionList != nullptr) motionList->Reset();
      // Routing has to be on before the load step that follows, and both the file loader and the
      // character's own files are told.
      if (extraFlag != 0) {
        RouteExtra(true);
        character->SetActorFilesExtra(true);
      }
      jobStep = kCharLoad;
      return 0;
    default: {
      if (!character->Load(loadFlag != 0)) return 0;
      // This runs before the failure check, so a failed load may add an entry too; the retry
      // passes through kCharSet again, which resets the list.
      if (motionList != nullptr) {
        motionList->Append(0, static_cast<uint8_t>(character->GetAnimationCount()), MotionIndexOfFile(motionFile));
      }
      const bool failed = !GetKruFile().IsLoadOk();
      const bool wasExtra = extraFlag != 0;
      if (wasExtra) {
        RouteExtra(false);
        character->SetActorFilesExtra(false);
      }
      // A built-in default module that fails too has nothing left to fall
      // back to: the job ends rather than retrying for ever.
      if (failed && (wasExtra || module != GetDefaultModule(singer))) {
        FallBackToDefaultModule();
        character->Release();
        jobStep = kCharStart;
        return 0;
      }
      extraFlag = 0;
      extraList = nullptr;
      singerModuleRecord = nullptr;
      return 1;
    }
  }
}

int32_t CKruVRLoader::RunMotionSetJob() {
  if (character == nullptr) return 1;
  if (jobStep == 0) {
    // Taken before anything is appended, so that the difference afterwards is the number added: 12
    // before and 20 after gives 8.
    animationCountBefore = character->GetAnimationCount();
    character->SetAppendMotionFiles(motionFile, headMotionFile);
    jobStep = 1;
    return 0;
  }
  if (!character->AppendMotions()) return 0;
  if (motionList != nullptr) {
    const int32_t added = character->GetAnimationCount() - animationCountBefore;
    motionList->Append(static_cast<uint8_t>(tag), static_cast<uint8_t>(added), MotionIndexOfFile(motionFile));
  }
  character = nullptr;
  motionList = nullptr;
  return 1;
}

int32_t CKruVRLoader::RunEffectGroupJob() {
  // An unknown group, including the -1 of a reset loader, ends the job at once without loading.
  if (effectGroup < 0 || effectGroup >= static_cast<int32_t>(std::size(kEffectGroups))) return 1;
  const EffectGroupRow& row = kEffectGroups[effectGroup];
  stage::PumpSelection ranges[6] = {};
  PoolLoadDescriptor modes[6] = {};
  const bool animated = row.kind == 0 || row.kind == 6;
  for (int32_t i = 0; i < row.modelCount; ++i) {
    if (!animated) continue;
    // The whole animation, for the model's own length.
    ranges[i] = {-1, -1, kEffectLengths[i]};
    modes[i].playMode = stage::kPlayLoop;
  }
  CObjectPool& pool = GetObjectPool();
  // The call is repeated with the same arguments on each Update until it returns nonzero, so
  // effectGroup and firstPoolGroup must not change while the job runs.
  if (pool.LoadGroupSpread(row.file, firstPoolGroup, row.modelCount, ranges, modes, nullptr, 0, false) == 0) return 0;
  pool.ResetLoadState();
  return 1;
}

// The item job's common end, for success and failure alike. It returns 1 so that callers can pass
// the result straight on as done.
int32_t CKruVRLoader::FinishItem() {
  // A built-in item did not turn the routing on, and an item without a record had its flag cleared
  // before the routing step, so neither touches the switch here.
  if (extraFlag != 0) RouteExtra(false);
  extraFlag = 0;
  extraList = nullptr;
  // The failure paths clear attachFlag first, which keeps a model that did not load out of the
  // render layers.
  if (attachFlag != 0 && itemModel != nullptr && itemModel->GetNode()) {
    stage::CRenderLayers& layers = stage::GetRenderLayers();
    layers.AttachNode(itemModel->GetNode(), 0);
    // A sub-model placed under its item node draws with the item.
    for (int32_t i = 0; subModels != nullptr && i < subModelCount; ++i) {
      // No parent means kItemPlace found no node to hold this sub-model, so it needs a layer of
      // its own to be drawn.
      if (subModels[i].GetNode() && subModels[i].GetNode()->getParentCount() == 0) {
        layers.AttachNode(subModels[i].GetNode(), 0);
      }
    }
  }
  subModels = nullptr;
  subModelCount = 0;
  masterSubModel = nullptr;
  subModelNames[0] = subModelNames[1] = nullptr;
  countOut = nullptr;
  return 1;
}

int32_t CKruVRLoader::RunItemJob() {
  switch (jobStep) {
    case kItemStart: {
      if (extraFlag == 0) {
        jobStep = kItemLoad;
        return 0;
      }
      const int32_t result = extraList != nullptr ? extraList->LoadCategoryItem(extraCategory, itemFile)
                                                  : static_cast<int32_t>(CDlcList::kFailed);
      if (result == CDlcList::kBusy) return 0;
      const DlcLoadedItem5* record = nullptr;
      if (result == CDlcList::kLoaded) {
        // Category 5 and 6 have their own records; any other value is read as category 7.
        record = extraCategory == 5   ? extraList->GetLoadedItem5()
                 : extraCategory == 6 ? extraList->GetLoadedItem6()
                                      : extraList->GetLoadedItem7();
      }
      if (record == nullptr) {
        SetRoomNotice2(true);
        attachFlag = 0;
        extraFlag = 0;
        jobStep = kItemFinish;
        return 0;
      }
      itemFile = record->file00;
      // Clamped to the size of the name arrays: a count of 5 becomes 2 and -1 becomes 0.
      subModelCount = record->textCount < 0 ? 0 : record->textCount > kMaxSubModels ? kMaxSubModels : record->textCount;
      subModelFile = record->file20;
      for (int32_t i = 0; i < kMaxSubModels; ++i) {
        // Copies 39 of the 40 bytes. The last one stays 0 from ResetJob, which ends the string
        // even when the text fills the field.
        std::memcpy(extraNames[i], record->texts[i], sizeof extraNames[i] - 1);
        subModelNames[i] = extraNames[i];
      }
      jobStep = kItemRoute;
      return 0;
    }
    case kItemRoute:
      RouteExtra(true);
      jobStep = kItemLoad;
      return 0;
    case kItemLoad: {
      if (itemModel == nullptr) return FinishItem();
      stage::CModelObject::NodeRef node;
      stage::CModelObject::Load(node, itemModel, itemFile, itemPlayMode, false, true);
      // An empty node means the load is still running, so the same call is made again at the next
      // Update; the load result is read only once a node has come back.
      if (!node) return 0;
      if (!GetKruFile().IsLoadOk()) {
        SetRoomNotice2(true);
        attachFlag = 0;
        return FinishItem();
      }
      jobStep = kItemMaster;
      return 0;
    }
    case kItemMaster: {
      // Built-in items skip this step because their master sub-model is given by the caller in
      // masterSubModel.
      if (extraFlag == 0 || subModelCount < 1 || subModels == nullptr) {
        jobStep = kItemClones;
        return 0;
      }
      stage::CModelObject::NodeRef node;
      stage::CModelObject::Load(node, &subModels[0], subModelFile, itemPlayMode, false, true);
      if (!node) return 0;
      if (!GetKruFile().IsLoadOk()) {
        SetRoomNotice2(true);
        // An item whose sub-model fails is given up as a whole, so the item model that had already
        // loaded is released.
        itemModel->Release();
        attachFlag = 0;
        return FinishItem();
      }
      masterSubModel = &subModels[0];
      jobStep = kItemClones;
      return 0;
    }
    case kItemClones: {
      if (subModels == nullptr || subModelCount < 0) subModelCount = 0;
      if (subModelCount > kMaxSubModels) subModelCount = kMaxSubModels;
      // Reports the count after clamping, so the caller does not see more sub-models than this job
      // handles.
      if (countOut != nullptr) *countOut = subModelCount;
      // Built-in items take a master the caller loaded before.
      for (int32_t i = extraFlag != 0 ? 1 : 0; i < subModelCount && masterSubModel != nullptr; ++i) {
        if (&subModels[i] == masterSubModel) continue;
        stage::CModelObject::NodeRef clone;
        stage::CModelObject::CloneFrom(clone, &subModels[i], masterSubModel, GetRoomTime());
      }
      // Default names apply when the caller gave none: one sub-model goes under ef_fire01, two go
      // under ef_fire02 and ef_fire03.
      if (extraFlag == 0 && subModelNames[0] == nullptr) {
        subModelNames[0] = subModelCount == 1 ? kOneFireNode : kTwoFireNodes[0];
        subModelNames[1] = kTwoFireNodes[1];
      }
      jobStep = kItemPlace;
      return 0;
    }
    case kItemPlace: {
      Gap::Sg::igNode* root = itemModel->GetNode();
      for (int32_t i = 0; i < subModelCount; ++i) {
        if (!subModels[i].GetNode()) continue;
        // The search is limited to igTransform nodes, which is what makes the cast below valid.
        // Appending gives the sub-model a parent, and FinishItem tests for that.
        Gap::Sg::igNode* holder =
            Gap::Sg::igNode::findNamedNode(root, subModelNames[i], Gap::Sg::igTransform::getClassMeta());
        if (holder != nullptr) static_cast<Gap::Sg::igTransform*>(holder)->appendChild(subModels[i].GetNode());
      }
      jobStep = kItemFinish;
      return 0;
    }
    default:
      return FinishItem();
  }
}

}  // namespace LumisongRoom
