// The edit information overlay of edit play: the timeline position and time
// of the script clock, and, in play type 8, a page of the edit's settings.
#include <cmath>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/play/CPvScriptPlayerEffects.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"

namespace play {

namespace {

constexpr int32_t kSelectButton = 1;
constexpr int32_t kInfoX = 259;
constexpr int32_t kInfoLineY[7] = {21, 37, 53, 69, 85, 101, 117};

void SetOverlayColour() {
  const float grey = ui::CUiContext::IsDimmed() != 0 ? 0.3f : 1.0f;
  ScreenPrintSetColor(grey, grey, grey, 1.0f);
  ScreenPrintSetScale(1.0f, 1.0f);
}

// Measure and beat, then minutes, seconds and milliseconds of `seconds`.
void PrintTimeLines(const CKruEditData* edit, float seconds) {
  int32_t measure = 0;
  int32_t slotInMeasure = 0;
  int32_t slot = 0;
  if (edit != nullptr) edit->SecondsToSlot(seconds, &measure, &slotInMeasure, &slot);
  SetOverlayColour();
  ScreenPrintf(398, 212, "%03d M %.1f B", measure + 1, 1.0f + static_cast<float>(slotInMeasure) * 0.5f);
  const auto ms = static_cast<int32_t>(std::fmax(0.0f, seconds) * 1000.0f);
  ScreenPrintf(398, 228, "%02d:%02d.%03d", ms / 60000 % 100, ms / 1000 % 60, ms % 1000);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// The catalogue name of the row an edit slot held; null without a row (an
// unset value, an empty slot, an id past the catalogues).
template <typename Row>
const char* RowName(const Row* row) {
  return row != nullptr ? row->name : nullptr;
}

// A line of the page: the label, then the name when there is one.
void PrintCatalogueName(int32_t y, const char* label, const char* name) {
  if (name == nullptr) {
    ScreenPrintf(kInfoX, y, "%s", label);
  } else {
    ScreenPrintf(kInfoX, y, "%s %s", label, name);
  }
}

}  // namespace

void CPvScriptPlayer::SetInfoOverlay(bool on) {
  if (gameData_ != nullptr && gameData_->GetPlayType() > kPlayEditPreview) {
    ui::CUiContext::ShowRect(1, on ? 1 : 0);
    infoOverlay_ = on ? 1 : 0;
  } else {
    infoOverlay_ = 0;
  }
}

void CPvScriptPlayer::UpdateInfoOverlay() {
  if (gameData_ == nullptr) return;
  const int32_t playType = gameData_->GetPlayType();
  if (playType == kPlayEditToEnd) {
    SetInfoOverlay(true);
  } else {
    const CPadState* pad = GetPadState();
    if (pad != nullptr && pad->IsPressed(kSelectButton)) SetInfoOverlay(infoOverlay_ == 0);
  }
  if (infoOverlay_ != 0 && playType > kPlayEditPreview) PrintTimeLines(editData_, currentTime_);
}

void CPvScriptPlayer::DrawEditInfo() {
  if (scene_ == nullptr) return;
  if (scene_->IsPaused()) {
    ui::CUiContext::ShowRect(0, 0);
    return;
  }
  const int32_t page = scene_->GetInfoPage();
  if (page <= 0) {
    ui::CUiContext::ShowRect(0, 0);
    ui::CUiContext::ShowRect(1, 0);
    return;
  }
  ui::CUiContext::ShowRect(0, 1);
  ui::CUiContext::ShowRect(1, 1);
  SetOverlayColour();
  // The values by page: 1 the stage slot and stage effect; 2 and 3 the six
  // values of the first and the second singer. Slots name their rows
  // through the edit's slot table.
  CKruEditData* edit = editData_;
  if (page == 1) {
    ScreenPrintf(kInfoX, kInfoLineY[0], "STAGE");
    PrintCatalogueName(kInfoLineY[1], "STAGE",
                       edit ? RowName(edit->GetStageEntry(editInfo_[kInfoStageSlot])) : nullptr);
    PrintCatalogueName(kInfoLineY[2], "EFFECT",
                       edit ? RowName(edit->GetEffectEntry(editInfo_[kInfoStageEffect])) : nullptr);
  } else if (page == 2 || page == 3) {
    const int32_t* values = &editInfo_[(page - 2) * kInfoSingerValues];
    ScreenPrintf(kInfoX, kInfoLineY[0], "SINGER %d", page - 1);
    PrintCatalogueName(kInfoLineY[1], "MOTION", edit ? RowName(edit->GetMotionEntry(values[kInfoMotion])) : nullptr);
    PrintCatalogueName(kInfoLineY[2], "ITEM", edit ? RowName(edit->GetHandItemEntry(values[kInfoHandItems])) : nullptr);
    // The names of expression presets, singer settings and face values are
    // the edit menus' own tables: their numbers stand in for them.
    static constexpr const char* kNumberedLabels[4] = {"FACE", "SETTING", "MOUTH", "EXTRA"};
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t value = values[kInfoExpression + i];
      if (value < 0) {
        ScreenPrintf(kInfoX, kInfoLineY[3 + i], "%s", kNumberedLabels[i]);
      } else {
        ScreenPrintf(kInfoX, kInfoLineY[3 + i], "%s %d", kNumberedLabels[i], value);
      }
    }
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  PrintTimeLines(editData_, currentTime_);
}

}  // namespace play
