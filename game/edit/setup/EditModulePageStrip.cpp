/*
 * Shows the wizard's progress as a row of marker sprites and sets the help text path of a setup
 * page. CreateProgressStrip makes the sprites that MarkProgress switches and DeleteProgressStrip
 * removes; the marker values serve directly as sprite ids.
 */
#include "game/edit/setup/EditModulePageStrip.h"

#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kStripSlot = 2;
constexpr int32_t kCurrentFrame = 11;
constexpr int32_t kMarkerFrame = 12;
constexpr int32_t kFrameFrame = 13;
constexpr int32_t kStripFrame = 39;

}  // namespace

void CreateProgressStrip() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = kMarkerFirstSinger; id <= kMarkerHitSounds; ++id) {
    // An existing marker is skipped, so a repeated call leaves its current frame alone.
    if (sprites.GetSpriteIndex(kGroup, id) >= 0) continue;
    // Markers stand 12 apart: id 32 at x 380, id 38 at 452.
    sprites.CreateSprite(kGroup, kStripSlot, id, kMarkerFrame, 0, static_cast<float>(380 + 12 * (id - 32)), 40.0f,
                         0.6f);
    sprites.SetVisible(kGroup, id, 1);
  }
  if (sprites.GetSpriteIndex(kGroup, kStripFrame) < 0) {
    sprites.CreateSprite(kGroup, kStripSlot, kStripFrame, kFrameFrame, 0, 373.0f, 43.0f, 0.7f);
    sprites.SetVisible(kGroup, kStripFrame, 1);
  }
}

void MarkProgress(int32_t marker, bool current) {
  // Other ids are ignored, which protects the frame sprite 39.
  if (marker < kMarkerFirstSinger || marker > kMarkerHitSounds) return;
  ui::GetSpriteManager().SetFrame(kGroup, marker, kStripSlot, current ? kCurrentFrame : kMarkerFrame);
}

void DeleteProgressStrip() {
  // One loop suffices because the frame's id directly follows the last marker's.
  for (int32_t id = kMarkerFirstSinger; id <= kStripFrame; ++id) ui::GetSpriteManager().DeleteSprite(kGroup, id);
}

void CKruEditSession::SetSetupPagePath(int32_t label) {
  if (IsModifyMode()) {
    SetHelpText(edit::GetEditText(edit::kEditTextToolLabel), edit::GetEditText(edit::kEditTextSetupPagesLabel),
                edit::GetEditText(label));
  } else {
    SetHelpText(edit::GetEditText(edit::kEditTextNewEditLabel), edit::GetEditText(label), nullptr);
  }
}
