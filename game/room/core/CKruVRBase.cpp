// The room base's data, its staged set-up, its clean-up and the shows and
// hides other room tasks call on it.
#include "game/room/core/CKruVRBase.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/VRTaskFactory.h"
#include "game/room/script/CKruVRScript.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/CVRRoomThemeHost.h"
#include "game/room/support/VRModelAttach.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kRoomSpriteSet = 2489;
constexpr int32_t kRoomModelFile = 2490;
constexpr int32_t kRoomBanks[2] = {2491, 2492};
constexpr int32_t kRoomPanel = 8;
constexpr int32_t kSpriteSetSlots = 6;
constexpr int32_t kStandingTarget = 0;
// The cinema bars: filled rectangles 1 and 2, 480 by 22 pixels at the top
// and the bottom of the screen.
constexpr int32_t kBarRects[2] = {1, 2};
constexpr float kBarWidth = 480.0f;
constexpr float kBarHeight = 22.0f;
constexpr float kLowerBarY = 256.0f;
constexpr float kBarDepth = 5.0f;

// The room's head-up sprites of group 16, set slot 0, anchor 1.
struct HeadUpSprite {
  int32_t frame;
  float x, y, depth;
};
// The position in this table is the sprite id, so entries must not be reordered. Sprites 4 and 5
// are the arrows the timer setting screen moves and hides; 6 and 7 lie at the same places with
// depth 0.6 and stay visible when those two are hidden.
constexpr HeadUpSprite kHeadUpSprites[] = {
    {0, 3, 1, 0.6f},     {10, 185, 67, 0.6f},  {13, 203, 11, 0.6f}, {16, 223, 11, 0.6f},
    {11, 227, 70, 0.5f}, {11, 227, 102, 0.5f}, {12, 227, 70, 0.6f}, {12, 227, 102, 0.6f},
    {11, 212, 70, 0.5f}, {11, 212, 102, 0.5f}, {12, 212, 70, 0.6f}, {12, 212, 102, 0.6f},
    {11, 244, 70, 0.5f}, {11, 244, 102, 0.5f}, {12, 244, 70, 0.6f}, {12, 244, 102, 0.6f},
};
static_assert(std::size(kHeadUpSprites) == 16, "sprites 0 to 15");

// The base camera: from (0, 0, 10) towards (0, 2, 2) with the room's view.
stage::CameraSetup MakeBaseCamera() {
  CVRCameraRig frame;
  frame.SetUp();
  frame.eye = {0.0f, 0.0f, 10.0f};
  frame.target = {0.0f, 2.0f, 2.0f};
  // The eye and target must be set before this call, and the matrix is copied only after it.
  frame.LookAtTarget();
  stage::CameraSetup setup{};
  setup.matrix = frame.matrix;
  setup.target = frame.target;
  setup.fieldOfView = kRoomFieldOfView;
  setup.nearPlane = kRoomNearPlane;
  setup.farPlane = kRoomFarPlane;
  return setup;
}

// The object is built in a pool block, so it must go back through DeleteCharacter and not through
// delete. Null when the pool has no block to give.
stage::CKruPvChara* NewCharacter() {
  void* block = AllocateAlignedFromGamePool(sizeof(stage::CKruPvChara), alignof(stage::CKruPvChara));
  return block != nullptr ? new (block) stage::CKruPvChara() : nullptr;
}

void DeleteCharacter(stage::CKruPvChara* character) {
  if (character == nullptr) return;
  character->~CKruPvChara();
  FreeToGamePool(character);
}

}  // namespace

CKruVRBase* GetRoomBase() { return dynamic_cast<CKruVRBase*>(GetVRBase()); }

CKruVRBase::CKruVRBase() : IVRTask(kTaskBase), effects(GetObjectPool()), scriptRoom(*this) {}

// Exit has already cleared the pointer if it ran, so this frees the character only for a base that
// is destroyed without it.
CKruVRBase::~CKruVRBase() {
  DeleteCharacter(ownCharacter);
  ownCharacter = nullptr;
}

bool CKruVRBase::IsEventScript() const { return EventIndexOfScript(scriptId) >= 0; }

CKruVRScript* CKruVRBase::MakeScript(int32_t id) { return new CKruVRScript(id, &scriptRoom); }

