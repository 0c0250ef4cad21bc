// The song choice page: the music selector's game songs, MP3 files and
// extra-content songs with a preview of the highlighted one; a decision
// writes the song, its tempo map, the edit's length and (for a new edit) its
// title; a cancel puts the song the edit had back.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/MusicBrowser.h"
#include "game/edit/EditTexts.h"
#include "game/edit/screens/CutSongText.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/edit/setup/EditWizardPages.h"
#include "game/ui/CUiContext.h"
#include "game/ui/ListWindowHelpers.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// kSongOpen builds the page, kSongOpening waits out the window's animation and kSongRun takes the
// player's input. Both end steps wait for the window to close and then set kSongOpen again, so the
// next visit builds the page afresh.
enum SongPageStep : int32_t { kSongOpen = 0, kSongOpening = 1, kSongRun = 2, kSongCancelled = 3, kSongDecided = 4 };
// Which banner is up, as kept in songNoticeState. FollowColumn compares against it so that a
// banner is shown on a change and not on each frame.
enum SongNotice : int32_t { kNoticeFolder = -1, kNoticePage = 0, kNoticeCannotPlay = 1, kNoticeSearching = 2 };

constexpr int32_t kWindow = 0;
constexpr int32_t kSoundRefused = 5;
constexpr int32_t kNewMp3EditMeasures = 300;
constexpr int32_t kDefaultTempo = 120;
// The signature is stored as beats less one: the tempo page prints value + 1 over 4, so 3 reads
// 4/4.
constexpr int32_t kFourFour = 3;
constexpr int32_t kTitleBytes = 40;
constexpr int32_t kMusicChannel = 0;
constexpr int32_t kFullVolume = 100;

// A new edit's page shows the close-button line too.
void ShowPageBanner(CKruEditSession& session) {
  session.ShowNoticeBanner({41, 88, 33, 2, session.fromToolMenu != 0 ? -1 : 11});
}

// May be null, which is why Browser checks it and its callers check Browser's result in turn.
Window::CWindowMusic* SongWindow(CKruEditSession& session) { return session.musicSelector.GetActiveWindow(); }

MusicBrowser* Browser(CKruEditSession& session) {
  Window::CWindowMusic* window = SongWindow(session);
  return window != nullptr ? window->GetBrowser() : nullptr;
}

// The row highlighted in the focused column of window 0.
int32_t HighlightedRow() {
  // Without a focused list the answer is 0, the same as for the first row.
  const ui::CUiListMenu* list = ui::CUiContext::GetFocusedWindowList(ui::CUiContext::GetFocusedWindowColumn());
  return list != nullptr ? list->GetSelected() : 0;
}

// The song order's row of the edit's song: 0 for no song, 56 for one the
// order does not hold.
int32_t SongRow(int32_t song) {
  // A plain search through the order. Rows run from 0 to 55, so the 56 for an unlisted song is one
  // past the last song row.
  if (song < 0) return 0;
  for (int32_t row = 0; row < Window::CWindowMusic::kSongCount; ++row) {
    if (GetSongList56(row) == song) return row;
  }
  return Window::CWindowMusic::kSongCount;
}

// The old music is stopped before the new kind is set up. An MP3 has no sound id to wait for:
// ToggleSongPreview has already picked its file in the browser and passes 0. Both kinds end in the
// same PlayBgm call.
void StartPreview(int32_t kind, int32_t soundId) {
  CSoundManager& sound = GetSoundManager();
  sound.SetVolume(kMusicChannel, kFullVolume);
  sound.StopBgm();
  GetKruFile().SetLoaderExtraArchive(false);
  if (kind == kBgmKindMp3) {
    sound.EnableBgmKinds(kBgmKindMp3);
  } else {
    sound.PlayBgmWait(kind, soundId, 1, 0, 0.0f);
  }
  sound.PlayBgm(kind, soundId, 1, 0, 0.0f, -1.0f, 0.0f, 0.0f);
}

}  // namespace

