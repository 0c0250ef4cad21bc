// The profile-card scene's received cards: the list of the 50 slots, the
// card view and its detail page (also embedded in another scene),
// protecting, annotating and deleting a card.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/cards/ProfileCardView.h"
#include "game/hub/cards/ProfileStatistics.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CProfileScene.h"
#include "game/hub/scenes/ProfileCardKeys.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CWindowBase.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

constexpr int32_t kSeCancel = 4;
constexpr int32_t kSeStep = 2;
constexpr int32_t kSeDecide = 3;

constexpr float kListX = 7.0f;
constexpr float kListY = 67.0f;
constexpr float kListColumns = 18.0f;
constexpr float kListRows = 6.0f;

constexpr int32_t kCounterX = 348;
constexpr int32_t kCounterY = 204;
constexpr float kListPortraitX = 350.0f;
constexpr float kListPortraitY = 90.0f;
// The memo on its dark strip.
constexpr int32_t kMemoX = 20;
constexpr int32_t kMemoY = 233;
constexpr int32_t kStripRect = 0;
constexpr float kStripY = 229.0f;
constexpr float kStripHeight = 18.0f;
constexpr float kStripDepth = 9.0f;
constexpr float kArrowY = 135.0f;
constexpr float kArrowLeftX = 8.0f;
constexpr float kArrowRightX = 448.0f;
constexpr float kArrowNudge = 3.0f;
constexpr int32_t kDetailCounterX = 360;
constexpr int32_t kDetailCounterY = 56;
constexpr float kDetailMarkX = 360.0f;
constexpr float kDetailMarkY = 74.0f;

// Puts a dark strip across the screen with the card's memo on it. The strip is a UI rectangle of
// its own and not part of a window, so whoever leaves the page has to call HideMemo.
void ShowMemo(const tagProfileCard& card) {
  CUiContext::FillRect(kStripRect, 0, 0, 0, 160, 0.0f, kStripY, 480.0f, kStripHeight, kStripDepth);
  CUiContext::ShowRect(kStripRect, 1);
  const std::string_view memo = card.GetMemo();
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // The memo is a string view with its own length, so the print is bounded by that length and not
  // by a terminator.
  ScreenPrintf(kMemoX, kMemoY, "%.*s", static_cast<int>(memo.size()), memo.data());
}

void HideMemo() { CUiContext::RemoveRect(kStripRect); }

// The arrows, each nudged outwards while its direction is held.
void ShowArrows(uint8_t visible) {
  // L counts as left and R as right. While held, the left arrow moves from x 8 to 5 and the right
  // one from 448 to 451. Without a pad state both stay at rest.
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const CPadState* pad = GetPadState();
  const bool left = pad != nullptr && (pad->IsHeld(kPadLeft) || pad->IsHeld(kPadL));
  const bool right = pad != nullptr && (pad->IsHeld(kPadRight) || pad->IsHeld(kPadR));
  sprites.SetPosition(kProfileSpriteGroup, kSpriteArrowLeft, kArrowLeftX - (left ? kArrowNudge : 0.0f), kArrowY);
  sprites.SetPosition(kProfileSpriteGroup, kSpriteArrowRight, kArrowRightX + (right ? kArrowNudge : 0.0f), kArrowY);
  sprites.SetVisible(kProfileSpriteGroup, kSpriteArrowLeft, visible);
  sprites.SetVisible(kProfileSpriteGroup, kSpriteArrowRight, visible);
}

// The page a card action opens, after the window or the view has closed.
CProfileScene::Handler ActionPage(int32_t result) {
  // Covers the two buttons that lead to a question page; a null answer tells the caller that the
  // result opens nothing.
  switch (result) {
    case ui::kWindowButton5:
      return &CProfileScene::ProtectPage;
    case ui::kWindowButton6:
      return &CProfileScene::DeletePage;
    default:
      return nullptr;
  }
}

}  // namespace

// Finds the nearest filled slot in one direction. With fewer than two cards there is nowhere to go
// and the current slot is returned.
int32_t CProfileScene::StepCard(int32_t direction) const {
  if (CountReceivedCards(*save) < 2) return cardSlot;
  for (int32_t n = 1; n < kReceivedCards; ++n) {
    // The remainder of a negative number is negative in C++, hence the added kReceivedCards. From
    // slot 0 backwards, -1 % 50 is -1, and adding 50 gives slot 49. As `n` stops at 49, the search
    // does not come back to its own slot.
    const int32_t slot = ((cardSlot + direction * n) % kReceivedCards + kReceivedCards) % kReceivedCards;
    if (!save->GetReceivedCard(slot)->IsEmpty()) return slot;
  }
  return cardSlot;
}

