// The song's props: one entry of its prop list a load call, loaded or
// cloned into the next prop slot and hung under a stage transform.
#include <cstdint>

#include "game/app/Random.h"
#include "game/app/RandomRange.h"
#include "game/play/CPlayScene.h"
#include "game/play/SongTable.h"

namespace play {
namespace {

// The latest random start of a prop (ms), and ns a ms.
constexpr int32_t kRandomStartMs = 5000;
constexpr int64_t kNsPerMs = 1000000;
// What the prop manager answers while a load is busy.
constexpr int32_t kPropLoadBusy = -1;

bool IsListEnd(const SongPropEntry& entry) {
  return reinterpret_cast<intptr_t>(entry.nodeName) == kSongPropListEnd || entry.fileId == -1;
}

}  // namespace

bool CPlayScene::LoadPropStep(const int32_t* record) {
  const SongPropEntry* list = record != nullptr ? SongRecordPointer<SongPropEntry>(record, kSongPropList) : nullptr;
  const int32_t slot = loadCounter_;
  if (list == nullptr || slot >= stage::kPropSlotCount || IsListEnd(list[slot])) return true;
  LoadPropEntry(list[slot]);
  return false;
}

bool CPlayScene::LoadPropEntry(const SongPropEntry& entry) {
  const int32_t slot = loadCounter_;
  int32_t made = -1;
  if (entry.cloneSource < 0) {
    made = props_.Load(entry.fileId, slot, stage::kPlayLoop, true, entry.billboard != 0);
    if (made == kPropLoadBusy) return false;
  } else {
    made = props_.Clone(entry.cloneSource, slot);
  }
  // A slot that could not be filled is passed over; its transform and
  // settings are for a prop that is not there.
  if (made == slot) {
    const stage::CStageManager::NodeRef parent = stages_.FindTransform(entry.nodeName, entry.stageSlot);
    if (parent != nullptr) props_.AttachToNode(slot, parent.get());
    if (entry.billboard != 0) props_.SetBillboardMode(slot, entry.billboardMode);
    if (entry.randomStart != 0) {
      const int32_t ms = ui::RandomRange(GetRandom(), 0, kRandomStartMs);
      props_.SetTimeOffset(slot, ms * kNsPerMs);
    }
  }
  ++loadCounter_;
  return true;
}

}  // namespace play
