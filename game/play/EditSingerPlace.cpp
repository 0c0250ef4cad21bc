// Where the edit's singers stand: their root attachments with the module's
// proportions, and their walks from one position and angle to another.
#include <algorithm>

#include "game/app/CKruEditData.h"
#include "game/app/save/ContentTables.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"

namespace {

// The body type whose singers keep their size.
constexpr int32_t kUnscaledBody = 1;
constexpr const char* kRootBone = "root";

// An angle brought into [-180, 180].
float WithinHalfTurn(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  // Both ends of the range stay as they are, so 180 and -180 are two results for one direction.
  // 540 becomes 180, and -190 becomes 170.
  return degrees;
}

}  // namespace

// Handles both singers on each call. It reads x and z back from the character and sets only the
// height anew, so a caller must place a singer before calling this. With takeGiven false the
// chart's own setting decides and proportions is ignored.
void CKruEditData::ApplySingerRoots(bool proportions, bool takeGiven) {
  const bool scaled = takeGiven ? proportions : chart_.moduleProportions != 0;
  for (int32_t i = 0; i < 2; ++i) {
    stage::CKruPvChara* singer = singerCharas_[i];
    if (singer == nullptr || !singer->HasMotionSet(0) || singer->GetRootNode() == nullptr) continue;
    // The root attachment is made anew each time, so a scale from an earlier pass does not remain
    // on the branches below that set none.
    singer->RemoveAllBoneAttachments();
    singer->CreateBoneAttachment(kRootBone);
    const Gap::Math::igVec3f at = singer->GetPosition();
    const int32_t module = chart_.modules[i];
    if (!scaled || module == -1) {
      singer->SetPosition(at.x, 0.0f, at.z);
      continue;
    }
    int32_t body = -1;
    if (module >= 0 && module < kBuiltInModules) {
      body = stage::GetSongTableValue(module);
    } else if (const int32_t row = FindExtraModule(module); row >= 0) {
      body = chart_.extraModules[row].bodyType;
    }
    // An extra module no row names keeps its size and stands on the ground.
    if (body < 0) {
      singer->SetPosition(at.x, 0.0f, at.z);
      continue;
    }
    // The test is on the table's value for the body, not on the body index itself. A body left at
    // its size still gets its table height below.
    if (stage::GetCharaTableValue(body) != kUnscaledBody) {
      const float scale = stage::GetCharaTableFloat(body);
      singer->SetBoneAttachmentScale(kRootBone, scale, scale, scale);
    }
    singer->SetPosition(at.x, stage::GetCharaTableHeight(body), at.z);
  }
}

void CKruEditData::SetWalkPreview(int32_t singer, const Gap::Math::igVec3f& from, const Gap::Math::igVec3f& to,
                                  float duration, float startAngle, float endAngle) {
  if (singer != 0 && singer != 1) return;
  float start = WithinHalfTurn(startAngle);
  float end = WithinHalfTurn(endAngle);
  // The shorter way round; half a turn turns towards negative angles.
  if (start > end) end += 360.0f;
  // The turn end - start ends up from -180 up to, but not including, 180. From 170 to -170 the end
  // becomes 190, a turn of +20; from 0 to 180 it becomes -180.
  if (end >= start + 180.0f) end -= 360.0f;
  singerMoves_[singer] = SingerMove{from, to, start, end, 0.0f, duration};
}

// Answers 1 once the walk is over and also when there is no singer, so a caller waiting for the
// end does not wait on a missing character.
int32_t CKruEditData::MoveSinger(int32_t singer, float step) {
  if (GetSinger(singer) == nullptr) return 1;
  SingerMove& move = singerMoves_[singer];
  move.elapsed += step;
  ApplySingerMove(singer, move.elapsed);
  return move.elapsed >= move.duration ? 1 : 0;
}

void CKruEditData::ApplySingerMove(int32_t singer, float elapsed) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  const SingerMove& move = singerMoves_[singer];
  Gap::Math::igVec3f at = move.to;
  float angle = move.endAngle;
  if (move.duration > 0.0f) {
    // Only the upper end is capped: past the duration the singer stays at the target. With a
    // duration of 2 and 0.5 elapsed, t is 0.25. A duration of zero or less skips this and takes
    // the target at once.
    const float t = std::min(elapsed / move.duration, 1.0f);
    at = Gap::Math::igVec3f(move.from.x + (move.to.x - move.from.x) * t, move.from.y + (move.to.y - move.from.y) * t,
                            move.from.z + (move.to.z - move.from.z) * t);
    angle = move.startAngle + t * (move.endAngle - move.startAngle);
  }
  chara->SetPosition(at.x, at.y, at.z);
  // Must follow SetPosition, whose x and z it reads back; for a singer it does not skip, it also
  // replaces the height just set.
  ApplySingerRoots(false, false);
  chara->SetAngleY(angle);
}

int64_t CKruEditData::GetSingerMotionTime(int32_t singer, uint64_t* cycles, int64_t* duration) const {
  const stage::CKruPvChara* chara = GetSinger(singer);
  const Gap::Sg::igAnimationState* state = chara != nullptr ? chara->GetCurrentMotionState() : nullptr;
  // Without a running motion the answer is 1, and cycles and duration are left unwritten.
  if (state == nullptr) return 1;
  return stage::GetAnimationLoopTime(state, cycles, duration);
}
