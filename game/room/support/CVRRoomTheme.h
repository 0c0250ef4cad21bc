// The room's 3D set: one stage (stage-manager slot 0) and six furniture
// models, loaded by a polled step machine with a fallback to the singer's
// own theme, and a per-frame update that hides furniture the camera comes
// too close to.
//
// Themes: 0-8 are the own themes of singers 0-8, 9-15 the common built-in
// ones, 16 and above extra-content themes (record theme - 16).
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/app/scene/CModelObject.h"
#include "game/stage/CStageManager.h"

namespace LumisongRoom {

inline constexpr int32_t kFurnitureCount = 6;
inline constexpr int32_t kBuiltInThemeCount = 16;
inline constexpr int32_t kFirstExtraTheme = 16;
inline constexpr int32_t kFirstThemeFile = 2376;
inline constexpr int32_t kThemeFileStride = 7;
inline constexpr int32_t kNoTheme = -1;

// Stage file of built-in theme t (0-15), and its furniture i (0-5).
inline constexpr int32_t GetThemeStageFile(int32_t theme) { return kFirstThemeFile + kThemeFileStride * theme; }
inline constexpr int32_t GetThemeFurnitureFile(int32_t theme, int32_t i) { return GetThemeStageFile(theme) + 1 + i; }
// A chosen theme: 0-8 stand for the current singer's own theme.
inline constexpr int32_t MapRoomTheme(int32_t theme, int32_t singer) {
  return theme >= 0 && theme <= 8 ? singer : theme;
}
// Whether a saved theme can be asked for at all: built in, or an extra
// record the item list holds (with a count below 0 the list is not known
// yet: the load's record look-up decides).
bool IsLoadableTheme(int32_t theme, int32_t extraThemeCount);

// The theme a room loads for its saved theme: the saved one when built in
// or an extra record the list holds, else the singer's own.
inline int32_t ChooseSavedTheme(int32_t saved, int32_t extraThemeCount, int32_t singer) {
  return IsLoadableTheme(saved, extraThemeCount) ? saved : singer;
}

// What a theme load needs of the room and the disc. The room object
// answers the first four; the files part defaults to the stage manager and
// the models.
class IVRThemeHost {
 public:
  virtual ~IVRThemeHost() = default;
  virtual int32_t GetSinger() = 0;
  virtual bool GetNotice2() = 0;
  virtual void SetNotice2() = 0;
  // Writes the singer's room theme into the save record.
  virtual void SaveTheme(int32_t singer, int32_t theme) = 0;
  // The extra theme record `record`: 0 while preparing, 2 or 3 when it is
  // not available, else ready with its furniture files then its stage
  // file in `files`.
  virtual int32_t PrepareExtraTheme(int32_t record, int32_t files[kFurnitureCount + 1]) = 0;
  // Sends the following file ids to the extra-content archive or back.
  virtual void RouteToExtra(bool extra) = 0;
  virtual int64_t GetNow() = 0;
};

struct VRFurniture {
  stage::CModelObject model;
  float radius;               // keep-out radius
  Gap::Math::igVec3f centre;  // offset of the keep-out centre
};

// Results of the polled load step machine.
enum VRThemeLoad : int32_t { kThemeLoading = 0, kThemeLoaded = 1 };

class CVRRoomTheme {
 public:
  CVRRoomTheme();
  CVRRoomTheme(const CVRRoomTheme&) = delete;
  CVRRoomTheme& operator=(const CVRRoomTheme&) = delete;

  // Polled with the same arguments until 1. A failed file falls back to the
  // singer's own theme (notice 2, the save corrected); when the own theme
  // fails too the room stays without theme, the step machine ends with 1
  // and notice 2 is set once.
  int32_t LoadRoomTheme(IVRThemeHost& host, int32_t theme, bool keepPlacement);
  // Updates the stage, then hides each furniture whose keep-out point lies
  // within margin + radius of the camera and updates the others.
  void UpdateRoomTheme(int64_t now, const Gap::Math::igVec3f& camera, float margin);

  void ShowFurniture(int32_t i, bool show);
  void SetFurniturePosition(int32_t i, const Gap::Math::igVec3f& position);
  void SetFurnitureRotation(int32_t i, const Gap::Math::igVec3f& degrees);
  void SetPlaybackRate(int64_t now, float rate);
  // What a script leaves on the furniture undone: every model back at
  // position and rotation 0, shown and updated once at `now`, and the kept
  // placement of furniture 1 and 2 zero with them.
  void ResetFurniturePlacement(int64_t now);
  void ShowStage(bool show) { _stage.SetVisible(show); }
  void ReleaseTheme();

  // The keep-out point of furniture i: its position, plus its offset turned
  // by its rotation, plus its centre offset.
  Gap::Math::igVec3f GetKeepOutPoint(int32_t i) const;
  // Whether a camera point is inside furniture i's keep-out sphere.
  bool IsInKeepOut(int32_t i, const Gap::Math::igVec3f& camera, float margin) const;

  int32_t GetCurrentTheme() const { return _currentTheme; }
  int32_t GetStep() const { return _step; }
  bool IsFurnitureShown(int32_t i) const { return _shown[i] != 0; }
  VRFurniture& GetFurniture(int32_t i) { return _furniture[i]; }
  stage::CStageManager& GetStageManager() { return _stage; }

 private:
  enum Step : int32_t { kStepStart = 0, kStepRecord = 1, kStepStage = 2, kStepFurniture = 3, kStepFinish = 4 };

  // Polls the stage file into slot 0: -1 while busy, 1 loaded, 0 failed.
  virtual int32_t PollStage(int32_t fileId);
  // Polls furniture i: -1 while busy, 1 loaded, 0 failed.
  virtual int32_t PollFurniture(int32_t i, int32_t fileId);

  int32_t StageFile() const;
  int32_t FurnitureFile(int32_t i) const;
  // The own theme becomes the current theme, the save and notice 2 say so.
  void FallBack(IVRThemeHost& host);
  // After a failed file: falls back and restarts (0), or, when the own
  // theme was the one that failed, ends without theme (1).
  int32_t FailFile(IVRThemeHost& host);
  void ApplyPlacement(int64_t now);
  void ReleaseFurniture();

  stage::CStageManager _stage;
  VRFurniture _furniture[kFurnitureCount];
  uint8_t _shown[kFurnitureCount] = {};
  int32_t _step = kStepStart;
  int32_t _currentTheme = kNoTheme;
  Gap::Math::igVec3f _keptPosition[2];
  Gap::Math::igVec3f _keptRotation[2];
  // The load's own state: the theme it loads (the asked one, the own one
  // after a fall-back), the extra theme's files, the furniture counter and
  // whether it has fallen back.
  int32_t _loadTheme = kNoTheme;
  int32_t _extraFiles[kFurnitureCount + 1] = {};
  int32_t _furnitureIndex = 0;
  uint8_t _fellBack = 0;
};

}  // namespace LumisongRoom
