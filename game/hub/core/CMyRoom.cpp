/*
 * Registers the hub object, keeps its table of states and moves between them, and starts the white
 * screen fades. SwitchState retires the current state before bringing in the next, and
 * RequestShift builds on it. The fade calls record phase and flags in the fields and leave the
 * colour ramp to the sprite manager.
 */
#include "game/hub/core/CMyRoom.h"

#include "game/app/AppClock.h"
#include "game/hub/core/CMyRoomShift.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {
namespace {

CMyRoom* runningHub = nullptr;

}  // namespace

CMyRoom* GetMyRoom() { return runningHub; }

CMyRoom::CMyRoom() {
  // ClearFields doesn't touch the table, and SetState needs null to see a slot as empty.
  for (ITaskState*& state : states) state = nullptr;
  ClearFields();
  runningHub = this;
}

CMyRoom::~CMyRoom() {
  Terminate();
  // Checked so that destroying an older hub can't unregister a newer one.
  if (runningHub == this) runningHub = nullptr;
}

void CMyRoom::ClearFields() {
  finished = 0;
  nextScene = nullptr;
  setupStep = 0;
  setupIndex = 0;
  firstEntry = 1;
  current = nullptr;
  previousIndex = -1;
  currentIndex = -1;
  fadePhase = kFadeNone;
  fadeAction = kFadeActionNone;
  fadeFlags = 0;
  fadeInTime = 0.5f;
  freeCategory = 0;
  moduleWindow = 0;
  moduleSingerCount = 0;
  dressFirstSinger = 1;
  selectionReset = 0;
  modulePrepLoading = 0;
  modulesPrepared = 0;
  releaseModuleSingers = 0;
  shiftTarget = 0;
  singer = nullptr;
  secondSinger = nullptr;
  attachSingerNode = 1;
  layoutModel = nullptr;
  mode = nullptr;
  save = nullptr;
}

bool CMyRoom::SetState(int32_t index, ITaskState* state) {
  if (index < 0 || index >= kStateCount || states[index] != nullptr) {
    // The caller gives the state up either way; after a false answer its pointer must not be used.
    DestroyHubState(state);
    return false;
  }
  states[index] = state;
  return true;
}

bool CMyRoom::SwitchState(int32_t index, bool reset) {
  if (current != nullptr) {
    PauseAppClock();
    current->Leave();
    ResumeAppClock();
    current->Hide();
  }
  previousIndex = currentIndex;
  currentIndex = index;
  // An index out of range leaves no current state, though currentIndex still takes it.
  current = (index >= 0 && index < kStateCount) ? states[index] : nullptr;
  if (reset && current != nullptr) current->Reset();
  return true;
}

bool CMyRoom::RequestShift(int32_t target) {
  shiftTarget = target;
  SwitchState(kStateShift, true);
  // The target is handed over after the switch, so the state's Reset can't overwrite it. An empty
  // slot answers true.
  auto* shift = static_cast<CShift*>(states[kStateShift]);
  return shift == nullptr || shift->SetTarget(target);
}

void CMyRoom::StartFadeOut(uint32_t flags, int32_t action, bool thenFadeIn, float outSeconds, float inSeconds) {
  fadeAction = action;
  fadePhase = thenFadeIn ? kFadeOutThenIn : kFadeOut;
  fadeFlags = flags;
  fadeInTime = inSeconds;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The starting colour goes in first: white at alpha 0, which the fade then takes to 255.
  sprites.SetFadeColor(255, 255, 255, 0);
  sprites.StartFade(255, 255, 255, 255, outSeconds);
}

void CMyRoom::StartFadeIn(uint32_t flags, float seconds) {
  fadePhase = kFadeIn;
  fadeFlags = flags;
  // `seconds` drives this fade directly; the stored time returns to its construction value.
  fadeInTime = 0.5f;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(255, 255, 255, 255);
  sprites.StartFade(255, 255, 255, 0, seconds);
}

}  // namespace MyRoom
