/*
 * Turns a profile card into a face of frames and bounded texts, then draws that face with the
 * sprites of one group. DescribeProfileCard reads the card and touches no sprite, while drawing
 * reads only the face and never the card. The sprites are created hidden and must exist before
 * DrawProfileCard sets their frames and shows them. Hiding works on the same table that creation
 * used, so both cover the same sprites.
 */
#include "game/hub/cards/ProfileCardView.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/hub/core/HubTexts.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/SpriteRecord.h"

namespace hub {
namespace {

// The singers' portraits: frames 1 to 9 of the portraits' set.
constexpr int32_t kPortraitFrames[kCardSingers] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

struct CardSprite {
  int32_t id, slot, frame;
  float x, y, depth;
};
// DrawProfileCard takes the home positions of the portrait and the protected mark from entries 1
// and 3 by index, so the order of the rows matters.
constexpr CardSprite kCardSprites[] = {
    {kSpriteCardPlate, kProfilePartsSlot, kFrameCardPlate, 40.0f, 64.0f, 8.0f},
    {kSpritePortrait, kProfilePortraitSlot, 1, 52.0f, 89.0f, 6.0f},
    {kSpriteFirstChoice, kProfilePartsSlot, kFrameFirstChoice, 411.0f, 93.0f, 6.0f},
    {kSpriteProtected, kProfilePartsSlot, kFrameProtected, 56.0f, 75.0f, 5.0f},
    {kSpriteBadge, kProfilePartsSlot, kFrameBadge30, 430.0f, 180.0f, 6.0f},
};

constexpr int32_t kNameX = 212, kNameY = 96;
constexpr int32_t kTitleX = 212, kTitleY = 130;
constexpr int32_t kSongX = 212, kSongY = 164;
constexpr int32_t kCommentX = 58, kCommentY = 198;
constexpr int32_t kCounterX = 360, kCounterY = 70;

template <std::size_t N>
void CopyField(char (&out)[N], std::string_view text) {
  // Keeps one byte for the NUL: a 40-byte text going into the 31-byte name leaves 30 bytes. The
  // view's own size is used, so the text need not end in a NUL.
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

void Show(int32_t id, uint8_t visible) { ui::GetSpriteManager().SetVisible(kProfileSpriteGroup, id, visible); }

}  // namespace

int32_t PortraitFrame(int32_t singer) {
  return singer >= 0 && singer < kCardSingers ? kPortraitFrames[singer] : kNoPortrait;
}

int32_t RateBadgeFrame(float titleRate) {
  // Tested from the highest threshold down, so the first hit is the right one: 95 fails 100,
  // passes 90 and gives frame 33. A NaN fails every test and gets no badge.
  if (titleRate >= 100.0f) return kFrameBadge30 + 3;
  if (titleRate >= 90.0f) return kFrameBadge30 + 2;
  if (titleRate >= 60.0f) return kFrameBadge30 + 1;
  if (titleRate >= 30.0f) return kFrameBadge30;
  return kNoBadge;
}

int32_t ShownPercent(float rate) {
  // Written as a negated test so that a NaN also ends here, as 0, together with zero and negative
  // rates.
  if (!(rate > 0.0f)) return 0;
  if (rate < 1.0f) return 1;
  // Capping before the cast keeps a huge rate from overflowing the integer: 59.9 shows 59, 250
  // shows 100.
  return rate >= 100.0f ? 100 : static_cast<int32_t>(rate);
}

void DescribeProfileCard(const tagProfileCard& card, ProfileCardFace& face) {
  face.portraitFrame = PortraitFrame(card.singerChoice);
  // Added without a range check here, so the entry must already lie in 0..2 to stay on the
  // greeting frames.
  face.choiceFrame = kFrameFirstChoice + card.GetFirstChoiceEntry();
  face.badgeFrame = RateBadgeFrame(card.titleRate);
  face.protectedMark = card.IsProtected();
  face.titleRate = ShownPercent(card.titleRate);
  CopyField(face.name, card.GetName());
  GetTitleText(card.GetTitleEntry(), face.title);
  CopyField(face.songText, card.GetSongText());
  CopyField(face.comment, card.GetComment());
}

void CreateProfileCardSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (const CardSprite& s : kCardSprites) {
    sprites.CreateSprite(kProfileSpriteGroup, s.slot, s.id, s.frame, ui::kAnchorTopLeft, s.x, s.y, s.depth);
    sprites.SetVisible(kProfileSpriteGroup, s.id, 0);
  }
}

void DrawProfileCard(const ProfileCardFace& face, int32_t slot, int32_t count) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  Show(kSpriteCardPlate, 1);
  // The list and the edit pages show the same portrait elsewhere.
  const CardSprite& portrait = kCardSprites[1];
  sprites.SetPosition(kProfileSpriteGroup, kSpritePortrait, portrait.x, portrait.y);
  sprites.SetScale(kProfileSpriteGroup, kSpritePortrait, 1.0f);
  // kNoPortrait is -1 and no real frame, so the sprite keeps its old frame and is hidden below
  // instead.
  if (face.portraitFrame != kNoPortrait) {
    sprites.SetFrame(kProfileSpriteGroup, kSpritePortrait, kProfilePortraitSlot, face.portraitFrame);
  }
  Show(kSpritePortrait, face.portraitFrame != kNoPortrait ? 1 : 0);
  sprites.SetFrame(kProfileSpriteGroup, kSpriteFirstChoice, kProfilePartsSlot, face.choiceFrame);
  Show(kSpriteFirstChoice, 1);
  const CardSprite& mark = kCardSprites[3];
  sprites.SetPosition(kProfileSpriteGroup, kSpriteProtected, mark.x, mark.y);
  Show(kSpriteProtected, face.protectedMark ? 1 : 0);
  if (face.badgeFrame != kNoBadge)
    sprites.SetFrame(kProfileSpriteGroup, kSpriteBadge, kProfilePartsSlot, face.badgeFrame);
  Show(kSpriteBadge, face.badgeFrame != kNoBadge ? 1 : 0);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(kNameX, kNameY, "%s", face.name);
  ScreenPrintf(kTitleX, kTitleY, "%s %3d%%", face.title, static_cast<int>(face.titleRate));
  ScreenPrintf(kSongX, kSongY, "%s", face.songText);
  ScreenPrintf(kCommentX, kCommentY, "%s", face.comment);
  // Slots count from 0 but are shown from 1: slot 4 of 12 prints "05/12". A negative slot means
  // the card has no place in a list, and no counter is printed.
  if (slot >= 0) ScreenPrintf(kCounterX, kCounterY, "%02d/%02d", static_cast<int>(slot + 1), static_cast<int>(count));
}

void HideProfileCard() {
  // Only the card's own sprites are hidden; others of the group keep their state.
  for (const CardSprite& s : kCardSprites) Show(s.id, 0);
}

}  // namespace hub
