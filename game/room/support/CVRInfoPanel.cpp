/*
 * Shows an item's picture, its backing plate and four text lines through the room's sprite group
 * and the screen print queue. Load is polled until it answers 1; SetPicture and SetTexts then fill
 * the panel, Show switches sprites and text together, and Draw prints the stored lines while the
 * panel is shown. Unload takes down what Load made.
 */
#include "game/room/support/CVRInfoPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/app/CatalogueItems.h"
#include "game/app/files/ProgramTexts.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/CVRStatusIcons.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/GameTextCut.h"

namespace LumisongRoom {

namespace {

// Set slots 2 to 5 take the catalogue's picture sets 0 to 2 and its plate,
// 6 to 8 its module and theme sets (its picture slots 3 to 5).
constexpr int32_t kSets[CVRInfoPanel::kSetCount] = {2289, 2291, 2293, 2287, 704, 706, 708};
constexpr int32_t kPlateSlot = 5;
// The room group's set slot of each of the catalogue's picture slots 0 to 6.
constexpr int32_t kPictureSetSlots[] = {2, 3, 4, 6, 7, 8, kPlateSlot};
constexpr float kPictureStartScale = 0.7f;
constexpr float kPictureGrowTime = 0.2f;

struct PanelSprite {
  int32_t id, slot, frame, anchor;
  float x, y, depth;
};
constexpr PanelSprite kSprites[] = {
    {CVRInfoPanel::kPictureSprite, CVRInfoPanel::kFirstSetSlot, 0, 0, 366.0f, 79.0f, 3.0f},
    {CVRInfoPanel::kPlateSprite, kPlateSlot, 1, 1, 274.0f, 17.0f, 4.0f},
    {CVRInfoPanel::kTitleSprite, kPlateSlot, 2, 1, 233.0f, 23.0f, 5.0f},
};

}  // namespace

// A null text gives an empty line. Longer text is cut to 30 bytes: of a 40-byte name 30 are copied
// and the terminator lands at index 30, the last of the buffer.
void CVRInfoPanel::SetLine(int32_t i, const char* text) {
  const size_t length = text == nullptr ? 0 : std::min(std::strlen(text), static_cast<size_t>(kLineSize - 1));
  if (length > 0) std::memcpy(lines_[i], text, length);
  lines_[i][length] = '\0';
  ui::CutGameText(lines_[i], kLineSize - 1);
}

int32_t CVRInfoPanel::Load() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (step_ < kSetCount) {
    // A set that is not in yet leaves step_ alone, so the next call asks for the same one. The
    // call that brings in the seventh set still answers 0; the sprites are made on the call after
    // it.
    if (sprites.LoadSpriteSet(kRoomSpriteGroup, kFirstSetSlot + step_, kSets[step_])) ++step_;
    return 0;
  }
  for (const PanelSprite& s : kSprites) {
    sprites.CreateSprite(kRoomSpriteGroup, s.slot, s.id, s.frame, s.anchor, s.x, s.y, s.depth);
    sprites.SetVisible(kRoomSpriteGroup, s.id, 0);
  }
  for (int32_t i = 0; i < kLineCount; ++i) lines_[i][0] = '\0';
  step_ = 0;
  return 1;
}

void CVRInfoPanel::Unload() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The sprites go before the sets they take their frames from.
  for (const PanelSprite& s : kSprites) sprites.DeleteSprite(kRoomSpriteGroup, s.id);
  for (int32_t i = 0; i < kSetCount; ++i) sprites.FreeSpriteSet(kRoomSpriteGroup, kFirstSetSlot + i);
}

void CVRInfoPanel::SetPicture(const app::CataloguePicture& picture) {
  // Keeps the table look-up below in range. Picture slot 3 gives set slot 6, and picture slot 6
  // gives the plate's slot 5.
  if (picture.slot >= std::size(kPictureSetSlots)) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetScale(kRoomSpriteGroup, kPictureSprite, kPictureStartScale);
  sprites.SetScaleTween(kRoomSpriteGroup, kPictureSprite, kPictureGrowTime, 1.0f);
  sprites.SetFrame(kRoomSpriteGroup, kPictureSprite, kPictureSetSlots[picture.slot], picture.frame);
}

void CVRInfoPanel::SetTexts(int32_t category, int32_t item, uint8_t fixedText, uint8_t countFlag, int32_t count,
                            int32_t total) {
  const char* names[app::kCatalogueLineCount];
  app::GetCatalogueItemLines(category, item, names);
  for (int32_t i = 0; i < app::kCatalogueLineCount; ++i) SetLine(i, names[i]);
  char line[kLineSize * 2];
  const char* label = File::GetProgramText(kTextPanelOwnedLabel);
  // The fixed text wins when both flags are set.
  if (fixedText) {
    SetLine(3, File::GetProgramText(kTextPanelFixed));
  } else if (countFlag) {
    std::snprintf(line, sizeof line, "%s %d / %d", label, count, total);
    SetLine(3, line);
  } else {
    // Overwrites the names stored above, so an item with neither flag does not give its name away.
    for (int32_t i = 0; i < app::kCatalogueLineCount; ++i) SetLine(i, File::GetProgramText(kTextPanelPlaceholder));
    std::snprintf(line, sizeof line, "%s - / -", label);
    SetLine(3, line);
  }
  fixedText_ = fixedText;
  countFlag_ = countFlag;
}

void CVRInfoPanel::Draw() const {
  if (!shown_) return;
  // With the fixed text only the last line is printed; the names stay stored.
  for (int32_t i = fixedText_ ? 3 : 0; i < kLineCount; ++i) {
    // A line of 10 bytes starts at x = 366 - 3 * 10 = 336.
    ScreenPrintf(CentredX(static_cast<int32_t>(std::strlen(lines_[i]))), kLineY[i], "%s", lines_[i]);
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CVRInfoPanel::Show(uint8_t flag) {
  for (const PanelSprite& s : kSprites) ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, s.id, flag);
  shown_ = flag;
}

}  // namespace LumisongRoom