// Makes a choice the edit's song. All refusals come before the first write, so false means that
// the edit, caption and song source are as they were. loadPurpose decides how much else changes: 0
// is a new edit, which also takes a title and length from the song, while other values keep the
// edit's title.
bool CKruEditSession::ApplySongChoice(const SongChoice& choice) {
  if (edit == nullptr) return false;
  // An extra song the list no longer holds is refused: the edit keeps its
  // song.
  if (choice.source == kSongExtra && choice.extra == nullptr) return false;
  // Stays null for MP3 and extra songs; only the kSongGame case below may use it, and the next
  // check guarantees it there.
  const stage::GameSongRow* row = choice.source == kSongGame ? GetGameSongEntry(choice.song) : nullptr;
  if (choice.source == kSongGame && row == nullptr) return false;
  CKruEditData& data = *edit;
  const bool newEdit = loadPurpose == 0;
  // Must be read before the tempo map, song and end measure are written below, since the cases
  // that keep the old length hand this value back to SetEndMeasure.
  const int32_t notedLength = GetSongLength();
  SetCaption(nullptr, 0);
  // A stored edit that changes to an MP3 keeps its tempo map, because the clearing here is for new
  // edits and the MP3 case clears nothing itself.
  if (newEdit) {
    data.ClearTempos();
    data.ClearTimeSignatures();
  }
  songSource = choice.source;
  switch (choice.source) {
    case kSongUserMp3:
      data.SetSong(CKruEditData::kUserSong);
      songSoundId = 0;
      if (newEdit) {
        SetEndMeasure(kNewMp3EditMeasures);
        // The title takes whole characters up to 36 bytes.
        char field[kSongTextField] = {};
        if (choice.mp3Title != nullptr) std::memcpy(field, choice.mp3Title, strnlen(choice.mp3Title, kSongTextField));
        // Has to come before the copy into title: that copy is bounded by the field's size, not by
        // title's 41 bytes, and relies on the text having been shortened here.
        CutSongText(field);
        char title[kTitleBytes + 1] = {};
        std::memcpy(title, field, strnlen(field, kSongTextField));
        data.SetTitle(title);
        data.SetTempo(0, kDefaultTempo);
        data.SetTimeSignature(0, kFourFour);
      } else {
        SetEndMeasure(notedLength);
        SetCaption(data.GetTitle(), kTitleBytes);
      }
      return true;
    case kSongGame: {
      songSoundId = row->soundId;
      data.SetSong(choice.song);
      // A game song brings its own tempo map, so the old one goes even when a stored edit changes
      // its song.
      data.ClearTempos();
      data.ClearTimeSignatures();
      data.ApplySongTempoMap(choice.song);
      if (newEdit) {
        SetEndMeasure(row->measures);
        // The selector's name wins and the table's is the fallback; with neither, the title is
        // empty. At most 40 bytes are copied, so the 41st stays zero and ends the string.
        const char* name = choice.name != nullptr ? choice.name : row->name;
        SetCaption(name, kTitleBytes);
        char title[kTitleBytes + 1] = {};
        if (name != nullptr) std::memcpy(title, name, strnlen(name, kTitleBytes));
        data.SetTitle(title);
        return true;
      }
      // Purpose 1 takes the song's length; the other loads keep the length noted above.
      SetEndMeasure(loadPurpose == 1 ? row->measures : notedLength);
      SetCaption(data.GetTitle(), kTitleBytes);
      return true;
    }
    case kSongExtra:
    default: {
      // The record lives in the chart, so it is filled by value: choice.extra points at a local of
      // UpdateSongPage that is gone after the call.
      EditExtraSong& record = data.GetChart().extraSong;
      record.itemNumber = choice.extra->itemNumber;
      std::memcpy(record.name, choice.extra->name, sizeof record.name);
      record.lengthMeasures = choice.extra->lengthMeasures;
      UseMusicRecord(record, newEdit ? 0 : 1);
      // Purpose 1 follows the new song's length and purposes 2 and 3 put the old one back. Both
      // come after UseMusicRecord, so these values stand last.
      if (loadPurpose == 1) SetEndMeasure(record.lengthMeasures);
      if (loadPurpose == 2 || loadPurpose == 3) SetEndMeasure(notedLength);
      if (!newEdit) SetCaption(data.GetTitle(), kTitleBytes);
      return true;
    }
  }
}

// Starts the highlighted song, or stops it when it is already playing. On the MP3 column this also
// writes the user song into the edit, before any decision, which is why a cancel has to put
// songOnEntry back.
void CKruEditSession::ToggleSongPreview(int32_t column, int32_t row) {
  if (column == Window::CWindowMusic::kMp3Column) {
    songSource = kSongUserMp3;
    if (edit != nullptr) edit->SetSong(CKruEditData::kUserSong);
    if (MusicBrowser* browser = Browser(*this)) browser->SelectFile(row);
    songSoundId = 0;
  } else {
    songSource = kSongGame;
    const stage::GameSongRow* entry = GetGameSongEntry(GetSongList56(row));
    songSoundId = entry != nullptr ? entry->soundId : 0;
  }
  // Only the row is compared, not the column, so the caller resets songPreviewRow to -1 whenever
  // the column changes. Example: row 4 starts and is noted; row 4 again stops and notes -1; row 7
  // instead would replace the music at once.
  if (row == songPreviewRow) {
    StopPreviewMusic();
    songPreviewRow = -1;
    return;
  }
  StartPreview(column == Window::CWindowMusic::kMp3Column ? kBgmKindMp3 : kBgmKindStream, songSoundId);
  previewPlaying = 1;
  songPreviewRow = row;
}

