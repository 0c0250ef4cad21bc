// What the two save scenes of a new game (the import offer and the new
// system save) share: the full-screen picture in sprite group 1, the
// message windows of padded text lines, the clear colour and the mode
// record's three phases around a scene object from the game pool.
#pragma once

#include <cstdint>
#include <new>

#include "game/app/AppClock.h"
#include "game/app/GamePool.h"
#include "game/app/ModeSlots.h"

namespace hub {

// Bytes of a padded window line ("%-64s" and its terminator).
inline constexpr int32_t kSceneLineBytes = 65;
inline constexpr int32_t kSceneLineCount = 9;
using SceneLines = char[kSceneLineCount][kSceneLineBytes];

// UI window 0 carries every window of these scenes.
inline constexpr int32_t kSceneWindow = 0;
inline constexpr int32_t kScenePictureGroup = 1;
inline constexpr int32_t kScenePicture = 0;
inline constexpr int32_t kDecideSound = 3;
inline constexpr int32_t kCancelSound = 4;
inline constexpr float kSceneFadeSeconds = 0.5f;

// One step of the picture's polled load: the sprite set `setNumber` into
// (group 1, `slot`), then the picture sprite unless sprite 0 of group 13
// exists. True once done; a set that cannot be loaded leaves the scene
// without its picture.
bool LoadScenePicture(int32_t slot, int32_t setNumber);
// Deletes the picture sprite and frees its set slot.
void FreeScenePicture(int32_t slot);
void ShowScenePicture(bool visible);

// `text` padded to a window line ("%-64s"); a longer text is cut at a
// character boundary (a double-byte character is never split).
void PadSceneLine(char (&line)[kSceneLineBytes], const char* text);
// Pads each text to a line of `lines` (PadSceneLine); a null text is an
// empty line. Answers the number of lines written (at most kSceneLineCount).
int32_t FillSceneLines(SceneLines& lines, const char* const* texts, int32_t count);
// Creates window 0 (one list column, `type`, centred, `columns` text
// columns, as many rows as lines) listing the first `count` lines; with
// `hints` not negative, that button-hint set. The window keeps pointers to
// the lines. Nothing is shown.
void CreateSceneWindow(int32_t type, float columns, const SceneLines& lines, int32_t count, int32_t hints);
// Restarts the notice banner with the given messages (none: cleared).
void SetSceneNotices(const int32_t* messages, int32_t count);
bool IsSceneWindowAnimating();
// True while the screen fades.
bool IsSceneFading();
// After the picture's load: the fade in from grey `fadeLevel` (0 black, 255
// white), a black clear colour, the print at scale 1 in white, and the
// picture shown.
void StartScenePicture(int32_t fadeLevel);
// Window 0 deleted, the picture sprite deleted and its set slot freed.
void CloseScene(int32_t pictureSlot);

// What both scene objects are made of: the handler pair the scene steps
// through, its window step and the window's lines, and the picture's polled
// load.
template <typename Scene>
class CSaveScene {
 public:
  CSaveScene(const CSaveScene&) = delete;
  CSaveScene& operator=(const CSaveScene&) = delete;

  void Update() { (static_cast<Scene*>(this)->*_update)(); }
  void Draw() { (static_cast<Scene*>(this)->*_draw)(); }
  bool IsFinished() const { return _finished != 0; }
  ModeFunction GetSuccessor() const { return _successor; }
  int32_t GetWindowStep() const { return _windowStep; }

 protected:
  using Handler = void (Scene::*)();

  CSaveScene() = default;
  ~CSaveScene() = default;

  void Idle() {}
  // Step 0 loads the picture's set `setNumber` into `slot`, step 1 starts
  // the picture (StartScenePicture): true.
  bool LoadPicture(int32_t slot, int32_t setNumber, int32_t fadeLevel) {
    if (_loadStep == 0) {
      if (LoadScenePicture(slot, setNumber)) _loadStep = 1;
      return false;
    }
    StartScenePicture(fadeLevel);
    _loadStep = 0;
    return true;
  }

  uint8_t _finished = 0;
  ModeFunction _successor = nullptr;
  int32_t _loadStep = 0;
  Handler _update = &Scene::Idle;
  Handler _draw = &Scene::Idle;
  int32_t _windowStep = 0;
  SceneLines _lines = {};
};

// A new object of `Scene` from the game pool; null when the pool is full.
template <typename Scene>
Scene* NewSceneObject() {
  void* storage = AllocateFromGamePool(sizeof(Scene));
  return storage != nullptr ? new (storage) Scene() : nullptr;
}

template <typename Scene>
void DeleteSceneObject(Scene*& scene) {
  if (scene == nullptr) return;
  scene->~Scene();
  FreeToGamePool(scene);
  scene = nullptr;
}

// The three phases of a window scene whose object `scene` offers Load ()
// (polled, true when the scene can run), Update (), Draw (), IsFinished (),
// GetSuccessor () and Destroy () (its sprite and set freed). Phase 0 runs
// the load with the application clock paused; a full pool leaves the
// record in phase 0 to try again next frame.
template <typename Scene>
void RunWindowScene(ModeRecord& record, Scene*& scene) {
  switch (record.phase) {
    case kModeEnter:
      if (scene == nullptr) scene = NewSceneObject<Scene>();
      if (scene == nullptr) return;
      PauseAppClock();
      if (scene->Load()) record.phase = kModeRun;
      ResumeAppClock();
      return;
    case kModeRun:
      scene->Update();
      scene->Draw();
      if (scene->IsFinished()) record.phase = kModeLeave;
      return;
    case kModeLeave: {
      record.active = 0;
      const ModeFunction successor = scene->GetSuccessor();
      scene->Destroy();
      DeleteSceneObject(scene);
      if (successor == nullptr) return;
      record.function = successor;
      record.active = 1;
      record.phase = kModeEnter;
      record.step = 0;
      return;
    }
    default:
      return;
  }
}

}  // namespace hub
