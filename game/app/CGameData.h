// The game data: one object that lives for the whole run and carries what
// scenes hand to each other (the next play's type, song and difficulty), the
// system save record with its two notes, the play-time mark, and the camera
// and selection records. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveUnlocks.h"

// Play types as the program sets them.
enum PlayType : int32_t {
  kPlaySong = 1,
  kPlayWatchVideo = 2,
  kPlayTheaterList = 3,
  kPlayTheaterSingle = 4,
  kPlayDemo = 5,
  kPlayEditTest = 6,
  kPlayEditPreview = 7,
  kPlayEditNoIntro = 8,
  kPlayEditToEnd = 9,
  kPlayNone = 10,  // after a reset: no session
};
// Types that play without notes (no judge, no effect models): 2, 3, 4, 5, 7, 9.
bool IsNoteFreePlay(int32_t playType);
// Types that only show a song: 2, 3, 4, 7.
bool IsViewingPlay(int32_t playType);

// A camera handed to the play scene.
struct CameraRecord {
  float matrix[4][4];
  float vector[3];
  float fieldOfView;  // degrees
  float nearPlane;
  float farPlane;
};
// Matrix to identity, field of view 54.43, planes 0.2 and 500; the vector is
// left as it is.
void ResetCameraRecord(CameraRecord& record);
// All five fields.
void CopyCameraRecord(CameraRecord& to, const CameraRecord& from);

// The selected extra-content song: the catalogue's item, filled by
// FillExtraSong.
struct SongSelection {
  int32_t firstId;   // the item number; the song's id is it + 47
  int32_t secondId;  // its position in the catalogue's found list
  char name[37];
  // Catalogue values 2 to 8: value 2, the levels of difficulties 0 to 3
  // (words 13 to 16), values 7 and 8.
  int32_t values[7];
};
static_assert(sizeof(SongSelection) == 76, "the extra-song record");
static_assert(offsetof(SongSelection, values) == 48, "the values from word 12");
// Ids and the last word -1, everything else cleared.
void ResetSongSelection(SongSelection& selection);

class CKruEditSession;
class CKruEditData;

class CGameData {
 public:
  CGameData() { Reset(); }

  // Every field to its reset value; the save record to its defaults.
  void Reset();

  void SetPlayType(int32_t value) { playType_ = value; }
  int32_t GetPlayType() const { return playType_; }
  // The edit objects while edit mode runs; null otherwise.
  CKruEditSession* GetEditSession() const { return editSession_; }
  CKruEditData* GetEditData() const { return editData_; }
  void SetEditData(CKruEditData* data) { editData_ = data; }
  // --- Edit objects (defined with the edit session) -------------------------
  // 0 when either exists already; else both from the game pool, constructed:
  // 1. When the pool cannot hold both, neither is kept (both pointers null)
  // and the answer is 0.
  int32_t AllocEditObjects();
  // 0 unless both exist; else the session leaves edit mode (Leave), both are
  // destroyed and freed and the pointers cleared: 1.
  int32_t FreeEditObjects();

  CKruSaveData& GetSaveData() { return save_; }
  // The song-news and first-clear notes kept beside the save record.
  SaveNotes& GetSaveNotes() { return notes_; }

  // The play-time mark becomes the accumulated time of the clock.
  void MarkPlayTime();
  uint64_t GetPlayTimeMark() const { return playTimeMark_; }
  // MarkPlayTime, then the save record's play and edit times to 0 and its
  // room visit stamped now.
  void RestartPlayTime();

  // 1 from the system's suspend until its resume completes.
  void SetSuspended(bool value) { suspended_ = value ? 1 : 0; }
  bool IsSuspended() const { return suspended_ != 0; }

  int32_t GetPlayCondition() const { return playCondition_; }
  void SetPlayCondition(int32_t value) { playCondition_ = value; }
  SongSelection& GetSelectedExtraSong() { return songSelection_; }
  const SongSelection& GetSelectedExtraSong() const { return songSelection_; }
  CameraRecord& GetCameraRecord() { return camera_; }
  // The coloured-background mode chosen with held buttons: stage
  // instructions are ignored and the singers' shadows never attached.
  bool GetColoredBackground() const { return coloredBackground_ != 0; }
  void SetColoredBackground(bool on) { coloredBackground_ = on ? 1 : 0; }
  // 0 normal play, 1 inside a bonus section opened by the script (scores
  // double).
  void SetPlayVariant(int32_t value) { playVariant_ = value; }
  int32_t GetPlayVariant() const { return playVariant_; }
  // Set when a bonus section ends; the first note scored outside one clears it.
  void SetBonusEnded(bool value) { bonusEnded_ = value ? 1 : 0; }
  bool GetBonusEnded() const { return bonusEnded_ != 0; }

  // Fields other scenes read and write directly (see their meaning there).
  int32_t difficulty;  // 0..3
  int32_t songId;      // from 47 up: extra-content songs
  float colour[4];
  uint8_t sceneFlags[8];
  int32_t saveSelector;
  int32_t roomWordA;
  int32_t roomWordB;
  uint8_t flagsC[3];
  int32_t wordC;
  int32_t editPlayWord;
  int32_t theaterWords[2];
  uint8_t theaterFlag;

