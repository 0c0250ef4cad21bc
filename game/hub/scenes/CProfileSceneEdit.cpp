// The profile-card scene's edit pages: the edit menu with the own card's
// current values, the preview, the greeting, the song text, the title, the
// singer, and the keyboard page that the name, song text, comment and the
// received cards' memos share.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "game/app/CPadState.h"
#include "game/app/ClearColor.h"
#include "game/app/GamePool.h"
#include "game/app/GameTextChars.h"
#include "game/app/GameTextConversion.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/UnlockKinds.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CTovPspOsk.h"
#include "game/hub/cards/ProfileCardView.h"
#include "game/hub/cards/ProfileTitles.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CProfileScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CWindowBase.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

constexpr int32_t kSeCancel = 4;

// These numbers serve three ways: as the row order of the edit menu, as the values its switches
// test, and as offsets from kTextProfileEdit0 for the row texts and page headers. Moving one means
// moving its text as well, and kEditItems has to stay one past the last row.
constexpr int32_t kEditPreview = 0;
constexpr int32_t kEditName = 1;
constexpr int32_t kEditChoice = 2;
constexpr int32_t kEditSongText = 3;
constexpr int32_t kEditComment = 4;
constexpr int32_t kEditTitle = 5;
constexpr int32_t kEditSinger = 6;
constexpr int32_t kEditItems = 7;

constexpr float kListX = 7.0f;
constexpr float kListY = 67.0f;
constexpr float kMenuColumns = 10.0f;
constexpr float kListColumns = 18.0f;
constexpr float kListRows = 7.0f;

// The side panel's values.
constexpr int32_t kPanelX = 200;
constexpr int32_t kPanelY = 90;
constexpr int32_t kPanelLineStep = 14;
constexpr float kPanelPortraitX = 250.0f;
constexpr float kPanelPortraitY = 80.0f;
constexpr float kPortraitStartScale = 0.7f;
constexpr float kPortraitGrowSeconds = 0.2f;
// A comment longer than this is split into two lines, at the first
// character boundary at or after byte 30.
constexpr size_t kOneLineComment = 18;
constexpr size_t kCommentSplit = 30;

// The title list's help lines under the list.
constexpr int32_t kHelpX = 230;
constexpr int32_t kHelpY = 120;

// Keyboard limits (characters) and the game-text bytes each field keeps.
constexpr int32_t kNameCharacters = 15;
constexpr int32_t kCommentCharacters = 30;
// Thirty characters at three UTF-8 bytes each take 90 bytes, which leaves room for the terminator.
constexpr int32_t kUtf8Bytes = 100;

bool Pressed(int32_t button) {
  const CPadState* pad = GetPadState();
  // A missing pad counts as nothing pressed.
  return pad != nullptr && pad->IsPressed(button);
}

// The byte at which a long comment's second line starts.
size_t CommentSplit(const char* text, size_t length) {
  // Steps over whole characters, so a two-byte one is not torn between the lines. Fifteen two-byte
  // characters split at 30; 29 single bytes followed by a two-byte character split at 31.
  size_t at = 0;
  while (at < length && at < kCommentSplit) at += ui::IsSingleByteChar(static_cast<uint8_t>(text[at])) ? 1 : 2;
  // A two-byte lead in the last position would step one past the end. The cap keeps the caller's
  // size minus split from wrapping below zero.
  return std::min(at, length);
}

// Frame and position are set before the sprite is made visible, so it does not appear with the
// previous singer's picture. With grow it starts at 0.7 and reaches full size in 0.2 seconds;
// without grow the scale is left as it was, which relies on HidePortrait having reset it.
void ShowPortrait(int32_t frame, float x, float y, bool grow) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (frame == kNoPortrait) {
    sprites.SetVisible(kProfileSpriteGroup, kSpritePortrait, 0);
    return;
  }
  sprites.SetFrame(kProfileSpriteGroup, kSpritePortrait, kProfilePortraitSlot, frame);
  sprites.SetPosition(kProfileSpriteGroup, kSpritePortrait, x, y);
  if (grow) {
    sprites.SetScale(kProfileSpriteGroup, kSpritePortrait, kPortraitStartScale);
    sprites.SetScaleTween(kProfileSpriteGroup, kSpritePortrait, kPortraitGrowSeconds, 1.0f);
  }
  sprites.SetVisible(kProfileSpriteGroup, kSpritePortrait, 1);
}

void HidePortrait() {
  // Back to full size, because the singer page may be left while the portrait is still growing and
  // the edit menu shows it without setting a scale.
  ui::GetSpriteManager().SetScale(kProfileSpriteGroup, kSpritePortrait, 1.0f);
  ui::GetSpriteManager().SetVisible(kProfileSpriteGroup, kSpritePortrait, 0);
}

}  // namespace

