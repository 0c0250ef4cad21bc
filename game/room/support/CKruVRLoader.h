// The room's worker task for loads that take many frames: one job at a time
// (a room character from a singer module, an extra motion set, a group of
// effect models, a room item model with its fire sub-models), advanced one
// step a frame by Update until done. Character and item jobs fall back when
// extra content cannot be loaded: a missing module loads the singer's
// default module (notice 1), a missing item stays unloaded (notice 2).
#pragma once

#include <cstdint>

#include "game/app/scene/CModelObject.h"
#include "game/room/core/IVRTask.h"
#include "game/room/support/VRMotionSetList.h"

class CDlcList;
namespace stage {
class CKruPvChara;
}

namespace LumisongRoom {

// File ids of the room's singer modules and motion sets.
inline constexpr int32_t kBuiltInModuleCount = 106;
inline constexpr int32_t kMotionFileBase = 2335;
inline constexpr int32_t kMotionSetCountRoom = 9;
inline constexpr int32_t kRoomSingerCount = 9;

// Body motion file of motion set m (0 to 8); -1 (no file) for any other
// set, which scripts bring unchecked.
constexpr int32_t MotionFileOf(int32_t motionIndex) {
  return motionIndex >= 0 && motionIndex < kMotionSetCountRoom ? kMotionFileBase + 4 * motionIndex : -1;
}
// Head motion file of motion set m for motion variant v (0 to 2); -1 for
// variant 3 (no head motion), any other, or a set without a file.
constexpr int32_t HeadMotionFileOf(int32_t motionIndex, int32_t variant) {
  return variant >= 0 && variant <= 2 && MotionFileOf(motionIndex) >= 0 ? MotionFileOf(motionIndex) + 1 + variant : -1;
}
// The motion set whose body motion file is `file`; 9 when none is.
int32_t MotionIndexOfFile(int32_t file);
// The first module of singer s (0 to 8); module 0 outside.
int32_t GetDefaultModule(int32_t singer);
// The singer of built-in module m (0 to 105); -1 outside.
int32_t GetBuiltInModuleSinger(int32_t module);
// The motion variant of built-in module m: 0 to 2, 3 for none (also outside).
int32_t GetModuleMotionVariant(int32_t module);

class CKruVRLoader : public IVRTask {
 public:
  enum JobKind : int32_t { kJobIdle = 0, kJobCharacter = 1, kJobMotionSet = 2, kJobEffectGroup = 4, kJobItem = 5 };
  static constexpr int32_t kMaxSubModels = 2;

  // Idle, initialized.
  CKruVRLoader();
  ~CKruVRLoader() override;

  // (Re)loads `character` from `module` of `singer` with motion set
  // `motionIndex`; a given motion list is reset and gets the loaded set.
  void SetCharacterJob(stage::CKruPvChara* character, VRMotionSetList* list, int32_t singer, int32_t module,
                       int32_t motionIndex, uint8_t loadFlag);
  // Appends the motion files' animations to `character`; a given list gets
  // {tag, animations added, motion set of the body file}.
  void SetMotionSetJob(stage::CKruPvChara* character, VRMotionSetList* list, int32_t tag, int32_t bodyMotionFile,
                       int32_t headMotionFile);
  // Loads effect group 0 or 1 (six models) into object-pool groups `firstPoolGroup` on.
  void SetEffectGroupJob(int32_t group, int32_t firstPoolGroup);
  // Loads item model `file` into `model`. The caller sets the extra-content
  // and sub-model fields before the first Update.
  void SetItemJob(int32_t file, stage::CModelObject* model, int32_t playMode, uint8_t byte0, uint8_t byte1,
                  uint8_t attach);
  bool IsBusy() const { return jobKind != kJobIdle; }

  int32_t Init() override;
  // Every job field reset.
  void Exit() override;
  // One step of the job: 1 while it runs, 0 idle or done.
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // --- Job fields ---
  int32_t jobStep = 0;
  int32_t jobKind = kJobIdle;
  stage::CKruPvChara* character = nullptr;
  int32_t bodyFile = 0;
  int32_t motionFile = 0;
  int32_t headFile = 0;
  int32_t headMotionFile = 0;
  int32_t module = 0;
  int32_t motionIndex = 0;
  int32_t tag = 0;
  uint8_t loadFlag = 0;
  int32_t effectGroup = -1;
  int32_t firstPoolGroup = 0;
  int32_t itemFile = 0;
  int32_t itemPlayMode = 0;
  stage::CModelObject* itemModel = nullptr;
  uint8_t attachFlag = 0;
  VRMotionSetList* motionList = nullptr;
  uint8_t extraFlag = 0;
  CDlcList* extraList = nullptr;
  stage::CModelObject* subModels = nullptr;
  int32_t subModelCount = 0;
  stage::CModelObject* masterSubModel = nullptr;
  const char* subModelNames[kMaxSubModels] = {};
  int32_t* countOut = nullptr;
  int32_t extraCategory = 0;
  int32_t animationCountBefore = 0;
  int32_t singer = 0;
  // The singer's extra-module record in the system save record (kind 1).
  const void* singerModuleRecord = nullptr;
  // Kind 5 with the extra flag: the sub-model file of the item's record.
  int32_t subModelFile = -1;
  // Kind 1 with an extra module: its motion variant from the save record.
  int32_t extraVariant = 3;
  // Kind 5 with the extra flag: the node names read from the item's record.
  char extraNames[kMaxSubModels][40] = {};

 private:
  int32_t RunCharacterJob();
  int32_t RunMotionSetJob();
  int32_t RunEffectGroupJob();
  int32_t RunItemJob();
  // Kind 5's end: routing and extra fields undone, the models attached when
  // asked; done.
  int32_t FinishItem();
  // The character job's fallback: the singer's default module, notice 1,
  // and for another singer than the room's the save record corrected.
  void FallBackToDefaultModule();
  void ResetJob();
};

}  // namespace LumisongRoom
