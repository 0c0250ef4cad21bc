// The singers' result pose at a song's end: their places, the motion of the
// clear rank and the hand items some songs close with.
#include <iterator>

#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"

namespace play {
namespace {

constexpr float kResultSingerX = 4.8f;
constexpr int32_t kResultMotionSet = 0;

// One hand item of a song's result pose and the hand shape that holds it
// (shape part 0 the left hand, 1 the right).
struct ResultHandItem {
  int8_t song;
  int8_t singer;  // 0 first, 1 second (only when present)
  int8_t hand;    // 0 left, 1 right
  int8_t item;    // -1: only the shape
  int8_t part;
  int8_t shape;
};
constexpr ResultHandItem kResultHandItems[] = {
    {20, 0, 0, 0, 0, 4}, {20, 1, 1, 3, 1, 4}, {24, 0, 0, 1, 0, 5}, {24, 0, 1, -1, 1, 0}, {27, 0, 0, 0, 0, 4},
    {29, 0, 0, 0, 0, 4}, {43, 0, 0, 0, 0, 4}, {45, 0, 0, 0, 0, 4}, {39, 0, 0, 1, 0, 5},  {39, 0, 1, 0, 1, 8},
};
static_assert(std::size(kResultHandItems) == 10, "songs 20, 24, 27, 29, 39, 43 and 45");

}  // namespace

void CPlayScene::PlaceSingersForResult(int64_t now) {
  CKruPvChara* singers[2] = {&stage::GetPvCharacter(), secondSinger_};
  const float x[2] = {kResultSingerX, -kResultSingerX};
  for (int32_t index = 0; index < 2; ++index) {
    CKruPvChara* singer = singers[index];
    if (singer == nullptr) continue;
    ResetSinger(*singer, now);
    singer->SetPosition(x[index], 0.0f, 0.0f);
    singer->SetAngleY(0.0f);
    singer->SetAutoBlink(true);
    singer->SetEyeFollow(false, 0.0f);
    SetHandItem(index, 0, -1);
    SetHandItem(index, 1, -1);
  }
}

void CPlayScene::PlayResultMotion(int32_t rank) {
  if (rank < 0 || rank >= kClearRanks) return;
  CKruPvChara* singers[2] = {&stage::GetPvCharacter(), secondSinger_};
  for (CKruPvChara* singer : singers) {
    if (singer == nullptr) continue;
    singer->SetMotionSet(kResultMotionSet);
    singer->ChangeMotion(rank + 1, 0, false, false, 0.0f);
  }
}

void CPlayScene::SetResultHandItems(int32_t songId) {
  for (const ResultHandItem& row : kResultHandItems) {
    if (row.song != songId) continue;
    CKruPvChara* singer = row.singer == 0 ? &stage::GetPvCharacter() : secondSinger_;
    if (singer == nullptr) continue;
    if (row.item >= 0) SetHandItem(row.singer, row.hand, row.item);
    singer->SelectPartShape(row.part, row.shape);
  }
}

}  // namespace play
