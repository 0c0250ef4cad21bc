// The singer menu's fixture with its two bare singers (no model, no
// motions) on an edit at 120 BPM in 4/4 that holds every kind's slot-0 default and
// motions in motion slots 0 to 2 (motions 0, 3 and 5), and the file loader
// ready on no disc: a model asked for is not found.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "game/app/CKruEditData.h"
#include "game/app/EditChart.h"
#include "game/app/files/CKruFile.h"
#include "tests/game/edit/singer/SingerMenuFixture.h"

namespace edit_test {

class TwoSingerMenuFixture : public SingerMenuFixture {
 protected:
  void SetUp() override {
    SingerMenuFixture::SetUp();
    ASSERT_EQ(GetKruFile().Init(), 1);
    edit->ClearChart();
    edit->ClearTempos();
    edit->SetTempo(0, 120);
    edit->ClearTimeSignatures();
    edit->SetTimeSignature(0, 3);
    edit->GetChart().slots[kEditMotionSlotFirst + 1] = 3;
    edit->GetChart().slots[kEditMotionSlotFirst + 2] = 5;
    UseTwoSingers();
    edit->GetEventList()->ResetWithDefaults(true);
  }
  // The group of `item` opened from the top page at (measure, slot); then
  // frames until its sub-state `subState` is -1 and running.
  void OpenGroupList(int32_t measure, int32_t slot, int32_t item, const int32_t& subState) {
    OpenTop(measure, slot);
    Choose(item);
    RunUntil([&] { return subState == -1 && menu->pageStep == 2; });
  }
  // Frames without presses until the confirm window takes input, then its
  // answer: CIRCLE (yes) or CROSS (no), and frames until it has gone.
  void AnswerConfirm(bool yes) {
    RunUntil([] { return ui::CUiContext::GetWindowState(0) == ui::kWindowOpen; });
    Frame({yes ? kPadCircle : kPadCross});
    RunUntil([&] { return menu->confirmRunning == 0; });
  }
};

}  // namespace edit_test
