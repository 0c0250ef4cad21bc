// The edit's models: the hand items of both singers, the stage effects in
// the object pool and the two attachment models, with their staged loaders
// and their release.
#include <cstring>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/play/EditStageParts.h"

namespace {

using play::edit::SetMainArchives;

// The attachment model's file.
constexpr int32_t kAttachmentFile = 2210;
// Effects from this id on restart when played again.
constexpr int32_t kRestartingEffect = 18;
// The object-pool groups of the ten effect slots, and the layer they show on.
constexpr int32_t kEffectGroups = kEditEffectSlotCount;
constexpr int32_t kEffectLayer = 4;

// Steps 3 to 6 have no case of their own and reach LoadHandItemModels through the default branch;
// counting up from 6 arrives at kItemDone, so its value must stay kItemFirstModel +
// kItemModelSteps.
enum HandItemStep : int32_t { kItemStart = 0, kItemEntry = 1, kItemScan = 2, kItemFirstModel = 3, kItemDone = 7 };
enum EffectStep : int32_t { kEffectStart = 0, kEffectScan = 1, kEffectLoad = 2, kEffectDone = 3 };

// Loading step kItemFirstModel + n: singer n / 2, hand n % 2.
constexpr int32_t kItemModelSteps = 4;

}  // namespace

// --- Hand items -----------------------------------------------------------------

int32_t CKruEditData::LoadHandItemSlot(int32_t slot) {
  // Polled until it answers 1, which means finished, not successful: a failure shows only in the
  // byte that FinishLoad sets.
  if (!InSlots(slot, kEditHandItemSlotCount)) return 1;
  const int32_t id = chart_.slots[kEditHandItemSlotFirst + slot];
  switch (loadStep_) {
    case kItemStart:
      // All four models of the slot, two singers by two hands, start over before the first file is
      // asked for.
      for (auto& singer : handItemModels_) {
        for (auto& hand : singer) hand[slot].ResetLoadStep();
      }
      loadStep_ = kItemEntry;
      return 0;
    case kItemEntry:
      if (id < 0) {
        FinishLoad(false);
        return 1;
      }
      if (id < stage::kBuiltInHandItemCount) {
        SetMainArchives();
        // The entry may be null here; LoadHandItemModels checks it on the next poll and ends the
        // load as failed.
        currentHandItemEntry_ = FindHandItemEntry(id);
        loadStep_ = kItemFirstModel;
      } else {
        // Extra ids follow the built-in ones, so the first extra item has scan index 0.
        scanIndex_ = id - stage::kBuiltInHandItemCount;
        loadStep_ = kItemScan;
      }
      return 0;
    case kItemScan: {
      if (RunExtraScan(1) == 0) return 0;
      // The failure is asked for first, so a failed scan never leads to a lookup. The const is
      // cast away because the file ids are written into the catalogue row below.
      auto* row = const_cast<stage::HandItemCatalogueRow*>(TakeExtraScanFailure() ? nullptr : FindHandItemEntry(id));
      if (row == nullptr) {
        FinishLoad(true);
        return 1;
      }
      // The row keeps the archive's file ids from now on.
      const bool left = row->leftFileId != -1;
      if (left) row->leftFileId = ExtraScanFile(0, 0);
      // The archive holds only the files that exist: with both hands the right one is file 1, with
      // a right hand alone it is file 0. That is why left is worked out before the row's id is
      // overwritten.
      if (row->rightFileId != -1) row->rightFileId = ExtraScanFile(0, left ? 1 : 0);
      currentHandItemEntry_ = row;
      // Stays switched over all four model steps; FinishLoad returns the loader to the main
      // archives on success and failure alike.
      GetKruFile().SetLoaderExtraArchive(true);
      loadStep_ = kItemFirstModel;
      return 0;
    }
    case kItemDone:
      currentHandItemEntry_ = nullptr;
      FinishLoad(false);
      return 1;
    default:
      return LoadHandItemModels(slot);
  }
}

int32_t CKruEditData::LoadHandItemModels(int32_t slot) {
  const int32_t n = loadStep_ - kItemFirstModel;
  // Also catches a step outside 3 to 6, so the singer and hand indices below stay within 0 and 1.
  if (currentHandItemEntry_ == nullptr || n < 0 || n >= kItemModelSteps) {
    currentHandItemEntry_ = nullptr;
    FinishLoad(true);
    return 1;
  }
  // Step 5 gives n = 2, the second singer's left hand; step 6 gives n = 3, the same singer's right
  // hand.
  const int32_t singer = n / 2;
  const int32_t hand = n % 2;
  const int32_t file = hand == 0 ? currentHandItemEntry_->leftFileId : currentHandItemEntry_->rightFileId;
  // A hand without a file still uses up its step, so the count reaches kItemDone for one-handed
  // items too.
  if (file != -1) {
    stage::CModelObject& model = handItemModels_[singer][hand][slot];
    NodeRef& node = handItemNodes_[singer][hand][slot];
    // The item keeps its loaded pose: no clock, no billboard.
    stage::CModelObject::Load(node, &model, file, stage::kPlayNone, false, false);
    // No node yet means the file is still loading, so the step stays and the next poll asks again.
    if (node == nullptr) return 0;
    // A node without scene info counts as a failed load. The entry is dropped and the scan reset,
    // so the next item starts from nothing.
    if (model.GetSceneInfo() == nullptr) {
      currentHandItemEntry_ = nullptr;
      ResetExtraScan();
      FinishLoad(true);
      return 1;
    }
  }
  ++loadStep_;
  return 0;
}

