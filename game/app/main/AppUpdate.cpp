/*
 * Moves the whole program on by one frame in a fixed order: input, modes, UI, render layers, then
 * files, movie and sound. The absolute time and the frame time are read once and handed to the
 * steps that take them, so these agree on the frame's time.
 */
#include "game/app/main/AppUpdate.h"

#include <cstdint>

#include "engine/core/io/igDefaultInterfaceManager.h"
#include "game/app/AppClock.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/MainWindow.h"
#include "game/app/ModeSlots.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CSysDialogState.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CUiScrollList.h"

int AppUpdate() {
  if (Gap::Core::igDefaultInterfaceManager* input = GetInputManager()) input->update();
  if (!PumpMainWindow()) return 0;
  // Both times are read after the window pump, so a failed pump leaves the frame time untaken.
  const int64_t t = GetAppTime();
  const float dt = TakeAppFrameTime();
  GetPadState()->Update(dt);
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.Update(t, dt);
  RunModeSlots(GetModeSlots(), static_cast<uint64_t>(t), dt);
  GetObjectPool().Update(t);
  // The UI objects, after the scenes that drive them; the loading
  // indicator measures its own time.
  ui::GetWidgetPanels().Update(dt);
  ui::CUiContext::Update(dt);
  ui::GetScrollList().Update(dt);
  ui::GetCaptionText().Update(dt);
  ui::GetHelpLine().Update(dt);
  ui::GetNoticeBanner().Update(dt);
  ui::GetLoadingIndicator().Update();
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  // The modes have run by now, so the layers take the camera as the modes left it.
  layers.UpdateCharacterPass(camera, t, dt);
  layers.Update(camera, t);
  ui::GetSpriteManager().Tick(dt);
  // A read that a mode started above, without pumping the loader itself, gets its first step in
  // the same frame.
  GetKruFile().Update();
  CMoviePlayer::Update();
  GetSoundManager().Update(dt);
  PumpFileSystem();
  CSysDialogState::Update();
  SystemTick();
  return 1;
}
