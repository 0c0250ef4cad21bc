/*
 * Keeps the edit session's handler list, screen ids, caption and two projections. Screens join
 * through AddHandler, and RunHandlers calls them in order on the handler object until the stop
 * byte is set. ResetState restores the session's working values but leaves the handler list and
 * the play scene as they are. The scene and the edit may be null, so the methods here test them
 * before use.
 */
#include "game/edit/session/CKruEditSession.h"

#include <algorithm>
#include <cstring>

#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/Perspective.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayScene.h"

namespace {

// Both projections look 54.43 degrees up and down the screen; the far one
// starts further out for the wide stage views.
constexpr float kVerticalFieldOfView = 54.43f;
constexpr float kNearPlane = 0.2f;
constexpr float kFarViewNearPlane = 10.0f;
constexpr float kFarPlane = 1000.0f;

}  // namespace

CKruEditSession::CKruEditSession() {
  stage::MakePerspectiveDeg(nearProjection, -1.0f, kVerticalFieldOfView, stage::kCameraAspect, kNearPlane, kFarPlane);
  stage::MakePerspectiveDeg(farProjection, -1.0f, kVerticalFieldOfView, stage::kCameraAspect, kFarViewNearPlane,
                            kFarPlane);
}

CKruEditSession::~CKruEditSession() = default;

void CKruEditSession::AddHandler(Handler handler) {
  if (handlerCount >= kMaxHandlers) return;
  handlers[handlerCount++] = handler;
}

void CKruEditSession::ClearHandlers() {
  std::fill(std::begin(handlers), std::end(handlers), nullptr);
  handlerCount = 0;
}

void CKruEditSession::RunHandlers() {
  CKruEditSession* object = handlerObject != nullptr ? handlerObject : this;
  // A handler may clear the list and add others: the count is read anew
  // after each call.
  for (int32_t i = 0; i < handlerCount && i < kMaxHandlers; ++i) {
    const Handler handler = handlers[i];
    if (handler == nullptr) continue;
    (object->*handler)();
    // Without the stop, a handler that swaps the list lets the loop run on into the new one: if
    // index 0 clears it and adds two, the next pass calls the new index 1 in this same frame and
    // misses the new index 0.
    if (stopHandlers != 0) {
      stopHandlers = 0;
      return;
    }
  }
}

void CKruEditSession::SetScreen(int32_t id, int32_t parameter) {
  screenParameter = parameter;
  // Must come before the overwrite: going from screen 0 to 3 leaves previous 0 and current 3.
  previousScreen = currentScreen;
  currentScreen = id;
}

void CKruEditSession::ResetState() {
  chartBackup = nullptr;
  screenWord = 0;
  screenStep = 0;
  spriteSetIndex = 0;
  screenTarget = 0;
  pageStep = 0;
  inputArmed = 1;
  cameras[2] = {{0.0f, 6.0f, 15.0f}, {0.0f, 6.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  previewPlaying = 0;
  currentScreen = previousScreen = screenParameter = -1;
  ClearCapacityPreview();
  messageStep = 0;
  startStamp = 0;
  GetSoundManager().EnableBgmKinds(kBgmKindMp3);
  if (edit != nullptr) {
    edit->SetHitSoundSet(0, 0);
    edit->SetCursorMeasure(0);
    edit->SetCursorSlot(0);
  }
  std::memset(helpLines, 0, sizeof(helpLines));
  deferredStart = DeferredStart{};
  // Same arguments as in the constructor, so a change there belongs here too.
  stage::MakePerspectiveDeg(nearProjection, -1.0f, kVerticalFieldOfView, stage::kCameraAspect, kNearPlane, kFarPlane);
  stage::MakePerspectiveDeg(farProjection, -1.0f, kVerticalFieldOfView, stage::kCameraAspect, kFarViewNearPlane,
                            kFarPlane);
}

stage::CPropManager* CKruEditSession::GetPropManager() const {
  return playScene != nullptr ? &playScene->GetPropManager() : nullptr;
}

// False without a scene, so it can be polled before one exists.
bool CKruEditSession::IsSceneLoaded() const { return playScene != nullptr && playScene->IsReady(); }

void CKruEditSession::SetCaption(const char* text, int32_t n) {
  std::memset(caption, 0, sizeof(caption));
  if (text == nullptr) return;
  // An n of 100 is cut to 40 and a negative one to 0; a 5-byte text still copies only 5.
  std::memcpy(caption, text, strnlen(text, static_cast<size_t>(std::clamp(n, 0, kCaptionBytes))));
}

void CKruEditSession::RestoreProjection() { stage::GetRenderLayers().SetProjection(nearProjection); }