int32_t CKruEditData::LoadHandItemSlots() {
  // The first poll releases the items of every slot, so a run loads the whole set again and not
  // just a changed slot.
  if (loadPhase_ == 0) {
    ReleaseHandItems();
    loadSlotIndex_ = 0;
    loadPhase_ = 1;
  }
  // Empty slots may lie between filled ones; they are passed over within the same poll.
  while (loadSlotIndex_ < kEditHandItemSlotCount && chart_.slots[kEditHandItemSlotFirst + loadSlotIndex_] < 0) {
    ++loadSlotIndex_;
  }
  if (loadSlotIndex_ >= kEditHandItemSlotCount) {
    loadPhase_ = 0;
    loadSlotIndex_ = 0;
    return 1;
  }
  // A failed slot also answers 1, so the run goes on with the next one. The end is reported by a
  // later poll, once the loop above runs past the last slot.
  if (LoadHandItemSlot(loadSlotIndex_) != 0) ++loadSlotIndex_;
  return 0;
}

void CKruEditData::ReleaseHandItems() {
  // The items come off the singers before their nodes and models go, so no character is left
  // holding a released item.
  for (int32_t i = 0; i < 2; ++i) RemoveSingerHandItems(i);
  for (int32_t singer = 0; singer < 2; ++singer) {
    for (int32_t hand = 0; hand < 2; ++hand) {
      for (int32_t slot = 0; slot < kHandItemSlots; ++slot) {
        handItemNodes_[singer][hand][slot] = nullptr;
        handItemModels_[singer][hand][slot].Release();
      }
    }
  }
}

void CKruEditData::UpdateHandItemModels(int64_t now) {
  for (auto& singer : handItemModels_) {
    for (auto& hand : singer) {
      for (stage::CModelObject& model : hand) model.Update(now);
    }
  }
}

stage::CModelObject* CKruEditData::HandItemModel(int32_t singer, int32_t hand, int32_t slot) {
  // A pointer only says that the indices are in range; the model behind it may not be loaded.
  if (!InSlots(singer, 2) || !InSlots(hand, 2) || !InSlots(slot, kHandItemSlots)) return nullptr;
  return &handItemModels_[singer][hand][slot];
}

// --- Stage effects ----------------------------------------------------------------

int32_t CKruEditData::LoadEffectSlot(int32_t slot) {
  if (!InSlots(slot, kEditEffectSlotCount)) return 1;
  const int32_t id = chart_.slots[kEditEffectSlotFirst + slot];
  CObjectPool& pool = GetObjectPool();
  switch (loadStep_) {
    case kEffectStart:
      // Nothing has been started at this point, so the step is still 0 and FinishLoad is not
      // needed.
      if (id < 0) return 1;
      // The pool keeps its own loading state, which must be cleared before LoadGroup is polled for
      // a new effect.
      pool.ResetLoadState();
      if (id < stage::kBuiltInEffectCount) {
        currentEffectEntry_ = FindEffectEntry(id);
        SetMainArchives();
        loadStep_ = kEffectLoad;
      } else {
        scanIndex_ = id - stage::kBuiltInEffectCount;
        loadStep_ = kEffectScan;
      }
      return 0;
    case kEffectScan: {
      if (RunExtraScan(3) == 0) return 0;
      auto* row = const_cast<stage::EffectCatalogueRow*>(TakeExtraScanFailure() ? nullptr : FindEffectEntry(id));
      if (row == nullptr) {
        FinishLoad(true);
        return 1;
      }
      // Written into the row itself, so both kinds of effect reach the next step with their file
      // id in the same place.
      row->fileId = ExtraScanFile(0, 0);
      currentEffectEntry_ = row;
      GetKruFile().SetLoaderExtraArchive(true);
      loadStep_ = kEffectLoad;
      return 0;
    }
    case kEffectLoad: {
      if (currentEffectEntry_ == nullptr) {
        FinishLoad(true);
        return 1;
      }
      // Bytes 52 to 59 of the row are the copies' settings, the word at 48
      // their billboard.
      PoolLoadDescriptor descriptor{};
      std::memcpy(&descriptor, &currentEffectEntry_->values[1], sizeof(descriptor));
      // The slot number serves as the pool group, which lets PlayStageEffect show an effect by its
      // slot. An answer of 0 means still loading.
      if (pool.LoadGroup(currentEffectEntry_->fileId, slot, 1, descriptor, currentEffectEntry_->values[0], false) ==
          0) {
        return 0;
      }
      loadStep_ = kEffectDone;
      return 0;
    }
    default:
      currentEffectEntry_ = nullptr;
      // LoadGroup's answer does not tell success from failure here, so the group's count decides:
      // an empty group is a failed load.
      FinishLoad(pool.GetCount(slot) == 0);
      return 1;
  }
}