// Runs as a small state machine: kOpen builds the list, kRun draws the side panel and then acts on
// the window's result. The page chosen here comes back to this one, and editCursor puts the cursor
// on the row that was left.
void CProfileScene::EditMenu() {
  if (RunWaits()) return;
  tagProfileCard& own = save->GetOwnCard();
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileTop0 + 4);
      ui::CUiListMenu* list = OpenList(kListX, kListY, kMenuColumns, static_cast<float>(kEditItems), nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::TopMenu);
        return;
      }
      for (int32_t item = 0; item < kEditItems; ++item) list->AddItem(GetHubText(kTextProfileEdit0 + item), item);
      list->SetSelected(editCursor);
      // The panel below is drawn from selected, so it has to agree with the list's cursor from the
      // first kRun frame.
      selected = editCursor;
      ShowPage();
      return;
    }
    case kRun: {
      // The current value of the item under the cursor.
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      bool portrait = false;
      switch (selected) {
        case kEditName:
          // The card's texts come as string views, so the precision carries the length and no
          // terminator is needed.
          ScreenPrintf(kPanelX, kPanelY, "%.*s", static_cast<int>(own.GetName().size()), own.GetName().data());
          break;
        case kEditChoice:
          ScreenPrintf(kPanelX, kPanelY, "%s", GetHubText(kTextProfileChoice0 + own.GetFirstChoiceEntry()));
          break;
        case kEditSongText:
          ScreenPrintf(kPanelX, kPanelY, "%.*s", static_cast<int>(own.GetSongText().size()), own.GetSongText().data());
          break;
        case kEditComment: {
          const std::string_view comment = own.GetComment();
          if (comment.size() < kOneLineComment + 1) {
            ScreenPrintf(kPanelX, kPanelY, "%.*s", static_cast<int>(comment.size()), comment.data());
            break;
          }
          // Comments of 19 bytes or more take this path, but the split lies at 30 or later. One of
          // 24 bytes gets split 24 and an empty second line; one of 40 single-byte characters
          // gives lines of 30 and 10.
          const size_t split = CommentSplit(comment.data(), comment.size());
          ScreenPrintf(kPanelX, kPanelY, "%.*s", static_cast<int>(split), comment.data());
          ScreenPrintf(kPanelX, kPanelY + kPanelLineStep, "%.*s", static_cast<int>(comment.size() - split),
                       comment.data() + split);
          break;
        }
        case kEditTitle: {
          char title[kTitleTextBytes];
          GetTitleText(own.GetTitleEntry(), title);
          ScreenPrintf(kPanelX, kPanelY, "%s", title);
          break;
        }
        case kEditSinger:
          portrait = true;
          break;
        default:
          break;
      }
      if (portrait) {
        // A negative portrait means no singer is set. PortraitFrame is then not asked, and
        // kNoPortrait makes ShowPortrait hide the sprite.
        ShowPortrait(own.GetSingerPortrait() >= 0 ? PortraitFrame(own.singerChoice) : kNoPortrait, kPanelPortraitX,
                     kPanelPortraitY, false);
      } else {
        // The sprite outlives the row that showed it, so the other rows have to hide it each
        // frame.
        HidePortrait();
      }
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowCancel) {
        HidePortrait();
        ClosePage(&CProfileScene::TopMenu);
        return;
      }
      // Neither decided nor cancelled: the page stays open and draws again next frame.
      if (result != ui::kWindowDecide) return;
      HidePortrait();
      // Stored on a decision but not on cancel, so after a cancel the menu reopens on the row last
      // entered.
      editCursor = selected;
      switch (editCursor) {
        case kEditPreview:
          ClosePage(&CProfileScene::EditPreview);
          return;
        case kEditName:
          // TextEntry reads textTarget to pick the field and memoReturn to find its way back, for
          // the own card's fields as well as for memos. Both have to be set before it first runs.
          textTarget = kTargetName;
          ClosePage(&CProfileScene::TextEntry);
          memoReturn = &CProfileScene::EditMenu;
          return;
        case kEditChoice:
          ClosePage(&CProfileScene::EditFirstChoice);
          return;
        case kEditSongText:
          ClosePage(&CProfileScene::EditSongText);
          return;
        case kEditComment:
          textTarget = kTargetComment;
          ClosePage(&CProfileScene::TextEntry);
          memoReturn = &CProfileScene::EditMenu;
          return;
        case kEditTitle:
          ClosePage(&CProfileScene::EditTitle);
          return;
        // Takes kEditSinger, the one row without a case of its own.
        default:
          ClosePage(&CProfileScene::EditSinger);
          return;
      }
    }
    default:
      return;
  }
}

