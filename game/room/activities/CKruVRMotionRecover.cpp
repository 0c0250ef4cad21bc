/*
 * Takes a snapshot of a character and later rebuilds it from its motion-set list. SetUp records
 * the pose and makes the loader; Init is then polled, returns 0 while work remains, and keeps its
 * place in step. The first list entry is loaded with the character, the others one job at a time,
 * and the pose goes back last, once the loads are over. The list position lives in
 * MotionRecoverEntry, outside the object.
 */
#include "game/room/activities/CKruVRMotionRecover.h"

#include "game/app/CGameData.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/VRSingerQueries.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CSingerFace.h"

namespace LumisongRoom {
namespace {

// The room's motions live in motion set 0 of the character.
constexpr int32_t kRoomMotionSet = 0;
// The character job's load flag of the room singer.
constexpr uint8_t kSingerLoad = 1;
constexpr uint8_t kNoListTag = 0;

}  // namespace

int32_t& MotionRecoverEntry() {
  static int32_t entry = 0;
  return entry;
}

CKruVRMotionRecover::CKruVRMotionRecover() : IVRTask(kTaskMotionRecover) {}

CKruVRMotionRecover::~CKruVRMotionRecover() { DestroyLoader(); }

void CKruVRMotionRecover::SetUp(stage::CKruPvChara* target, VRMotionSetList* list) {
  character = target;
  motionList = list;
  step = kStepStart;
  loopTime = 0;
  // A loader left from an earlier set-up goes first, so setting up twice leaks nothing.
  DestroyLoader();
  loader = new CKruVRLoader();
  if (character == nullptr) return;
  position = character->GetPosition();
  rotationX = character->GetRotation().x;
  rotationY = character->GetRotation().y;
  rotationZ = character->GetRotation().z;
  motion = character->GetCurrentMotion();
  eyesOpen = character->GetFace().AreEyesOpen() ? 1 : 0;
  if (const Gap::Sg::igAnimationState* playing = character->GetCurrentMotionState()) {
    // The call needs both outputs, but only the returned loop time is kept.
    uint64_t cycles = 0;
    int64_t duration = 0;
    loopTime = stage::GetAnimationLoopTime(playing, &cycles, &duration);
  }
}

void CKruVRMotionRecover::DestroyLoader() {
  if (loader == nullptr) return;
  loader->Exit();
  delete loader;
  loader = nullptr;
}

void CKruVRMotionRecover::Exit() {
  // The character and the list are merely forgotten, as they belong to others; the loader is owned
  // and is deleted.
  character = nullptr;
  motionList = nullptr;
  step = kStepStart;
  motion = 0;
  DestroyLoader();
}

int32_t CKruVRMotionRecover::Init() {
  // Nothing to restore, or no loader to restore it with.
  if (character == nullptr || motionList == nullptr || loader == nullptr) {
    initialized = 1;
    return 1;
  }
  // Read afresh on each poll, so the module is the one saved now, not one recorded at set-up.
  const int32_t singer = GetGameData().GetRoomCharacter();
  const int32_t module = GetGameData().GetSaveData().GetRoomModule(singer);
  int32_t& entry = MotionRecoverEntry();
  switch (step) {
    case kStepStart:
      entry = 0;
      step = kStepCharacter;
      return 0;
    case kStepCharacter:
      // Entry 0 travels with the character job, which is why the motion-set jobs start at entry 1.
      loader->SetCharacterJob(character, nullptr, singer, module, motionList->entries[0].motionIndex, kSingerLoad);
      loader->state = kTaskActive;
      step = kStepRun;
      return 0;
    case kStepRun:
      // Init drives the loader itself, one update per poll.
      IVRTask::UpdateTree(loader);
      if (loader->IsBusy()) return 0;
      step = kStepNextSet;
      return 0;
    case kStepNextSet: {
      // Counts up before reading. A list of 4, 9, none loads 4 with the character and 9 at entry
      // 1, then stops at entry 2. The capacity check ends a full list that has no end mark.
      ++entry;
      const int32_t set =
          entry < VRMotionSetList::kCapacity ? motionList->entries[entry].motionIndex : VRMotionSetList::kNoMotion;
      if (set == VRMotionSetList::kNoMotion) {
        step = kStepRestore;
        return 0;
      }
      loader->SetMotionSetJob(character, nullptr, kNoListTag, MotionFileOf(set),
                              HeadMotionFileOf(set, GetRoomModuleMotionVariant(singer, module)));
      step = kStepRun;
      return 0;
    }
    default:
      break;
  }
  character->SetPosition(position.x, position.y, position.z);
  character->SetRotation(rotationX, rotationY, rotationZ);
  character->ChangeMotionInSet(kRoomMotionSet, motion, loopTime, true, false, 0.0f);
  // Rate 0 holds the motion at the loop time just restored.
  character->SetPlaybackRate(GetRoomTime(), 0.0f);
  // The reload opened the eyes.
  if (eyesOpen == 0) character->Blink(stage::CSingerFace::kBlinkClose, 0.0f);
  Terminate();
  return 1;
}

}  // namespace LumisongRoom
