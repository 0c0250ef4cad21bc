// The short 3D scene before the first visit of the hub: model 119 plays
// once through its own camera, with its sound, between a fade in from black
// and a white flash.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/app/scene/CModelObject.h"

namespace hub {

class CDemoScene {
 public:
  CDemoScene() = default;
  ~CDemoScene();
  CDemoScene(const CDemoScene&) = delete;
  CDemoScene& operator=(const CDemoScene&) = delete;

  // One step of the model's load a frame (the file system and the loader
  // pumped first): true once the load has ended. A load that did not give
  // the model's scene marks the scene failed.
  bool Load(const ModeRecord& record);
  void Update(const ModeRecord& record) { (this->*_update)(record); }
  bool IsLoaded() const { return _loaded != 0; }
  bool IsFailed() const { return _failed != 0; }
  bool IsFinished() const { return _finished != 0; }
  // Bank 120 unloaded, the camera unbound, the layers' own projection back,
  // the model detached, released and deleted.
  void Release();

 private:
  using Handler = void (CDemoScene::*)(const ModeRecord&);

  void Idle(const ModeRecord&) {}
  void Start(const ModeRecord& record);
  void FadeIn(const ModeRecord& record);
  void Play(const ModeRecord& record);

  Handler _update = &CDemoScene::Idle;
  uint8_t _loaded = 0;
  int32_t _loadStep = 0;
  stage::CModelObject* _model = nullptr;
  uint8_t _finished = 0;
  uint8_t _failed = 0;
  uint8_t _attached = 0;
};

// The running scene object (null outside the scene).
const CDemoScene* GetDemoScene();

}  // namespace hub
