// The profile card as the card view and the edit preview draw it: the
// singer's portrait, the greeting, the name, title, song text and comment,
// the protected mark and the title-rate badge, on a plate of sprite group
// 17. A card from another console may hold any choice: what it shows is
// read within the tables (a greeting outside 0..2 shows the first, a singer
// outside 0..8 no portrait, a title outside 0..102 title 0).
#pragma once

#include <cstdint>

#include "game/app/save/tagProfileCard.h"
#include "game/hub/cards/ProfileTitles.h"

namespace hub {

// The profile-card scene's sprites: group 17, set 2283 (parts) in slot 0,
// set 2285 (portraits) in slot 1.
inline constexpr int32_t kProfileSpriteGroup = 17;
inline constexpr int32_t kProfilePartsSlot = 0;
inline constexpr int32_t kProfilePortraitSlot = 1;
inline constexpr int32_t kProfileSpriteSets[] = {2283, 2285};

// Frames of the parts' set.
enum ProfilePartFrame : int32_t {
  kFrameCardPlate = 0,
  kFrameArrowLeft = 1,
  kFrameArrowRight = 2,
  kFrameUnderline = 3,
  kFrameProtected = 4,
  kFrameFirstChoice = 5,  // to 7, the three greetings
  kFrameCell = 8,
  kFrameRank = 9,      // to 11, a singer's rank 0 to 2
  kFrameTopRank = 13,  // the record marks, by the first test that holds
  kFrameTopRankB = 14,
  kFrameNoMark = 15,
  kFrameCleared = 29,
  kFrameClearedB = 30,
  kFrameBadge30 = 31,  // to 34: 30, 60, 90 and 100 percent
};

// The scene's sprite ids (0..40).
enum ProfileSprite : int32_t {
  kSpriteRecordMark = 0,  // to 3, one a difficulty
  kSpriteArrowLeft = 4,
  kSpriteArrowRight = 5,
  kSpriteCell = 6,  // to 11, the singers page's cells
  kSpriteCardPlate = 12,
  kSpritePortrait = 13,
  kSpriteFirstChoice = 14,
  kSpriteProtected = 15,
  kSpriteBadge = 16,
  kSpriteUnderline = 17,
  kSpriteRank = 20,  // to 25, the singers page's cells' ranks
};
inline constexpr int32_t kProfileSpriteCount = 41;

inline constexpr int32_t kNoPortrait = -1;
inline constexpr int32_t kNoBadge = -1;

// What the drawing shows of a card.
struct ProfileCardFace {
  int32_t portraitFrame;  // of the portraits' set, or kNoPortrait
  int32_t choiceFrame;    // kFrameFirstChoice + 0..2
  int32_t badgeFrame;     // kFrameBadge30 + 0..3, or kNoBadge
  bool protectedMark;
  int32_t titleRate;  // as shown
  char name[31];
  char title[kTitleTextBytes];
  char songText[37];
  char comment[61];
};

// The face of `card`, its texts read within their fields.
void DescribeProfileCard(const tagProfileCard& card, ProfileCardFace& face);
// The portrait frame of a singer choice: kNoPortrait outside 0..8.
int32_t PortraitFrame(int32_t singer);
// The badge of a title rate: 34 at 100, 33 from 90, 32 from 60, 31 from
// 30, none below.
int32_t RateBadgeFrame(float titleRate);
// A rate as the pages show it: an integer percent, truncated, except that
// a rate above 0 and below 1 shows as 1.
int32_t ShownPercent(float rate);

// For this frame: the card's sprites shown and its texts printed; with
// `slot` not negative, the slot counter "%02d/%02d" (slot + 1, `count`).
// The sprites must exist (CreateProfileCardSprites).
void DrawProfileCard(const ProfileCardFace& face, int32_t slot, int32_t count);
void HideProfileCard();
// The card's sprites made, hidden; the sets must be in their slots.
void CreateProfileCardSprites();

}  // namespace hub
