// The staff roll's frame: the clock, the entries and their kinds, the
// background and stage models, the ending, and the draw.
#include "game/staffroll/CStaffRollScene.h"

#include <algorithm>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/Random.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/sound/CSoundManager.h"
#include "game/staffroll/CKruStaffrollChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace staffroll {
namespace {

constexpr int32_t kEffectSound = 2684;
constexpr float kEffectSoundDelay = 2.0f;
constexpr int32_t kEndSound = 2678;
constexpr float kEndPictureSeconds = 3.0f;
constexpr float kOldBackgroundDepth = 80.0f;
constexpr float kNewBackgroundDepth = 90.0f;
constexpr float kShakeAmplitude = 30.0f;

bool IsPicture(uint8_t kind) { return kind == kEntryPictureHold || kind == kEntryPicture; }
// The range check comes before any use of the parameter as a sprite number, which is the parameter
// plus 4.
bool HasPicture(const tagStaffEntry& e) {
  return IsPicture(e.kind) && e.parameter >= 0 && e.parameter < kStaffPictureCount;
}

}  // namespace

// Returns a reference to the one static pointer, so the scene can be set and cleared through this
// call as well as read.
CStaffRollScene*& RunningStaffRollScene() {
  static CStaffRollScene* scene = nullptr;
  return scene;
}

CKruStaffrollChara*& StaffRollSinger() {
  static CKruStaffrollChara* singer = nullptr;
  return singer;
}

CStaffRollScene::CStaffRollScene() { Gap::Math::igMatrix44f::makeIdentity(matrix); }

void CStaffRollScene::ParseScriptInto(const uint8_t* data, size_t size, tagStaffEntry* table, int32_t capacity) {
  // Picture sizes come from the sprite frames, so the staff sprite group has to be loaded before a
  // script is parsed.
  StaffPictureSizes pictures{};
  const ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t p = 0; p < kStaffPictureCount; ++p) {
    pictures.width[p] = sprites.GetFrameWidth(kStaffSpriteGroup, p + kStaffEndPicture);
    pictures.height[p] = sprites.GetFrameHeight(kStaffSpriteGroup, p + kStaffEndPicture);
  }
  // Only a table from the game pool is freed. The flag is then cleared because the new table
  // counts as the caller's until ParseScript claims it.
  if (ownsEntries_) FreeToGamePool(entries);
  ownsEntries_ = false;
  entries = table;
  entryCount = table == nullptr ? 0 : ParseStaffRollScript(data, size, pictures, GetRandom(), table, capacity);
}

void CStaffRollScene::ParseScript() {
  const int32_t capacity = StaffScriptCapacity(script, static_cast<size_t>(scriptSize));
  tagStaffEntry* table = nullptr;
  if (capacity > 0)
    table = static_cast<tagStaffEntry*>(AllocateFromGamePool(static_cast<uint32_t>(capacity) * sizeof(tagStaffEntry)));
  ParseScriptInto(script, static_cast<size_t>(scriptSize), table, table == nullptr ? 0 : capacity);
  // Claimed only after the call, since ParseScriptInto clears the flag.
  ownsEntries_ = table != nullptr;
}

// Entries and their collisions run before the singer's update, motion and control, so what those
// three change this frame meets the credits only in the next one.
void CStaffRollScene::Update(ModeRecord& record) {
  sceneTime = static_cast<int64_t>(record.absoluteTime);
  frameTime = record.frameTime;
  elapsed += frameTime;
  startAccumulator += frameTime;

  if (soundTimerOn) {
    soundTimer += frameTime;
    if (soundTimer >= kEffectSoundDelay) {
      GetSoundManager().PlaySe(kEffectSound, 0);
      soundTimerOn = 0;
    }
  }
  UpdateEntries();
  UpdateTextDebris(frameTime);
  UpdatePictureDebris(frameTime);
  if (CKruStaffrollChara* singer = StaffRollSinger()) singer->Update();
  UpdateMotion();
  if (controlEnabled) UpdateControl(record);
  // Ignored while an ending runs, so START can neither restart the fade nor cut the end picture
  // short. A skip begun here takes its first step below in the same frame.
  if (!GetGameData().IsReturnToHub() && GetPadState()->IsPressed(kPadStart) && !ending) {
    ending = 1;
    endingStep = kEndingSkip;
  }
  if (ending) UpdateEnding();
}

void CStaffRollScene::UpdateEntries() {
  // Each delay counts from the start of the entry before it, and the remainder carries over. With
  // 1.6 s gathered and delays of 1 and 0.5, both entries start in this frame and 0.1 s is left.
  for (int32_t i = lastActive + 1; i < entryCount && startAccumulator >= entries[i].delay; ++i) {
    entries[i].active = 1;
    startAccumulator -= entries[i].delay;
    lastActive = i;
  }
  // Entries can finish out of order, so done ones inside the window are skipped here; the window's
  // start moves on only past a leading run of done entries.
  for (int32_t i = firstActive; i <= lastActive; ++i) {
    tagStaffEntry& e = entries[i];
    if (e.done) continue;
    e.elapsed += frameTime;
    RunKind(e, frameTime);
  }
  while (firstActive <= lastActive && entries[firstActive].done) ++firstActive;
  // Runs last because it moves the shown rectangles toward the targets RunKind has just set.
  UpdateCollisions();
}