// Has no list window, so it neither waits on one nor reads a window result: it polls the pad
// itself and leaves through SetPage instead of ClosePage. The first call sets the header, and the
// card is drawn from the next call on.
void CProfileScene::EditPreview() {
  if (step == kOpen) {
    SetHeader(kTextProfileEdit0 + kEditPreview);
    step = kRun;
    return;
  }
  // The face is described anew from the save's card each frame, so nothing has to be kept between
  // calls.
  ProfileCardFace face;
  DescribeProfileCard(save->GetOwnCard(), face);
  DrawProfileCard(face, -1, 0);
  if (Pressed(kPadCross) || Pressed(kPadCircle)) {
    GetSoundManager().PlaySe(kSeCancel, 0);
    // The card is made of sprites that stay up until hidden, so this must come before the menu
    // returns.
    HideProfileCard();
    SetPage(&CProfileScene::EditMenu);
  }
}

// Opens on the stored choice and writes the card on a decision; a cancel closes the page with the
// card untouched.
void CProfileScene::EditFirstChoice() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileEdit0 + kEditChoice);
      ui::CUiListMenu* list = OpenList(kListX, kListY, kMenuColumns, static_cast<float>(kCardFirstChoices), nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::EditMenu);
        return;
      }
      for (int32_t c = 0; c < kCardFirstChoices; ++c) list->AddItem(GetHubText(kTextProfileChoice0 + c), c);
      selected = save->GetOwnCard().GetFirstChoiceEntry();
      list->SetSelected(selected);
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      // The clamp keeps the stored value within the list: -1 would be saved as 0, and
      // kCardFirstChoices as the last entry.
      if (result == ui::kWindowDecide)
        save->GetOwnCard().SetFirstChoice(std::clamp(selected, 0, kCardFirstChoices - 1));
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) ClosePage(&CProfileScene::EditMenu);
      return;
    }
    default:
      return;
  }
}

// Offers two ways to fill the same field: row 0 goes to the song list, row 1 to the keyboard. Both
// come back here, with songTextCursor keeping the row.
void CProfileScene::EditSongText() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileEdit0 + kEditSongText);
      ui::CUiListMenu* list = OpenList(kListX, kListY, kMenuColumns, 2.0f, nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::EditMenu);
        return;
      }
      list->AddItem(GetHubText(kTextProfileSongChoose), 0);
      list->AddItem(GetHubText(kTextProfileSongType), 1);
      list->SetSelected(songTextCursor);
      selected = songTextCursor;
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowCancel) {
        ClosePage(&CProfileScene::EditMenu);
      } else if (result == ui::kWindowDecide) {
        songTextCursor = selected;
        if (selected == 0) {
          ClosePage(&CProfileScene::EditSongList);
        } else {
          textTarget = kTargetSongText;
          // The keyboard returns to this two-row menu and not to the edit menu, as the song list
          // does.
          memoReturn = &CProfileScene::EditSongText;
          ClosePage(&CProfileScene::TextEntry);
        }
      }
      return;
    }
    default:
      return;
  }
}

// Lists the built-in songs with the unowned ones masked and barred from decision, then copies the
// chosen song's title into the card as plain text.
void CProfileScene::EditSongList() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileSongChoose);
      ui::CUiListMenu* list = OpenList(kListX, kListY, kListColumns, kListRows, nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::EditSongText);
        return;
      }
      int32_t row = 0;
      for (int32_t n = 0; n < kBuiltInSongs && row < kProfileRowCount; ++n) {
        const int32_t song = SongListWith46(n);
        // The skipped entry uses up n but no row, so the two drift apart. If it came at n = 10,
        // the song at n = 11 would land in row 10. Row-based calls must therefore use row, while
        // the item's value carries the song number.
        if (song == 46) continue;
        const bool owned = save->IsSongOwned(song);
        std::snprintf(rows[row], kProfileRowBytes, "%s",
                      owned ? Window::GetSongTitle(song) : GetHubText(kTextProfileLocked));
        ui::CutGameText(rows[row], kProfileRowBytes - 1);
        list->AddItem(rows[row], song);
        if (!owned) list->SetDecideAllowed(row, 0);
        ++row;
      }
      // Starts at the top on each visit: the card is given a title and not a song number, and no
      // row is looked up from it.
      selected = 0;
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowDecide) {
        // selected is a row, not a song number, so the song has to be fetched from the item's
        // value. If the list or the item is missing, the text stays as it was and the page still
        // closes.
        if (const ui::CUiListMenu* list = CUiContext::GetWindowList(kProfileWindow, 0)) {
          if (const ui::UiListItem* item = list->GetItem(selected)) {
            save->GetOwnCard().SetSongText(Window::GetSongTitle(item->value));
          }
        }
      }
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) ClosePage(&CProfileScene::EditSongText);
      return;
    }
    default:
      return;
  }
}

