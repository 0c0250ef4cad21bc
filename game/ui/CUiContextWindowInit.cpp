// Start-up of the UI context: its two sprite sets and its clock.
#include "game/app/AppClock.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/ui/CUiContext.h"

namespace ui {

namespace {

// The UI's own sets: frames, cursors and the plain frame; then the
// scroll-list pieces, digits and marks.
constexpr int32_t kFrameSet = 21;
constexpr int32_t kPiecesSet = 23;

void LoadBlocking(int32_t slot, int32_t setNumber) {
  while (CUiContext::LoadLayerSet(kUiOwnLayer, slot, setNumber) != 1) {
    PumpFileSystem();
    GetKruFile().Pump();
  }
}

}  // namespace

int32_t CUiContext::Init() {
  CUiContext& context = GetUiContext();
  if (context.initialised_) return 0;
  context.initStep_ = 0;
  LoadBlocking(0, kFrameSet);
  context.initStep_ = 1;
  LoadBlocking(1, kPiecesSet);
  context.initStep_ = 2;
  context.timer_ = CreateAppTimer();
  if (context.timer_) context.timer_->resetAndStart();
  context.initialised_ = 1;
  return 1;
}

}  // namespace ui
