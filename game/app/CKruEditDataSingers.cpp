// The edit singers' values and the stage effect as edit play hands them
// over. Only the values are kept here; edit mode applies them.
#include "game/app/CKruEditData.h"

namespace {

bool IsSinger(int32_t singer) { return singer == 0 || singer == 1; }

}  // namespace

void CKruEditData::SetSingerMotion(int32_t singer, int32_t slot, int64_t /*time*/, float /*rate*/, float /*start*/,
                                   bool /*blend*/, bool /*force*/) {
  if (IsSinger(singer)) singers_[singer].motion = slot;
}

int32_t CKruEditData::SetSingerExpression(int32_t singer, int32_t preset) {
  if (!IsSinger(singer)) return 0;
  singers_[singer].expression = preset;
  return 1;
}

int32_t CKruEditData::SetSingerFaceValue(int32_t singer, int32_t shape, float /*seconds*/) {
  if (!IsSinger(singer)) return 0;
  singers_[singer].faceValue = shape;
  return 1;
}

void CKruEditData::SetSingerShown(int32_t singer, int32_t shown) {
  if (IsSinger(singer)) singers_[singer].shown = shown;
}

void CKruEditData::SetSingerAutoFace(int32_t singer, int32_t value) {
  if (IsSinger(singer)) singers_[singer].autoFace = value;
}

void CKruEditData::SetSingerHandItems(int32_t singer, int32_t slot) {
  if (IsSinger(singer)) singers_[singer].handItems = slot;
}

void CKruEditData::SetSingerEnabled(int32_t singer, bool on) {
  if (IsSinger(singer)) singers_[singer].enabled = on ? 1 : 0;
}

void CKruEditData::SetSingerExtraModel(int32_t singer, bool on) {
  if (IsSinger(singer)) singers_[singer].extraModel = on ? 1 : 0;
}

void CKruEditData::PlayStageEffect(int32_t slot, int64_t /*start*/, float /*speed*/) { stageEffect_ = slot; }