// Shows every title slot, locked ones under a common text, so here row and title number are the
// same. That lets selected go straight to the card and to the help lookup.
void CProfileScene::EditTitle() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileEdit0 + kEditTitle);
      ui::CUiListMenu* list = OpenList(kListX, kListY, 12.0f, kListRows, nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::EditMenu);
        return;
      }
      for (int32_t title = 0; title < kCardTitles; ++title) {
        // The title number indexes rows directly, so rows needs at least kCardTitles entries.
        char* text = rows[title];
        const bool unlocked = save->TestUnlockA(UnlockKind::kTitles, title) != 0;
        if (unlocked) {
          char name[kTitleTextBytes];
          GetTitleText(title, name);
          std::snprintf(text, kProfileRowBytes, "%s", name);
        } else {
          std::snprintf(text, kProfileRowBytes, "%s", GetHubText(kTextProfileLocked));
        }
        list->AddItem(text, title);
        if (!unlocked) list->SetDecideAllowed(title, 0);
        if (save->IsNewA(UnlockKind::kTitles, title) != 0) list->SetItemFlag(title, Window::kIconHighlight, 1);
      }
      titleCursor = save->GetOwnCard().GetTitleEntry();
      list->SetSelected(titleCursor);
      // Title 10 passes 6 and title 2 passes 0; the floor keeps the first four titles from giving
      // a negative row.
      list->SetCursorRow(std::max(0, titleCursor - 4));
      selected = titleCursor;
      ShowPage();
      return;
    }
    case kRun: {
      // Fetched each frame for the row under the cursor, with no unlock test, so locked titles
      // have their help lines drawn too.
      GetTitleHelp(selected, titleHelp);
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      for (int32_t line = 0; line < kTitleHelpLines; ++line) {
        ScreenPrintf(kHelpX, kHelpY + kPanelLineStep * line, "%s", titleHelp[line]);
      }
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowDecide && selected >= 0 && selected < kCardTitles) {
        save->GetOwnCard().SetTitleChoice(selected);
        // Choosing a title clears its new mark. One that was merely looked at keeps the mark and
        // is highlighted again on the next visit.
        save->SetNewMarkA(UnlockKind::kTitles, selected, 0);
      }
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) ClosePage(&CProfileScene::EditMenu);
      return;
    }
    default:
      return;
  }
}

// Row and singer number are the same here, with unavailable singers masked and barred from
// decision. The portrait follows the cursor, but the card changes on a decision alone.
void CProfileScene::EditSinger() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileEdit0 + kEditSinger);
      ui::CUiListMenu* list = OpenList(kListX, kListY, kMenuColumns, static_cast<float>(kCardSingers), nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::EditMenu);
        return;
      }
      for (int32_t singer = 0; singer < kCardSingers; ++singer) {
        const bool available = save->IsSingerAvailable(singer);
        list->AddItem(GetHubText(available ? kTextProfileSinger0 + singer : kTextProfileLocked), singer);
        if (!available) list->SetDecideAllowed(singer, 0);
      }
      // A card without a portrait starts on singer 0, and the outer max turns a negative
      // singerChoice into 0 as well.
      selected = std::max(0, save->GetOwnCard().GetSingerPortrait() >= 0 ? save->GetOwnCard().singerChoice : 0);
      list->SetSelected(selected);
      // No row is -1, so the first kRun frame sees a change and shows the portrait without waiting
      // for a cursor move.
      portraitRow = -1;
      ShowPage();
      return;
    }
    case kRun: {
      // The portrait under the cursor grows in whenever the cursor moves.
      if (selected != portraitRow) {
        portraitRow = selected;
        ShowPortrait(PortraitFrame(selected), kPanelPortraitX, kPanelPortraitY, true);
      }
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowDecide && selected >= 0 && selected < kCardSingers) {
        save->GetOwnCard().SetSingerChoice(selected);
      }
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) {
        HidePortrait();
        ClosePage(&CProfileScene::EditMenu);
      }
      return;
    }
    default:
      return;
  }
}

// Entry for pages that have no list window to close first. For kTargetMemo, cardSlot must already
// name the received card, since TextEntry looks the card up by it.
void CProfileScene::OpenTextEntry(TextTarget target, Handler back) {
  textTarget = target;
  memoReturn = back;
  SetPage(&CProfileScene::TextEntry);
}