// Runs as a state machine over `step`. A load that is not ready returns 0 without moving the step,
// so the next call asks for the same load again; finished steps either fall through or return 0 to
// spread the work over several calls. Once this has returned 1 it must not be called again:
// FinishInit leaves `step` at kNotices, which is 5, the same number as kInitScript, and another
// call would create a second room script.
int32_t CKruVRBase::Init() {
  const int32_t singer = GetGameData().GetRoomCharacter();
  switch (step) {
    case kInitStart: {
      characters.SetUp();
      ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
      baseCamera = MakeBaseCamera();
      cameraLimits = stage::CameraLimits{};
      // The pan stays at length 0.
      cameraLimits.pan.on = 1;
      cameraController.Init(&baseCamera, &cameraLimits, true);
      freeCameraBase = baseCamera;
      freeCamera.SetUp(&freeCameraBase, &cameraLimits, true, ui::GetNoticeBanner());
      // The null check keeps a repeated start from losing a character already made. The pool may
      // still give none, which is why loops over the characters test each pointer.
      if (ownCharacter == nullptr) ownCharacter = NewCharacter();
      characters.characters[0] = &stage::GetPvCharacter();
      characters.characters[1] = ownCharacter;
      drive = VRCameraDrive{};
      cameraRig.SetUp();
      statusIcons.Reset();
      selection.Reset();
      selection.SeedFromClock();
      FillItemRecords();
      itemLoadSlot = 0;
      scriptEndTimer = 0.0f;
      effectsMuted = musicRestartPending = musicWasPaused = 0;
      savedMusicTime = 0.0f;
      mainMenu = FindById(GetRootTask(), kTaskMainMenu);
      if (CVRRoomContext* context = GetRoomContext()) {
        // The context gets pointers into this base, so Exit has to clear them before the base goes
        // away.
        context->characters = &characters;
        context->theme = &stageBlock.theme;
      }
      subStep = 0;
      step = kInitRoomData;
      return 0;
    }
    case kInitRoomData:
      if (roomData.Load() == 0) return 0;
      step = kInitStartUpScript;
      [[fallthrough]];
    case kInitStartUpScript:
      // The start-up script only initialises: its start block does all its
      // work. It is not part of the tree.
      if (subStep == 0) {
        // subStep makes this happen once, while the InitTree call below is repeated until it
        // reports the end. Without a script both InitTree and the clean-up are skipped, and Init
        // goes on to the theme.
        startUpScript = MakeScript(kStartUpScript);
        scriptRoom.SetActiveScript(startUpScript);
        subStep = 1;
      }
      if (startUpScript != nullptr && InitTree(startUpScript) == 0) return 0;
      if (startUpScript != nullptr) {
        // The child is unlinked first and destroyed by itself, so the script holds no pointer to a
        // destroyed task when its own turn comes.
        IVRTask* loader = startUpScript->firstChild;
        startUpScript->firstChild = nullptr;
        if (loader != nullptr) {
          ResetLinks(loader);
          DestroyVRTask(loader);
        }
        DestroyVRTask(startUpScript);
        startUpScript = nullptr;
      }
      // The active script was the one just destroyed, so the pointer must not stay until the room
      // script replaces it.
      scriptRoom.SetActiveScript(nullptr);
      subStep = 0;
      step = kInitTheme;
      [[fallthrough]];
    case kInitTheme: {
      CVRRoomThemeHost host;
      // The host is built anew on each call, so progress cannot be kept in it. Any result other
      // than kThemeLoading lets Init go on.
      if (stageBlock.theme.LoadRoomTheme(host, GetRoomThemeToLoad(singer), false) == kThemeLoading) return 0;
      step = kInitScript;
      [[fallthrough]];
    }
    case kInitScript: {
      int32_t scripts = 0;
      // Goes back to the start so that the read does not depend on where earlier reads left the
      // position.
      roomData.Seek(0, CVRScriptBuffer::kFromStart);
      uint8_t word[4] = {};
      roomData.Read(word, 4);
      // Builds a little-endian number whatever the byte order of the machine: bytes 12, 0, 0, 0
      // give 12, and the selection then gets 7. The top byte is widened to unsigned before the
      // shift so that it can reach the sign bit without overflow.
      scripts = static_cast<int32_t>(word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint32_t>(word[3]) << 24);
      // The word comes from the disc: at its least it must not wrap.
      selection.SetSetupWord(scripts < INT32_MIN + 5 ? INT32_MIN : scripts - 5);
      const KeptRoomState& kept = GetKeptRoomState();
      // A kept script id, written by StoreState, takes precedence over a new choice, but only
      // while the keep flag is set and the id is not negative.
      if (kept.keep != 0 && kept.scriptId >= 0) {
        scriptId = kept.scriptId;
      } else {
        scriptId = selection.ChooseNext(singer, CSaveAffinity(GetGameData().GetSaveData()));
      }
      if (CVRRoomContext* context = GetRoomContext()) context->scriptId = scriptId;
      // Depends on the scriptId chosen just above, so it cannot move ahead of that choice.
      cinemaBarState = IsEventScript() ? kBarsSlidingIn : kBarsHidden;
      script = MakeScript(scriptId);
      scriptRoom.SetActiveScript(script);
      AddChild(this, script);
      step = kInitSprites;
      return 0;
    }
    case kInitSprites:
      spriteLoads = 0;
      step = kInitSpriteSet;
      return 0;
    case kInitSpriteSet:
      if (ui::GetSpriteManager().LoadSpriteSet(kRoomSpriteGroup, 0, kRoomSpriteSet) == 0) return 0;
      ++spriteLoads;
      CreateHeadUpSprites();
      step = kInitRoomModel;
      [[fallthrough]];
    case kInitRoomModel:
      stage::CModelObject::Load(roomModelNode, &roomModel, kRoomModelFile, stage::kPlayNone, false, false);
      // A filled node is the sign that the model has loaded; until then the same Load call is made
      // every time. The model is hung into the room only afterwards.
      if (roomModelNode == nullptr) return 0;
      AttachModelToLayers(roomModel, kStandingTarget);
      bankStep = 0;
      step = kInitSoundBanks;
      return 0;
    case kInitSoundBanks:
      // Loads one bank a call: the first raises bankStep from 0 to 1 and returns, the second
      // raises it to 2 and goes straight on to the items.
      GetSoundManager().LoadSeBank(kRoomBanks[bankStep]);
      if (++bankStep < 2) return 0;
      step = kInitItems;
      [[fallthrough]];
    case kInitItems:
      if (LoadItems() == 0) return 0;
      step = kInitPanel;
      [[fallthrough]];
    case kInitPanel:
      if (ui::GetWidgetPanels().Load(kRoomPanel) == 0) return 0;
      step = kInitFinish;
      [[fallthrough]];
    default:
      FinishInit();
      return 1;
  }
}

