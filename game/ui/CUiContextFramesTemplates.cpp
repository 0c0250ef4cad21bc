// The frame templates, laid out on the pictures of UI sets 21 (set slot 0)
// and 23 (set slot 1). Frame pieces get their places when a frame is built,
// so their template positions are 0.
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/SpriteRecord.h"

namespace ui {
namespace {

constexpr float kLayer = 7.0f;

constexpr UiSpriteTemplate Piece(int32_t handle, int32_t frame, float depth) {
  return {kLayer, static_cast<float>(handle), static_cast<float>(frame), kFramesSlot, 0.0f, 0.0f, depth};
}

}  // namespace

// Set 21: frames 0-8 the nine frame pieces, 9-11 the title bar, 12-14 a row
// background, 15 the scroll track, 16 the knob.
const UiSpriteTemplate kListFrameTemplates[37] = {
    Piece(53, 9, kListDepth),  Piece(54, 10, kListDepth), Piece(55, 11, kListDepth), Piece(56, 16, kRowDepth),
    Piece(57, 15, kListDepth), Piece(58, 0, kListDepth),  Piece(59, 1, kListDepth),  Piece(60, 2, kListDepth),
    Piece(61, 3, kListDepth),  Piece(62, 4, kListDepth),  Piece(63, 5, kListDepth),  Piece(64, 6, kListDepth),
    Piece(65, 7, kListDepth),  Piece(66, 8, kListDepth),  Piece(67, 12, kRowDepth),  Piece(68, 13, kRowDepth),
    Piece(69, 14, kRowDepth),  Piece(70, 12, kRowDepth),  Piece(71, 13, kRowDepth),  Piece(72, 14, kRowDepth),
    Piece(73, 12, kRowDepth),  Piece(74, 13, kRowDepth),  Piece(75, 14, kRowDepth),  Piece(76, 12, kRowDepth),
    Piece(77, 13, kRowDepth),  Piece(78, 14, kRowDepth),  Piece(79, 12, kRowDepth),  Piece(80, 13, kRowDepth),
    Piece(81, 14, kRowDepth),  Piece(82, 12, kRowDepth),  Piece(83, 13, kRowDepth),  Piece(84, 14, kRowDepth),
    Piece(85, 12, kRowDepth),  Piece(86, 13, kRowDepth),  Piece(87, 14, kRowDepth),  Piece(88, 15, kListDepth),
    Piece(89, 15, kListDepth),
};

// The nine pieces as in the list frame, the five hints (set 21 frames 30
// to 34: OK, BACK, YES, NO, START) and the spinner (frame 57).
const UiSpriteTemplate kPanelFrameTemplates[15] = {
    Piece(97, 0, kPanelDepth),  Piece(98, 1, kPanelDepth),  Piece(99, 2, kPanelDepth),  Piece(100, 3, kPanelDepth),
    Piece(101, 4, kPanelDepth), Piece(102, 5, kPanelDepth), Piece(103, 6, kPanelDepth), Piece(104, 7, kPanelDepth),
    Piece(105, 8, kPanelDepth), Piece(114, 30, kRowDepth),  Piece(115, 31, kRowDepth),  Piece(116, 32, kRowDepth),
    Piece(117, 33, kRowDepth),  Piece(118, 34, kRowDepth),  Piece(283, 57, kRowDepth),
};

// Set 21 frames 24-29: base and glow of the left, middle and right pieces.
const UiSpriteTemplate kCursorBarTemplates[6] = {
    Piece(90, 24, kCursorDepth),          Piece(91, 25, kCursorDepth - 0.001f), Piece(92, 26, kCursorDepth),
    Piece(93, 27, kCursorDepth - 0.001f), Piece(94, 28, kCursorDepth),          Piece(95, 29, kCursorDepth - 0.001f),
};

// Set 21 frames 38-42: left, right, up, down and the inactive dash.
const UiArrowTemplate kArrowTemplates[16] = {
    {Piece(326, 38, kRowDepth), 0.0f},   {Piece(327, 42, kRowDepth), 0.0f},   {Piece(328, 39, kRowDepth), 0.0f},
    {Piece(329, 42, kRowDepth), 0.0f},   {Piece(330, 38, kRowDepth), 90.0f},  {Piece(331, 38, kRowDepth), 270.0f},
    {Piece(332, 39, kRowDepth), 90.0f},  {Piece(333, 39, kRowDepth), 270.0f}, {Piece(334, 40, kRowDepth), 0.0f},
    {Piece(335, 41, kRowDepth), 0.0f},   {Piece(336, 42, kRowDepth), 90.0f},  {Piece(337, 42, kRowDepth), 180.0f},
    {Piece(338, 42, kRowDepth), 270.0f}, {Piece(339, 40, kRowDepth), 180.0f}, {Piece(340, 41, kRowDepth), 180.0f},
    {Piece(341, 38, kRowDepth), 180.0f},
};

void CreateHiddenTemplate(const UiSpriteTemplate& sprite, int32_t slot) {
  const int32_t layer = static_cast<int32_t>(sprite.layer);
  const int32_t handle = SlotHandle(static_cast<int32_t>(sprite.handle), slot);
  if (CUiContext::IsHandleMapped(handle, layer)) return;
  CUiContext::CreateHandleSprite(layer, static_cast<int32_t>(sprite.setSlot), handle,
                                 static_cast<int32_t>(sprite.frame), kAnchorCentre, sprite.x, sprite.y, sprite.depth);
  CUiContext::ShowHandleSprite(layer, handle, 0);
}

}  // namespace ui