// Redrawn on each frame of the list from `selected`. Rows below `cardCount` are taken as cards:
// with three cards, row 1 prints " 02/03" and row 5 prints "---/03". With no cards at all both
// halves are dashes.
void CProfileScene::DrawReceivedRow() {
  const bool onCard = selected >= 0 && selected < cardCount;
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  if (cardCount == 0) {
    ScreenPrintf(kCounterX, kCounterY, "---/---");
  } else if (onCard) {
    ScreenPrintf(kCounterX, kCounterY, " %02d/%02d", static_cast<int>(selected + 1), static_cast<int>(cardCount));
  } else {
    ScreenPrintf(kCounterX, kCounterY, "---/%02d", static_cast<int>(cardCount));
  }
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const tagProfileCard* card = onCard ? save->GetReceivedCard(selected) : nullptr;
  const int32_t frame = card != nullptr ? PortraitFrame(card->singerChoice) : kNoPortrait;
  // Without a portrait the sprite keeps its old frame and is only hidden.
  if (frame != kNoPortrait) {
    sprites.SetFrame(kProfileSpriteGroup, kSpritePortrait, kProfilePortraitSlot, frame);
    sprites.SetPosition(kProfileSpriteGroup, kSpritePortrait, kListPortraitX, kListPortraitY);
  }
  sprites.SetVisible(kProfileSpriteGroup, kSpritePortrait, frame != kNoPortrait ? 1 : 0);
  if (card != nullptr) {
    ShowMemo(*card);
  } else {
    HideMemo();
  }
}

// On kOpen it builds one row for each slot, empty ones included, so a row number is also a slot
// number. On kRun it waits for a window result and turns it into the next page.
void CProfileScene::ReceivedList() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileTop0 + 5);
      cardCount = CountReceivedCards(*save);
      ui::CUiListMenu* list = OpenList(kListX, kListY, kListColumns, kListRows, nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::TopMenu);
        return;
      }
      for (int32_t slot = 0; slot < kReceivedCards; ++slot) {
        const tagProfileCard& card = *save->GetReceivedCard(slot);
        // The labels live in the scene object and outlast the list window: ProtectPage and
        // DeletePage show `labels[cardSlot]` in their questions.
        char* label = labels[slot];
        if (card.IsEmpty()) {
          std::snprintf(label, kProfileLabelBytes, "%02d%s%s", static_cast<int>(slot + 1),
                        GetHubText(kTextProfileSeparator), GetHubText(kTextProfileEmptySlot));
        } else {
          const std::string_view name = card.GetName();
          std::snprintf(label, kProfileLabelBytes, "%02d%s%.*s", static_cast<int>(slot + 1),
                        GetHubText(kTextProfileSeparator), static_cast<int>(name.size()), name.data());
        }
        ui::CutGameText(label, kProfileLabelBytes - 1);
        list->AddItem(label, slot);
        if (card.IsEmpty()) {
          // An empty slot can be moved over but not decided on, and it gets none of the extra
          // buttons set up below for cards.
          list->SetDecideAllowed(slot, 0);
          continue;
        }
        list->SetButton5React(slot, 1);
        list->SetButton5Allowed(slot, 1);
        list->SetButton6React(slot, 1);
        list->SetButton6Allowed(slot, 1);
        list->SetButton7React(slot, 1);
        list->SetButton7Allowed(slot, 1);
        if (card.IsProtected()) list->SetItemFlag(slot, Window::kIconMark, 1);
      }
      receivedCursor = std::clamp(receivedCursor, 0, kReceivedCards - 1);
      list->SetSelected(receivedCursor);
      // The row handed over lies three above the cursor, but not below 0: cursor 10 gives 7 and
      // cursor 2 gives 0.
      list->SetCursorRow(std::max(0, receivedCursor - 3));
      // Set by hand because the page draws its row before Input refreshes `selected` in the same
      // round.
      selected = receivedCursor;
      ShowPage();
      return;
    }
    case kRun: {
      DrawReceivedRow();
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowNoResult) return;
      // Remembered before any way out is taken, so the list reopens on the same row whichever page
      // comes next.
      receivedCursor = selected;
      if (result == ui::kWindowCancel) {
        HideMemo();
        ui::GetSpriteManager().SetVisible(kProfileSpriteGroup, kSpritePortrait, 0);
        ClosePage(&CProfileScene::TopMenu);
        return;
      }
      // A result on a row without a card is ignored and the list stays open.
      if (selected < 0 || selected >= kReceivedCards || save->GetReceivedCard(selected)->IsEmpty()) return;
      cardSlot = selected;
      // The text entry page is shared, so it is told where to return after the memo. It is set for
      // every action, but matters only for kWindowButton7.
      memoReturn = &CProfileScene::ReceivedList;
      Handler next = nullptr;
      if (result == ui::kWindowDecide) {
        next = &CProfileScene::CardView;
      } else if (result == ui::kWindowButton7) {
        textTarget = kTargetMemo;
        next = &CProfileScene::TextEntry;
      } else {
        next = ActionPage(result);
      }
      // An unknown result leaves the list open, with memo and portrait untouched.
      if (next == nullptr) return;
      // The strip and the portrait do not belong to the window, so closing it would leave them on
      // the screen.
      HideMemo();
      ui::GetSpriteManager().SetVisible(kProfileSpriteGroup, kSpritePortrait, 0);
      ClosePage(next);
      return;
    }
    default:
      return;
  }
}

