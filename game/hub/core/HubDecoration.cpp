/*
 * Keeps at most one pool model on show and remembers its kind, handle and model together. SetKind
 * replaces the model and IsDone reports when its animation has looped. Load has to finish before
 * group 5 can be shown, and without a pool the calls do nothing harmful: Load and IsDone simply
 * report true.
 */
#include "game/hub/core/HubDecoration.h"

#include "engine/sg/igBillboard.h"
#include "game/app/CObjectPool.h"
#include "game/app/scene/CModelObject.h"

namespace MyRoom {

namespace {

// The kinds whose billboard turns about the up axis.
constexpr int32_t kLastBillboardKind = 5;
constexpr int kBillboardAboutUp = 0;

}  // namespace

void CHubDecoration::SetKind(int32_t kind, int64_t start) {
  // The old copy is hidden while its handle is still known; the next lines forget it.
  if (pool_ != nullptr && kind_ != -1 && handle_ != -1) pool_->Hide(handle_, nullptr);
  handle_ = -1;
  model_ = nullptr;
  kind_ = kind;
  if (kind == -1 || pool_ == nullptr) return;
  handle_ = pool_->Show(kind, start, kDecorationTarget, nullptr);
  model_ = handle_ != -1 ? pool_->GetModel(handle_) : nullptr;
  if (model_ == nullptr || kind < 0 || kind > kLastBillboardKind) return;
  if (Gap::Sg::igBillboard* billboard = model_->GetBillboard()) billboard->_mode = kBillboardAboutUp;
}

// No model counts as done, so a caller waiting after a failed Show is not held up.
bool CHubDecoration::IsDone() const { return model_ == nullptr || model_->GetLoopCount() > 0; }

void CHubDecoration::ResetLoad() {
  if (pool_ != nullptr) pool_->ResetLoadState();
}

bool CHubDecoration::Load() {
  if (pool_ == nullptr) return true;
  // Looping, so that its completed cycles count.
  const PoolLoadDescriptor descriptor{stage::kPlayLoop, 0, 0, {0, 0}};
  if (pool_->LoadGroup(kDecorationFile, kDecorationGroup, 1, descriptor, 1, false) == 0) return false;
  pool_->ResetLoadState();
  return true;
}

void CHubDecoration::ReleaseAll() {
  if (pool_ == nullptr) return;
  for (int32_t group = 0; group < kDecorationGroupCount; ++group) pool_->ClearGroup(group, nullptr);
  handle_ = -1;
  model_ = nullptr;
  kind_ = -1;
}

void CHubDecoration::ReleaseGroup(int32_t group) {
  if (pool_ == nullptr) return;
  pool_->ClearGroup(group, nullptr);
  // Clearing another group leaves the shown model valid, so it is kept.
  if (kind_ != group) return;
  handle_ = -1;
  model_ = nullptr;
  kind_ = -1;
}

}  // namespace MyRoom