int32_t CKruEditData::LoadEffectSlots() {
  if (loadPhase_ == 0) {
    // Runs on the first poll only; a repeat would throw away the groups loaded since.
    ClearEffects();
    loadSlotIndex_ = 0;
    loadPhase_ = 1;
  }
  while (loadSlotIndex_ < kEditEffectSlotCount && chart_.slots[kEditEffectSlotFirst + loadSlotIndex_] < 0) {
    ++loadSlotIndex_;
  }
  if (loadSlotIndex_ >= kEditEffectSlotCount) {
    loadPhase_ = 0;
    loadSlotIndex_ = 0;
    return 1;
  }
  if (LoadEffectSlot(loadSlotIndex_) != 0) ++loadSlotIndex_;
  return 0;
}

void CKruEditData::ClearEffects() {
  // The handle is forgotten along with the groups, so a later PlayStageEffect does not try to stop
  // an effect that is gone.
  effectSlot_ = -1;
  effectHandle_ = -1;
  for (int32_t group = 0; group < kEffectGroups; ++group) GetObjectPool().ClearGroup(group, nullptr);
}

void CKruEditData::PlayStageEffect(int32_t slot, int64_t start, float speed) {
  // Stored before the range check, so it holds the slot asked for, while effectSlot_ holds the
  // slot last shown.
  stageEffect_ = slot;
  if (slot == -1) {
    StopStageEffects();
    return;
  }
  if (!InSlots(slot, kEditEffectSlotCount)) return;
  // The playing effect goes on, unless its kind restarts.
  if (slot == effectSlot_ && chart_.slots[kEditEffectSlotFirst + slot] < kRestartingEffect) return;
  // Must come before the new slot and handle are stored, because StopEffect sets both to -1.
  if (effectHandle_ != -1) StopEffect(effectHandle_);
  CObjectPool& pool = GetObjectPool();
  effectSlot_ = slot;
  effectHandle_ = pool.Show(slot, start, kEffectLayer, nullptr);
  if (stage::CModelObject* model = pool.GetModel(effectHandle_)) {
    model->SetPlaybackRate(speed);
    model->SetStartTime(start);
  }
}

void CKruEditData::StopStageEffects() {
  effectSlot_ = -1;
  effectHandle_ = -1;
  GetObjectPool().Hide(-1, nullptr);
}

void CKruEditData::StopEffect(int32_t handle) {
  effectSlot_ = -1;
  effectHandle_ = -1;
  // The test is needed because -1 has its own meaning for Hide: StopStageEffects passes it to hide
  // without naming a handle, so a missing handle would reach more than one effect.
  if (handle != -1) GetObjectPool().Hide(handle, nullptr);
}

// --- Attachment models ---------------------------------------------------------------

int32_t CKruEditData::LoadAttachmentModels() {
  if (attachmentsLoaded_ != 0) return 1;
  if (loadStep_ == 0) {
    SetMainArchives();
    for (stage::CModelObject& model : attachmentModels_) model.ResetLoadStep();
    attachmentIndex_ = 0;
    loadStep_ = 1;
    return 0;
  }
  // Both models come from the same file but load one after the other. The first to finish moves
  // the index to 1, the second sets the loaded mark.
  const int32_t i = attachmentIndex_;
  stage::CModelObject::Load(attachmentNodes_[i], &attachmentModels_[i], kAttachmentFile, stage::kPlayLoop, false, true);
  if (attachmentNodes_[i] == nullptr) return 0;
  if (++attachmentIndex_ < 2) return 0;
  attachmentsLoaded_ = 1;
  FinishLoad(false);
  return 1;
}

void CKruEditData::ReleaseAttachmentModels() {
  if (attachmentsLoaded_ != 0) {
    for (int32_t i = 0; i < 2; ++i) {
      // The model is taken off its singer while its node still exists, then the node and the model
      // are let go.
      DetachAttachment(i);
      attachmentNodes_[i] = nullptr;
      attachmentModels_[i].Release();
    }
  }
  attachmentsLoaded_ = 0;
  // Cleared even when nothing was loaded, so no singer is recorded as showing an attachment.
  for (SingerState& state : singerStates_) state.attachmentShown = 0;
}
