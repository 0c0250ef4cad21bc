// The profile-card scene's record pages: the top menu, the statistics, the
// song and user-song lists with their record page, the singers and the
// leave question.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/DifficultyRecord.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/cards/ProfileStatistics.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CProfileScene.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

constexpr int32_t kSeDecide = 3;
constexpr int32_t kSeCancel = 4;
constexpr int32_t kSeStep = 2;
constexpr uint8_t kIndicatorOverBlack = 1;

constexpr int32_t kTopStatistics = 0;
constexpr int32_t kTopSongs = 1;
constexpr int32_t kTopUserSongs = 2;
constexpr int32_t kTopSingers = 3;
constexpr int32_t kTopEdit = 4;
constexpr int32_t kTopReceived = 5;
// The entries above index both the kPages table in TopMenu and the texts that follow
// kTextProfileTop0, so a new entry needs a handler and a text at the same position.
constexpr int32_t kTopItems = 6;

constexpr float kListX = 7.0f;
constexpr float kListY = 67.0f;
constexpr float kListColumns = 18.0f;
constexpr float kListRows = 7.0f;

// The built-in order's separator and the user songs' first slot.
constexpr int32_t kSeparatorSong = 46;
// User songs take save slots 47 to 146; the list works in rows 0 to 99 and adds this base to reach
// a slot.
constexpr int32_t kFirstUserSong = 47;
constexpr int32_t kUserSongs = 100;
// Counts the separator too, so the list shows one row fewer than the order has entries.
constexpr int32_t kBuiltInEntries = 47;

constexpr int32_t kRecordTitleY = 70;
constexpr int32_t kRecordRowX = 56;
constexpr int32_t kRecordRowY = 120;
constexpr int32_t kRecordRowStep = 25;
// These caps match the %07u score field and the %04d play field of the record page: 12000 plays
// print as 9999.
constexpr uint32_t kLargestShown = 9999999;
constexpr int32_t kLargestPlays = 9999;

// The singers page's cells: text inside a cell, the dim level of a locked
// singer's cell and the fade between the sub-pages.
constexpr int32_t kCellTextX = 12;
constexpr int32_t kCellTextY = 10;
constexpr int32_t kCellLineStep = 20;
constexpr int32_t kDimLevel = 96;
constexpr float kCellFadeSeconds = 0.2f;

constexpr int32_t kStatisticsWidth = 410;
constexpr int32_t kStatisticsHeight = 180;

bool Pressed(int32_t button) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(button);
}
bool Repeated(int32_t button) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsRepeated(button);
}

// A save slot's user-song name, read within its 37-byte field.
void UserSongName(const CKruSaveData& save, int32_t slot, char (&out)[kProfileRowBytes]) {
  out[0] = '\0';
  const SaveSongRecord* record = save.GetSongRecord(slot);
  if (record == nullptr) return;
  // A title may fill its field with no terminator, so the search ends at the field's last byte and
  // the field size then serves as the length.
  const char* end = static_cast<const char*>(std::memchr(record->title, 0, sizeof record->title));
  const size_t length = end != nullptr ? static_cast<size_t>(end - record->title) : sizeof record->title;
  // One output byte is held back for the terminator. Callers take an empty result as an unnamed
  // slot.
  const size_t kept = std::min(length, sizeof out - 1);
  std::memcpy(out, record->title, kept);
  out[kept] = '\0';
  ui::CutGameText(out, static_cast<int32_t>(kept));
}

// The mark of a difficulty record: the first test that holds.
int32_t RecordMark(const SaveDifficultyRecord& record) {
  // A record that passes several tests shows only the earliest: with countersA[5] and countersB[5]
  // both set, the frame is kFrameTopRank.
  if (record.countersA[5] != 0) return kFrameTopRank;
  if (record.countersB[5] != 0) return kFrameTopRankB;
  if (IsCleared(record)) return kFrameCleared;
  if (IsClearedB(record)) return kFrameClearedB;
  return kFrameNoMark;
}

void ShowRecordMarks(uint8_t visible) {
  for (int32_t d = 0; d < 4; ++d)
    ui::GetSpriteManager().SetVisible(kProfileSpriteGroup, kSpriteRecordMark + d, visible);
}

