/*
 * Switches the thumbnail between two layouts by singerCount: zero keeps the base's picture,
 * another value puts the singers' faces in its place. The singer fields must be set before Select
 * and ShowBadge, which read them at once. The loaded flag is one variable for all instances, so
 * Load and Unload on one of them count for the others too.
 */
#include "game/hub/selection/CThumbnailModule.h"

#include "game/app/ModulePictures.h"
#include "game/hub/core/CThumbnailSprites.h"
#include "game/hub/selection/ModuleSongSingers.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {
namespace {

constexpr int32_t kFirstModuleSprite = kSpriteDressedFirst;
constexpr int32_t kLastModuleSprite = 55;
constexpr float kBadgeX = 351.0f;
constexpr float kBadgeYSong = 176.0f;
constexpr float kBadgeYMenu = 146.0f;
constexpr float kFaceX = 316.0f;
constexpr float kFirstFaceY = 97.0f;
constexpr float kSecondFaceY = 130.0f;
constexpr int32_t kBadgeSprites = 4;

bool gPicturesLoaded = false;

}  // namespace

// Destroying one thumbnail clears the shared flag, so the next Load on another goes back to the
// base's.
CThumbnailModule::~CThumbnailModule() { CThumbnailModule::Unload(); }

bool CThumbnailModule::ArePicturesLoaded() { return gPicturesLoaded; }

bool CThumbnailModule::Load() {
  if (gPicturesLoaded) return true;
  // The flag is set only once the base reports success; after a false return the next call asks
  // the base again.
  if (!CThumbnail::Load()) return false;
  gPicturesLoaded = true;
  return true;
}

void CThumbnailModule::Unload() {
  gPicturesLoaded = false;
  CThumbnail::Unload();
}

void CThumbnailModule::ShowBadge(bool on) {
  CThumbnail::ShowBadge(on);
  const float y = singerCount != 0 ? kBadgeYSong : kBadgeYMenu;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The badge sprites are moved on each call because the other layout may have left them at its
  // own height, 146 against 176.
  for (int32_t id = kSpriteBadge; id < kSpriteBadge + kBadgeSprites; ++id) {
    sprites.SetPosition(kHubSpriteGroup, id, kBadgeX, y);
  }
}

void CThumbnailModule::Select(bool on, bool animate) {
  CThumbnail::Select(on, animate);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = kFirstModuleSprite; id <= kLastModuleSprite; ++id) sprites.SetVisible(kHubSpriteGroup, id, 0);
  if (!on || singerCount == 0) return;
  // Takes back the base's Select(on) from above before the singers are shown in its place.
  CThumbnail::Select(false, animate);
  sprites.SetVisible(kHubSpriteGroup, kSpritePicturePanel, 0);
  sprites.SetVisible(kHubSpriteGroup, kSpriteFrame0, 0);
  sprites.SetVisible(kHubSpriteGroup, kSpriteFrame1, 0);
  sprites.SetVisible(kHubSpriteGroup, kSpriteSingersPanel, 1);
  const SongSingers singers = GetSongSingers(songFirst, songSecond, singerCount);
  const int32_t firstFace = GetSingerFaceSprite(singers.first);
  // A negative number means the singer has no face sprite, and the place stays empty.
  if (firstFace >= 0) {
    sprites.SetPosition(kHubSpriteGroup, firstFace, kFaceX, kFirstFaceY);
    sprites.SetVisible(kHubSpriteGroup, firstFace, 1);
  }
  // Only a pair needs the second face and the mark telling which of the two is being dressed.
  if (singerCount == 2) {
    const int32_t secondFace = GetSingerFaceSprite(singers.second);
    if (secondFace >= 0) {
      sprites.SetPosition(kHubSpriteGroup, secondFace, kFaceX, kSecondFaceY);
      sprites.SetVisible(kHubSpriteGroup, secondFace, 1);
    }
    sprites.SetVisible(kHubSpriteGroup, dressFirstSinger != 0 ? kSpriteDressedFirst : kSpriteDressedSecond, 1);
  }
  sprites.SetVisible(kHubSpriteGroup, kSpriteModuleMark, 1);
}

int32_t CThumbnailModule::GetSetNumber(int32_t index) {
  return index >= 0 && index < app::kModulePictureSetCount ? app::kModulePictureSets[index] : -1;
}

int32_t CThumbnailModule::GetImageSet(int32_t a, int32_t /*b*/) { return app::GetModulePictureSet(a); }

int32_t CThumbnailModule::GetImageFrame(int32_t a, int32_t /*b*/) { return app::GetModulePictureFrame(a); }

}  // namespace MyRoom
