/*
 * Brings the program up in one blocking pass and supplies the test that gates pad input. The main
 * window comes early because the render layers, the sprites and the font are all handed its visual
 * context. The font and the text table are loaded by polling, with the file loader pumped between
 * polls, so a full start returns only after both have ended.
 */
#include "game/app/main/AppInit.h"

#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igPngLoader.h"
#include "engine/sg/igSgLibrary.h"
#include "game/app/AppClock.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CPadState.h"
#include "game/app/MainWindow.h"
#include "game/app/ModeSlots.h"
#include "game/app/Random.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/files/ProgramTexts.h"
#include "game/app/main/DiscCheck.h"
#include "game/app/main/Singletons.h"
#include "game/app/main/StartupPicture.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"

namespace {

// The window and the render layers both take this size, so they agree.
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;

}  // namespace

bool IsProgramPadInputOpen() {
  return IsPadInputOpen(ui::GetSpriteManager().GetFade().current[3], CMoviePlayer::IsMoviePlaying() != 0);
}

int AppInit() {
  CreateSingletons();
  Gap::Sg::igSgLibraryInit();
  Gap::Gfx::igImage::registerLoader("png", Gap::Gfx::igPngLoader::getClassMeta());
  if (!CreateMainWindow("MAIN WINDOW", kScreenWidth, kScreenHeight)) return 0;
  SetPadInputGate(&IsProgramPadInputOpen);
  StartRootTask();
  stage::GetRenderLayers().Init(GetVisualContext(), static_cast<float>(kScreenWidth),
                                static_cast<float>(kScreenHeight));
  ui::GetSpriteManager().Init(GetVisualContext());
  stage::GetSceneCamera().Init();
  ScreenPrintInit(&ScreenPrintDrawLine);
  // Has to come before the text load below: LoadProgramTexts waits for an idle loader, and before
  // Init the loader is not idle, so that wait would not end.
  InitFileSystem();
  // The window, layers and sprites are already set up when this fault is returned.
  if (!CheckDisc()) return kAppInitDiscFault;
  ShowStartupScreen();
  GetSoundManager().Init();
  StartAppClock();
  SeedRandomFromClock(GetRandom());
  // The font loads its tables, glyph list and textures through the loader,
  // which moves on between polls.
  while (ui::GetFontRenderer().Init(GetVisualContext()) != 1) GetKruFile().Pump();
  // The program's window texts, kept from now on.
  while (File::LoadProgramTexts() != 1) GetKruFile().Pump();
  // The UI's own sprite sets and clock, then the notice banner's sets.
  ui::CUiContext::Init();
  ui::GetNoticeBanner().Init();
  SystemTick();
  return 1;
}
