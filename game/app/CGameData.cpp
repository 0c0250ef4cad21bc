/*
 * Sets the program-wide game data to its starting values, sorts play types into groups and keeps
 * the mark from which play time counts. Reset covers the whole record and calls the smaller resets
 * for song selection, camera and theater, which also work alone. GetGameData gives access to the
 * single instance.
 */
#include "game/app/CGameData.h"

#include <algorithm>
#include <cstring>

#include "platform/rtc/rtc.h"

bool IsNoteFreePlay(int32_t playType) {
  switch (playType) {
    case kPlayWatchVideo:
    case kPlayTheaterList:
    case kPlayTheaterSingle:
    case kPlayDemo:
    case kPlayEditPreview:
    case kPlayEditToEnd:
      return true;
    default:
      return false;
  }
}

// Narrower than IsNoteFreePlay: kPlayDemo and kPlayEditToEnd are note-free but do not count as
// viewing.
bool IsViewingPlay(int32_t playType) {
  return playType == kPlayWatchVideo || playType == kPlayTheaterList || playType == kPlayTheaterSingle ||
         playType == kPlayEditPreview;
}

// Sets an identity matrix and the lens values but leaves the record's vector untouched, so Reset
// clears that itself.
void ResetCameraRecord(CameraRecord& record) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) record.matrix[r][c] = r == c ? 1.0f : 0.0f;
  record.fieldOfView = 54.43f;
  record.nearPlane = 0.2f;
  record.farPlane = 500.0f;
}

void CopyCameraRecord(CameraRecord& to, const CameraRecord& from) { to = from; }

void ResetSongSelection(SongSelection& selection) {
  std::memset(&selection, 0, sizeof selection);
  // These fields start at -1, not 0, and must be written after the memset, which would wipe them.
  selection.firstId = -1;
  selection.secondId = -1;
  selection.values[6] = -1;
}

void CGameData::Reset() {
  editSession_ = nullptr;
  editData_ = nullptr;
  playType_ = kPlayNone;
  difficulty = 1;
  songId = 0;
  reservedWord_ = 0;
  save_.SetDefaults();
  notes_ = SaveNotes{};
  suspended_ = 0;
  // The mark becomes 0, not the current time; MarkPlayTime or RestartPlayTime sets a real one.
  playTimeMark_ = 0;
  colour[0] = colour[1] = colour[2] = 0.0f;
  colour[3] = 1.0f;
  std::fill(std::begin(sceneFlags), std::end(sceneFlags), uint8_t{0});
  saveSelector = -1;
  playCondition_ = -1;
  ResetSongSelection(songSelection_);
  roomWordA = 0;
  roomWordB = 0;
  // The reset gives the camera vector no value; zero keeps it defined.
  std::fill(std::begin(camera_.vector), std::end(camera_.vector), 0.0f);
  ResetCameraRecord(camera_);
  std::fill(std::begin(flagsC), std::end(flagsC), uint8_t{0});
  wordC = 0;
  editPlayWord = 10;
  theaterWords[0] = theaterWords[1] = 0;
  theaterFlag = 0;
  coloredBackground_ = 0;
  playVariant_ = 0;
  bonusEnded_ = 0;
  ResetTheater();
}

void CGameData::ResetTheater() {
  theaterPlayIndex_ = 0;
  theaterPrevious_ = 0;
  theaterNext_ = 0;
  theaterResult_ = 2;
}

void CGameData::MarkPlayTime() { playTimeMark_ = sceRtcGetAccumulativeTime(); }

// Takes a new mark and zeroes the saved play and edit times together, so the saved count and its
// starting point begin at the same moment.
void CGameData::RestartPlayTime() {
  MarkPlayTime();
  save_.SetPlayTime(0);
  save_.StampRoomVisit();
  save_.SetEditTime(0);
}

CGameData& GetGameData() {
  static CGameData data;
  return data;
}
