// The present scene's states: each opens its window in SetPresentState,
// runs in its handler and closes before the next opens.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CatalogueGoods.h"
#include "game/app/CatalogueItems.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRPresent.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/PresentPlaces.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/VRTitleBar.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/UiWindow.h"

namespace LumisongRoom {
namespace {

// Banner contexts of the states.
constexpr int32_t kChooseBanner = 11;
constexpr int32_t kQuestionBanner = 3;
constexpr int32_t kNoticeBanner = 4;
constexpr float kDefaultPosition = -1.0f;
constexpr int32_t kHints = 1;
constexpr float kTitleUnitWidth = 6.0f;
constexpr int32_t kMissingColumns = 12;
// The panel's owned count runs to the stock limit.
constexpr int32_t kStockTotal = app::kCatalogueStockLimit;

constexpr int32_t kAnswerYes = ui::kWindowDecide;
constexpr int32_t kAnswerNo = ui::kWindowCancel;

int32_t CategoryOf(int32_t kind) { return kind - kItemKindFirst; }
// The catalogue picture of extra content of item kind 1 is this, kinds 2
// and 3 the next ones.
constexpr int32_t kPictureExtraItem0 = 15;

// A plain message of one or two fixed lines, a row each, at least as wide
// as the item-missing message.
void OpenPlainLines(CVRMessageWindow& message, int32_t id, const char* first, const char* second) {
  // The window gets its size when it opens, so the longest line is found first: lines of 10 and 15
  // characters give 15 columns, a single one of 8 gives 12. A null second line means one row.
  int32_t columns = std::max(kMissingColumns, CVRMessageWindow::CharactersOf(first));
  if (second != nullptr) columns = std::max(columns, CVRMessageWindow::CharactersOf(second));
  message.OpenSizedPlainMessage(id, kDefaultPosition, kDefaultPosition, columns, second != nullptr ? 2 : 1, first);
  if (second != nullptr) message.AddLine(second, 0);
}

int32_t ExtraItemCount() {
  const CDlcList* list = GetRoomDlcList();
  return list != nullptr ? list->GetCount() : 0;
}

}  // namespace

// Opens a state without closing the one before; RunPresentState calls it only after the old window
// has been released. The choose state returns early because it alone keeps a title plate, while
// the other known states end at DeleteTitleBar. An unknown value opens nothing.
void CKruVRPresent::SetPresentState(int32_t value) {
  state = value;
  switch (value) {
    case kStateChoose: {
      // The reopened list shows its item anew (its stock may have changed).
      shownEntry = -1;
      itemList.Reset();
      itemList.OpenWindow(kLayoutTypeSelect);
      SetBannerContext(kChooseBanner, true);
      panel.Show(0);
      CreateTitleBar(static_cast<int32_t>(std::strlen(GetRoomText(kTextPresentTitle))), kTitleUnitWidth);
      return;
    }
    case kStateConfirm: {
      const char* format = GetRoomText(kTextPresentAsk);
      // A disc text without its one string argument is shown as it stands.
      const char* conversion = std::strchr(format, '%');
      // The text serves as a format only if its single percent sign is followed by s. "Give %s?"
      // takes the item name, while "100%", "%d" or two signs are printed unchanged, since a wrong
      // conversion would misread the arguments.
      if (conversion != nullptr && conversion[1] == 's' && std::strchr(conversion + 1, '%') == nullptr) {
        std::snprintf(questionText, sizeof questionText, format, itemName);
      } else {
        std::snprintf(questionText, sizeof questionText, "%s", format);
      }
      message.OpenMessage(kConfirmWindowId, kDefaultPosition, kDefaultPosition, questionText, kHints);
      message.AddLine(GetRoomText(kTextPresentAskLine), 0);
      message.Show(1);
      panel.Show(0);
      SetBannerContext(kQuestionBanner, false);
      break;
    }
    case kStateGive:
      panel.Show(0);
      // Never shown: the give state only waits for the gift's load.
      message.OpenMessage(kGiveWindowId, 0.0f, 0.0f, GetRoomText(kTextPresentGive), kHints);
      ui::CUiContext::FocusWindow(kGiveWindowId);
      break;
    case kStateReaction:
      OpenPlainLines(message, kReactionWindowId, GetRoomText(kTextPresentReaction), nullptr);
      message.Show(1);
      SetBannerContext(kNoticeBanner, false);
      break;
    case kStateShown:
      ApplyCameraPreset(PresentCameraOfKind(itemKind));
      // The gift is in this record by now: LoadGift filled it and RunReaction gave it its place.
      // It is shown only here, after the camera has turned to that place.
      if (CKruVRBase* base = GetRoomBase(); base != nullptr && IsItemKind(itemKind)) {
        base->SetItemShown(base->GetRoomStageBlock().items[kPresentSlotBase + itemKind], true);
      }
      OpenPlainLines(message, kShownWindowId, GetRoomText(kTextPresentShown0), GetRoomText(kTextPresentShown1));
      message.Show(1);
      SetBannerContext(kNoticeBanner, false);
      break;
    case kStateLeave:
      message.OpenMessage(kLeaveWindowId, kDefaultPosition, kDefaultPosition, GetRoomText(kTextPresentAskLeave),
                          kHints);
      message.Show(1);
      SetBannerContext(kQuestionBanner, false);
      break;
    case kStateMissing:
      OpenPlainLines(message, kMissingWindowId, GetRoomText(kTextPresentMissing0), GetRoomText(kTextPresentMissing1));
      message.Show(1);
      SetBannerContext(kNoticeBanner, false);
      break;
    default:
      return;
  }
  DeleteTitleBar();
}

// Closing takes two calls. The first, without release, starts the window's closing and sets
// stateClosing; RunPresentState makes the second once the animation is over, and that one deletes
// the window and sets the state to none. nextState is untouched, so callers may set it before or
// after.
void CKruVRPresent::ClosePresentState(bool release) {
  if (state == kStateChoose) {
    if (release) {
      ReleaseItemList();
    } else {
      itemList.CloseWindow(false);
    }
  } else if (release) {
    message.Close();
  } else {
    message.Show(0);
  }
  stateClosing = 1;
  if (release) {
    state = kStateNone;
    stateClosing = 0;
  }
}

// The order matters: wait out an animation, release the closing window, open the next state's, and
// only in a later frame run its handler. Otherwise a handler would poll a window still on its way
// in or out.
void CKruVRPresent::RunPresentState() {
  if (state == kStateNone) return;
  const int32_t focused = ui::CUiContext::GetFocusedWindowState();
  if (focused == ui::kWindowOpening || focused == ui::kWindowClosing) return;
  if (stateClosing != 0) ClosePresentState(true);
  if (nextState != kStateNone) {
    SetPresentState(nextState);
    nextState = kStateNone;
    return;
  }
  switch (state) {
    case kStateChoose:
      RunChoose();
      break;
    case kStateConfirm:
      RunConfirm();
      break;
    case kStateGive:
      RunGive();
      break;
    case kStateReaction:
      RunReaction();
      break;
    case kStateShown:
      RunShown();
      break;
    case kStateLeave:
      RunLeave();
      break;
    case kStateMissing:
      RunMissing();
      break;
    default:
      break;
  }
}

void CKruVRPresent::ReleaseItemList() {
  itemList.CloseWindow(true);
  // The closed window is deleted in the set's next update.
  itemList.Update();
  itemList.Reset();
}

void CKruVRPresent::RefreshPanel(bool obtained, bool hasOne) {
  const int32_t category = CategoryOf(itemKind);
  // Extra content has the catalogue's pictures of its own.
  const app::CataloguePicture picture =
      app::GetCataloguePicture(extra != 0 ? kPictureExtraItem0 + category : category, itemIndex);
  panel.SetPicture(picture);
  const CKruSaveData& save = GetGameData().GetSaveData();
  UnlockKind kind{};
  // Extra content shows a count of 0, and so does an item kind for which no unlock kind is found.
  const int32_t owned = extra == 0 && GetItemUnlockKind(itemKind, kind) ? save.GetOwnedCount(kind, itemIndex) : 0;
  panel.SetTexts(category, itemIndex, extra, extra == 0 && obtained ? 1 : 0, owned, kStockTotal);
  shownEntry = itemIndex;
  shownCategory = itemKind;
  shownHasOne = hasOne ? 1 : 0;
  shownExtra = extra;
}

// Updates the list first and then reads window, column and row from it, so the panel follows the
// cursor in the same frame. A decision counts only for an item that is both obtained and in stock;
// others are passed over.
void CKruVRPresent::RunChoose() {
  const int32_t result = itemList.Update();
  const int32_t window = itemList.GetCurrentWindow();
  if (result == kLayoutResultTypeCancelled) {
    panel.Show(0);
    ClosePresentState(false);
    nextState = kStateLeave;
    return;
  }
  // Only the item windows show an item; none while one closes towards the
  // type choice or the wait for the extra-content list.
  const int32_t next = itemList.GetNextWindow();
  if ((window != kLayoutItemWindow && window != kLayoutExItemWindow) || next == kLayoutTypeSelect ||
      next == kLayoutWaitWindow) {
    panel.Show(0);
    return;
  }
  // The item window's column is the item kind's, the extra-item window's
  // page is the kind's extra-content list.
  itemKind = itemList.GetColumn() + kItemKindFirst;
  itemIndex = itemList.GetRow();
  extra = window == kLayoutExItemWindow ? 1 : 0;
  const CKruSaveData& save = GetGameData().GetSaveData();
  const PresentItem item = ChosenItem();
  const bool obtained = IsPresentObtained(save, item, ExtraItemCount());
  const bool hasOne = HasPresentInStock(save, item);
  // The position alone is not enough: row 4 of the built-in items and row 4 of the extra ones of
  // the same kind differ only in the extra flag.
  if (shownEntry != itemIndex || shownCategory != itemKind || shownHasOne != (hasOne ? 1 : 0) || shownExtra != extra) {
    RefreshPanel(obtained, hasOne);
  }
  panel.Show(1);
  if (result != kLayoutResultDecided || !obtained || !hasOne) return;
  // Decided before the question, because RunConfirm loads the model only for a favourite. The name
  // is copied, as the question is built from it in a later frame, and is cut to fit itemName.
  reaction = DecidePresentReaction(GetGameData().GetRoomCharacter(), item);
  std::snprintf(itemName, sizeof itemName, "%s", GetPresentItemName(item));
  panel.Show(0);
  ClosePresentState(false);
  nextState = kStateConfirm;
}

// Any other poll result leaves the question open. Yes starts the gift's load at once if the item
// is a favourite, and the busy loader then holds back the give state. No forgets the item, which
// RunChoose sets again from the list.
void CKruVRPresent::RunConfirm() {
  const int32_t answer = message.Poll();
  if (answer == kAnswerYes) {
    if (reaction == kReactionFavourite) LoadGift();
    nextState = kStateGive;
  } else if (answer == kAnswerNo) {
    reaction = kReactionNone;
    itemKind = -1;
    nextState = kStateChoose;
  } else {
    return;
  }
  ClosePresentState(false);
}

void CKruVRPresent::LoadGift() {
  CKruVRBase* base = GetRoomBase();
  if (base == nullptr || loader == nullptr || !IsItemKind(itemKind)) return;
  tagDerivedItemInfo& record = base->GetRoomStageBlock().items[kPresentSlotBase + itemKind];
  // The gift shown before in this place makes room for the new one.
  if (!record.IsEmpty()) {
    base->SetItemShown(record, false);
    record.model.Release();
    for (stage::CModelObject& fire : record.fires) fire.Release();
  }
  const PresentItem item = ChosenItem();
  record.ResetLayout();
  record.kindWord = GetSurfaceKindOfItemKind(itemKind);
  record.itemId = GetPresentItemId(item);
  record.fireVariant = 0;
  const int32_t file = item.extra ? itemIndex : GetItemModelFile(itemKind, itemIndex);
  // The job fills the record's model over later frames, so the record must not be released or
  // reset until the loader is idle again.
  loader->SetItemJob(file, &record.model, stage::kPlayLoop, 0, 0, 0);
  loader->extraFlag = item.extra ? 1 : 0;
  loader->extraList = item.extra ? GetRoomDlcList() : nullptr;
  loader->extraCategory = item.extra ? GetExtraItemCategory(itemKind) : 0;
  loader->subModels = nullptr;
  loader->subModelCount = 0;
  loader->masterSubModel = nullptr;
}

void CKruVRPresent::RunGive() {
  // This runs with the loader idle, so the notice already covers the gift's load. It is checked
  // first: when the message about the missing item is due, neither the save data nor the singer is
  // changed.
  if (GetRoomNotice2()) {
    ClosePresentState(false);
    nextState = kStateMissing;
    return;
  }
  if (reaction == kReactionFavourite && singer != nullptr) {
    singer->ChangeMotion(kJoyMotion, 0, false, false, kMotionBlendFrames);
    singer->SetExpression(kJoyExpression);
    effectHandle = GetObjectPool().Show(kJoyEffectGroup, GetRoomTime(), kPoolKeepLayer, singer->GetHeadMount());
  }
  GivePresent(GetGameData().GetSaveData(), GetGameData().GetRoomCharacter(), ChosenItem(), reaction);
  ClosePresentState(false);
  nextState = kStateReaction;
}

void CKruVRPresent::RunReaction() {
  if (message.Poll() != kAnswerYes) return;
  GetSoundManager().PlaySe(kDecideSound, 0);
  ClosePresentState(false);
  // Only a favourite of a valid kind has a model loaded and a place to go on show; after another
  // gift the list opens again.
  if (reaction != kReactionFavourite || !IsItemKind(itemKind)) {
    nextState = kStateChoose;
    return;
  }
  if (CKruVRBase* base = GetRoomBase()) {
    tagDerivedItemInfo& record = base->GetRoomStageBlock().items[kPresentSlotBase + itemKind];
    const PresentPlace& place = GetPresentPlace(itemKind);
    // The model gets its place before kStateShown makes it visible, so it is not seen anywhere
    // else.
    record.model.SetPosition(place.position.x, place.position.y, place.position.z);
    record.model.SetRotationX(0.0f);
    record.model.SetRotationY(place.yaw);
    record.model.SetRotationZ(0.0f);
    record.model.Update(GetRoomTime());
  }
  StorePresentSlot(GetGameData().GetSaveData(), GetGameData().GetRoomCharacter(), ChosenItem());
  nextState = kStateShown;
}

// Takes back what RunGive started, the joy motion, the expression and the model on the head, and
// returns the camera to the singer. Hide gets the same head mount that Show was given.
void CKruVRPresent::RunShown() {
  if (message.Poll() != kAnswerYes) return;
  GetSoundManager().PlaySe(kDecideSound, 0);
  ApplyCameraPreset(kPresentSingerView);
  PlayIdleMotion();
  if (singer != nullptr) {
    singer->SetExpression(kNeutralExpression);
    if (effectHandle != -1) GetObjectPool().Hide(effectHandle, singer->GetHeadMount());
  }
  // Cleared so that Exit does not hide the same copy again.
  effectHandle = -1;
  ClosePresentState(false);
  nextState = kStateChoose;
}

void CKruVRPresent::RunLeave() {
  const int32_t answer = message.Poll();
  if (answer == kAnswerYes) {
    // No next state is set: once the window is gone the state is none, and RunPresentState does
    // nothing more while the main menu is on its way.
    ClosePresentState(false);
    LumisongRoom::RequestMenu(kMenuMain);
    ui::GetNoticeBanner().SlideOut();
  } else if (answer == kAnswerNo) {
    ClosePresentState(false);
    nextState = kStateChoose;
  }
}

void CKruVRPresent::RunMissing() {
  if (message.Poll() != kAnswerYes) return;
  GetSoundManager().PlaySe(kDecideSound, 0);
  PlayIdleMotion();
  // The notice has to be cleared here, or the next gift would lead straight to this message again.
  SetRoomNotice2(false);
  ClosePresentState(false);
  nextState = kStateChoose;
}

}  // namespace LumisongRoom