// The song of a list entry; the separator is left out of the list.
int32_t BuiltInSongAt(int32_t row) {
  // Counts only entries that are not the separator: were it at entry 10, row 9 would give entry 9
  // and row 10 entry 11. A row past the end gives -1.
  int32_t seen = 0;
  for (int32_t n = 0; n < kBuiltInEntries; ++n) {
    const int32_t song = SongListWith46(n);
    if (song == kSeparatorSong) continue;
    if (seen++ == row) return song;
  }
  return -1;
}
// Relies on the order holding the separator exactly once; a second one would leave the last row
// with song -1.
constexpr int32_t kBuiltInRows = kBuiltInEntries - 1;

}  // namespace

// The page handlers are called repeatedly, with step telling them where they are: kOpen builds the
// window, kRun polls its result, and ClosePage names the handler to follow.
void CProfileScene::TopMenu() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileTitle);
      ui::CUiListMenu* list = OpenList(kListX, kListY, 12.0f, static_cast<float>(kTopItems), nullptr);
      // The no-memory messages of the other pages return to this one, so here a failure just ends
      // the call instead of opening a message.
      if (list == nullptr) return;
      for (int32_t item = 0; item < kTopItems; ++item) list->AddItem(GetHubText(kTextProfileTop0 + item), item);
      list->SetSelected(topCursor);
      // The cursor of the last visit is restored in two places: the list shows it, and the decide
      // branch reads selected.
      selected = topCursor;
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowCancel) {
        ClosePage(&CProfileScene::LeaveConfirm);
        return;
      }
      if (result != ui::kWindowDecide) return;
      topCursor = selected;
      static constexpr Handler kPages[kTopItems] = {
          &CProfileScene::Statistics, &CProfileScene::SongList, &CProfileScene::UserSongList,
          &CProfileScene::Singers,    &CProfileScene::EditMenu, &CProfileScene::ReceivedList,
      };
      // Set on entering the edit page, whether or not anything is then changed; Leave reads it to
      // request the save.
      if (topCursor == kTopEdit) edited = 1;
      // The singers start on the first sub-page at each entry, unlike the song lists, which reopen
      // at the row last decided.
      if (topCursor == kTopSingers) singersPage = 0;
      if (topCursor == kTopReceived) cardCount = CountReceivedCards(*save);
      ClosePage(kPages[std::clamp(topCursor, 0, kTopItems - 1)]);
      return;
    }
    default:
      return;
  }
}

void CProfileScene::Statistics() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileTop0 + kTopStatistics);
      if (CUiContext::CreateWindow(kProfileWindow, kStatisticsWidth, kStatisticsHeight, 1, ui::kWindowPanelHints, 0,
                                   -1.0f, -1.0f) != 1) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::TopMenu);
        return;
      }
      // A single blank row goes into the list; the figures themselves are printed in kRun.
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kProfileWindow, 0)) {
        list->AddItem("", 0);
        list->SetDecideReact(0, 0);
      }
      ShowPage();
      return;
    }
    case kRun: {
      // The play time runs on while the page is shown.
      save->BookPlayTime(game->GetPlayTimeMark());
      // The mark moves only after the booking has read the old one; in the other order the time
      // since that mark would be lost.
      game->MarkPlayTime();
      ProfileStatistics statistics;
      StatisticsOfSave(*save, statistics);
      PrintStatistics(statistics);
      if (CUiContext::GetWindowResult(kProfileWindow) == ui::kWindowCancel) ClosePage(&CProfileScene::TopMenu);
      return;
    }
    default:
      return;
  }
}

