// Pieces knocked out of the credits: they fly under gravity and fade
// within a second.
#include <algorithm>
#include <cstring>

#include "game/app/Random.h"
#include "game/staffroll/CStaffRollScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace staffroll {
namespace {

constexpr float kLifetime = 1.0f;
// Gravity and the speeds are per call, not per second: Fly scales only the age by dt. Negative
// speeds rise, since gravity adds to speedY.
constexpr float kGravity = 2.0f;
constexpr float kSideSpeed = 10.0f;
constexpr float kUpSpeed = -20.0f;
constexpr float kDownSpeed = 2.0f;

// Advances one piece a frame; false once it has ended.
template <typename Piece>
bool Fly(Piece& piece, float dt) {
  piece.age += dt;
  if (piece.age >= kLifetime) {
    piece.active = 0;
    return false;
  }
  // The position moves before gravity changes the speed. A piece launched at speedY -20 climbs 20,
  // 18, 16 and so on down to 2, which is 110 in ten calls, and then starts to fall.
  piece.x += piece.speedX;
  piece.y += piece.speedY;
  piece.speedY += kGravity;
  return true;
}

template <typename Piece>
void Launch(Piece& piece, float x, float y) {
  CRandom& random = GetRandom();
  piece.x = x;
  piece.y = y;
  piece.speedX = ui::RandomFloat(random, -kSideSpeed, kSideSpeed);
  piece.speedY = ui::RandomFloat(random, kUpSpeed, kDownSpeed);
  piece.age = 0.0f;
  piece.active = 1;
}

}  // namespace

// Takes the first inactive slot and returns false when every slot is in use. The slot is zeroed
// before the copy, so text cut to kStaffTextBytes - 1 bytes still ends in a zero; a negative
// length copies nothing.
bool CStaffRollScene::AddTextDebris(const char* text, int32_t length, float x, float y) {
  for (StaffTextDebris& piece : textDebris) {
    if (piece.active) continue;
    std::memset(piece.text, 0, sizeof(piece.text));
    std::memcpy(piece.text, text, static_cast<size_t>(std::clamp(length, 0, kStaffTextBytes - 1)));
    Launch(piece, x, y);
    return true;
  }
  return false;
}

// The piece holds only a sprite id: UpdatePictureDebris moves and fades that sprite itself, so
// there is no separate draw step as there is for text.
bool CStaffRollScene::AddPictureDebris(int32_t sprite, float x, float y) {
  for (StaffPictureDebris& piece : pictureDebris) {
    if (piece.active) continue;
    piece.sprite = sprite;
    Launch(piece, x, y);
    return true;
  }
  return false;
}

void CStaffRollScene::UpdateTextDebris(float dt) {
  for (StaffTextDebris& piece : textDebris)
    if (piece.active) Fly(piece, dt);
}

void CStaffRollScene::UpdatePictureDebris(float dt) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (StaffPictureDebris& piece : pictureDebris) {
    if (!piece.active) continue;
    if (!Fly(piece, dt)) {
      // The picture is gone; its sprite is ready for a later entry.
      sprites.SetColorNoShow(kStaffSpriteGroup, piece.sprite, 255, 255, 255, 255);
      sprites.SetVisible(kStaffSpriteGroup, piece.sprite, 0);
      continue;
    }
    // The fade is linear and relies on kLifetime being 1: at age 0.25 alpha is 191, and it nears 0
    // just as Fly ends the piece.
    const int32_t alpha = std::max(0, static_cast<int32_t>(255.0f * (1.0f - piece.age)));
    sprites.SetColorNoShow(kStaffSpriteGroup, piece.sprite, 255, 255, 255, alpha);
    sprites.SetPosition(kStaffSpriteGroup, piece.sprite, piece.x, piece.y);
  }
}

void CStaffRollScene::DrawTextDebris() {
  for (const StaffTextDebris& piece : textDebris) {
    if (!piece.active) continue;
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f - piece.age);
    ScreenPrintf(StaffPixel(piece.x), StaffPixel(piece.y), "%s", piece.text);
  }
}

}  // namespace staffroll