namespace {

// The help line and banner of the running page by the selector's screen and
// column (result 0).
void FollowColumn(CKruEditSession& session) {
  // Message and search screens come first, as they override the column's help and banner.
  const int32_t screen = session.musicSelector.GetScreen();
  if (screen == CMusicSelector::kScreenMessage) {
    if (session.songNoticeState != kNoticeCannotPlay) session.ShowNoticeBanner({3});
    session.songNoticeState = kNoticeCannotPlay;
    return;
  }
  if (screen == CMusicSelector::kScreenSearch) {
    if (session.songNoticeState != kNoticeSearching) session.ShowNoticeBanner({13});
    session.songNoticeState = kNoticeSearching;
    return;
  }
  // Brings the page's banner back only if a message, search or folder banner replaced it.
  const auto restoreBanner = [&] {
    if (session.songNoticeState != kNoticePage) ShowPageBanner(session);
    session.songNoticeState = kNoticePage;
  };
  if (screen == CMusicSelector::kScreenExtraSongs) {
    session.ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpSongExtra));
    restoreBanner();
    return;
  }
  if (ui::CUiContext::GetWindowColumn(kWindow) != Window::CWindowMusic::kMp3Column) {
    session.ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpSongGame));
    session.folderBannerShown = 0;
    restoreBanner();
    return;
  }
  session.ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpSongMp3));
  const MusicBrowser* browser = Browser(session);
  if (browser != nullptr && browser->GetDepth() > 0) {
    // A new edit's page banner already holds the same five lines as the folder banner, so there is
    // nothing to change.
    if (session.fromToolMenu == 0) return;
    // Marks the page banner as replaced, so that restoreBanner shows it again once the player is
    // back at depth 0.
    session.songNoticeState = kNoticeFolder;
    if (session.folderBannerShown == 0) {
      session.ShowNoticeBanner({41, 88, 33, 2, 11});
      session.folderBannerShown = 1;
    }
    return;
  }
  session.folderBannerShown = 0;
  restoreBanner();
}

}  // namespace