void CProfileScene::CardView() { RunCard(false); }

void CProfileScene::CardDetail() { RunCard(true); }

// Both card pages run through here. They have no window, so RunWaits is not used: the first frame
// sets the header and the count, and each later one draws the card, reads the buttons and perhaps
// changes the page directly through SetPage.
void CProfileScene::RunCard(bool detail) {
  if (step == kOpen) {
    SetHeader(kTextProfileTop0 + 5);
    cardCount = CountReceivedCards(*save);
    step = kRun;
    return;
  }
  const tagProfileCard* card = save->GetReceivedCard(cardSlot);
  // The slot may hold no card, for example when the embedding scene named an empty one. Embedded,
  // the view ends and its handler list is emptied; otherwise the received list takes over.
  if (card == nullptr || card->IsEmpty()) {
    HideProfileCard();
    if (embedded) {
      embeddedStep = kEmbeddedDone;
      SetPage(nullptr);
    } else {
      SetPage(&CProfileScene::ReceivedList);
    }
    return;
  }
  ProfileCardFace face;
  DescribeProfileCard(*card, face);
  if (detail) {
    // The card's own statistics with its slot counter and protected mark.
    ProfileStatistics statistics;
    StatisticsOfCard(*card, statistics);
    PrintStatistics(statistics);
    ScreenPrintf(kDetailCounterX, kDetailCounterY, "%02d/%02d", static_cast<int>(cardSlot + 1),
                 static_cast<int>(cardCount));
    // On the card's plate; the mark right of the rows.
    ui::CSpriteManager& sprites = ui::GetSpriteManager();
    sprites.SetVisible(kProfileSpriteGroup, kSpriteCardPlate, 1);
    sprites.SetPosition(kProfileSpriteGroup, kSpriteProtected, kDetailMarkX, kDetailMarkY);
    sprites.SetVisible(kProfileSpriteGroup, kSpriteProtected, face.protectedMark ? 1 : 0);
  } else {
    DrawProfileCard(face, cardSlot, cardCount);
    ShowMemo(*card);
  }
  ShowArrows(cardCount >= 2 ? 1 : 0);
  uint16_t pressed = 0;
  uint16_t repeated = 0;
  if (const CPadState* pad = GetPadState()) {
    pressed = static_cast<uint16_t>(pad->GetPressedMask());
    // Only the four stepping buttons are read with key repeat, so holding one leafs through the
    // cards while the others need a fresh press. Each button sets the bit of its own number in the
    // mask.
    for (int32_t button : {kPadLeft, kPadRight, kPadL, kPadR}) {
      if (pad->IsRepeated(button)) repeated = static_cast<uint16_t>(repeated | (1u << button));
    }
  }
  Handler next = nullptr;
  const CardAction action = DecideCardKeys(pressed, repeated, embedded != 0, detail, cardCount);
  switch (action) {
    case CardAction::kPrevious:
    case CardAction::kNext: {
      const int32_t slot = StepCard(action == CardAction::kNext ? 1 : -1);
      // The step sound is left out when StepCard found no other card. The page stays installed,
      // and the new slot is drawn on the next frame.
      if (slot != cardSlot) {
        cardSlot = slot;
        GetSoundManager().PlaySe(kSeStep, 0);
      }
      return;
    }
    case CardAction::kBack:
      GetSoundManager().PlaySe(kSeCancel, 0);
      // The player may have stepped on to another card, so the list reopens on the one seen last.
      receivedCursor = cardSlot;
      next = &CProfileScene::ReceivedList;
      break;
    case CardAction::kEndEmbedded:
      GetSoundManager().PlaySe(kSeCancel, 0);
      // `next` stays null, so SetPage below empties the handler list, and RunEmbedded returns 1 in
      // this same call.
      embeddedStep = kEmbeddedDone;
      break;
    case CardAction::kDetail:
      next = &CProfileScene::CardDetail;
      break;
    case CardAction::kView:
      next = &CProfileScene::CardView;
      break;
    case CardAction::kProtect:
      next = &CProfileScene::ProtectPage;
      break;
    case CardAction::kDelete:
      next = &CProfileScene::DeletePage;
      break;
    case CardAction::kMemo:
      textTarget = kTargetMemo;
      // The memo editor returns to whichever of the two card pages opened it.
      memoReturn = detail ? &CProfileScene::CardDetail : &CProfileScene::CardView;
      next = &CProfileScene::TextEntry;
      break;
    default:
      return;
  }
  // Going back has already played the cancel sound, and the embedded end has no next page; the
  // remaining actions get the decide sound.
  if (next != nullptr && next != &CProfileScene::ReceivedList) GetSoundManager().PlaySe(kSeDecide, 0);
  // With no window to close, everything this page drew must be hidden here before the next page is
  // installed.
  HideProfileCard();
  HideMemo();
  ShowArrows(0);
  SetPage(next);
}

