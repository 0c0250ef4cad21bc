// The model with which the hub's singer reacts to a choice: one copy of an
// object-pool group shown over the room until its animation has run once.
// Main thread only.
#pragma once

#include <cstdint>

class CObjectPool;

namespace stage {
class CKruPvChara;
class CModelObject;
}  // namespace stage

namespace MyRoom {

// The decoration group and its file, loaded once in the hub's set-up.
inline constexpr int32_t kDecorationGroup = 5;
inline constexpr int32_t kDecorationFile = 83;
// The groups released at tear-down: 0 to 5.
inline constexpr int32_t kDecorationGroupCount = 6;
// The kind every hub state reacts with.
inline constexpr int32_t kReactionDecoration = 5;
// The render target decorations are shown on.
inline constexpr int32_t kDecorationTarget = 4;

class CHubDecoration {
 public:
  void SetPool(CObjectPool* pool) { pool_ = pool; }
  void SetSinger(stage::CKruPvChara* singer) { singer_ = singer; }

  // Hides the shown model; for a kind other than -1 shows a copy of that
  // group from `start` (kinds 0 to 5 with their billboard about the up
  // axis).
  void SetKind(int32_t kind, int64_t start);
  // No model shown, or its animation has completed once.
  bool IsDone() const;
  stage::CModelObject* GetModel() const { return model_; }
  int32_t GetKind() const { return kind_; }
  // Polled: group 5 from file 83, one copy; true when finished. ResetLoad
  // before the first call.
  void ResetLoad();
  bool Load();
  // Every shown copy of groups 0 to 5 detached and the groups released.
  void ReleaseAll();
  // The same for group `group` alone; the shown model is forgotten when it
  // is of that group.
  void ReleaseGroup(int32_t group);

 private:
  CObjectPool* pool_ = nullptr;
  stage::CKruPvChara* singer_ = nullptr;
  int32_t kind_ = -1;
  int32_t handle_ = -1;
  stage::CModelObject* model_ = nullptr;
};

}  // namespace MyRoom
