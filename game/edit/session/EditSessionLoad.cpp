/*
 * Brings an edit session up through a step machine that is called repeatedly: 0 means call again,
 * 1 ready, -1 that it cannot go on. The step lives in session->screenStep, and a step that waits
 * on a loader stays put until that loader reports done. The scene, cursor and session state come
 * first, then the content, then the sprites made from the loaded sets, and last a fade to white
 * that hides the change to the setup screen. Calls must stop after 1, because screenStep then
 * carries the setup screen's own values, which overlap the loader's.
 */
#include <iterator>
#include <new>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/GamePool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/session/EditSessionClock.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace {

// Kept in session->screenStep between calls. FinishLoad writes 1 or -1 to the same field for the
// setup screen, where 1 no longer means kLoadWaitFiles.
enum LoadStep : int32_t {
  kLoadCreate = 0,
  kLoadWaitFiles = 1,
  kLoadPoolGroups = 2,
  kLoadNotePrepare = 3,
  kLoadNotes = 4,
  kLoadSetSinger = 5,
  kLoadSinger = 6,
  kLoadScene = 7,
  kLoadSpriteSets = 8,
  kLoadSprites = 9,
  kLoadFadeOut = 10,
  kLoadFinish = 11,
};

// The loader's sprites in group 13 (all drawn after the 3D scene but the
// background picture).
struct SessionSprite {
  int32_t id;
  // Picks one of the sprite sets that step 8 loads into the group, so no entry can be created
  // before that step is done.
  int32_t setSlot;
  int32_t frame;
  int32_t anchor;
  float x;
  float y;
  float depth;
};
constexpr SessionSprite kSessionSprites[] = {
    {0, 2, 6, 1, 0.0f, 0.0f, 99.0f},                                             // background picture
    {2, 0, 14, 1, 0.0f, 0.0f, 4.0f},      {3, 0, 15, 1, 0.0f, 0.0f, 4.0f},       // 2 to 10: 14, 15, 16 repeating
    {4, 0, 16, 1, 0.0f, 0.0f, 4.0f},      {5, 0, 14, 1, 0.0f, 0.0f, 4.0f},       //
    {6, 0, 15, 1, 0.0f, 0.0f, 4.0f},      {7, 0, 16, 1, 0.0f, 0.0f, 4.0f},       //
    {8, 0, 14, 1, 0.0f, 0.0f, 4.0f},      {9, 0, 15, 1, 0.0f, 0.0f, 4.0f},       //
    {10, 0, 16, 1, 0.0f, 0.0f, 4.0f},     {11, 0, 17, 1, 0.0f, 0.0f, 3.0f},      //
    {1, 0, 18, 2, 480.0f, 0.0f, 3.0f},    {12, 3, 16, 1, 412.0f, 196.0f, 3.0f},  //
    {13, 3, 18, 1, 395.0f, 241.0f, 3.0f}, {14, 0, 13, 1, 0.0f, 20.0f, 0.55f},    // help panel
    {15, 0, 23, 1, 0.0f, 20.0f, 0.55f},                                          // clock
};
static_assert(std::size(kSessionSprites) == 16, "ids 0 to 15");

constexpr float kFadeSeconds = 0.5f;
// Byte 1 of the save record: edit mode has not been entered yet.
constexpr int32_t kFirstVisitFlag = 1;

// Step 0: the play scene from the game pool and the session's state.
void CreateSession(CKruEditSession& session, CKruEditData& edit) {
  session.edit = &edit;
  play::CPlayScene* scene = nullptr;
  // A failed allocation leaves scene null. The rest of the set-up still runs, and EditSessionLoad
  // then turns the null playScene into -1.
  if (void* block = AllocateFromGamePool(sizeof(play::CPlayScene))) scene = new (block) play::CPlayScene();
  session.playScene = scene;
  edit.SetPlayScene(scene);
  if (scene != nullptr) {
    scene->GetStageManager().Init();
    scene->GetPropManager().Init(&stage::GetRenderLayers());
  }
  edit.SetCursorMeasure(0);
  edit.SetCursorSlot(0);
  session.noteMenu = &session.noteMenuRecord;
  session.noteMenu->Init(&session, &edit, scene);
  if (scene != nullptr) scene->ResetLoadStep();
  session.ResetState();
  session.startStamp = LocalClockMicroseconds();
  GetObjectPool().ResetLoadState();
}

// Only id 0, the background picture, goes into the background pass and starts visible. The other
// fifteen sprites are created hidden.
void CreateSessionSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  constexpr int32_t group = CKruEditSession::kSpriteGroup;
  for (const SessionSprite& s : kSessionSprites) {
    sprites.CreateSprite(group, s.setSlot, s.id, s.frame, s.anchor, s.x, s.y, s.depth);
    const bool background = s.id == 0;
    sprites.SetBackground(group, s.id, background ? ui::kBackgroundPass : ui::kForegroundPass);
    sprites.SetVisible(group, s.id, background ? 1 : 0);
  }
}

