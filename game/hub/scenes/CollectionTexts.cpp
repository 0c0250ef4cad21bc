/*
 * Chooses the gallery's title and credit texts by picture number, formatting titles into the
 * caller's buffer and looking credits up in a table of ranges.
 */
#include "game/hub/scenes/CollectionTexts.h"

#include <cstdio>

#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CollectionPages.h"

namespace hub {
namespace {

// The credits by ranges of pictures, as the full pictures' ranges.
struct CreditRange {
  int32_t first, last;
  int16_t text;
};
constexpr CreditRange kCredits[] = {
    {0, 1, kTextGalleryCreditMovie},
    {2, 99, kTextGalleryCreditStage},
    {100, 149, kTextGalleryCreditLoading},
    {150, 206, kTextGalleryCreditExtra},
};

}  // namespace

void FormatGalleryTitle(int32_t picture, GalleryTitle& out) {
  // Emptied first, so a number outside the gallery leaves an empty title.
  out[0] = '\0';
  if (picture < 0 || picture >= kCollectionPictures) return;
  if (picture == kOpeningMoviePicture || picture == kStaffRollPicture) {
    std::snprintf(out, sizeof out, "%s",
                  GetHubText(picture == kOpeningMoviePicture ? kTextGalleryMovieTitle : kTextGalleryStaffRollTitle));
    return;
  }
  // The number is padded to three digits: picture 7 ends in 007.
  std::snprintf(out, sizeof out, "%s %03d", GetHubText(kTextGalleryTitle), static_cast<int>(picture));
}

const char* GalleryCredit(int32_t picture) {
  for (const CreditRange& range : kCredits) {
    if (picture >= range.first && picture <= range.last) return GetHubText(range.text);
  }
  // The table covers 0 to 206 without gaps, so only a number outside the gallery gets here.
  return GetHubText(kTextGalleryNotCollected);
}

}  // namespace hub