void CProfileScene::SongList() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileTop0 + kTopSongs);
      ui::CUiListMenu* list = OpenList(kListX, kListY, kListColumns, kListRows, nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::TopMenu);
        return;
      }
      for (int32_t row = 0; row < kBuiltInRows; ++row) {
        const int32_t song = BuiltInSongAt(row);
        const bool owned = save->IsSongOwned(song);
        // The title is an argument and not the format, so a percent sign in it prints as it is.
        std::snprintf(rows[row], kProfileRowBytes, "%s",
                      owned ? Window::GetSongTitle(song) : GetHubText(kTextProfileLocked));
        ui::CutGameText(rows[row], kProfileRowBytes - 1);
        list->AddItem(rows[row], song);
        // A locked song keeps its row, so rows still match BuiltInSongAt, but it cannot be
        // decided; kRun therefore makes no ownership test.
        if (!owned) list->SetDecideAllowed(row, 0);
      }
      list->SetSelected(songCursor);
      // Four less than the selected row, but not below 0: row 10 gives 6, and rows 0 to 4 give 0.
      list->SetCursorRow(std::max(0, songCursor - 4));
      selected = songCursor;
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowCancel) {
        ClosePage(&CProfileScene::TopMenu);
      } else if (result == ui::kWindowDecide) {
        // Stepping on the record page changes recordSong alone, so the list reopens at the row
        // chosen here and not at the song viewed last.
        songCursor = selected;
        recordSong = BuiltInSongAt(selected);
        recordUser = 0;
        ClosePage(&CProfileScene::SongRecord);
      }
      return;
    }
    default:
      return;
  }
}

void CProfileScene::UserSongList() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      SetHeader(kTextProfileTop0 + kTopUserSongs);
      bool named[kUserSongs];
      for (int32_t n = 0; n < kUserSongs; ++n) {
        UserSongName(*save, kFirstUserSong + n, rows[n]);
        // Noted before the placeholder goes into the same buffer, since after that an unnamed slot
        // no longer looks empty.
        named[n] = rows[n][0] != '\0';
        if (!named[n]) std::snprintf(rows[n], kProfileRowBytes, "%s", GetHubText(kTextProfileLocked));
      }
      ui::CUiListMenu* list = OpenList(kListX, kListY, kListColumns, kListRows, nullptr);
      if (list == nullptr) {
        OpenMessage(kTextProfileNoMemory, &CProfileScene::TopMenu);
        return;
      }
      for (int32_t n = 0; n < kUserSongs; ++n) {
        list->AddItem(rows[n], kFirstUserSong + n);
        if (!named[n]) list->SetDecideAllowed(n, 0);
      }
      list->SetSelected(userCursor);
      list->SetCursorRow(std::max(0, userCursor - 4));
      selected = userCursor;
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowCancel) {
        ClosePage(&CProfileScene::TopMenu);
      } else if (result == ui::kWindowDecide) {
        userCursor = selected;
        // Unnamed slots keep their rows, so the row gives the slot directly: row 3 opens slot 50.
        recordSong = kFirstUserSong + selected;
        recordUser = 1;
        ClosePage(&CProfileScene::SongRecord);
      }
      return;
    }
    default:
      return;
  }
}

// Searches in one direction (1 or -1), passing over unnamed user slots or songs not owned and
// wrapping at the ends. The loops stop one short of a full turn, so recordSong comes back only
// when there is no other song to show.
int32_t CProfileScene::StepSong(int32_t direction) const {
  if (recordUser) {
    for (int32_t n = 1; n < kUserSongs; ++n) {
      // Adding kUserSongs lifts a negative remainder back into range: from slot 47 with direction
      // -1 and n 1, the offset -1 becomes 99, which is slot 146.
      const int32_t slot =
          kFirstUserSong + ((recordSong - kFirstUserSong + direction * n) % kUserSongs + kUserSongs) % kUserSongs;
      char name[kProfileRowBytes];
      UserSongName(*save, slot, name);
      if (name[0] != '\0') return slot;
    }
    return recordSong;
  }
  // Steps are taken in list rows and not in song numbers, so that they follow the order of the
  // song list; the current song's row has to be found first.
  int32_t row = 0;
  while (row < kBuiltInRows && BuiltInSongAt(row) != recordSong) ++row;
  for (int32_t n = 1; n < kBuiltInRows; ++n) {
    const int32_t song = BuiltInSongAt(((row + direction * n) % kBuiltInRows + kBuiltInRows) % kBuiltInRows);
    if (save->IsSongOwned(song)) return song;
  }
  return recordSong;
}

