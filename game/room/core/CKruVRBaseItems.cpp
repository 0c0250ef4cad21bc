// The room base's item slots: read from the room singer's saved slots,
// loaded one slot a pass through the base's own loader, placed on their
// surfaces (slots 0-7) or at the present places (8-10).
#include "game/app/CGameData.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/layout/PresentPlaces.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/VRModelAttach.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kItemTarget = 0;
constexpr int32_t kFirstPresentSlot = kPresentSlotBase + kItemKindFirst;

// The step of the current item, kept in subStep across calls: start the loader's job, run it until
// it ends, then place the model and go on to the next slot.
enum ItemStep : int32_t { kItemJob = 0, kItemRun = 1, kItemPlace = 2 };

void Place(stage::CModelObject& model, const PlacementVec& position, const PlacementVec& rotation) {
  model.SetPosition(position.x, position.y, position.z);
  model.SetRotationX(rotation.x);
  model.SetRotationY(rotation.y);
  model.SetRotationZ(rotation.z);
}

}  // namespace

void CKruVRBase::FillItemRecords() {
  LoadItemRecords(GetGameData().GetSaveData(), GetGameData().GetRoomCharacter(), stageBlock.items);
}

// Does one step a call: 0 asks for another call, 1 means the loading is over. The loader pointer
// doubles as the started flag. It is null before the first call and again after the last, so a
// call made after a 1 starts over from slot 0.
int32_t CKruVRBase::LoadItems() {
  if (itemLoader == nullptr) {
    itemLoader = new CKruVRLoader();
    // Without a loader the room stands without items.
    if (itemLoader == nullptr) return 1;
    itemLoader->state = kTaskActive;
    if (CDlcList* list = GetRoomDlcList()) list->Reset();
    itemLoadSlot = 0;
    subStep = kItemJob;
  }
  while (itemLoadSlot < kItemRecordCount && stageBlock.items[itemLoadSlot].IsEmpty()) ++itemLoadSlot;
  if (itemLoadSlot < kItemRecordCount) {
    tagDerivedItemInfo& record = stageBlock.items[itemLoadSlot];
    const SaveRoomSlot* saved = GetGameData().GetSaveData().GetRoomSlot(GetGameData().GetRoomCharacter(), itemLoadSlot);
    // Without a saved slot the kind is 0, and for a present slot IsItemKind then decides whether
    // the model is placed at all.
    const int32_t kind = saved != nullptr ? saved->first : 0;
    switch (subStep) {
      case kItemJob: {
        const bool extra = IsExtraItem(kind, record.itemId);
        const int32_t file = extra ? GetExtraItemIndex(kind, record.itemId) : GetItemModelFile(kind, record.itemId);
        itemLoader->SetItemJob(file, &record.model, stage::kPlayLoop, 0, 0, 0);
        // One loader serves every slot, so the extra-content fields are written for built-in items
        // too; otherwise a built-in item after an extra one would still carry the flag and the
        // list.
        itemLoader->extraFlag = extra ? 1 : 0;
        itemLoader->extraList = extra ? GetRoomDlcList() : nullptr;
        itemLoader->extraCategory = extra ? GetExtraItemCategory(kind) : 0;
        const ItemSubModelSet& set = GetItemSubModelSet(record.fireVariant);
        itemLoader->subModels = record.fires;
        itemLoader->subModelCount = set.count;
        itemLoader->subModelNames[0] = set.names[0];
        itemLoader->subModelNames[1] = set.names[1];
        // The built-in fires clone a fire model the room does not load
        // yet: without a master the item stands without its flames.
        itemLoader->masterSubModel = nullptr;
        // Notice 2 as it stood before this item's job. The run step compares against it, so a
        // notice that was already waiting does not count as a missing item.
        notice2BeforeItem = GetRoomNotice2() ? 1 : 0;
        subStep = kItemRun;
        return 0;
      }
      case kItemRun:
        if (itemLoader->Update() != 0) return 0;
        if (notice2BeforeItem == 0 && GetRoomNotice2()) {
          // An item of the layout is missing: the whole layout goes back to
          // the inventory, and notice 2 tells the player.
          ReturnItemsToInventory();
          // Moving the slot past the end and leaving the switch leads to the shared cleanup below,
          // which deletes the loader and returns 1 in this same call.
          itemLoadSlot = kItemRecordCount;
          break;
        }
        subStep = kItemPlace;
        [[fallthrough]];
      default: {
        if (itemLoader->extraFlag != 0) {
          if (CDlcList* list = GetRoomDlcList()) list->ClearItem();
        }
        PlacementVec position{}, rotation{};
        if (itemLoadSlot < kFirstPresentSlot) {
          if (GetItemRecordPlacement(record, kHeightStanding, position, rotation)) {
            Place(record.model, position, rotation);
          }
        } else if (IsItemKind(kind)) {
          const PresentPlace& place = GetPresentPlace(kind);
          // A present only turns about the y axis, while a surface item takes all three angles
          // from its placement.
          Place(record.model, place.position, {0.0f, place.yaw, 0.0f});
        }
        ++itemLoadSlot;
        subStep = kItemJob;
        return 0;
      }
    }
  }
  DestroyItemLoader();
  itemLoadSlot = 0;
  subStep = kItemJob;
  return 1;
}

void CKruVRBase::DestroyItemLoader() {
  if (itemLoader == nullptr) return;
  itemLoader->Exit();
  delete itemLoader;
  itemLoader = nullptr;
}

void CKruVRBase::ReturnItemsToInventory() {
  ReleaseItems();
  ReturnSavedItemsToStock(GetGameData().GetSaveData(), GetGameData().GetRoomCharacter());
}

// Each model leaves the render layers before it is released, so no layer is left drawing a
// released model; the fires follow the same order. Empty records are walked as well, and the
// records themselves stay in place for a later fill.
void CKruVRBase::ReleaseItems() {
  for (tagDerivedItemInfo& record : stageBlock.items) {
    DetachModelFromLayers(record.model, kItemTarget);
    record.model.Release();
    for (stage::CModelObject& fire : record.fires) {
      DetachModelFromLayers(fire, kItemTarget);
      fire.Release();
    }
    record.visible = 0;
    record.ResetLayout();
  }
}

}  // namespace LumisongRoom
