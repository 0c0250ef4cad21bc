/*
 * Runs a music picker whose screens (song list, search, extra songs, preview loading, error dialog
 * and message) take turns on one UI window. screen_ is the current screen, nextScreen_ the one to
 * follow, and phase_ tells Update whether to wait for an opening, run the screen, wait for a
 * closing or open the next screen. CloseToward starts such a change. The search, extra song and
 * preview code all work on the shared dlcList_. Open comes before Update, and Close deletes the
 * window and releases the list.
 */
#include "game/ui/CMusicSelector.h"

#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/MessageDialog.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/ListWindowHelpers.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

constexpr int32_t kWindow = 0;
constexpr int32_t kColumnSound = 7;
constexpr int32_t kAcceptSound = 3;
constexpr uint8_t kStreamKind = 1;
const char* const kSearchLines[] = {"Searching for   ", "extra content...", "Please wait a bit."};
const char kExtraSongsTitle[] = "Song";
const char kEmptyLine[] = "";
const char* const kMessageLines[] = {"No songs", "were found"};

}  // namespace

// The settings are stored first because ReopenListWindow reads them. The result is 0 when the mode
// is neither theater nor song, or when the window fails to open.
uint8_t CMusicSelector::Open(int32_t mode, uint8_t markEnabled, uint8_t cancelAllowed) {
  mode_ = mode;
  markEnabled_ = markEnabled;
  cancelAllowed_ = cancelAllowed;
  screen_ = kScreenList;
  nextScreen_ = kScreenList;
  phase_ = kPhaseOpening;
  const uint8_t opened = ReopenListWindow();
  dlcList_.Reset();
  return opened;
}

// Null on every screen but the list and for any other mode, so callers have to check.
Window::CWindowMusic* CMusicSelector::GetActiveWindow() {
  if (screen_ != kScreenList) return nullptr;
  if (mode_ == kModeTheater) return &theaterWindow_;
  if (mode_ == kModeSong) return &songWindow_;
  return nullptr;
}

// Reports kScreenNone whenever the window is absent, as between two screens or behind the error
// dialog, although screen_ keeps its value.
int32_t CMusicSelector::GetScreen() const {
  return ui::CUiContext::WindowExists(kWindow) ? screen_ : static_cast<int32_t>(kScreenNone);
}

// The list belongs to a window object that closes itself; the other screens are plain UI windows
// deleted by number. screen_ must therefore still name the screen being closed.
void CMusicSelector::CloseWindow() {
  if (screen_ == kScreenList) {
    if (Window::CWindowMusic* window = GetActiveWindow()) window->Close();
  } else {
    ui::CUiContext::DeleteWindow(kWindow);
  }
}

void CMusicSelector::Close() {
  CloseWindow();
  dlcList_.Release();
}

void CMusicSelector::StopPreview() {
  previewPlaying_ = 0;
  // Forgetting the id lets the same song be started again by the next press.
  previewSongId_ = -1;
  GetSoundManager().StopBgm();
  GetKruFile().SetLoaderExtraArchive(false);
}

// Only hides the window. Update deletes it once the closing animation has ended and then adopts
// nextScreen_.
void CMusicSelector::CloseToward(int32_t next) {
  nextScreen_ = next;
  phase_ = kPhaseClosing;
  ui::CUiContext::HideWindow(kWindow);
}

int32_t CMusicSelector::Update() {
  switch (phase_) {
    case kPhaseOpening:
      if (!ui::CUiContext::IsWindowAnimating(kWindow)) phase_ = kPhaseRunning;
      return ui::kWindowNoResult;
    case kPhaseRunning:
      return UpdateRunning();
    case kPhaseClosing:
      // Undoes the dimming that the search and message screens switch on.
      ui::CUiContext::SetDimmed(0);
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return ui::kWindowNoResult;
      // Has to come before screen_ changes, because CloseWindow picks its method by the old
      // screen.
      CloseWindow();
      screen_ = nextScreen_;
      phase_ = kPhaseSwitching;
      return ui::kWindowNoResult;
    // The switching phase: the new window is created one update after the old one was deleted.
    default:
      OpenScreen();
      phase_ = kPhaseOpening;
      return ui::kWindowNoResult;
  }
}

