// The edit's resources brought onto the stage: the resource slot setters
// and the staged loaders of singer modules, stages with their props and
// motion sets. Every loader is polled once a frame and they share the load
// step, so one runs at a time; a failure ends the loader with the
// load-failure byte set and the resource not loaded.
#include <algorithm>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/Random.h"
#include "game/app/RandomRange.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/ContentTables.h"
#include "game/play/CPlayScene.h"
#include "game/play/EditStageParts.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"

namespace {

using play::edit::SetMainArchives;

// A built-in module's singer takes its motions from file 1656 (its body and
// head: the module's files of CharaTables.h).
constexpr int32_t kSingerMotionFile = 1656;
// A module variant without extra motion file.
constexpr int32_t kNoExtraMotions = 3;
// The latest random start of a prop (ms), and ns a ms.
constexpr int32_t kRandomStartMs = 5000;
// 64 bits wide on purpose: 5000 ms are 5,000,000,000 ns, more than 32 bits hold.
constexpr int64_t kNsPerMs = 1000000;
// What the stage and prop managers answer while busy, and when they refuse.
constexpr int32_t kManagerBusy = -1;

// A built-in module goes 0, 1, 3 and an extra one 0, 2, 3; the last step is handled by the default
// branch.
enum SingerStep : int32_t { kSingerStart = 0, kSingerBuiltIn = 1, kSingerExtra = 2, kSingerLoad = 3 };
// A built-in stage goes 0, 1 and then 2 if it has props; an extra stage goes 0, 3, 4 and loads no
// props.
enum StageStep : int32_t { kStageStart = 0, kStageBuiltIn = 1, kStageProps = 2, kStageScan = 3, kStageExtra = 4 };
// The two sources, scan or built-in, meet at kMotionFirstSinger. The second singer's step is
// entered only if that character exists.
enum MotionStep : int32_t {
  kMotionStart = 0,
  kMotionScan = 1,
  kMotionBuiltIn = 2,
  kMotionFirstSinger = 3,
  kMotionSecondSinger = 4,
};

// The extra motion file of a singer's motion file `file` for variant `v`.
int32_t ExtraMotionFile(int32_t file, int32_t v) { return v == kNoExtraMotions ? -1 : file + v + 1; }

}  // namespace

void CKruEditData::SetStageSlot(int32_t slot, int32_t id) {
  if (!InSlots(slot, kEditStageSlotCount)) return;
  // The old stage and its props are released here, before the new id is stored; the new stage
  // waits for LoadStageSlot.
  if (stageLoaded_[slot] != 0) ReleaseStageSlot(slot);
  chart_.slots[kEditStageSlotFirst + slot] = id;
  stageLoaded_[slot] = 0;
  SetRefresh();
}

void CKruEditData::SetMotionSlot(int32_t slot, int32_t id) {
  if (!InSlots(slot, kEditMotionSlotCount)) return;
  // Done before the lists are trimmed below, while the sets the singers may be playing are still
  // there.
  if (id < 0) {
    for (int32_t i = 0; i < 2; ++i) ApplySingerMotionSlot(i, 0, 0, true, true, 0.0f);
  }
  if (motionLoaded_[slot] != 0) {
    for (stage::CKruPvChara* singer : singerCharas_) {
      if (singer != nullptr) singer->TrimAnimationList();
    }
    // Trimming is not limited to the changed slot, so every slot from 1 on loses its mark and
    // LoadMotionSlots reads them all again. Slot 0 keeps its mark unless it is the slot being
    // changed.
    std::fill(motionLoaded_ + 1, motionLoaded_ + kEditMotionSlotCount, 0);
  }
  chart_.slots[kEditMotionSlotFirst + slot] = id;
  motionLoaded_[slot] = 0;
  SetRefresh();
}

void CKruEditData::SetHandItemSlot(int32_t slot, int32_t id) {
  if (!InSlots(slot, kEditHandItemSlotCount)) return;
  // Only the id changes. Hand items have no loaded mark per slot; the models follow when
  // LoadHandItemSlots releases and reloads the set.
  chart_.slots[kEditHandItemSlotFirst + slot] = id;
  SetRefresh();
}

void CKruEditData::SetEffectSlot(int32_t slot, int32_t id) {
  if (!InSlots(slot, kEditEffectSlotCount)) return;
  // As with hand items, the pool keeps the old effect until LoadEffectSlots clears and refills it.
  chart_.slots[kEditEffectSlotFirst + slot] = id;
  SetRefresh();
}

