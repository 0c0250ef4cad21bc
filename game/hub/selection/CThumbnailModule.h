// The module states' thumbnail: the module's picture (ModulePictures.h),
// the confirm badge, and, entered from a song, the song's singers
// (their faces, which one is being dressed) in place of the picture. Both
// module states share it, so its pictures load once for both: the first
// Load loads them, later ones are ready at once until an Unload.
#pragma once

#include <cstdint>

#include "game/app/ModulePictures.h"
#include "game/hub/core/CThumbnail.h"

namespace MyRoom {

class CThumbnailModule : public CThumbnail {
 public:
  CThumbnailModule() : CThumbnail(app::kModulePictureSetCount, 1) {}
  ~CThumbnailModule() override;

  bool Load() override;
  void Unload() override;
  // The base's, then the badge placed above the singers' faces when the
  // states came from a song.
  void ShowBadge(bool on) override;
  // The base's; from a song, the song's singers' faces in place of the
  // picture and the mark of the singer being dressed.
  void Select(bool on, bool animate) override;
  int32_t GetSetNumber(int32_t index) override;
  int32_t GetImageSet(int32_t a, int32_t b) override;
  int32_t GetImageFrame(int32_t a, int32_t b) override;

  // Whether the pictures are loaded (shared by every module thumbnail).
  static bool ArePicturesLoaded();

  int32_t singerCount = 0;
  uint8_t dressFirstSinger = 1;
  // The song's modules (-1 none).
  int32_t songFirst = -1;
  int32_t songSecond = -1;
};

}  // namespace MyRoom