int32_t CMusicSelector::UpdateRunning() {
  const CPadState* pad = GetPadState();
  switch (screen_) {
    case kScreenList: {
      Window::CWindowMusic* window = GetActiveWindow();
      const int32_t result = window != nullptr ? window->Update() : ui::kWindowNoResult;
      // The L button counts only while the song column has the focus and the window itself
      // reported nothing this frame.
      if (ui::CUiContext::GetFocusedWindowColumn() != Window::CWindowMusic::kSongColumn ||
          result != ui::kWindowNoResult) {
        return result;
      }
      if (pad == nullptr || !pad->IsPressed(kPadL)) return result;
      GetSoundManager().PlaySe(kColumnSound, 0);
      CloseToward(kScreenSearch);
      return ui::kWindowPreviousColumn;
    }
    case kScreenSearch: {
      // Polled each frame: 0 is still busy, 1 leads to the extra songs and any other result to the
      // message.
      const int32_t loaded = dlcList_.Load(kTrackCategory);
      if (loaded == 0) return ui::kWindowNoResult;
      CloseToward(loaded == 1 ? kScreenExtraSongs : kScreenMessage);
      return ui::kWindowNoResult;
    }
    case kScreenExtraSongs:
      return UpdateExtraSongs();
    // The extra song window stays open during this screen, since it is entered and left by setting
    // screen_ alone, without a closing phase. Only a failure closes the window, on the way to the
    // message.
    case kScreenPreviewLoad: {
      const int32_t loaded = LoadExtraPreview(previewSongId_);
      if (loaded == 1) {
        screen_ = kScreenExtraSongs;
        nextScreen_ = kScreenExtraSongs;
      } else if (loaded == 2 || loaded == 3) {
        previewSongId_ = -1;
        CloseToward(kScreenMessage);
      }
      return ui::kWindowNoResult;
    }
    case kScreenErrorDialog:
      // The flag makes the fade and the window's deletion happen once, while the dialog below is
      // polled on every update.
      if (dialogPending_ != 0) {
        dialogPending_ = 0;
        // Opaque black behind the system dialog.
        ui::GetSpriteManager().SetFadeColor(0, 0, 0, 255);
        ui::CUiContext::DeleteWindow(kWindow);
      }
      if (ShowMessageDialog(kMessageSoundUnavailable) == 1) {
        ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
        nextScreen_ = kScreenList;
        screen_ = kScreenList;
        // The window is already gone, so the closing phase is skipped and the next update opens
        // the list directly.
        phase_ = kPhaseSwitching;
      }
      return ui::kWindowNoResult;
    case kScreenMessage:
      if (pad != nullptr && pad->IsPressed(kPadCircle)) {
        GetSoundManager().PlaySe(kAcceptSound, 0);
        CloseToward(kScreenList);
      }
      return ui::kWindowNoResult;
    default:
      return ui::kWindowNoResult;
  }
}

// Returns the window's result to the caller, except that button 5 is consumed here as the preview
// key and reported as no result.
int32_t CMusicSelector::UpdateExtraSongs() {
  const CPadState* pad = GetPadState();
  ui::CUiContext::HandleWindowInput();
  int32_t result = ui::CUiContext::GetFocusedWindowResult();
  if (result == ui::kWindowNoResult && pad != nullptr && pad->IsPressed(kPadR)) {
    GetSoundManager().PlaySe(kColumnSound, 0);
    CloseToward(kScreenList);
    result = ui::kWindowNextColumn;
  } else if (result == ui::kWindowButton5) {
    const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
    const DlcSongEntry* entry = list != nullptr ? dlcList_.GetSongEntry(list->GetSelected()) : nullptr;
    if (entry != nullptr) {
      const int32_t id = entry->number + kExtraSongBase;
      // Works as a toggle: pressing on the song that is playing stops it, while any other song
      // starts loading.
      if (previewPlaying_ == 0 || previewSongId_ != id) {
        previewSongId_ = id;
        screen_ = kScreenPreviewLoad;
        nextScreen_ = kScreenPreviewLoad;
      } else {
        StopPreview();
      }
    }
    result = ui::kWindowNoResult;
  }
  // A nonzero stream state during a preview abandons it: the music stops, the loaded item is
  // dropped and the error dialog takes over.
  if (previewPlaying_ != 0 && GetSoundManager().GetStreamInfo(1) != 0) {
    StopPreview();
    dlcList_.ClearItem();
    dialogPending_ = 1;
    screen_ = kScreenErrorDialog;
    nextScreen_ = kScreenErrorDialog;
  }
  return result;
}

void CMusicSelector::StartPreviewMusic() {
  File::CKruFile& file = GetKruFile();
  const DlcLoadedSong* song = dlcList_.GetLoadedSong();
  // The extra archive is switched on just for the call that starts the song, and off again so that
  // other loads do not use it.
  file.SetLoaderExtraArchive(true);
  if (song != nullptr) GetSoundManager().PlayBgm(kStreamKind, song->music, 0, 0, 0.0f, 0.0f, 0.0f, 3.0f);
  file.SetLoaderExtraArchive(false);
  previewPlaying_ = 1;
  previewStep_ = 0;
}

// A poll whose progress lives in previewStep_: 0 loads the list, 1 loads the item. A stage that
// finishes falls through to the next in the same call. It returns 0 while busy, 1 once the music
// is started and 2 or another list result on failure.
int32_t CMusicSelector::LoadExtraPreview(int32_t songId) {
  if (previewStep_ == 0) {
    const int32_t listed = dlcList_.Load(kTrackCategory);
    if (listed != 1) return listed;
    previewStep_ = 1;
  }
  if (previewStep_ == 1) {
    // Song ids are item numbers offset by kExtraSongBase, so kExtraSongBase + 12 loads item 12.
    const int32_t loaded = dlcList_.LoadItem(songId - kExtraSongBase);
    if (loaded == 0) return 0;
    if (loaded == 2) {
      previewStep_ = 0;
      return 2;
    }
    previewStep_ = 2;
  }
  StartPreviewMusic();
  return 1;
}