int32_t CKruEditData::GetStagePropHandle(int32_t slot, int32_t record) const {
  if (!InSlots(slot, kEditStageSlotCount) || record < 0 || record >= kStagePropRecords) return -1;
  return propHandles_[slot][record];
}

// The common end of the staged loaders. It sets the failure byte but never clears it, so a good
// load after a bad one does not hide the failure. Step 0 lets the next loader begin at its start.
void CKruEditData::FinishLoad(bool failed) {
  if (failed) scanFailed_ = 1;
  SetMainArchives();
  loadStep_ = 0;
}

void CKruEditData::ReleaseStageSlot(int32_t slot) {
  if (playScene_ != nullptr) {
    stage::CPropManager& props = playScene_->GetPropManager();
    // Props go before the stage, since they may be attached to its nodes. Records without a prop
    // hold -1 and are passed over.
    for (int32_t& handle : propHandles_[slot]) {
      if (handle >= 0) props.ReleaseProp(handle);
    }
    playScene_->GetStageManager().ReleaseSlot(slot);
  }
  // Done even without a play scene, so no old handle is left for GetStagePropHandle or a later
  // clone.
  std::fill(std::begin(propHandles_[slot]), std::end(propHandles_[slot]), -1);
  stageLoaded_[slot] = 0;
}

// --- Singer modules ----------------------------------------------------------

void CKruEditData::SetSingerModule(int32_t slot, int32_t module) {
  if (slot != 0 && slot != 1) return;
  chart_.modules[slot] = module;
  // The character keeps its old model until the module is loaded.
  if (stage::CKruPvChara* singer = GetSinger(slot)) singer->SetVisible(false, false);
  // The step is shared, so a load that was under way starts again from its first step, now with
  // the new module.
  loadStep_ = 0;
  SetRefresh();
}

// Polled until it answers 1. A missing character or an empty module counts as finished at once,
// without a failure.
int32_t CKruEditData::LoadSingers(int32_t i) {
  stage::CKruPvChara* singer = GetSinger(i);
  const int32_t module = GetSingerModule(i);
  if (singer == nullptr || module == -1) return 1;
  switch (loadStep_) {
    case kSingerStart:
      if (module < 0) return 1;
      if (module < kBuiltInModules) {
        SetMainArchives();
        const int32_t variant = stage::GetSongTableValueB(module);
        singerFiles_[i][0] = module + stage::kModuleBodyFileBase;
        singerFiles_[i][1] = module + stage::kModuleHeadFileBase;
        singerMotionFiles_[i][0] = kSingerMotionFile;
        // Variants 0 to 2 give files 1657 to 1659; variant 3 gives -1, no extra file.
        singerMotionFiles_[i][1] = ExtraMotionFile(kSingerMotionFile, variant);
        // A new module brings its own motions, so the first motion slot goes back to id 0 and is
        // marked not loaded.
        chart_.slots[kEditMotionSlotFirst] = 0;
        motionLoaded_[0] = 0;
        singer->SetActorFilesExtra(false);
        loadStep_ = kSingerBuiltIn;
      } else {
        scanIndex_ = module - kBuiltInModules;
        loadStep_ = kSingerExtra;
      }
      return 0;
    case kSingerBuiltIn:
      singerStates_[i].motion = 0;
      // Hand items are taken off before Release, while the character they hang on still has its
      // model.
      RemoveSingerHandItems(i);
      singer->Release();
      // The order of the arguments is body, motions, head, extra motions, so the two arrays are
      // passed interleaved.
      singer->SetFiles(singerFiles_[i][0], singerMotionFiles_[i][0], singerFiles_[i][1], singerMotionFiles_[i][1]);
      loadStep_ = kSingerLoad;
      return 0;
    case kSingerExtra: {
      if (RunExtraScan(4) == 0) return 0;
      // Taking the failure first skips the lookup after a failed scan; both a failure and a
      // missing row end up as -1.
      const int32_t row = TakeExtraScanFailure() ? -1 : FindExtraModule(module);
      if (row < 0) {
        singer->SetActorFilesExtra(false);
        FinishLoad(true);
        return 1;
      }
      // The scan's files take the same places as the built-in ones: the body in 0, the head in 1.
      singerFiles_[i][0] = ExtraScanFile(0, 0);
      singerFiles_[i][1] = ExtraScanFile(1, 0);
      singerMotionFiles_[i][0] = kSingerMotionFile;
      singerMotionFiles_[i][1] = ExtraMotionFile(kSingerMotionFile, chart_.extraModules[row].motionVariant);
      chart_.slots[kEditMotionSlotFirst] = 0;
      motionLoaded_[0] = 0;
      singerStates_[i].motion = 0;
      RemoveSingerHandItems(i);
      singer->SetVisible(false, false);
      singer->Release();
      singer->SetFiles(singerFiles_[i][0], singerMotionFiles_[i][0], singerFiles_[i][1], singerMotionFiles_[i][1]);
      GetKruFile().SetLoaderExtraArchive(true);
      // Set together with the loader's archive before the first Load, and both are switched back
      // once loading ends.
      singer->SetActorFilesExtra(true);
      loadStep_ = kSingerLoad;
      return 0;
    }
    default: {
      // Null means still loading. The file ids and archive settings must stay as they are until a
      // later poll gets an answer.
      if (singer->Load(false) == nullptr) return 0;
      chart_.slots[kEditMotionSlotFirst] = 0;
      for (int32_t& file : singerFiles_[i]) file = -1;
      for (int32_t& file : singerMotionFiles_[i]) file = -1;
      singer->SetActorFilesExtra(false);
      // The load result is read as the argument, before FinishLoad switches the archive and resets
      // the step.
      FinishLoad(!GetKruFile().IsLoadOk());
      return 1;
    }
  }
}