void CProfileScene::DrawSongRecord() {
  char title[kProfileRowBytes];
  if (recordUser) {
    UserSongName(*save, recordSong, title);
  } else {
    std::snprintf(title, sizeof title, "%s", Window::GetSongTitle(recordSong));
    ui::CutGameText(title, kProfileRowBytes - 1);
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Centres the title on x 240 by counting 8 units per byte: 20 bytes start at 160.
  ScreenPrintf(240 - 4 * static_cast<int32_t>(std::strlen(title)), kRecordTitleY, "%s", title);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t d = 0; d < 4; ++d) {
    const SaveDifficultyRecord* record = save->GetDifficulty(recordSong, d);
    const bool offered = record != nullptr && save->TestSongDifficulty(d, recordSong) != 0;
    // Set on every draw, because a step to another song can change which difficulties are offered.
    // A difficulty left out leaves a gap, as y depends on d alone.
    sprites.SetVisible(kProfileSpriteGroup, kSpriteRecordMark + d, offered ? 1 : 0);
    if (!offered) continue;
    const int32_t y = kRecordRowY + kRecordRowStep * d;
    ScreenPrintf(kRecordRowX, y, "%-10s%07u      %04u              %04d", DifficultyName(d),
                 std::min(record->bestScore, kLargestShown), std::min(record->secondBest, kLargestShown),
                 std::min(SumWithExtra(record->countersA, 0), kLargestPlays));
    sprites.SetFrame(kProfileSpriteGroup, kSpriteRecordMark + d, kProfilePartsSlot, RecordMark(*record));
    sprites.SetPosition(kProfileSpriteGroup, kSpriteRecordMark + d, 340.0f, static_cast<float>(y - 4));
  }
}

// This page has no window: it prints directly and reads the pad itself, so it makes no RunWaits
// call and leaves through SetPage instead of ClosePage.
void CProfileScene::SongRecord() {
  switch (step) {
    case kOpen:
      SetHeader(recordUser ? kTextProfileTop0 + kTopUserSongs : kTextProfileTop0 + kTopSongs);
      step = kRun;
      return;
    case kRun: {
      DrawSongRecord();
      if (Pressed(kPadCross)) {
        GetSoundManager().PlaySe(kSeCancel, 0);
        // The marks are sprites that keep their visibility, and DrawSongRecord will not run again
        // to hide them.
        ShowRecordMarks(0);
        SetPage(recordUser ? &CProfileScene::UserSongList : &CProfileScene::SongList);
        return;
      }
      // Right wins when both directions repeat in the same frame.
      const int32_t direction =
          Repeated(kPadRight) || Repeated(kPadR) ? 1 : (Repeated(kPadLeft) || Repeated(kPadL) ? -1 : 0);
      if (direction == 0) return;
      const int32_t next = StepSong(direction);
      // With no other song to go to, the page stays as it is and plays no sound.
      if (next == recordSong) return;
      recordSong = next;
      GetSoundManager().PlaySe(kSeStep, 0);
      return;
    }
    default:
      return;
  }
}

void CProfileScene::Singers() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (step == kOpen) {
    SetHeader(kTextProfileTop0 + kTopSingers);
    FadeSingerCells();
    step = kRun;
    return;
  }
  // Each cell: lit with the singer's name, counter and rank when the singer
  // is unlocked, else dim with the locked placeholder.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  for (int32_t cell = 0; cell < kSingerCells; ++cell) {
    const int32_t singer = singersPage * kSingerCells + cell;
    if (singer >= kCardSingers) continue;
    const int32_t x = static_cast<int32_t>(SingerCellX(cell)) + kCellTextX;
    const int32_t y = static_cast<int32_t>(SingerCellY(cell)) + kCellTextY;
    if (!save->IsSingerAvailable(singer)) {
      ScreenPrintf(x, y, "%s", GetHubText(kTextProfileLocked));
      continue;
    }
    ScreenPrintf(x, y, "%s", GetHubText(kTextProfileSinger0 + singer));
    ScreenPrintf(x, y + kCellLineStep, "%03d", static_cast<int>(std::min(save->GetSingerCounter(singer), 999)));
    // Only the frame is chosen here; FadeSingerCells has already settled whether the rank is
    // visible. The clamp allows three frames, so a rank of 5 shows the frame of rank 2.
    sprites.SetFrame(kProfileSpriteGroup, kSpriteRank + cell, kProfilePartsSlot,
                     kFrameRank + std::clamp(save->AffectionRank(singer), 0, 2));
  }
  if (Pressed(kPadCross)) {
    GetSoundManager().PlaySe(kSeCancel, 0);
    for (int32_t cell = 0; cell < kSingerCells; ++cell) {
      sprites.SetVisible(kProfileSpriteGroup, kSpriteCell + cell, 0);
      sprites.SetVisible(kProfileSpriteGroup, kSpriteRank + cell, 0);
    }
    SetPage(&CProfileScene::TopMenu);
    return;
  }
  if (Pressed(kPadLeft) || Pressed(kPadRight) || Pressed(kPadL) || Pressed(kPadR)) {
    // Flips between 0 and 1, so left and right have the same effect.
    singersPage = 1 - singersPage;
    GetSoundManager().PlaySe(kSeStep, 0);
    FadeSingerCells();
  }
}