// Polled like LoadExtraPreview, but list and item are loaded through a single call. Every failure
// is returned as 2, and previewSongId_ changes only once the music has been started.
int32_t CMusicSelector::PlayExtraSong(int32_t songId) {
  if (previewStep_ != 2) {
    const int32_t loaded = dlcList_.LoadCategoryItem(kTrackCategory, songId - kExtraSongBase);
    if (loaded == 0) return 0;
    if (loaded != 1) {
      previewStep_ = 0;
      return 2;
    }
    previewStep_ = 2;
  }
  StartPreviewMusic();
  previewSongId_ = songId;
  return 1;
}

// Returns 0 and leaves record untouched unless the track list is loaded and has an entry n.
uint8_t CMusicSelector::GetExtraSongInfo(ExtraSongInfo& record, int32_t n) {
  if (!dlcList_.IsListLoaded() || dlcList_.GetCategory() != kTrackCategory) return 0;
  const DlcSongEntry* entry = dlcList_.GetSongEntry(n);
  if (entry == nullptr) return 0;
  record.itemNumber = entry->number;
  std::memset(record.name, 0, sizeof record.name);
  // Copies at most one byte less than the field, so the zeroed last byte always terminates the
  // name. A null name leaves it empty.
  if (entry->name != nullptr) std::memcpy(record.name, entry->name, strnlen(entry->name, sizeof record.name - 1));
  record.value = entry->value2;
  return 1;
}

void CMusicSelector::OpenScreen() {
  switch (screen_) {
    case kScreenMessage:
      ShowMessageWindow();
      break;
    case kScreenExtraSongs:
      ShowExtraSongWindow();
      break;
    case kScreenSearch:
      ShowSearchWindow();
      break;
    case kScreenList:
      // Returning to the list discards the selection made among the extra songs.
      dlcList_.ClearSelection();
      ReopenListWindow();
      break;
    default:
      break;
  }
}

void CMusicSelector::ShowSearchWindow() {
  ui::CUiContext::SetDimmed(1);
  ui::CUiContext::CreateSizedWindow(kWindow, 1, ui::kWindowPanelSpinner, 0, -1.0f, -1.0f, 16.0f, 3.0f);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
    list->SetStyleFlag(1);
    for (const char* line : kSearchLines) list->AddItem(line, 0);
  }
  ui::CUiContext::ShowWindow(kWindow);
}

void CMusicSelector::ShowExtraSongWindow() {
  ui::CUiContext::CreateSizedWindow(kWindow, 1, ui::kWindowList, 0, -1.0f, 86.0f, 33.5f, 6.0f);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
    // Makes room for the largest possible list before any line is added.
    list->Reallocate(CDlcList::kEntryCount);
    SetListMenuOption(list, 1);
    list->SetAllCancelReact(cancelAllowed_);
    list->SetTitle(kExtraSongsTitle);
    // Previews are offered in song mode only.
    list->SetAllButton5React(mode_ == kModeSong ? 1 : 0);
    const int32_t count = dlcList_.GetCount();
    for (int32_t i = 0; i < count; ++i) {
      const DlcSongEntry* entry = dlcList_.GetSongEntry(i);
      // A nameless song still gets an empty line, and filling stops at the first failure. Line
      // numbers thus stay equal to song indices, which UpdateExtraSongs relies on when it looks up
      // the selected line.
      if (entry == nullptr || !list->AddItem(entry->name != nullptr ? entry->name : kEmptyLine, 0)) break;
    }
  }
  ui::CUiContext::ShowWindow(kWindow);
}

void CMusicSelector::ShowMessageWindow() {
  ui::CUiContext::SetDimmed(1);
  ui::CUiContext::CreateSizedWindow(kWindow, 1, ui::kWindowPanel, 0, -1.0f, -1.0f, 22.0f, 4.0f);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
    list->SetStyleFlag(1);
    // The blank line puts space above the text: with the two message lines it fills three of the
    // window's four rows.
    list->AddItem(kEmptyLine, 0);
    for (const char* line : kMessageLines) list->AddItem(line, 0);
  }
  ui::CUiContext::ShowWindow(kWindow);
}

// Shared by Open and by the return from another screen, so the list comes back with the same mark
// and cancel settings.
uint8_t CMusicSelector::ReopenListWindow() {
  uint8_t opened = 0;
  if (mode_ == kModeTheater) {
    opened = theaterWindow_.OpenDefault(markEnabled_, cancelAllowed_);
  } else if (mode_ == kModeSong) {
    opened = songWindow_.OpenDefault(markEnabled_, cancelAllowed_);
  }
  // Only a window of the selector's own is shown.
  if (opened != 0) ui::CUiContext::ShowWindow(kWindow);
  return opened;
}
