/*
 * Creates, hides and deletes the wheel's sprites and maps icons and state bytes to frames and
 * handles. The decorations are created hidden once per load and deleted at the unload, while the
 * icons, marks and indicators are deleted by RemoveWheelSprites and created again by the drawing.
 * The create, delete and hide passes over the decorations share one list, ForEachDecoration, so
 * they cover the same handles.
 */
#include "game/ui/CUiScrollListSprites.h"

#include <initializer_list>

#include "game/ui/CUiContext.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/SpriteRecord.h"

namespace ui {
namespace {

constexpr int32_t kFrameSlot = 0;
constexpr float kDecorationDepth = 0.54f;
// Starting heights only; the drawing moves the plates to their rows.
constexpr float kPlateRowY[kPlateRows] = {69.0f, 102.0f, 135.0f, 168.0f, 201.0f};
constexpr float kArrowX = 60.0f;
constexpr float kTopArrowY = 56.0f;
constexpr float kBottomArrowY = 214.0f;

struct Decoration {
  int32_t handle, frame;
  float x, y;
};

void CreateHidden(const Decoration& d) {
  CUiContext::CreateHandleSprite(kUiOwnLayer, kFrameSlot, d.handle, d.frame, kAnchorTopLeft, d.x, d.y,
                                 kDecorationDepth);
  CUiContext::ShowHandleSprite(kUiOwnLayer, d.handle, 0);
}

// A decoration added here is created, hidden and deleted with the rest; one created elsewhere
// would be missed by those passes.
template <class Visit>
void ForEachDecoration(Visit visit) {
  visit(Decoration{kSelectionBarHandles[0], 48, 2.0f, 111.0f});
  visit(Decoration{kSelectionBarHandles[1], 49, 2.0f, 111.0f});
  for (int32_t piece = 0; piece < 3; ++piece)
    visit(Decoration{kSelectedPlateHandles[piece], 45 + piece, 37.0f, 111.0f});
  for (int32_t row = 0; row < kPlateRows; ++row) {
    visit(Decoration{kPlateLeftHandle + row, 50, 34.0f, kPlateRowY[row]});
    visit(Decoration{kPlateRightHandle + row, 51, 118.0f, kPlateRowY[row]});
  }
  visit(Decoration{kTopArrowHandle, kArrowUpFrame, kArrowX, kTopArrowY});
  visit(Decoration{kBottomArrowHandle, kArrowDownFrame, kArrowX, kBottomArrowY});
}

}  // namespace

// Icons past 24 wrap round: 25 gives 0 and 47 gives 22.
int32_t HighlightOfIcon(int32_t icon) { return icon < 0 ? -1 : icon % kHighlightIcons; }

// Templates 0-19 show frames 0-19, template 20 frame 47, templates 21-47
// frames 20-46.
int32_t RowIconFrame(int32_t iconTemplate) {
  if (iconTemplate < 20) return iconTemplate;
  if (iconTemplate == 20) return 47;
  return iconTemplate - 1;
}

IndicatorBanks IndicatorBanksOf(int32_t stateByte, bool selectedItem) {
  // State 1 follows the selection: A and B when selected, otherwise C and D. The others ignore it:
  // 2 gives A and B, 3 gives A and D, 4 gives C and B, and the rest C and D.
  if (stateByte == 1)
    return selectedItem ? IndicatorBanks{kIndicatorBankA, kIndicatorBankB}
                        : IndicatorBanks{kIndicatorBankC, kIndicatorBankD};
  const int32_t left = (stateByte == 2 || stateByte == 3) ? kIndicatorBankA : kIndicatorBankC;
  const int32_t right = (stateByte == 2 || stateByte == 4) ? kIndicatorBankB : kIndicatorBankD;
  return {left, right};
}

void CreateWheelDecorations() { ForEachDecoration(CreateHidden); }

void RemoveWheelDecorations() {
  ForEachDecoration([](const Decoration& d) { CUiContext::DeleteHandleSprite(kUiOwnLayer, d.handle); });
}

void RemoveWheelSprites() {
  // Which items had an icon is not recorded, so every possible handle is cleared.
  for (int32_t item = 0; item < kScrollListIcons; ++item) CUiContext::DeleteHandleSprite(kScrollListLayer, item);
  for (int32_t i = 0; i < kHighlightIcons; ++i)
    CUiContext::DeleteHandleSprite(kScrollListLayer, kFirstHighlightHandle + i);
  for (int32_t row = 0; row < kWheelRows; ++row) CUiContext::DeleteHandleSprite(kUiOwnLayer, kWheelMarkBase + row);
  for (int32_t bank : {kIndicatorBankA, kIndicatorBankB, kIndicatorBankC, kIndicatorBankD})
    for (int32_t row = 0; row < kWheelRows; ++row) CUiContext::DeleteHandleSprite(kUiOwnLayer, bank + row);
  // Hidden rather than deleted, because the drawing moves, stretches and measures these same
  // sprites each frame.
  ForEachDecoration([](const Decoration& d) { CUiContext::ShowHandleSprite(kUiOwnLayer, d.handle, 0); });
}

}  // namespace ui