void CProfileScene::FadeSingerCells() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t cell = 0; cell < kSingerCells; ++cell) {
    const int32_t singer = singersPage * kSingerCells + cell;
    const bool shown = singer < kCardSingers;
    const bool lit = shown && save->IsSingerAvailable(singer);
    const int32_t level = lit ? 255 : kDimLevel;
    for (int32_t id : {kSpriteCell + cell, kSpriteRank + cell}) {
      // The final brightness is set at once with alpha 0, so only the opacity fades. Setting it
      // before the tween also makes a quick second flip start from transparent again.
      sprites.SetColor(kProfileSpriteGroup, id, level, level, level, 0);
      sprites.StartColorTween(kProfileSpriteGroup, id, level, level, level, 255, kCellFadeSeconds);
    }
    sprites.SetVisible(kProfileSpriteGroup, kSpriteCell + cell, shown ? 1 : 0);
    // A locked singer keeps a dim cell but shows no rank sprite.
    sprites.SetVisible(kProfileSpriteGroup, kSpriteRank + cell, lit ? 1 : 0);
  }
}

// Needs messageText and messageReturn set beforehand. Decide and cancel both go on to
// messageReturn, and so does a window that fails to open, so the player is not held on a page
// without a message.
void CProfileScene::Message() {
  if (RunWaits()) return;
  switch (step) {
    case kOpen: {
      std::snprintf(messageLines[0], kProfileMessageBytes, "%s", GetHubText(messageText));
      ui::CutGameText(messageLines[0], kProfileMessageBytes - 1);
      if (!OpenMessageWindow(1, false)) {
        SetPage(messageReturn);
        return;
      }
      ShowPage();
      return;
    }
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) ClosePage(messageReturn);
      return;
    }
    default:
      return;
  }
}

void CProfileScene::LeaveConfirm() {
  // Decided: the window has closed and nothing follows.
  if (step == kLeave && nextPage == nullptr) {
    Leave();
    return;
  }
  if (RunWaits()) return;
  switch (step) {
    case kOpen:
      std::snprintf(messageLines[0], kProfileMessageBytes, "%s", GetHubText(kTextProfileLeave));
      ui::CutGameText(messageLines[0], kProfileMessageBytes - 1);
      // If the question cannot be shown, the scene goes back to the top menu and does not leave
      // unasked.
      if (!OpenMessageWindow(1, true)) {
        SetPage(&CProfileScene::TopMenu);
        return;
      }
      ShowPage();
      return;
    case kRun: {
      const int32_t result = CUiContext::GetWindowResult(kProfileWindow);
      if (result == ui::kWindowCancel) {
        ClosePage(&CProfileScene::TopMenu);
      } else if (result == ui::kWindowDecide) {
        ClosePage(nullptr);
      }
      return;
    }
    default:
      return;
  }
}

void CProfileScene::Leave() {
  GetSoundManager().StopBgm();
  musicPlaying = 0;
  SetSceneNotices(nullptr, 0);
  // The hub saves the edited card when it starts.
  if (edited) game->SetSaveRequest(true);
  header[0] = '\0';
  ui::GetSpriteManager().SetVisible(kProfileSpriteGroup, kSpriteUnderline, 0);
  ui::GetLoadingIndicator().Show(kIndicatorOverBlack);
  finished = 1;
  stopByte = 1;
  // Clears the page handler, so that none of the scene's pages follows once the end has been
  // flagged.
  SetPage(nullptr);
}

}  // namespace hub
