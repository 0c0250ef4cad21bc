// The camera menu's effect page: "no effect" and the edit's effect slots as
// a list, with a playback speed of 0 to 300 percent on LEFT and RIGHT (by 5
// once held for 3 seconds). The highlighted effect plays at the chosen
// speed; CIRCLE writes the effect event at the cursor, CROSS plays the
// stored one again.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kArrowFrame = 46;
constexpr int32_t kGreyArrowFrame = 47;
// Effects from this catalogue number on restart with a new speed only once
// the speed button is let go.
constexpr int32_t kLastRestartingEffect = 17;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

// Turns a whole percent into the factor the edit's calls take: 150 gives 1.5.
float Speed(int32_t percent) { return static_cast<float>(percent) / 100.0f; }

}  // namespace

// Loads the event in effect at the cursor into currentEffect and effectSpeed and plays it,
// replacing whatever the page had chosen. A slot of -1 stands for no effect; nothing is played
// then, and the speed reads 100 unless the call wrote another one.
void CEditCameraMenu::PlayEffectAtCursor() {
  int32_t slot = -1;
  float speed = 1.0f;
  if (!edit->GetStageEffectInEffect(&slot, &speed)) slot = -1;
  currentEffect = slot;
  effectSpeed = static_cast<int32_t>(100.0f * speed);
  if (slot != -1) edit->PlayStageEffect(slot, absoluteTime, Speed(effectSpeed));
}

// Runs one step per call. Entering builds the sprites and the list, settling lets one call pass,
// and running reads the pad and keeps the preview in line with the highlighted row. A leaving call
// sets pageStep to kStepLeave just long enough to reach the clean-up, which puts it back to
// kStepEnter for the next visit.
void CEditCameraMenu::UpdateEffectPage() {
  switch (pageStep) {
    case kStepEnter: {
      SetCategoryPath(edit::kEditTextCameraEffectLabel);
      session->ShowHelpPanel(Text(edit::kEditTextCameraHelpEffectPage));
      session->ShowNoticeBanner({51, 47, 2, 11});
      ShowMenuSprites(false);
      Sprites().CreateSprite(kGroup, 0, kSpeedPanelSprite, 48, 1, 328.0f, 54.0f, 3.0f);
      Sprites().CreateSprite(kGroup, 0, kSpeedLeftSprite, kArrowFrame, 1, 392.0f, 57.0f, 2.9f);
      Sprites().CreateSprite(kGroup, 0, kSpeedRightSprite, kArrowFrame, 1, 454.0f, 57.0f, 2.9f);
      Sprites().SetMirror(kGroup, kSpeedRightSprite, 1, 0);
      // Has to come before SetSelection below, which starts the list on the currentEffect loaded
      // here.
      PlayEffectAtCursor();
      scrollList->Clear();
      scrollList->SetEnabled(true);
      // One row more than there are effects: row r stands for effectList[r - 1], and row 0 for no
      // effect.
      scrollList->SetCount(effectCount + 1);
      scrollList->SetItemText(0, Text(edit::kEditTextCameraNoEffect));
      for (int32_t i = 0; i < effectCount; ++i) {
        const stage::EffectCatalogueRow* row = edit->GetEffectEntry(effectList[i]);
        scrollList->SetItemText(i + 1, row != nullptr ? row->name : "");
      }
      scrollList->SetSelection(currentEffect == -1 ? 0 : FindEffectPosition(currentEffect) + 1);
      heldTime = 0.0f;
      speedChanged = restartHeldBack = 0;
      pageStep = kStepSettle;
      break;
    }
    // No input is read in this call or in the one that built the page.
    case kStepSettle:
      pageStep = kStepRun;
      break;
    case kStepRun: {
      const CPadState* pad = GetPadState();
      if (pad != nullptr && pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        edit->PutStageEffect(currentEffect, -1, Speed(effectSpeed));
        state = kStateTop;
        pageStep = kStepLeave;
      } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
        PlaySound(4);
        edit->StopStageEffects();
        // The page writes nothing to the edit before CIRCLE, so reading the event again is enough
        // to drop the choice made here.
        PlayEffectAtCursor();
        state = kStateTop;
        pageStep = kStepLeave;
      } else if (pad != nullptr && (pad->IsRepeated(kPadRight) || pad->IsRepeated(kPadLeft))) {
        // RIGHT wins if both repeat. heldTime is the sum up to the previous call, as it grows
        // further down. An unchanged result makes no sound and asks for no restart.
        const int32_t next = StepEffectSpeed(effectSpeed, pad->IsRepeated(kPadRight) ? 1 : -1, heldTime);
        if (next != effectSpeed) {
          effectSpeed = next;
          PlaySound(2);
          speedChanged = 1;
        }
      } else if (scrollList->HandleInput() != 0) {
        PlaySound(2);
      }
      if (pageStep != kStepRun) {
        // What plays now is not what the session last applied.
        session->applied.effectSpeed = -1;
        Sprites().DeleteSprite(kGroup, kSpeedPanelSprite);
        Sprites().DeleteSprite(kGroup, kSpeedLeftSprite);
        Sprites().DeleteSprite(kGroup, kSpeedRightSprite);
        pageStep = kStepEnter;
        break;
      }
      const bool held = pad != nullptr && (pad->IsHeld(kPadRight) || pad->IsHeld(kPadLeft));
      if (held) {
        heldTime += frameTime;
        // The range check keeps -1, no effect, from indexing the slot table; the number -1 then
        // holds no restart back.
        const int32_t number = currentEffect >= 0 && currentEffect < kEffectListSize
                                   ? edit->GetSlotTable()[kEditEffectSlotFirst + currentEffect]
                                   : -1;
        restartHeldBack = number > kLastRestartingEffect ? 1 : 0;
      } else {
        heldTime = 0.0f;
        restartHeldBack = 0;
      }
      Sprites().SetFrame(kGroup, kSpeedLeftSprite, 0, effectSpeed == 0 ? kGreyArrowFrame : kArrowFrame);
      Sprites().SetFrame(kGroup, kSpeedRightSprite, 0, effectSpeed == kMaxEffectSpeed ? kGreyArrowFrame : kArrowFrame);
      ScreenPrintf(340, 57, Text(edit::kEditTextCameraSpeedLine), effectSpeed);
      const int32_t row = scrollList->GetSelection();
      if (row > 0 && row <= effectCount) {
        const int32_t slot = effectList[row - 1];
        // A newly highlighted effect starts at once with the speed already chosen, even while
        // restarts are held back.
        if (slot != currentEffect) {
          currentEffect = slot;
          edit->StopStageEffects();
          edit->PlayStageEffect(slot, absoluteTime, Speed(effectSpeed));
        } else if (speedChanged != 0 && restartHeldBack == 0) {
          // The flag stays set while a restart is held back, so several speed steps end in one
          // restart, in the first call that finds both buttons up.
          speedChanged = 0;
          edit->PlayStageEffect(slot, absoluteTime, Speed(effectSpeed));
        }
      } else if (currentEffect != -1) {
        // Row 0 lands here; the test against -1 stops the effects once and not in each call.
        currentEffect = -1;
        edit->StopStageEffects();
      }
      break;
    }
    default:
      pageStep = kStepEnter;
      break;
  }
}