void CStaffRollScene::RunKind(tagStaffEntry& e, float dt) {
  // Distance is the current speed times the entry's whole age: at speed 150 and factor 1, an entry
  // 2 s old has travelled 300 pixels. A change of scroll speed therefore also shifts the targets
  // of entries already on their way.
  const float v = scrollSpeed * e.speedFactor;
  const float t = e.elapsed;
  const float homeX = e.home.x;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (e.kind) {
    case kEntryTextHold:
    case kEntryPictureHold:
      // Three phases: travel one screen width to the home position, rest there until the hold time
      // is used up, then travel one more width out to the left.
      if (v * t < kStaffScreenWidth) {
        e.target.x = homeX + kStaffScreenWidth - v * t;
      } else if (e.holdTimer <= e.hold) {
        e.holdTimer += dt;
        e.target.x = homeX;
      } else {
        // Taking the held time off the age lets the exit go on from the home position, as if the
        // entry had never paused.
        const float d = v * (t - e.holdTimer);
        e.target.x = homeX + kStaffScreenWidth - d;
        if (d >= 2.0f * kStaffScreenWidth) e.done = 1;
      }
      break;
    case kEntryText:
    case kEntryPicture:
      e.target.x = homeX + kStaffScreenWidth - v * t;
      if (v * t >= 2.0f * kStaffScreenWidth) e.done = 1;
      break;
    case kEntryBackground:
      // For this kind the hold field carries the fade's seconds.
      if (e.parameter >= 0 && e.parameter < kStaffBackgroundCount) ChangeBackground(e.parameter, e.hold);
      e.done = 1;
      break;
    case kEntryEffectModel:
      ShowEffectModel(e.parameter != 0);
      e.done = 1;
      break;
    case kEntryMotion:
      if (CKruStaffrollChara* singer = StaffRollSinger()) singer->ChangeMotion(e.parameter, 0, false, false, -1.0f);
      e.done = 1;
      break;
    case kEntryScrollSpeed:
      // For this kind the hold field carries the new scroll speed.
      scrollSpeed = e.hold;
      e.done = 1;
      break;
    case kEntryEnd:
      // Only raises the flag; UpdateEnding does the work later in the same Update.
      if (!ending) {
        ending = 1;
        endingStep = 0;
      }
      e.done = 1;
      break;
    default:
      e.done = 1;
      break;
  }
  if (IsPicture(e.kind)) {
    // A picture the roll has no sprite for shows nothing and ends at once.
    if (!HasPicture(e)) {
      e.done = 1;
    } else {
      // Set every frame, so the sprite appears with the entry's first step and disappears in the
      // step that finishes it.
      sprites.SetVisible(kStaffSpriteGroup, e.parameter + kStaffEndPicture, e.done ? 0 : 1);
    }
  }
  // Clearing the flag takes the entry out of drawing and collisions at once.
  if (e.done) e.active = 0;
}

void CStaffRollScene::ChangeBackground(int32_t b, float fade) {
  // Asking for the current background again must not fade it out or restart its stage model.
  if (b == background) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetDepth(kStaffSpriteGroup, background, kOldBackgroundDepth);
  // Only the old picture fades; the new one is opaque from the start.
  sprites.StartColorTween(kStaffSpriteGroup, background, 255, 255, 255, 0, fade);
  sprites.SetDepth(kStaffSpriteGroup, b, kNewBackgroundDepth);
  // Full alpha has to be restored, because an earlier change may have faded this picture to 0.
  sprites.SetColor(kStaffSpriteGroup, b, 255, 255, 255, 255);
  sprites.SetVisible(kStaffSpriteGroup, b, 1);
  ShowStageModel(b >= 0 && b < kStaffBackgroundCount ? b : 0);
  background = b;
}

void CStaffRollScene::ShowStageModel(int32_t m) {
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  // The loop covers the effect model too and clears its shown flag, so a later
  // ShowEffectModel(true) attaches it afresh.
  for (int32_t i = 0; i < kStaffModelCount; ++i) {
    if (models[i] != nullptr && models[i]->GetNode() != nullptr) layers.DetachNode(models[i]->GetNode(), 0);
    modelShown[i] = 0;
  }
  if (m < 0 || m >= kStaffModelCount || models[m] == nullptr || models[m]->GetNode() == nullptr) return;
  layers.AttachNode(models[m]->GetNode(), 0);
  models[m]->SetStartTime(0);
  models[m]->SetPlaybackRate(1.0f);
  modelShown[m] = 1;
}