// --- Stages --------------------------------------------------------------------

int32_t CKruEditData::LoadStageSlot(int32_t slot) {
  if (!InSlots(slot, kEditStageSlotCount)) return 1;
  const int32_t id = chart_.slots[kEditStageSlotFirst + slot];
  // A stage already loaded or an empty slot is finished without touching the shared step or the
  // failure byte.
  if (stageLoaded_[slot] != 0 || id < 0) return 1;
  // Looked up on every poll, even before the scan, so an extra stage needs its catalogue row from
  // the start. Hand items and effects look theirs up only after the scan.
  const stage::StageCatalogueRow* row = FindStageEntry(id);
  if (playScene_ == nullptr || row == nullptr) {
    FinishLoad(true);
    return 1;
  }
  switch (loadStep_) {
    case kStageStart:
      if (id < stage::kBuiltInStageCount) {
        SetMainArchives();
        loadStep_ = kStageBuiltIn;
      } else {
        scanIndex_ = id - stage::kBuiltInStageCount;
        loadStep_ = kStageScan;
      }
      return 0;
    case kStageBuiltIn:
      return LoadBuiltInStage(slot, *row);
    case kStageProps:
      return LoadStageProp(slot, *row);
    case kStageScan:
      if (RunExtraScan(2) == 0) return 0;
      if (TakeExtraScanFailure()) {
        FinishLoad(true);
        return 1;
      }
      GetKruFile().SetLoaderExtraArchive(true);
      loadStep_ = kStageExtra;
      return 0;
    default: {
      const int32_t made = playScene_->GetStageManager().Load(ExtraScanFile(0, 0), slot);
      if (made == kManagerBusy) return 0;
      // Both must hold: the manager answers with the slot asked for, and that slot is really in
      // use.
      const bool loaded = made == slot && playScene_->GetStageManager().IsUsed(slot);
      stageLoaded_[slot] = loaded ? 1 : 0;
      FinishLoad(!loaded);
      return 1;
    }
  }
}

int32_t CKruEditData::LoadBuiltInStage(int32_t slot, const stage::StageCatalogueRow& row) {
  const int32_t made = playScene_->GetStageManager().Load(row.fileId, slot);
  if (made == kManagerBusy) return 0;
  if (made != slot || !playScene_->GetStageManager().IsUsed(slot)) {
    FinishLoad(true);
    return 1;
  }
  // A stage without a prop list is complete here; otherwise it is marked loaded only after its
  // last prop.
  if (row.props == nullptr) {
    stageLoaded_[slot] = 1;
    FinishLoad(false);
    return 1;
  }
  propLoadIndex_ = 0;
  loadStep_ = kStageProps;
  return 0;
}

