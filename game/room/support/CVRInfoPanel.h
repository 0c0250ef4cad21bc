// The item information panel of the room's layout editor and present
// scene: an item picture (sprite 28 of the room's sprite group) on a
// backing plate (sprites 29 and 30), with the item's three name lines and
// an owned-count line printed under it. The picture sets are the
// catalogue's seven (app/CatalogueItems.h), in the room group's set slots 2
// to 8. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/CatalogueItems.h"

namespace LumisongRoom {

class CVRInfoPanel {
 public:
  static constexpr int32_t kPictureSprite = 28;
  static constexpr int32_t kPlateSprite = 29;
  static constexpr int32_t kTitleSprite = 30;
  static constexpr int32_t kFirstSetSlot = 2;
  static constexpr int32_t kSetCount = 7;
  static constexpr int32_t kLineCount = 4;
  static constexpr int32_t kLineSize = 31;
  // Texts are centred on this x at 6 pixels a byte.
  static constexpr int32_t kCentreX = 366;
  static constexpr int32_t kLineY[kLineCount] = {150, 168, 186, 208};

  // Polled, one set a call: 0 while a set loads, 1 once the sets are in and
  // the three sprites made hidden; the lines are cleared.
  int32_t Load();
  // Deletes the sprites and frees the set slots.
  void Unload();
  // The catalogue's picture (its slot 0 to 6 and frame); it grows in from
  // 0.7. A slot past 6 changes nothing.
  void SetPicture(const app::CataloguePicture& picture);
  // The name lines of the catalogue's (category, item); line 4 the fixed
  // text, or with `countFlag` the owned label and "count / total", or
  // without either flag placeholders and "- / -".
  void SetTexts(int32_t category, int32_t item, uint8_t fixedText, uint8_t countFlag, int32_t count, int32_t total);
  // Once a frame while shown: the lines on the screen print queue.
  void Draw() const;
  void Show(uint8_t flag);

  const char* GetLine(int32_t i) const { return lines_[i]; }
  uint8_t IsShown() const { return shown_; }
  int32_t GetStep() const { return step_; }
  // x of a centred line of `bytes` bytes.
  static int32_t CentredX(int32_t bytes) { return kCentreX - 3 * bytes; }

 private:
  void SetLine(int32_t i, const char* text);

  int32_t step_ = 0;
  char lines_[kLineCount][kLineSize] = {};
  uint8_t fixedText_ = 0;
  uint8_t countFlag_ = 0;
  uint8_t shown_ = 0;
};

}  // namespace LumisongRoom