void CProfileScene::TextEntry() {
  // Looked up again on every call and not kept. A received card can be null, so both steps test it
  // before use.
  tagProfileCard* card = textTarget == kTargetMemo ? save->GetReceivedCard(cardSlot) : &save->GetOwnCard();
  switch (step) {
    case kOpen: {
      if (card == nullptr) {
        SetPage(memoReturn);
        return;
      }
      // The keyboard comes from the game pool; without it, or when the
      // system refuses to start it, the page says so and goes back.
      void* block = AllocateFromGamePool(sizeof(CTovPspOsk));
      if (block == nullptr) {
        OpenMessage(kTextProfileNoKeyboard, memoReturn);
        return;
      }
      // Built in place in pool memory, so it must be ended by an explicit destructor call and
      // FreeToGamePool, never by delete.
      keyboard = new (block) CTovPspOsk();
      std::string_view current;
      switch (textTarget) {
        case kTargetName:
          keyboard->SetLimit(kNameCharacters);
          current = card->GetName();
          break;
        case kTargetSongText:
          current = card->GetSongText();
          break;
        case kTargetComment:
          keyboard->SetLimit(kCommentCharacters);
          current = card->GetComment();
          break;
        default:
          keyboard->SetLimit(kCommentCharacters);
          current = card->GetMemo();
          break;
      }
      char text[64] = {};
      // At most 63 bytes are copied into the zeroed buffer, so the text always ends in a
      // terminator, which the string view itself does not promise.
      std::memcpy(text, current.data(), std::min(current.size(), sizeof text - 1));
      char utf8[kUtf8Bytes] = {};
      ui::GameTextToUtf8(utf8, sizeof utf8, text);
      // Nonzero means the keyboard did not start. This path returns before the panel and clear
      // colour are touched, so it has just the object to undo.
      if (keyboard->Open(utf8) != 0) {
        keyboard->~CTovPspOsk();
        FreeToGamePool(keyboard);
        keyboard = nullptr;
        OpenMessage(kTextProfileNoKeyboard, memoReturn);
        return;
      }
      // The keyboard over a transparent clear colour, without the panel.
      ui::GetWidgetPanels().Hide(kProfilePanel);
      SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      step = kRun;
      return;
    }
    case kRun: {
      if (keyboard == nullptr) {
        SetPage(memoReturn);
        return;
      }
      // Zero means the keyboard is still up; the result is read once it has finished.
      if (keyboard->Update() == 0) return;
      const auto* entered = static_cast<const char*>(keyboard->GetText(1));
      // Without an accepted text the card is left alone, but the teardown below still runs.
      if (keyboard->IsAccepted() && entered != nullptr && card != nullptr) {
        // Zero-filled: the conversion writes no terminator.
        char text[64] = {};
        switch (textTarget) {
          case kTargetName:
            ui::Utf8ToGameText(text, 30, entered);
            // An empty entry puts the field back to its reset value instead of storing an empty
            // text. The other fields follow the same rule.
            if (text[0] == '\0') {
              CKruSaveData::ResetCardName(*card);
            } else {
              card->SetName(text);
            }
            break;
          case kTargetSongText:
            ui::Utf8ToGameText(text, 36, entered);
            if (text[0] == '\0') {
              CKruSaveData::ResetCardSongText(*card);
            } else {
              card->SetSongText(text);
            }
            break;
          case kTargetComment:
            ui::Utf8ToGameText(text, 60, entered);
            if (text[0] == '\0') {
              CKruSaveData::ResetCardComment(*card);
            } else {
              card->SetComment(text);
            }
            break;
          default:
            // Up to 60 of the 64 bytes are filled, so zeros remain to end the text.
            ui::Utf8ToGameText(text, 60, entered);
            if (text[0] == '\0') {
              CKruSaveData::ResetCardMemo(*card);
            } else {
              card->SetMemo(text);
            }
            // Set for memos, even when the memo was reset; changes to the own card's fields do not
            // set it.
            edited = 1;
            break;
        }
      }
      // Comes after the conversion because entered was handed out by the keyboard. Clearing the
      // pointer lets the null test in kRun see that it is gone.
      keyboard->~CTovPspOsk();
      FreeToGamePool(keyboard);
      keyboard = nullptr;
      // Undoes the hiding and the transparent clear colour from kOpen, whether the text was
      // accepted or not.
      ui::GetWidgetPanels().Show(kProfilePanel);
      SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      SetPage(memoReturn);
      return;
    }
    default:
      return;
  }
}

}  // namespace hub