int32_t CKruEditData::LoadStageProp(int32_t slot, const stage::StageCatalogueRow& row) {
  const int32_t index = propLoadIndex_;
  // The list ends at a file id of -1 or at the full number of records. The index is tested first,
  // so a full list is not read past its end.
  if (index >= kStagePropRecords || row.props[index].fileId == -1) {
    stageLoaded_[slot] = 1;
    propLoadIndex_ = 0;
    FinishLoad(false);
    return 1;
  }
  const stage::StagePropRecord& record = row.props[index];
  stage::CPropManager& props = playScene_->GetPropManager();
  int32_t handle = -1;
  if (record.cloneSource < 0) {
    handle = props.Load(record.fileId, -1, stage::kPlayLoop, true, record.billboard != 0);
    if (handle == kManagerBusy) return 0;
  } else if (record.cloneSource < index) {
    handle = props.Clone(propHandles_[slot][record.cloneSource], -1);
  }
  // A refused load, a failed read or a clone without source never gets a
  // handle however often it is tried: the stage fails as a whole.
  if (handle < 0 || props.GetNode(handle) == nullptr) {
    // Removes the stage and the props stored so far, so a failed load leaves no half-built stage
    // in the slot.
    ReleaseStageSlot(slot);
    propLoadIndex_ = 0;
    FinishLoad(true);
    return 1;
  }
  // Later clones, GetStagePropHandle and ReleaseStageSlot all find the prop through this entry.
  propHandles_[slot][index] = handle;
  const stage::CStageManager::NodeRef parent = playScene_->GetStageManager().FindTransform(record.parentNodeName, slot);
  // A parent name the stage does not have is no failure; the prop just stays unattached.
  if (parent != nullptr) props.AttachToNode(handle, parent.get());
  if (record.billboard != 0) props.SetBillboardMode(handle, record.billboardMode);
  // Starts looping props at different points, so that equal ones need not move in step. A draw of
  // 1500 ms gives an offset of 1,500,000,000 ns.
  if (record.randomStart != 0) props.SetTimeOffset(handle, ui::RandomRange(GetRandom(), 0, kRandomStartMs) * kNsPerMs);
  ++propLoadIndex_;
  return 0;
}

int32_t CKruEditData::LoadStageSlots() {
  const int32_t* ids = chart_.slots + kEditStageSlotFirst;
  if (loadPhase_ == 0) {
    for (int32_t i = 0; i < kEditStageSlotCount; ++i) stageLoadOrder_[i] = i;
    // Filled slots first by ascending id, empty ones last.
    auto before = [ids](int32_t a, int32_t b) { return ids[a] >= 0 && (ids[b] < 0 || ids[a] < ids[b]); };
    // The smallest entry moves to the front in each pass. Ids 7, -1, 3 in the first three slots
    // give the order 2, 0, 1; equal ids keep their slot order.
    for (int32_t pass = 0; pass < kEditStageSlotCount - 1; ++pass) {
      for (int32_t j = kEditStageSlotCount - 1; j > pass; --j) {
        if (before(stageLoadOrder_[j], stageLoadOrder_[j - 1])) std::swap(stageLoadOrder_[j], stageLoadOrder_[j - 1]);
      }
    }
    loadSlotIndex_ = 0;
    loadPhase_ = 1;
  }
  // The first empty slot in the order ends the run, since only empty ones follow it. The ids are
  // read afresh on each poll, but the order is the one made on the first.
  if (loadSlotIndex_ >= kEditStageSlotCount || ids[stageLoadOrder_[loadSlotIndex_]] < 0) {
    loadPhase_ = 0;
    loadSlotIndex_ = 0;
    return 1;
  }
  // Slots that are still loaded answer 1 at once, so a run only reads what has changed. A failed
  // slot does not stop the others.
  if (LoadStageSlot(stageLoadOrder_[loadSlotIndex_]) != 0) ++loadSlotIndex_;
  return 0;
}

// --- Motion sets -----------------------------------------------------------------