void CStaffRollScene::ShowEffectModel(bool on) {
  stage::CModelObject* model = models[kStaffEffectModel];
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  // The shown flag keeps a repeated command from attaching the node twice or restarting the
  // sound's delay.
  if (on && !modelShown[kStaffEffectModel]) {
    if (model != nullptr && model->GetNode() != nullptr) {
      layers.AttachNode(model->GetNode(), 0);
      model->SetStartTime(sceneTime);
      model->SetPlaybackRate(1.0f);
    }
    // Set even without a model, so the sound still follows 2 s later.
    modelShown[kStaffEffectModel] = 1;
    soundTimerOn = 1;
    soundTimer = 0.0f;
  } else if (!on && modelShown[kStaffEffectModel]) {
    if (model != nullptr && model->GetNode() != nullptr) layers.DetachNode(model->GetNode(), 0);
    modelShown[kStaffEffectModel] = 0;
  }
}

void CStaffRollScene::StartEnding(float fadeSeconds) {
  for (int32_t i = 0; i < entryCount; ++i) {
    entries[i].done = 1;
    entries[i].active = 0;
  }
  // Empties the active window: with 30 entries it becomes 30 to 29, so the loops over it do
  // nothing, and the start loop in UpdateEntries finds no entry left.
  firstActive = entryCount;
  lastActive = entryCount - 1;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Hides sprites 4 to 7, the credit pictures and the end picture; the lower sprites stay visible
  // under the fade.
  for (int32_t i = kStaffEndPicture; i < kStaffSpriteCount; ++i) sprites.SetVisible(kStaffSpriteGroup, i, 0);
  // The fade starts from transparent white, so the screen whitens gradually.
  sprites.SetFadeColor(255, 255, 255, 0);
  sprites.StartFade(255, 255, 255, 255, fadeSeconds);
  GetSoundManager().FadeOutBgm(1, fadeSeconds);
}

// Takes at most one step a call. The full ending lasts about 6 s: 1 s to white, 1 s back to the
// end picture, 3 s of rest and 1 s to white again. A skip goes to white in 0.5 s and joins at the
// last step.
void CStaffRollScene::UpdateEnding() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (endingStep) {
    case 0:
      StartEnding(1.0f);
      endingStep = 1;
      break;
    case 1:
      // Waits for full white, which hides the switch to the end picture.
      if (sprites.IsFading()) break;
      controlEnabled = 0;
      sprites.SetPosition(kStaffSpriteGroup, kStaffEndPicture, 240.0f, 136.0f);
      sprites.SetVisible(kStaffSpriteGroup, kStaffEndPicture, 1);
      sprites.StartFade(255, 255, 255, 0, 1.0f);
      endingStep = 2;
      break;
    case 2:
      if (sprites.IsFading()) break;
      GetSoundManager().PlaySe(kEndSound, 0);
      endingTimer = 0.0f;
      endingStep = 3;
      break;
    case 3:
      endingTimer += frameTime;
      if (endingTimer > kEndPictureSeconds) {
        sprites.SetFadeColor(255, 255, 255, 0);
        sprites.StartFade(255, 255, 255, 255, 1.0f);
        endingStep = kEndingLast;
      }
      break;
    // Both paths end here. After a skip the end picture was not shown, and hiding it again changes
    // nothing.
    case kEndingLast:
      if (sprites.IsFading()) break;
      sprites.SetVisible(kStaffSpriteGroup, kStaffEndPicture, 0);
      endingStep = 0;
      ending = 0;
      finished = 1;
      break;
    case kEndingSkip:
      StartEnding(0.5f);
      endingStep = kEndingLast;
      break;
    default:
      break;
  }
}

void CStaffRollScene::Draw() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  CRandom& random = GetRandom();
  for (int32_t i = firstActive; i <= lastActive && i < entryCount; ++i) {
    tagStaffEntry& e = entries[i];
    if (!e.active) continue;
    if (e.kind == kEntryTextHold || e.kind == kEntryText) {
      ScreenPrintSetColor(e.colour[0], e.colour[1], e.colour[2], 1.0f);
      ScreenPrintSetScale(e.scale, e.scale);
      // The text goes through "%s" so that a percent sign in a credit is printed and not read as a
      // format.
      ScreenPrintf(StaffPixel(e.shown.x), StaffPixel(e.shown.y), "%s", e.text);
    } else if (HasPicture(e)) {
      // The credit pictures are anchored at their top left.
      float x = e.shown.x;
      float y = e.shown.y;
      if (e.shake > 0.0f) {
        // The shake value is both the seconds left and the strength: a hit sets 0.3, so offsets
        // stay below 9 pixels and shrink to 0. Only the drawn position moves; the collision
        // rectangle keeps still.
        e.shake = std::max(0.0f, e.shake - frameTime);
        const float s = kShakeAmplitude * e.shake;
        x += ui::RandomFloat(random, -s, s);
        y += ui::RandomFloat(random, -s, s);
      }
      sprites.SetPosition(kStaffSpriteGroup, e.parameter + kStaffEndPicture, x, y);
    }
  }
  // Without this the last entry's scale would carry over into the debris texts.
  ScreenPrintSetScale(1.0f, 1.0f);
  DrawTextDebris();
}

}  // namespace staffroll
