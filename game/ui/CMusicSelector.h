// The music selector: picks the music of an edit (mode 1, the song window)
// or of the room's MP3 theater (mode 0, the MP3-theater window) from the
// game's songs, the user's MP3 files or the music tracks of extra-content
// packages, with preview playback of the tracks. It runs a small screen
// state machine in UI window 0: the list window, the search while the
// packages are scanned, the list of extra-content tracks, the preview's
// load, the error dialog and the message window. Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/CDlcList.h"
#include "game/ui/CWindowMusic.h"

class CMusicSelector {
 public:
  enum Mode : int32_t { kModeTheater = 0, kModeSong = 1, kModeNone = 2 };
  enum Screen : int32_t {
    kScreenList = 0,
    kScreenSearch = 1,
    kScreenExtraSongs = 2,
    kScreenPreviewLoad = 3,
    kScreenErrorDialog = 4,
    kScreenMessage = 5,
    kScreenNone = 6,
  };
  enum Phase : int32_t { kPhaseOpening = 0, kPhaseRunning = 1, kPhaseClosing = 2, kPhaseSwitching = 3 };
  // Extra-content track ids are the item number + 56.
  static constexpr int32_t kExtraSongBase = 56;
  static constexpr int32_t kTrackCategory = 3;

  // What GetExtraSongInfo gives of an entry.
  struct ExtraSongInfo {
    int32_t itemNumber;
    char name[37];
    int32_t value;
  };

  CMusicSelector() = default;
  ~CMusicSelector() = default;
  CMusicSelector(const CMusicSelector&) = delete;
  CMusicSelector& operator=(const CMusicSelector&) = delete;

  // Opens the list window of the mode (any other mode opens nothing) and
  // shows it: the window's Open result.
  uint8_t Open(int32_t mode, uint8_t markEnabled, uint8_t cancelAllowed);
  // Once a frame: the result code of the list windows, 3 in the frame L
  // leaves the songs column for the extra-content search, 4 in the frame
  // R leaves the extra-content list.
  int32_t Update();
  // Closes whatever window 0 holds and releases the extra-content list.
  void Close();
  // The mode's list window while the list screen is up, else null.
  Window::CWindowMusic* GetActiveWindow();
  // The screen while UI window 0 exists, else 6.
  int32_t GetScreen() const;
  int32_t GetNextScreen() const { return nextScreen_; }
  int32_t GetPhase() const { return phase_; }
  CDlcList& GetDlcList() { return dlcList_; }
  uint8_t IsPreviewPlaying() const { return previewPlaying_; }
  int32_t GetPreviewSongId() const { return previewSongId_; }
  void StopPreview();
  // Polled: 0 busy, 1 playing, 2 failed.
  int32_t PlayExtraSong(int32_t songId);
  // Entry n of the loaded track list: 1 with the record filled, 0 when no
  // track list is loaded or n is not an entry.
  uint8_t GetExtraSongInfo(ExtraSongInfo& record, int32_t n);

 private:
  int32_t UpdateRunning();
  int32_t UpdateExtraSongs();
  // Polled over the preview step: 0 busy, 1 playing, 2 or 3 failed.
  int32_t LoadExtraPreview(int32_t songId);
  // The loaded track's music as a stream from the package.
  void StartPreviewMusic();
  // Window 0 hides and the phase goes to closing toward `next`.
  void CloseToward(int32_t next);
  void OpenScreen();
  void ShowSearchWindow();
  void ShowExtraSongWindow();
  void ShowMessageWindow();
  // Opens the mode's list window and shows it: its Open result.
  uint8_t ReopenListWindow();
  // Closes the list window, or deletes whatever else window 0 holds.
  void CloseWindow();

  Window::CWindowMusic songWindow_;
  Window::CWindowMp3Theater theaterWindow_;
  CDlcList dlcList_;
  int32_t mode_ = kModeNone;
  int32_t screen_ = kScreenNone;
  int32_t nextScreen_ = kScreenNone;
  int32_t phase_ = kPhaseOpening;
  int32_t previewStep_ = 0;
  uint8_t markEnabled_ = 0;
  uint8_t cancelAllowed_ = 0;
  uint8_t previewPlaying_ = 0;
  uint8_t dialogPending_ = 0;
  int32_t previewSongId_ = -1;
};