// Step 11: the setup screen and the window input take over.
void FinishLoad(CKruEditSession& session) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  session.RestoreProjection();
  ui::GetLoadingIndicator().Hide();
  // Keeps the screen fully white, where step 10's fade ended, while the handlers are installed.
  sprites.SetFadeColor(255, 255, 255, 255);
  session.helpCounterMode = CKruEditSession::kCounterNone;
  session.SetScreen(0, -1);
  session.AddHandler(&CKruEditSession::EditSetupScreen);
  session.AddHandler(&CKruEditSession::HandleWindowInput);
  session.SetHandlerObject(&session);
  CKruSaveData& save = GetGameData().GetSaveData();
  // A first visit clears the flag, fades the white away over half a second and leaves screenStep
  // at -1. With the flag already 0, no fade is started here and screenStep goes to 1.
  if (save.GetFlagByte(kFirstVisitFlag) != 0) {
    save.SetFlagByte(kFirstVisitFlag, 0);
    sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
    session.screenStep = -1;
  } else {
    session.screenStep = 1;
  }
}

}  // namespace

int32_t EditSessionLoad(CKruEditSession* session, CKruEditData* edit) {
  if (session == nullptr || edit == nullptr) return -1;
  // Read before step 0 creates the scene, so step 0 has to test session->playScene itself. Later
  // calls pick up the new scene here.
  play::CPlayScene* scene = session->playScene;
  File::CKruFile& files = GetKruFile();
  switch (session->screenStep) {
    case kLoadCreate:
      CreateSession(*session, *edit);
      // Every later step works on the scene: without one the session
      // cannot be used.
      if (session->playScene == nullptr) return -1;
      session->screenStep = kLoadWaitFiles;
      return 0;
    case kLoadWaitFiles:
      // Once the files are idle, this step runs on into the pool step within the same call. The
      // other steps end the call after they advance.
      if (!files.IsIdle()) return 0;
      session->screenStep = kLoadPoolGroups;
      [[fallthrough]];
    case kLoadPoolGroups:
      if (GetObjectPool().LoadFixedGroups() != 0) session->screenStep = kLoadNotePrepare;
      return 0;
    case kLoadNotePrepare:
      // The container keeps its own set-up step, at its start until Init
      // first runs.
      if (files.IsIdle()) session->screenStep = kLoadNotes;
      return 0;
    case kLoadNotes:
      if (play::GetNoteContainer().Init() == 1) session->screenStep = kLoadSetSinger;
      return 0;
    case kLoadSetSinger:
      if (!files.IsIdle()) return 0;
      edit->SetSingerModule(0, 0);
      // The second singer is optional; singer 0 is set without a test.
      if (edit->GetSinger(1) != nullptr) edit->SetSingerModule(1, 0);
      edit->SetStageSlot(0, 0);
      session->screenStep = kLoadSinger;
      return 0;
    case kLoadSinger:
      if (edit->LoadSingers(0) == 1) session->screenStep = kLoadScene;
      return 0;
    case kLoadScene:
      // A scene load that fails has nothing more to wait for either.
      if (scene == nullptr || scene->IsReady() || scene->Load(session->absoluteTime) != 0) {
        session->screenStep = kLoadSpriteSets;
      }
      return 0;
    case kLoadSpriteSets: {
      // The index moves on only when LoadSpriteSet returns 1, so an unfinished set is asked for
      // again on the next call. Set numbers go up in twos: i = 0, 1, 2 ask for kFirstSpriteSet,
      // then + 2, then + 4.
      const int32_t i = session->spriteSetIndex;
      if (ui::GetSpriteManager().LoadSpriteSet(CKruEditSession::kSpriteGroup, i,
                                               CKruEditSession::kFirstSpriteSet + 2 * i) == 1) {
        session->spriteSetIndex = i + 1;
      }
      if (session->spriteSetIndex >= CKruEditSession::kSpriteSets) {
        session->spriteSetIndex = 0;
        session->screenStep = kLoadSprites;
      }
      return 0;
    }
    case kLoadSprites:
      CreateSessionSprites();
      session->screenStep = kLoadFadeOut;
      return 0;
    case kLoadFadeOut:
      // Alpha is put to 0 first so that the fade up to 255 starts from the clear picture.
      ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
      ui::GetSpriteManager().StartFade(255, 255, 255, 255, kFadeSeconds);
      session->screenStep = kLoadFinish;
      return 0;
    case kLoadFinish:
      // FinishLoad waits for full white, so the restored projection and the new screen do not show
      // up halfway through the fade.
      if (ui::GetSpriteManager().IsFading()) return 0;
      FinishLoad(*session);
      return 1;
    default:
      return 0;
  }
}