// Asks before switching the card's protection on or off. The checks come before the window is
// made, because OpenMessage replaces the page at once and would leave an open window behind.
void CProfileScene::ProtectPage() {
  if (RunWaits()) return;
  tagProfileCard* card = save->GetReceivedCard(cardSlot);
  switch (step) {
    case kOpen: {
      if (card == nullptr || card->IsEmpty()) {
        SetPage(&CProfileScene::ReceivedList);
        return;
      }
      // The limit is tested only for a card that is not yet protected, so protection can still be
      // taken off when the limit is reached.
      if (!card->IsProtected() && save->IsProtectLimitReached()) {
        OpenMessage(kTextProfileProtectLimit, &CProfileScene::ReceivedList);
        return;
      }
      std::snprintf(messageLines[0], kProfileMessageBytes, "%s",
                    GetHubText(card->IsProtected() ? kTextProfileUnprotect : kTextProfileProtect));
      std::snprintf(messageLines[1], kProfileMessageBytes, "%s", labels[cardSlot]);
      if (!OpenMessageWindow(2, true)) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::ReceivedList);
        return;
      }
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowDecide && card != nullptr) {
        card->SetProtected(card->IsProtected() ? 0 : 1);
        // Marks the save data as changed, for the save request made when the scene is left.
        edited = 1;
      }
      // Both answers lead back to the list, which is built anew and so shows the changed mark. Any
      // other result keeps the question open.
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) ClosePage(&CProfileScene::ReceivedList);
      return;
    }
    default:
      return;
  }
}

// Follows the same steps as ProtectPage. A protected card is refused with a message before the
// question is asked, so its protection has to be taken off first.
void CProfileScene::DeletePage() {
  if (RunWaits()) return;
  tagProfileCard* card = save->GetReceivedCard(cardSlot);
  switch (step) {
    case kOpen: {
      if (card == nullptr || card->IsEmpty()) {
        SetPage(&CProfileScene::ReceivedList);
        return;
      }
      if (card->IsProtected()) {
        OpenMessage(kTextProfileDeleteProtected, &CProfileScene::ReceivedList);
        return;
      }
      std::snprintf(messageLines[0], kProfileMessageBytes, "%s", GetHubText(kTextProfileDelete));
      std::snprintf(messageLines[1], kProfileMessageBytes, "%s", labels[cardSlot]);
      if (!OpenMessageWindow(2, true)) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::ReceivedList);
        return;
      }
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      // The count and the edited mark change only when the removal reports 1. The removal is tried
      // once, since ClosePage below moves the step on from kRun.
      if (result == ui::kWindowDecide && RemoveReceivedCard(*save, cardSlot, 0) == 1) {
        cardCount = CountReceivedCards(*save);
        edited = 1;
      }
      // The list closes over either answer; on reopening it counts the cards again and rebuilds
      // all its rows, so no row of the removed card remains.
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) ClosePage(&CProfileScene::ReceivedList);
      return;
    }
    default:
      return;
  }
}

}  // namespace hub
