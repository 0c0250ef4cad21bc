/*
 * Picks one of three kinds of frame and draws it. While a movie is open its frames reload the
 * counter gBlankFrames, which then gives a short run of cleared frames before normal drawing
 * resumes. A normal frame goes from back to front in one scene, and a system dialog takes its step
 * inside that scene.
 */
#include "game/app/main/AppRender.h"

#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igVec4f.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/MainWindow.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "platform/display/display.h"
#include "platform/ge/ge.h"

namespace {

// Clear flags of the context: colour, depth.
constexpr int kClearColour = 1;
constexpr int kClearDepth = 2;
// Sprite passes: background before the 3D layers, foreground after.
constexpr int32_t kForegroundPass = 0;
constexpr int32_t kBackgroundPass = 1;

int32_t gBlankFrames = 0;
// The display's vertical-blank count at the previous system-dialog step.
int32_t gLastDialogBlank = 0;

void DrawBlankFrame(Gap::Gfx::igVisualContext& context) {
  context.setClearColorPacked(0xFFFFFFFFu);
  context.beginScene();
  context.clear(kClearColour);
  context.endScene();
  // Normal frames here set no clear colour of their own, so black goes back before the next one.
  context.setClearColor(Gap::Math::igVec4f(0.0f, 0.0f, 0.0f, 1.0f));
}

void StepSystemDialogs(Gap::Gfx::igVisualContext& context) {
  // The flush hands over what is drawn so far, so that the draw sync below has it to wait for
  // before the dialog's step.
  context.flush();
  const auto now = static_cast<int32_t>(sceDisplayGetVcount());
  const int32_t blanks = SystemDialogBlankCount(gLastDialogBlank, now);
  gLastDialogBlank = now;
  sceGeDrawSync(0);
  UpdateSystemDialogs(CSysDialogState::Get(), blanks);
}

void DrawNormalFrame(Gap::Gfx::igVisualContext& context) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  context.beginScene();
  context.clear(kClearColour | kClearDepth);
  sprites.Draw(kBackgroundPass);
  stage::GetRenderLayers().Draw(&context);
  sprites.Draw(kForegroundPass);
  ScreenPrintDraw();
  sprites.DrawFade();
  if (CSysDialogState::IsActive()) StepSystemDialogs(context);
  context.endScene();
}

}  // namespace

RenderKind ChooseRenderKind(bool movieOpen, int32_t& blankFrames) {
  if (movieOpen) {
    blankFrames = kBlankFramesAfterMovie;
    return RenderKind::kMovie;
  }
  if (blankFrames > 0) {
    // After a movie closes, the counter goes 2, 1, 0: two blank frames, and the third is normal.
    --blankFrames;
    return RenderKind::kBlank;
  }
  return RenderKind::kNormal;
}

int AppRender() {
  Gap::Gfx::igVisualContext* context = GetVisualContext();
  switch (ChooseRenderKind(CMoviePlayer::IsPlaying() != 0, gBlankFrames)) {
    case RenderKind::kMovie:
      // Lines queued during the movie would otherwise pile up and show in a later normal frame.
      ScreenPrintClear();
      CMoviePlayer::Draw();
      break;
    case RenderKind::kBlank:
      DrawBlankFrame(*context);
      break;
    case RenderKind::kNormal:
      DrawNormalFrame(*context);
      break;
  }
  return 1;
}
