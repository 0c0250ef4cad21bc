// Start-up of the sprite manager and the operations on single sprites.
#include "game/ui/CSpriteManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathLists.h"
#include "game/ui/SpriteAnimation.h"

namespace ui {
namespace {

using Gap::Core::igSmartPointer;
using Gap::Gfx::igSpriteArray2;
using Gap::Gfx::igVertexData;

// Appends one-element vertex data of the type and index over a new list of
// class List.
template <class List>
void AddComponent(igSpriteArray2* array, Gap::Gfx::IG_VERTEX_COMPONENT_TYPE type, unsigned int index) {
  List* list = List::instantiateFromPool(nullptr);
  // One element, as each array holds a single sprite. The count is set first so that there is
  // storage to zero.
  list->setCount(1, List::kElementSize);
  std::memset(list->getData(), 0, List::kElementSize);
  igVertexData* data = igVertexData::instantiateFromPool(nullptr);
  data->_data = list;
  data->_componentType = type;
  data->_componentIndex = index;
  array->_objList->append(data);
  // The array's list holds its own reference now, so the one from creation is dropped.
  data->release();
}

// One sprite with position, colour, size, texture corners and rotation,
// configured for the context.
igSmartPointer<igSpriteArray2> MakeSpriteArray(Gap::Gfx::igVisualContext* context) {
  igSmartPointer<igSpriteArray2> array;
  array.adopt(static_cast<igSpriteArray2*>(Gap::Core::igMetaObject::createInstance(igSpriteArray2::getClassMeta())));
  if (!array.get()) return array;
  // The component index tells the two TEXCOORD entries apart, which carry the texture corners.
  AddComponent<Gap::Math::igVec3fList>(array.get(), Gap::Gfx::IG_VERTEX_COMPONENT_POSITION, 0);
  AddComponent<Gap::Core::igUnsignedIntList>(array.get(), Gap::Gfx::IG_VERTEX_COMPONENT_COLOR, 0);
  AddComponent<Gap::Math::igVec2fList>(array.get(), Gap::Gfx::IG_VERTEX_COMPONENT_SIZE, 0);
  AddComponent<Gap::Math::igVec2fList>(array.get(), Gap::Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 0);
  AddComponent<Gap::Math::igVec2fList>(array.get(), Gap::Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 1);
  AddComponent<Gap::Core::igFloatList>(array.get(), Gap::Gfx::IG_VERTEX_COMPONENT_RADIAN, 0);
  // Without a context the array is built but left unconfigured.
  if (context) array->configure(0, 2, context);
  return array;
}

// Guards the indexing of the id map: a group of 20 or an id of 230 would already lie outside it.
bool ValidId(int32_t group, int32_t id) {
  return group >= 0 && group < kSpriteGroupCount && id >= 0 && id < kSpriteRecordCount;
}

// Keeps the low eight bits without clamping: 255 stays 255, 256 becomes 0 and -1 becomes 255.
uint8_t Channel(int32_t value) { return static_cast<uint8_t>(value); }

}  // namespace

CSpriteManager& GetSpriteManager() {
  // Never destroyed: at exit the engine objects it holds may outlive their
  // pools, so it must not release them then (Shutdown does, in order).
  alignas(CSpriteManager) static unsigned char storage[sizeof(CSpriteManager)];
  static CSpriteManager* manager = new (storage) CSpriteManager;
  return *manager;
}

// Must run before any sprite call: until then the id map is all 0, which would name record 0 for
// every id.
void CSpriteManager::Init(Gap::Gfx::igVisualContext* context) {
  context_ = context;
  for (int32_t index = 0; index < kSpriteSetRecordCount; ++index) ClearSetRecord(index);
  setsInUse_ = 0;
  setLoad_ = {};
  // A byte fill is enough because each slot is a uint8_t.
  std::memset(setSlots_, kFreeSetSlot, sizeof setSlots_);
  // Fills the two-dimensional map as one run of 20 * 230 = 4600 entries; -1 means no sprite,
  // because 0 is a valid record index.
  std::fill(&spriteIds_[0][0], &spriteIds_[0][0] + kSpriteGroupCount * kSpriteRecordCount, int16_t{-1});
  std::memset(sprites_, 0, sizeof sprites_);
  spritesInUse_ = 0;
  drawList_.count = 0;
  std::fill(std::begin(drawList_.entries), std::end(drawList_.entries), int16_t{-1});
  std::fill(std::begin(drawable_), std::end(drawable_), false);
  fade_ = {};

  spriteAttrSet_.adopt(Gap::Sg::igAttrSet::instantiateFromPool(nullptr));
  spriteAttrSet_->setName("Sprite");
  for (auto& array : spriteArrays_) array = MakeSpriteArray(context);
  fadeQuad_ = BuildFadeQuad();
  // Marks the new quad as not yet fitted to a projection by PlaceFadeQuad.
  fadeQuadPlaced_ = false;
  // Bottom is 272 and top is 0, which puts (0, 0) in the upper left corner and makes y grow
  // downwards.
  Gap::Math::igMatrix44f::makeOrtho(projection_, 0.0f, 480.0f, 272.0f, 0.0f, 0.0f, 100.0f);
  modelView_ = Gap::Math::kIGIdentityMatrix;
}

// The sets go first because freeing one takes its texture out of spriteAttrSet_, which must still
// exist. Sprite records and ids keep their values until the next Init.
void CSpriteManager::Shutdown() {
  for (int32_t group = 0; group < kSpriteGroupCount; ++group) {
    for (int32_t slot = 0; slot < kSetSlotCount; ++slot) FreeSpriteSet(group, slot);
  }
  // The context may still have one of the arrays bound, so it is unbound before they are released.
  if (context_) context_->setSpriteArray(nullptr);
  for (auto& array : spriteArrays_) array.assign(nullptr);
  fadeQuad_.assign(nullptr);
  spriteAttrSet_.assign(nullptr);
  context_ = nullptr;
}

// Goes from (group, id) through the id map to the record. The setters and getters rest on its null
// result to ignore bad or unused ids.
SpriteRecord* CSpriteManager::Find(int32_t group, int32_t id) {
  if (!ValidId(group, id) || spriteIds_[group][id] < 0) return nullptr;
  return &sprites_[spriteIds_[group][id]];
}

const SpriteRecord* CSpriteManager::Find(int32_t group, int32_t id) const {
  return const_cast<CSpriteManager*>(this)->Find(group, id);
}

int32_t CSpriteManager::CreateSprite(int32_t group, int32_t slot, int32_t id, int32_t frame, int32_t anchor, float x,
                                     float y, float depth) {
  // A second record for a used id would be one no id names: refused.
  if (!ValidId(group, id) || spriteIds_[group][id] >= 0) return -1;
  int32_t index = 0;
  while (index < kSpriteRecordCount && sprites_[index].used) ++index;
  if (index == kSpriteRecordCount) return -1;
  // The sprite keeps the set record index the slot holds now, not the slot itself, so putting a
  // different record into the slot does not change this sprite.
  sprites_[index] = MakeSpriteRecord(SetOfSlot(group, slot), frame, anchor, x, y, depth);
  spriteIds_[group][id] = static_cast<int16_t>(index);
  ++spritesInUse_;
  return index;
}

void CSpriteManager::DeleteSprite(int32_t group, int32_t id) {
  SpriteRecord* record = Find(group, id);
  if (!record) return;
  // The id is freed before the record is zeroed; the zeroed used flag is what lets CreateSprite
  // claim the record again.
  spriteIds_[group][id] = -1;
  --spritesInUse_;
  std::memset(record, 0, sizeof *record);
}

void CSpriteManager::SetVisible(int32_t group, int32_t id, uint8_t visible) {
  if (SpriteRecord* record = Find(group, id)) record->visible = visible;
}

uint8_t CSpriteManager::IsVisible(int32_t group, int32_t id) const {
  const SpriteRecord* record = Find(group, id);
  return record ? record->visible : 0;
}

void CSpriteManager::SetUpdateHidden(int32_t group, int32_t id, uint8_t flag) {
  if (SpriteRecord* record = Find(group, id)) record->updateWhenHidden = flag;
}

void CSpriteManager::SetBackground(int32_t group, int32_t id, uint8_t pass) {
  if (SpriteRecord* record = Find(group, id)) record->pass = pass;
}

void CSpriteManager::SetDepth(int32_t group, int32_t id, float depth) {
  if (SpriteRecord* record = Find(group, id)) record->depth = depth;
}

void CSpriteManager::SetFrame(int32_t group, int32_t id, int32_t slot, int32_t frame) {
  if (SpriteRecord* record = Find(group, id)) {
    // The frame is not checked against the set here; FrameOf treats one out of range as no frame,
    // so the size getters then return 0.
    record->set = SetOfSlot(group, slot);
    record->frame = frame;
  }
}

void CSpriteManager::SetCrop(int32_t group, int32_t id, float uStart, float vStart, float uEnd, float vEnd) {
  if (SpriteRecord* record = Find(group, id)) {
    record->crop[0] = uStart;
    record->crop[1] = vStart;
    record->crop[2] = uEnd;
    record->crop[3] = vEnd;
  }
}

void CSpriteManager::SetMirror(int32_t group, int32_t id, uint8_t uOrientation, uint8_t vOrientation) {
  if (SpriteRecord* record = Find(group, id)) {
    record->uOrientation = uOrientation;
    record->vOrientation = vOrientation;
  }
}

void CSpriteManager::SetPosition(int32_t group, int32_t id, float x, float y) {
  if (SpriteRecord* record = Find(group, id)) {
    record->x = x;
    record->y = y;
    // The tween holds its own start and end, so left active it would carry the sprite away from
    // the new position.
    record->moveTween.active = 0;
  }
}

float CSpriteManager::GetPositionX(int32_t group, int32_t id) const {
  const SpriteRecord* record = Find(group, id);
  return record ? record->x : 0.0f;
}

float CSpriteManager::GetPositionY(int32_t group, int32_t id) const {
  const SpriteRecord* record = Find(group, id);
  return record ? record->y : 0.0f;
}

namespace {

// The frame a record shows, or null when it names no frame of a loaded set.
const SpriteFrame* FrameOf(const SpriteRecord* record, const SpriteSetRecord (&sets)[kSpriteSetRecordCount]) {
  if (!record || record->set < 0 || record->set >= kSpriteSetRecordCount) return nullptr;
  const SpriteSetRecord& set = sets[record->set];
  // Being in range is not enough: the record may hold no loaded set, and then its frame count and
  // frames must not be used.
  if (!set.inUse || record->frame < 0 || record->frame >= set.frameCount) return nullptr;
  return &set.frames[record->frame];
}

}  // namespace

float CSpriteManager::GetFrameWidth(int32_t group, int32_t id) const {
  // This is the size stored in the frame; the sprite's scale is not applied.
  const SpriteFrame* frame = FrameOf(Find(group, id), sets_);
  return frame ? frame->w : 0.0f;
}

float CSpriteManager::GetFrameHeight(int32_t group, int32_t id) const {
  const SpriteFrame* frame = FrameOf(Find(group, id), sets_);
  return frame ? frame->h : 0.0f;
}

void CSpriteManager::SetScale(int32_t group, int32_t id, float scale) {
  if (SpriteRecord* record = Find(group, id)) record->scale = scale;
}

void CSpriteManager::SetScaleXY(int32_t group, int32_t id, float scaleX, float scaleY) {
  if (SpriteRecord* record = Find(group, id)) {
    record->scaleX = scaleX;
    record->scaleY = scaleY;
  }
}

void CSpriteManager::SetRotation(int32_t group, int32_t id, float degrees) {
  if (SpriteRecord* record = Find(group, id)) record->rotation = degrees;
}

void CSpriteManager::SetColor(int32_t group, int32_t id, int32_t r, int32_t g, int32_t b, int32_t a) {
  const uint8_t rgba[4] = {Channel(r), Channel(g), Channel(b), Channel(a)};
  // True lets a non-zero alpha show the sprite; SetColorNoShow passes false and leaves visibility
  // alone.
  if (SpriteRecord* record = Find(group, id)) SetSpriteColor(*record, rgba, true);
}

void CSpriteManager::SetColorNoShow(int32_t group, int32_t id, int32_t r, int32_t g, int32_t b, int32_t a) {
  const uint8_t rgba[4] = {Channel(r), Channel(g), Channel(b), Channel(a)};
  if (SpriteRecord* record = Find(group, id)) SetSpriteColor(*record, rgba, false);
}

uint8_t CSpriteManager::GetAlpha(int32_t group, int32_t id) const {
  const SpriteRecord* record = Find(group, id);
  return record ? record->color[3] : 0;
}

void CSpriteManager::StartColorTween(int32_t group, int32_t id, int32_t r, int32_t g, int32_t b, int32_t a, float t) {
  const uint8_t rgba[4] = {Channel(r), Channel(g), Channel(b), Channel(a)};
  if (SpriteRecord* record = Find(group, id)) StartSpriteColorTween(*record, rgba, t);
}

void CSpriteManager::StopColorTween(int32_t group, int32_t id) {
  // The colour stays where the tween had brought it.
  if (SpriteRecord* record = Find(group, id)) record->colorTween.active = 0;
}

uint8_t CSpriteManager::IsColorTweening(int32_t group, int32_t id) const {
  const SpriteRecord* record = Find(group, id);
  return record ? record->colorTween.active : 0;
}

void CSpriteManager::SetColorPingPong(int32_t group, int32_t id, uint8_t flag) {
  if (SpriteRecord* record = Find(group, id)) record->colorPingPong = flag;
}

void CSpriteManager::StartMoveTween(int32_t group, int32_t id, float t, float x, float y) {
  SpriteRecord* record = Find(group, id);
  if (!record) return;
  // Zero time goes through SetPosition, which also ends a tween already running.
  if (t == 0.0f) {
    SetPosition(group, id, x, y);
    return;
  }
  // Active flag, duration, elapsed time, start, end. Starting from the current position means a
  // new call in mid-move causes no jump: a sprite at (100, 50) sent to (200, 50) in 0.5 gives {1,
  // 0.5, 0, 100, 50, 200, 50}.
  record->moveTween = {1, t, 0.0f, record->x, record->y, x, y};
}

uint8_t CSpriteManager::IsMoveTweening(int32_t group, int32_t id) const {
  const SpriteRecord* record = Find(group, id);
  return record ? record->moveTween.active : 0;
}

uint8_t CSpriteManager::IsTweening(int32_t group, int32_t id) const {
  const SpriteRecord* record = Find(group, id);
  // The two scale tweens do not count here.
  return record && (record->colorTween.active || record->moveTween.active) ? 1 : 0;
}

void CSpriteManager::SetScaleTween(int32_t group, int32_t id, float t, float scale) {
  SpriteRecord* record = Find(group, id);
  if (!record) return;
  if (t == 0.0f) {
    record->scale = scale;
    return;
  }
  record->scaleTween = {1, t, 0.0f, record->scale, scale};
}

void CSpriteManager::StartScaleXYTween(int32_t group, int32_t id, float t, float scaleX, float scaleY) {
  SpriteRecord* record = Find(group, id);
  if (!record) return;
  if (t == 0.0f) {
    SetScaleXY(group, id, scaleX, scaleY);
    return;
  }
  // The order differs from the move tween: start and end of x come together, then those of y. From
  // (1, 1) to (2, 3) the values are 1, 2, 1, 3.
  record->scaleXYTween = {1, t, 0.0f, record->scaleX, scaleX, record->scaleY, scaleY};
}

void CSpriteManager::SetBlink(int32_t group, int32_t id, float period) {
  if (SpriteRecord* record = Find(group, id)) {
    record->blink = 1;
    record->blinkPeriod = period;
  }
}

void CSpriteManager::StopBlink(int32_t group, int32_t id) {
  if (SpriteRecord* record = Find(group, id)) record->blink = 0;
}

int32_t CSpriteManager::GetSpriteIndex(int32_t group, int32_t id) const {
  // -1 covers both an id outside the maps and one without a sprite.
  return ValidId(group, id) ? spriteIds_[group][id] : -1;
}

void CSpriteManager::GetSpriteRecord(int32_t group, int32_t id, SpriteRecord& out) const {
  const SpriteRecord* record = Find(group, id);
  if (record) {
    out = *record;
  } else {
    // Cleared so that out never keeps the caller's old contents, and its used flag reads 0.
    std::memset(&out, 0, sizeof out);
  }
}

void CSpriteManager::SetSpriteRecord(int32_t group, int32_t id, const SpriteRecord& record) {
  // Replaces everything, the used flag, set index and tweens included, while the id map and the
  // count stay. The record given must therefore have used set, or CreateSprite would claim this
  // record for a second id.
  if (SpriteRecord* target = Find(group, id)) *target = record;
}

// The ui:: prefix is needed because the member of the same name hides the free function.
void CSpriteManager::SetFadeColor(int32_t r, int32_t g, int32_t b, int32_t a) { ui::SetFadeColor(fade_, r, g, b, a); }

void CSpriteManager::StartFade(int32_t r, int32_t g, int32_t b, int32_t a, float t) {
  ui::StartFade(fade_, r, g, b, a, t);
}

}  // namespace ui