void CKruVRBase::FinishInit() {
  initialized = 1;
  // Slot 1 is null when the pool had no room for the base's own character.
  for (stage::CKruPvChara* character : characters.characters) {
    if (character != nullptr) character->SetScale(1.0f, 1.0f, 1.0f);
  }
  if (characters.characters[0] != nullptr) characters.characters[0]->SetVisible(true, false);
  statusIcons.ShowAll(1);
  ShowItems(true);
  // From here on the same variable counts Update's steps, beginning with the pending notices.
  step = kNotices;
  ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, 0, 0);
  // Both bars are created once and hidden at once; later calls only need to switch them on and
  // off.
  ui::CUiContext::FillRect(kBarRects[0], 0, 0, 0, 255, 0.0f, 0.0f, kBarWidth, kBarHeight, kBarDepth);
  ui::CUiContext::FillRect(kBarRects[1], 0, 0, 0, 255, 0.0f, kLowerBarY, kBarWidth, kBarHeight, kBarDepth);
  ui::CUiContext::ShowRect(kBarRects[0], 0);
  ui::CUiContext::ShowRect(kBarRects[1], 0);
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  // Finishing the slide at once puts the banner in its out position without a visible movement.
  banner.SlideOut();
  banner.FinishSlide();
}

// Every sprite starts hidden, and the user of an id shows it when needed. The mirrored ids are 5,
// 7, 9, 11, 13 and 15; the lower limit of 5 leaves out 1 and 3, which are odd but belong to no
// pair.
void CKruVRBase::CreateHeadUpSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id < static_cast<int32_t>(std::size(kHeadUpSprites)); ++id) {
    const HeadUpSprite& sprite = kHeadUpSprites[id];
    sprites.CreateSprite(kRoomSpriteGroup, 0, id, sprite.frame, 1, sprite.x, sprite.y, sprite.depth);
    sprites.SetVisible(kRoomSpriteGroup, id, 0);
    // The lower sprite of each pair is the upper one upside down.
    if (id >= 5 && id % 2 == 1) sprites.SetMirror(kRoomSpriteGroup, id, 0, 1);
  }
}

void CKruVRBase::DeleteHeadUpSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id < static_cast<int32_t>(std::size(kHeadUpSprites)); ++id) {
    sprites.DeleteSprite(kRoomSpriteGroup, id);
  }
  // Init fills only slot 0, but all six slots of the group are freed here, after the sprites that
  // use them are gone.
  for (int32_t slot = 0; slot < kSpriteSetSlots; ++slot) sprites.FreeSpriteSet(kRoomSpriteGroup, slot);
}

