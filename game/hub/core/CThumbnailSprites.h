// The hub's 56 sprites of sprite group 2 (panels, frames, highlights,
// selector marks, badge, module marks and faces) and the picture sprite of
// group 3, as one table.
#pragma once

#include <cstdint>

namespace MyRoom {

inline constexpr int32_t kHubSpriteGroup = 2;
inline constexpr int32_t kPictureGroup = 3;
inline constexpr int32_t kPictureSprite = 0;
inline constexpr int32_t kHubSpriteCount = 56;
// The two sprite sets of group 2 (set slots 0 and 1).
inline constexpr int32_t kHubSpriteSets[2] = {101, 103};

// Sprite ids the thumbnails use by name.
enum HubSprite : int32_t {
  kSpritePlainPanel = 0,
  kSpritePicturePanel = 1,
  kSpriteHighlight0 = 2,
  kSpriteFrame0 = 3,
  kSpriteHighlight1 = 4,
  kSpriteFrame1 = 5,
  kSpriteConditionMarks = 6,  // 6 + condition 0 to 5, 12 none
  kSpriteClearedMark = 13,
  kSpriteSelectorMarks = 23,  // four sprites a mark: base, highlight, flash, top
  kSpriteBadge = 39,          // base, highlight, flash, top
  kSpriteDressedFirst = 43,
  kSpriteDressedSecond = 44,
  kSpriteModuleMark = 45,
  kSpriteSingersPanel = 46,
  kSpriteSingerFaces = 47,  // 47 + singer index
};

struct HubSpriteRow {
  int16_t id;
  int8_t setSlot;
  int8_t frame;
  int16_t x, y;
  float depth;
};

// The 56 rows in sprite-id order.
extern const HubSpriteRow kHubSprites[kHubSpriteCount];

// Creates the 56 sprites of group 2, hidden, anchor mode 1.
void CreateHubSprites();
// Deletes them and frees group 2's two sets.
void DeleteHubSprites();

}  // namespace MyRoom