// Runs one step per call. It returns 0 while the page is open; on a modify visit it ends with -1
// for a cancel, 2 for an MP3 and 1 for other songs. In the wizard the way on after a decision is
// given through screenStep and screenTarget instead, with 0 returned.
int32_t CKruEditSession::UpdateSongPage() {
  if (edit == nullptr) return 0;
  CKruEditData& data = *edit;
  const bool modifyMode = currentScreen != 0;
  switch (pageStep) {
    case kSongOpen: {
      data.SetRefresh();
      GetSoundManager().DisableBgmKinds(kBgmKindMp3);
      GetSoundManager().EnableBgmKinds(kBgmKindMp3);
      if (modifyMode) {
        SetHelpText(edit::GetEditText(edit::kEditTextToolLabel), edit::GetEditText(edit::kEditTextSetupPagesLabel),
                    edit::GetEditText(edit::kEditTextSongLabel));
      } else {
        SetHelpText(edit::GetEditText(edit::kEditTextNewEditLabel), edit::GetEditText(edit::kEditTextSongLabel),
                    nullptr);
      }
      SetCaption(nullptr, 0);
      musicSelector.Open(CMusicSelector::kModeSong, 0, fromToolMenu != 0 ? 0 : 1);
      // Noted before a preview can write the user song into the edit.
      songOnEntry = data.GetSong();
      songNoticeState = kNoticePage;
      songPreviewRow = -1;
      folderBannerShown = 0;
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, Window::CWindowMusic::kSongColumn)) {
        list->Select(SongRow(songOnEntry));
        list->SetCursorRow(0);
      }
      ShowFocusedWindow();
      pageStep = kSongOpening;
      ShowHelpPanel(edit::GetEditText(ui::CUiContext::GetWindowColumn(kWindow) == Window::CWindowMusic::kMp3Column
                                          ? edit::kEditTextHelpSongMp3
                                          : edit::kEditTextHelpSongGame));
      helpCounterMode = kCounterBudget;
      return 0;
    }
    case kSongOpening:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      ShowPageBanner(*this);
      pageStep = kSongRun;
      return 0;
    case kSongRun: {
      // The selector runs the window input itself.
      inputArmed = 0;
      // Screen and column are read before Update, which may change them; the result has to be
      // judged by where the player was when pressing the button.
      const bool onBaseList = musicSelector.GetScreen() == CMusicSelector::kScreenList;
      const int32_t column = ui::CUiContext::GetWindowColumn(kWindow);
      const int32_t result = musicSelector.Update();
      switch (result) {
        case ui::kWindowButton5:
          if (onBaseList) ToggleSongPreview(column, HighlightedRow());
          return 0;
        case ui::kWindowPreviousColumn:
          if (musicSelector.GetScreen() == CMusicSelector::kScreenList) StopPreviewMusic();
          // Row numbers mean other songs in the new column, so the noted row no longer holds.
          songPreviewRow = -1;
          return 0;
        case ui::kWindowNextColumn:
          if (onBaseList) {
            StopPreviewMusic();
          } else {
            musicSelector.StopPreview();
          }
          songPreviewRow = -1;
          return 0;
        // Cancel ends the page except inside an MP3 folder, where depth is above 0 and the page
        // stays open.
        case ui::kWindowCancel: {
          const MusicBrowser* browser = Browser(*this);
          // Inside a folder the window goes up itself.
          if (!onBaseList || column != Window::CWindowMusic::kMp3Column || browser == nullptr ||
              browser->GetDepth() == 0) {
            pageStep = kSongCancelled;
            ui::CUiContext::HideFocusedWindow();
          }
          return 0;
        }
        case ui::kWindowDecide: {
          // The choice points into locals of this case, so it is valid only during the
          // ApplySongChoice call.
          SongChoice choice{};
          const int32_t row = HighlightedRow();
          CMusicSelector::ExtraSongInfo info{};
          EditExtraSong extra{};
          char title[kTitleBytes + 1] = {};
          if (!onBaseList) {
            choice.source = kSongExtra;
            // If the selector has no such song, choice.extra stays null and ApplySongChoice
            // refuses the choice.
            if (musicSelector.GetExtraSongInfo(info, row) != 0) {
              extra.itemNumber = info.itemNumber;
              std::memcpy(extra.name, info.name, sizeof info.name);
              extra.lengthMeasures = info.value;
              choice.extra = &extra;
            }
          } else if (column == Window::CWindowMusic::kMp3Column) {
            choice.source = kSongUserMp3;
            if (MusicBrowser* browser = Browser(*this)) {
              // Selected again here because the previewed file may be another one, or none was
              // previewed.
              browser->SelectFile(row);
              browser->GetEntryName(row, title, sizeof title, sizeof title);
            }
            choice.name = Window::CWindowMusic::GetMp3Name(row);
            choice.mp3Title = title;
          } else {
            choice.source = kSongGame;
            choice.song = GetSongList56(row);
            choice.name = Window::GetSongTitle(choice.song);
          }
          // A refusal only sounds; pageStep is untouched, so the player can choose again.
          if (!ApplySongChoice(choice)) {
            GetSoundManager().PlaySe(kSoundRefused, 0);
            return 0;
          }
          ui::CUiContext::HideFocusedWindow();
          pageStep = kSongDecided;
          return 0;
        }
        default:
          FollowColumn(*this);
          return 0;
      }
    }
    case kSongCancelled:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      pageStep = kSongOpen;
      StopPreviewMusic();
      musicSelector.StopPreview();
      songPreviewRow = -1;
      // Undoes the user song that an MP3 preview may have written.
      data.SetSong(songOnEntry);
      if (!modifyMode) {
        HideHelpPanel();
        screenStep = edit::kSetupTopMenu;
        screenTarget = 0;
      }
      musicSelector.Close();
      return -1;
    case kSongDecided:
    default: {
      // Stands before the animation check, so the music ends as soon as the window starts to
      // close.
      StopPreviewMusic();
      musicSelector.StopPreview();
      songPreviewRow = -1;
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      pageStep = kSongOpen;
      musicSelector.Close();
      bannerMemo = -1;
      if (modifyMode) return songSource == kSongUserMp3 ? 2 : 1;
      // A loaded edit skips the wizard's remaining pages: the present handlers are cleared and the
      // resource loader takes over.
      if (loadPurpose != 0) {
        screenStep = 0;
        screenTarget = -5;
        HideNoticeBanner();
        ClearHandlers();
        AddHandler(&CKruEditSession::EditResourceLoader);
        StopHandlers();
        return 0;
      }
      // An MP3 brings no tempo map and got only the default 120 in 4/4, so its tempo is asked for
      // next. Other songs go straight to the singer.
      screenTarget = songSource == kSongUserMp3 ? edit::kWizardTempo : edit::kWizardFirstSinger;
      return 0;
    }
  }
}