void CKruVRBase::Exit() {
  // The loader goes before the item records are released, so that it cannot still be working on
  // them.
  DestroyItemLoader();
  ReleaseItems();
  effects.Clear();
  characters.ReleaseHandItems();
  // This singer is shared by the whole program, so it is hidden and its motion set cleared, but it
  // is neither released nor deleted here.
  if (stage::CKruPvChara* singer = characters.characters[0]) {
    singer->SetVisible(false, false);
    singer->ClearMotionSet(0);
  }
  if (ownCharacter != nullptr) {
    ownCharacter->SetVisible(false, false);
    ownCharacter->Release();
    DeleteCharacter(ownCharacter);
    // Cleared so that the destructor does not delete the character a second time.
    ownCharacter = nullptr;
  }
  characters.characters[0] = characters.characters[1] = nullptr;
  messageWindow.Close();
  roomData.Release();
  cameraController.ReleaseGuide();
  DeleteHeadUpSprites();
  stageBlock.theme.ReleaseTheme();
  ui::CUiContext::RemoveRect(kBarRects[0]);
  ui::CUiContext::RemoveRect(kBarRects[1]);
  ui::GetNoticeBanner().Reset();
  ui::GetWidgetPanels().Unload(kRoomPanel);
  // The model must leave the layers while it still exists; releasing it first would leave them
  // holding a model without its data.
  DetachModelFromLayers(roomModel, kStandingTarget);
  roomModel.Release();
  roomModelNode = nullptr;
  for (int32_t bank : kRoomBanks) GetSoundManager().UnloadSeBank(bank, 0);
  // The script (a child) has ended before the base.
  script = nullptr;
  scriptRoom.SetActiveScript(nullptr);
  if (CVRRoomContext* context = GetRoomContext()) {
    context->characters = nullptr;
    context->theme = nullptr;
    context->scriptId = -1;
    context->noticeShown = 0;
  }
}

int32_t CKruVRBase::StoreState() {
  // Init uses this id again only if the keep flag is set by then.
  GetKeptRoomState().scriptId = scriptId;
  return 0;
}

// --- Shows and hides ---------------------------------------------------------

void CKruVRBase::ShowCharacters(bool show) {
  for (stage::CKruPvChara* character : characters.characters) {
    if (character != nullptr) character->SetVisible(show, false);
  }
  ShowHandItems(show);
  // Applies when hiding as well as when showing: in this menu head-up sprite 0 is left fully
  // transparent.
  if (GetCurrentMenu() == kMenuMp3Theater) ui::GetSpriteManager().SetColor(kRoomSpriteGroup, 0, 255, 255, 255, 0);
}

void CKruVRBase::ResetFreeCameraForMenu() {
  freeCamera.SetIdleTime(kFreeCameraIdleSeconds);
  freeCamera.controller.Apply();
}

void CKruVRBase::ShowHandItems(bool show) { characters.ShowHandItems(show ? 1 : 0); }

void CKruVRBase::ShowRoom(bool show) {
  for (int32_t i = 0; i < kFurnitureCount; ++i) stageBlock.theme.ShowFurniture(i, show);
  stageBlock.theme.ShowStage(show);
  for (tagDerivedItemInfo& record : stageBlock.items) {
    // An item id of -1 marks an empty slot, which has no model to attach or detach.
    if (record.itemId == -1) continue;
    SetItemShown(record, show);
  }
  ShowCharacters(show);
}

void CKruVRBase::ShowItems(bool show) {
  for (tagDerivedItemInfo& record : stageBlock.items) {
    if (record.itemId != -1) SetItemShown(record, show);
  }
}

void CKruVRBase::SetItemShown(tagDerivedItemInfo& record, bool show) {
  auto apply = [show](stage::CModelObject& model) {
    if (show) {
      AttachModelToLayers(model, kStandingTarget);
    } else {
      DetachModelFromLayers(model, kStandingTarget);
    }
  };
  apply(record.model);
  // The fires are models of their own, so they have to follow the main model or they would stay in
  // the room after the item is hidden.
  for (stage::CModelObject& sub : record.fires) apply(sub);
  record.visible = show ? 1 : 0;
}

void CKruVRBase::ShowCinemaBars(bool show) {
  // The test is on scriptId and not on the bar state, so under an ordinary script even a request
  // to hide does nothing.
  if (!IsEventScript()) return;
  for (int32_t rect : kBarRects) ui::CUiContext::ShowRect(rect, show ? 1 : 0);
}

// --- Scripts -------------------------------------------------------------------

void CKruVRBase::StartScript() {
  // Uses the current scriptId, which must be set beforehand, and overwrites the old script pointer
  // without ending that task, so the previous script must already be gone.
  script = MakeScript(scriptId);
  scriptRoom.SetActiveScript(script);
  AddChild(this, script);
  characters.SetUp();
  for (stage::CKruPvChara* character : characters.characters) {
    if (character == nullptr) continue;
    // Both characters go back to the origin so that a place or turn left by the last script does
    // not carry over into this one.
    character->SetPosition(0.0f, 0.0f, 0.0f);
    character->SetRotation(0.0f, 0.0f, 0.0f);
  }
  stageBlock.theme.ResetFurniturePlacement(GetRoomTime());
}

// Without a script the answer is false, so a room that has none does not count as finished.
bool CKruVRBase::IsScriptFinished() const { return script != nullptr && script->IsFinished(); }

}  // namespace LumisongRoom