  // --- Collection and overlay (loading indicator, lyrics) ---
  // Sets or clears entry n of the collection list (the percentage follows
  // from the entries whenever it is read).
  void SetCollectionFlag(int32_t n, int32_t value) { UnlockCollection(save_, n, value); }
  // Set with the coloured background: the lyric overlay stays on.
  uint8_t GetBackgroundOption() const { return backgroundOption_; }
  void SetBackgroundOption(uint8_t value) { backgroundOption_ = value; }
  // --- Unlock grants ---------------------------------------------------------
  // Each marks content in the save record and answers true only when it was
  // not marked before. OpenSong also remembers the song as the newest.
  bool OpenSong(int32_t song);
  int32_t GetNewestSong() const { return newestSong_; }
  // Module n owned and listed / listed only.
  bool GiveModule(int32_t module);
  bool ListModule(int32_t module);
  // The 16-entry list (the nine-entry kind), the 24-entry list (layout
  // categories) and the three item lists (layout types, room items, second
  // room items).
  bool OpenList16(int32_t n);
  bool OpenList24(int32_t n);
  bool OpenItemA(int32_t n);
  bool OpenItemB(int32_t n);
  bool OpenItemC(int32_t n);
  // Collection entries; a range is new when any of its entries is.
  bool OpenCollection(int32_t n);
  bool OpenCollectionRange(int32_t first, int32_t last);
  // Set when the play just recorded gave its song a first clear.
  bool GetFirstClearFlag() const { return notes_.firstClear != 0; }
  void SetFirstClearFlag(bool value) { notes_.firstClear = value ? 1 : 0; }

 private:
  int32_t newestSong_ = -1;

 private:
  uint8_t backgroundOption_ = 0;

  CKruEditSession* editSession_;
  CKruEditData* editData_;
  int32_t playType_;
  int32_t reservedWord_;
  CKruSaveData save_;
  SaveNotes notes_;
  uint8_t suspended_;
  uint64_t playTimeMark_;
  int32_t playCondition_;
  SongSelection songSelection_;
  CameraRecord camera_;
  uint8_t coloredBackground_;
  int32_t playVariant_;
  uint8_t bonusEnded_;

  // --- Play mode / theater -------------------------------------------------
 public:
  // The theater's list around the entry it plays, and what its playback
  // asks for when it leaves (0 next, 1 previous, 2 back to the list).
  void SetTheaterNeighbours(bool previous, bool next) {
    theaterPrevious_ = previous ? 1 : 0;
    theaterNext_ = next ? 1 : 0;
  }
  bool HasTheaterPrevious() const { return theaterPrevious_ != 0; }
  // The theater's queue entry being played; the theater keeps it across the
  // play mode.
  void SetTheaterPlayIndex(int32_t index) { theaterPlayIndex_ = index; }
  int32_t GetTheaterPlayIndex() const { return theaterPlayIndex_; }
  bool HasTheaterNext() const { return theaterNext_ != 0; }
  void SetTheaterResult(int32_t result) { theaterResult_ = result; }
  int32_t GetTheaterResult() const { return theaterResult_; }

 private:
  // No neighbours, result 2 and play index 0 after a reset.
  void ResetTheater();
  int32_t theaterPlayIndex_;
  uint8_t theaterPrevious_;
  uint8_t theaterNext_;
  int32_t theaterResult_;

  // --- Staff roll ------------------------------------------------------------
 public:
  // Set by the hub's menus: the staff roll then cannot be skipped and hands
  // over to the hub rather than the page viewer. 0 at start; Reset keeps it.
  bool IsReturnToHub() const { return returnToHub_ != 0; }
  void SetReturnToHub(bool on) { returnToHub_ = on ? 1 : 0; }

 private:
  uint8_t returnToHub_ = 0;

  // --- Hub ---------------------------------------------------------------------
 public:
  // Return to the song list: the staff roll's return-to-hub flag. Set by the
  // song list when it leaves for the play mode, the modules or the help;
  // while set the hub's entry goes straight back to the song list.
  bool GetReturnToSongList() const { return IsReturnToHub(); }
  void SetReturnToSongList(bool on) { SetReturnToHub(on); }
  // Scene flag 5: the song list fades in from white when it is entered back.
  bool GetSongListFadeIn() const { return sceneFlags[kSongListFadeInFlag] != 0; }
  void SetSongListFadeIn(bool on) { sceneFlags[kSongListFadeInFlag] = on ? 1 : 0; }
  // Scene flag 6: the options entered the system-data scene; it returns to
  // the hub, whose menu goes on to the options.
  bool IsReturnToOptions() const { return sceneFlags[kReturnToOptionsFlag] != 0; }
  void SetReturnToOptions(bool on) { sceneFlags[kReturnToOptionsFlag] = on ? 1 : 0; }
  // Scene flag 7: the collection browser opens on the extras.
  bool GetOpenOnExtras() const { return sceneFlags[kOpenOnExtrasFlag] != 0; }
  void SetOpenOnExtras(bool on) { sceneFlags[kOpenOnExtrasFlag] = on ? 1 : 0; }
  // Scene flag 8: the save record changed; the hub's next set-up saves it.
  bool GetSaveRequest() const { return sceneFlags[kSaveRequestFlag] != 0; }
  void SetSaveRequest(bool on) { sceneFlags[kSaveRequestFlag] = on ? 1 : 0; }
  // Room word A: the singer (0 to 8) whose room the room mode shows.
  int32_t GetRoomCharacter() const { return roomWordA; }
  void SetRoomCharacter(int32_t value) { roomWordA = value; }
  // Room word B: the hub menu's last chosen entry.
  int32_t GetLastMenuEntry() const { return roomWordB; }
  void SetLastMenuEntry(int32_t value) { roomWordB = value; }
  // The save selector is the system-save slot (-1 none): CKruSystemSave's
  // GetCurrentSlot and SetCurrentSlot.

 private:
  static constexpr int32_t kSongListFadeInFlag = 4;
  static constexpr int32_t kReturnToOptionsFlag = 5;
  static constexpr int32_t kOpenOnExtrasFlag = 6;
  static constexpr int32_t kSaveRequestFlag = 7;
};

// The one game data, built on first use.
CGameData& GetGameData();
