// The alarm clock's sound choice: the music selector on UI window 0 offers
// the game's songs, the player's MP3 files and the extra-content songs;
// the choice goes into the alarm sound, and the save and the arming
// follow.
#include <cstring>

#include "game/app/save/CTovPspSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/MusicBrowser.h"
#include "game/room/activities/AlarmSound.h"
#include "game/room/activities/CKruVRAlarmClock.h"
#include "game/room/activities/RoomSaveRun.h"
#include "game/room/activities/VRTimerSetting.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/VRTitleBar.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kSelectorWindow = 0;
constexpr int32_t kPanel = 8;
constexpr int32_t kSettingBanner = 6;
constexpr int32_t kSoundBanner = 8;
// The banners of the selector's search and message screens.
constexpr int32_t kSearchBanner = 15;
constexpr int32_t kMessageBanner = 4;

// The row the focused list's cursor stands on.
int32_t SelectedRow() {
  // With no list in focus the row reads as 0, so a caller cannot tell that case from the first
  // row.
  const ui::CUiListMenu* list = ui::CUiContext::GetFocusedWindowList(ui::CUiContext::GetFocusedWindowColumn());
  return list != nullptr ? list->GetSelected() : 0;
}

// A screen that is neither the message nor the search takes the sound banner, the extra-content
// song list included.
int32_t BannerOfScreen(int32_t screen) {
  if (screen == CMusicSelector::kScreenMessage) return kMessageBanner;
  if (screen == CMusicSelector::kScreenSearch) return kSearchBanner;
  return kSoundBanner;
}

}  // namespace

// Runs the sound choice as a chain of steps, one per frame, with soundStep holding the place
// between frames. PollSoundSelector moves the chain out of kSoundRunning, to chosen or cancelled.
// Update may go on to the setting screen only when this returns 0, which needs another state than
// kChoosingSound and a shown window at rest.
int32_t CKruVRAlarmClock::UpdateSoundChoice() {
  if (window.IsAnimating()) return 1;
  if (state != kChoosingSound) {
    if (window.IsShown() != 0) return 0;
    // A window that is neither animating nor shown has finished closing, so the one for the
    // current state can take its place.
    OpenStateWindow(state);
    return 1;
  }
  PrintTimerTitle(GetRoomText(kTextAlarmClockTitle));
  switch (soundStep) {
    case kSoundOpen:
      selector.Open(CMusicSelector::kModeTheater, 0, 1);
      ui::CUiContext::ShowWindow(kSelectorWindow);
      soundStep = kSoundOpening;
      return 1;
    case kSoundOpening:
      // The selector gets no update, and so no input, until its window has finished opening.
      if (!ui::CUiContext::IsWindowAnimating(kSelectorWindow)) soundStep = kSoundRunning;
      return 1;
    case kSoundRunning:
      PollSoundSelector();
      return 1;
    case kSoundChosen:
      // The selector's window closes before it goes.
      if (ui::CUiContext::IsWindowAnimating(kSelectorWindow)) return 1;
      selector.Close();
      // A null save means none was started. The case then ends through AfterSave(false) in the
      // same frame, as there is no running save whose end could trigger it.
      save = StartRoomSave(CTovPspSave::kListSave);
      if (auto* base = dynamic_cast<CKruVRBase*>(GetVRBase())) base->GetEffectSlots().HideAll();
      DeleteTitleBar();
      ui::GetWidgetPanels().Hide(kPanel);
      ui::GetNoticeBanner().SlideOut();
      state = kDone;
      ShowRoomStatusTray(false);
      // Back to setting stays clear: the clock leaves once the save is over.
      if (save == nullptr) AfterSave(false);
      return 1;
    case kSoundCancelled:
    default:
      if (ui::CUiContext::IsWindowAnimating(kSelectorWindow)) return 1;
      // Cancelling leaves the alarm sound untouched and starts no save; only the window, the title
      // bar and the banner go back to the setting screen.
      selector.Close();
      state = kSetting;
      OpenStateWindow(kSetting);
      DeleteTitleBar();
      SetBannerContext(kSettingBanner, true);
      redraw = 1;
      return 1;
  }
}

void CKruVRAlarmClock::PollSoundSelector() {
  const int32_t result = selector.Update();
  // The screen is read after the update, and it decides below what a chosen row means: a game
  // song, an MP3 file or an extra-content song.
  const int32_t screen = selector.GetScreen();
  AlarmSound& alarm = GetAlarmSound();
  if (result == ui::kWindowCancel) {
    ui::CUiContext::HideWindow(kSelectorWindow);
    soundStep = kSoundCancelled;
    return;
  }
  if (result == ui::kWindowDecide) {
    const int32_t row = SelectedRow();
    if (screen == CMusicSelector::kScreenList) {
      Window::CWindowMusic* list = selector.GetActiveWindow();
      if (ui::CUiContext::GetWindowColumn(kSelectorWindow) == Window::CWindowMusic::kMp3Column) {
        // The window hands over only a file it found playable.
        MusicBrowser* browser = list != nullptr ? list->GetBrowser() : nullptr;
        char path[MusicBrowser::kPathSize] = {};
        // The buffer starts zeroed, so without a browser the path stays empty.
        if (browser != nullptr) browser->GetEntryPath(row, path, sizeof path, AlarmSound::kPathUsed, 1, 0);
        std::memset(alarm.mp3Path, 0, sizeof alarm.mp3Path);
        // Copies a fixed kPathUsed bytes, so that length must fit both buffers. The last byte is
        // then forced to zero, which leaves room for kPathUsed - 1 characters.
        std::memcpy(alarm.mp3Path, path, AlarmSound::kPathUsed);
        alarm.mp3Path[AlarmSound::kPathUsed - 1] = '\0';
        alarm.usesMp3 = 1;
      } else {
        // The row itself serves as the song number, so the list must keep the order of the game's
        // songs. An older MP3 path may stay behind, since usesMp3 tells which of the two counts.
        alarm.song = row;
        alarm.usesMp3 = 0;
      }
    } else if (screen == CMusicSelector::kScreenExtraSongs) {
      CMusicSelector::ExtraSongInfo info{};
      // When the row has no song info the alarm keeps its earlier sound, and the step still moves
      // on to the save.
      if (selector.GetExtraSongInfo(info, row) != 0) {
        // The base keeps extra-content songs apart from the game's own in the one song field: item
        // number 5 is stored as kAlarmExtraSongBase + 5.
        alarm.song = kAlarmExtraSongBase + info.itemNumber;
        alarm.usesMp3 = 0;
      }
    }
    ui::CUiContext::HideWindow(kSelectorWindow);
    soundStep = kSoundChosen;
    return;
  }
  // Despite its name, lastSelectorResult holds the last screen, not the result of Update. The
  // banner is therefore set again only when the screen changes.
  if (screen != lastSelectorResult) {
    SetBannerContext(BannerOfScreen(screen), true);
    lastSelectorResult = screen;
  }
}

}  // namespace LumisongRoom