int32_t CKruEditData::LoadMotionSlot(int32_t slot) {
  if (!InSlots(slot, kEditMotionSlotCount)) return 1;
  const int32_t id = chart_.slots[kEditMotionSlotFirst + slot];
  if (motionLoaded_[slot] != 0 || id < 0) return 1;
  const stage::MotionCatalogueRow* row = FindMotionEntry(id);
  // The first singer must exist; the second may be missing, and every later step checks for it.
  if (singerCharas_[0] == nullptr || row == nullptr) {
    FinishLoad(true);
    return 1;
  }
  // Sets the motion archive mark on both singers together, since the two read the same set.
  auto setExtra = [this](bool on) {
    for (stage::CKruPvChara* singer : singerCharas_) {
      if (singer != nullptr) singer->SetMotionFilesExtra(on);
    }
  };
  switch (loadStep_) {
    case kMotionStart:
      if (id < stage::kBuiltInMotionCount) {
        SetMainArchives();
        setExtra(false);
        loadStep_ = kMotionBuiltIn;
      } else {
        setExtra(true);
        scanIndex_ = id - stage::kBuiltInMotionCount;
        loadStep_ = kMotionScan;
      }
      return 0;
    case kMotionScan:
      if (RunExtraScan(0) == 0) return 0;
      if (TakeExtraScanFailure()) {
        setExtra(false);
        FinishLoad(true);
        return 1;
      }
      for (int32_t i = 0; i < 2; ++i) {
        // Each singer has a variant of its own, so two modules can share the main motion file and
        // still use different extra ones.
        const int32_t v = play::edit::ModuleVariant(*this, i);
        if (singerCharas_[i] != nullptr) {
          singerCharas_[i]->SetAppendMotionFiles(ExtraScanFile(0, 0), v == kNoExtraMotions ? -1 : ExtraScanFile(1, v));
        }
      }
      GetKruFile().SetLoaderExtraArchive(true);
      loadStep_ = kMotionFirstSinger;
      return 0;
    case kMotionBuiltIn:
      // With a row file of 100, a variant of 1 gives the extra file 102; variant 3 or no module
      // gives none.
      for (int32_t i = 0; i < 2; ++i) {
        const int32_t v = play::edit::ModuleVariant(*this, i);
        if (singerCharas_[i] != nullptr)
          singerCharas_[i]->SetAppendMotionFiles(row->fileId, ExtraMotionFile(row->fileId, v));
      }
      loadStep_ = kMotionFirstSinger;
      return 0;
    default:
      return LoadMotionSets(slot);
  }
}

int32_t CKruEditData::LoadMotionSets(int32_t slot) {
  const int32_t i = loadStep_ == kMotionFirstSinger ? 0 : 1;
  stage::CKruPvChara* singer = singerCharas_[i];
  // A set that was read and failed leaves the slot not loaded.
  auto finish = [this, slot](bool read) {
    // Asked before FinishLoad. When nothing was read, the slot is neither marked loaded nor
    // reported as failed.
    const bool failed = read && !GetKruFile().IsLoadOk();
    if (read && !failed) motionLoaded_[slot] = 1;
    for (stage::CKruPvChara* each : singerCharas_) {
      if (each != nullptr) each->SetMotionFilesExtra(false);
    }
    FinishLoad(failed);
    return 1;
  };
  // A singer without its own motions, set 0, cannot take more. The first is then passed over in
  // favour of the second, if there is one.
  if (singer == nullptr || !singer->HasMotionSet(0)) {
    if (i == 0 && singerCharas_[1] != nullptr) {
      loadStep_ = kMotionSecondSinger;
      return 0;
    }
    return finish(false);
  }
  // False means the files are still being read; the step stays, so the next poll asks the same
  // singer again.
  if (!singer->AppendMotions()) return 0;
  if (i == 0 && singerCharas_[1] != nullptr) {
    loadStep_ = kMotionSecondSinger;
    return 0;
  }
  return finish(true);
}

int32_t CKruEditData::LoadMotionSlots() {
  if (loadPhase_ == 0) {
    // Starts at 1 because slot 0 stands for the motions that come with the singer, which
    // LoadSingers sets up.
    loadSlotIndex_ = 1;
    loadPhase_ = 1;
  }
  const int32_t slot = loadSlotIndex_;
  // The first empty slot ends the run, so filled slots must follow one another from 1: with 1, 2
  // and 4 filled, 4 is not reached.
  if (slot >= kEditMotionSlotCount || chart_.slots[kEditMotionSlotFirst + slot] < 0) {
    loadPhase_ = 0;
    loadSlotIndex_ = 0;
    return 1;
  }
  if (LoadMotionSlot(slot) != 0) ++loadSlotIndex_;
  return 0;
}
