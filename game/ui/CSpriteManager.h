// The game's single 2D layer: 64 sprite-set records named through per-group
// set-slot maps, 230 sprite records named by (group, id), their per-frame
// animation, depth sort and two draw passes (background before the 3D
// layers, foreground after them), and the screen fade drawn over
// everything. Main thread only; nothing is allocated after Init but the
// textures and images of loaded sets.
//
// Groups are 0 to 19, set slots 0 to 63, sprite ids 0 to 229. A call naming
// anything outside these, or an id that holds no sprite, does nothing (and
// getters answer 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igAttrSet.h"
#include "game/ui/ScreenFade.h"
#include "game/ui/SpriteDrawList.h"
#include "game/ui/SpriteRecord.h"
#include "game/ui/SpriteSetRecord.h"
#include "game/ui/SpriteSetText.h"

namespace ui {

class CSpriteManager {
 public:
  // --- Start-up and shut-down ---------------------------------------------
  // Empties every map and record, keeps the context, creates the "Sprite"
  // attribute set, the 230 sprite arrays, the fade quad and the sprite
  // projection (0..480 left to right, 0..272 top to bottom, depth 0..100).
  void Init(Gap::Gfx::igVisualContext* context);
  // Frees every set and drops the engine objects Init made.
  void Shutdown();

  // --- Sprite sets ----------------------------------------------------------
  // Loads set number n into (group, slot), polled once a frame: 0 while
  // busy, 1 when finished; then the slot tells success (not kFreeSetSlot).
  // The description is content n - 1 and the texture content n of the file
  // loader's archive 0 (archive 3 while its alternate-archive flag is set,
  // sampled at every poll). One load runs at a time for the whole manager; a
  // load into an occupied slot waits until the slot is freed. Missing data,
  // a refused description or no free set record finish with the slot free,
  // no record kept and the loader's buffer released. A group or slot
  // outside the maps finishes at once.
  int32_t LoadSpriteSet(int32_t group, int32_t slot, int32_t setNumber);
  // Claims and counts the first free set record for a load of the two
  // contents and starts its steps: the record index, or -1 while a load
  // runs or when every record is claimed.
  int32_t BeginSetLoad(int32_t textFileId, int32_t textureFileId);
  // Advances the current load as far as the loader allows: a request, or a
  // finished read taken (a parsed description also requests the texture at
  // once). 1 when no load runs (finished or idle), else 0.
  int32_t PollSetLoad();
  // The finished texture request of the file loader made into a texture in
  // the "Sprite" attribute set: (texture attribute, image), both null when
  // it cannot be decoded. Releases the loader's buffer.
  std::pair<Gap::Core::igSmartPointer<Gap::Attrs::igTextureAttr>, Gap::Core::igSmartPointer<Gap::Gfx::igImage>>
  CreateTextureFromLoad(const char* name);
  // Loads a set into (group, slot) from its description and its texture
  // file bytes, as the file loader hands them over; the texture name's
  // extension chooses the image reader. Answers the set record index, or -1
  // when refused: the slot is taken, every record is claimed, the texture
  // is missing (null) or the description is bad (`*why`, when given, tells which). A refused load
  // keeps no record. A texture that cannot be decoded leaves the set loaded
  // without a picture.
  int32_t LoadSpriteSetFromData(int32_t group, int32_t slot, const uint8_t* text, size_t textSize,
                                const uint8_t* texture, size_t textureSize, SpriteSetTextResult* why = nullptr);
  // Releases the set in (group, slot): its texture leaves the "Sprite" set,
  // the record is cleared and the slot freed. A free slot changes nothing.
  void FreeSpriteSet(int32_t group, int32_t slot);
  // The record index in the slot, or kFreeSetSlot.
  uint8_t GetSetSlot(int32_t group, int32_t slot) const;
  const SpriteSetRecord& GetSetRecord(int32_t index) const { return sets_[index]; }
  int32_t GetSetRecordsInUse() const { return setsInUse_; }
  Gap::Sg::igAttrSet* GetSpriteAttrSet() const { return spriteAttrSet_.get(); }

  // --- Sprites ----------------------------------------------------------------
  // Claims the lowest free record with the defaults and the set now in the
  // group's slot, and maps the id to it. Answers the record index, or -1
  // when the id already holds a sprite or no record is free (then nothing
  // is claimed).
  int32_t CreateSprite(int32_t group, int32_t slot, int32_t id, int32_t frame, int32_t anchor, float x, float y,
                       float depth);
  void DeleteSprite(int32_t group, int32_t id);
  void SetVisible(int32_t group, int32_t id, uint8_t visible);
  uint8_t IsVisible(int32_t group, int32_t id) const;
  void SetUpdateHidden(int32_t group, int32_t id, uint8_t flag);
  void SetBackground(int32_t group, int32_t id, uint8_t pass);
  void SetDepth(int32_t group, int32_t id, float depth);
  // The set now in the group's slot and the frame; the crop stays.
  void SetFrame(int32_t group, int32_t id, int32_t slot, int32_t frame);
  void SetCrop(int32_t group, int32_t id, float uStart, float vStart, float uEnd, float vEnd);
  void SetMirror(int32_t group, int32_t id, uint8_t uOrientation, uint8_t vOrientation);
  // Also stops the move tween.
  void SetPosition(int32_t group, int32_t id, float x, float y);
  float GetPositionX(int32_t group, int32_t id) const;
  float GetPositionY(int32_t group, int32_t id) const;
  // The current frame's size; 0 when the sprite shows no frame of a set.
  float GetFrameWidth(int32_t group, int32_t id) const;
  float GetFrameHeight(int32_t group, int32_t id) const;
  void SetScale(int32_t group, int32_t id, float scale);
  void SetScaleXY(int32_t group, int32_t id, float scaleX, float scaleY);
  void SetRotation(int32_t group, int32_t id, float degrees);
  // Stops the colour tween; a non-zero alpha also shows the sprite.
  void SetColor(int32_t group, int32_t id, int32_t r, int32_t g, int32_t b, int32_t a);
  void SetColorNoShow(int32_t group, int32_t id, int32_t r, int32_t g, int32_t b, int32_t a);
  uint8_t GetAlpha(int32_t group, int32_t id) const;
  // A non-zero target alpha shows the sprite; t <= 0 sets the colour at
  // once; a target equal to the current colour only stops the tween.
  void StartColorTween(int32_t group, int32_t id, int32_t r, int32_t g, int32_t b, int32_t a, float t);
  void StopColorTween(int32_t group, int32_t id);
  uint8_t IsColorTweening(int32_t group, int32_t id) const;
  void SetColorPingPong(int32_t group, int32_t id, uint8_t flag);
  // t = 0 moves at once.
  void StartMoveTween(int32_t group, int32_t id, float t, float x, float y);
  uint8_t IsMoveTweening(int32_t group, int32_t id) const;
  // 1 while the colour or the move tween runs.
  uint8_t IsTweening(int32_t group, int32_t id) const;
  void SetScaleTween(int32_t group, int32_t id, float t, float scale);
  void StartScaleXYTween(int32_t group, int32_t id, float t, float scaleX, float scaleY);
  // Blinking on with the period; the timer keeps its value.
  void SetBlink(int32_t group, int32_t id, float period);
  // Blinking off; visibility keeps its last value.
  void StopBlink(int32_t group, int32_t id);
  int32_t GetSpriteIndex(int32_t group, int32_t id) const;
  // The whole record, or an all-zero one for a free id.
  void GetSpriteRecord(int32_t group, int32_t id, SpriteRecord& out) const;
  void SetSpriteRecord(int32_t group, int32_t id, const SpriteRecord& record);
  int32_t GetSpritesInUse() const { return spritesInUse_; }
  const SpriteRecord& GetRecord(int32_t index) const { return sprites_[index]; }

  // --- Per frame ------------------------------------------------------------
  // Update, then SortByDepth, then BuildDrawData.
  void Tick(float dt);
  // The fade, then every used record; dt = 0 changes nothing at all.
  void Update(float dt);
  void SortByDepth();
  // Writes each listed sprite into the sprite array of its list position.
  void BuildDrawData();
  // Draws the listed sprites of one pass, deepest first, under the sprite
  // matrices; the context's matrices are restored afterwards.
  void Draw(int32_t pass);
  const SpriteDrawList& GetDrawList() const { return drawList_; }
  Gap::Gfx::igSpriteArray2* GetSpriteArray(int32_t position) const { return spriteArrays_[position].get(); }

  // --- Screen and world ---------------------------------------------------------
  // The screen point (pixels, y downwards) of a world point seen through the
  // scene camera's main view and the render layers' current projection.
  Gap::Math::igVec2f WorldToScreen(float x, float y, float z) const;
  // The world point at view depth `depth` (distance in front of the eye)
  // under the screen point, taken back through the camera's overlay view.
  // Projection -1 is the render layers' current one, 1 the camera's, any
  // other the default.
  Gap::Math::igVec3f ScreenToWorld(int32_t projection, float screenX, float screenY, float depth) const;
  // Both with the matrices given.
  static Gap::Math::igVec2f WorldToScreen(const Gap::Math::igMatrix44f& view, const Gap::Math::igMatrix44f& projection,
                                          const Gap::Math::igVec3f& point);
  static Gap::Math::igVec3f ScreenToWorld(const Gap::Math::igMatrix44f& projection, const Gap::Math::igMatrix44f& view,
                                          float screenX, float screenY, float depth);

  // --- Screen fade ------------------------------------------------------------
  void SetFadeColor(int32_t r, int32_t g, int32_t b, int32_t a);
  void StartFade(int32_t r, int32_t g, int32_t b, int32_t a, float t);
  uint8_t IsFading() const { return fade_.running; }
  const ScreenFade& GetFade() const { return fade_; }
  // Covers the screen with the current colour, blended and ignoring depth:
  // a strip of six vertices in view space, drawn under the render layers'
  // default projection (identity before the layers start) with an identity
  // model-view; the context's matrices and depth, lighting and culling
  // states are restored. Nothing while the current alpha is 0. Answers
  // whether it drew.
  bool DrawFade();

 private:
  SpriteRecord* Find(int32_t group, int32_t id);
  const SpriteRecord* Find(int32_t group, int32_t id) const;
  // The state of the polled set load.
  struct SetLoad {
    int32_t state = 0;        // LoadSpriteSet's: 0 waits for the slot, 1 for the loader, 2 polls
    uint8_t textStep = 0;     // 0 idle, 1 to request, 2 reading, 3 parsed
    uint8_t textureStep = 0;  // 0 idle, 1 to request, 2 reading
    int32_t textFileId = 0;
    int32_t textureFileId = 0;
    int32_t record = -1;  // the record being loaded, -1 none
    uint8_t succeeded = 1;
  };

  static bool ValidSetSlot(int32_t group, int32_t slot) {
    return group >= 0 && group < kSpriteGroupCount && slot >= 0 && slot < kSetSlotCount;
  }
  int32_t SetOfSlot(int32_t group, int32_t slot) const;
  // The first set record not in use, -1 (with a message) when all are.
  int32_t FindFreeSetRecord() const;
  void ClearSetRecord(int32_t index);
  // Clears the record, marks it in use and counts it.
  void ClaimSetRecord(int32_t index);
  // Uncounts the record, takes its texture out of the "Sprite" set and clears it.
  void ReleaseSetRecord(int32_t index);
  // Names the record "sprite/<texture name>" and stores its size and frames.
  static void StoreDescription(SpriteSetRecord& set, const SpriteSetDescription& description);
  // Ends the current load; a failed one releases its record and the loader's buffer. Answers 1.
  int32_t EndSetLoad(bool loaded);
  // A texture attribute for the image, uploaded and added to the "Sprite"
  // set; null (with a message naming the set) for a null image.
  Gap::Core::igSmartPointer<Gap::Attrs::igTextureAttr> MakeTextureAttr(Gap::Gfx::igImage* image, const char* name);
  // The fade quad: six vertices of a position and a colour; PlaceFadeQuad
  // puts them in view space under `projection` so that they cover the
  // screen exactly.
  static Gap::Core::igSmartPointer<Gap::Gfx::igVertexArray1_1> BuildFadeQuad();
  void PlaceFadeQuad(const Gap::Math::igMatrix44f& projection);
  void BeginSpritePass(Gap::Math::igMatrix44f& savedProjection, Gap::Math::igMatrix44f& savedModelView);
  void EndSpritePass(const Gap::Math::igMatrix44f& savedProjection, const Gap::Math::igMatrix44f& savedModelView);

  Gap::Gfx::igVisualContext* context_ = nullptr;
  Gap::Core::igSmartPointer<Gap::Sg::igAttrSet> spriteAttrSet_;
  Gap::Core::igSmartPointer<Gap::Gfx::igSpriteArray2> spriteArrays_[kSpriteRecordCount];
  Gap::Core::igSmartPointer<Gap::Gfx::igVertexArray1_1> fadeQuad_;
  Gap::Math::igMatrix44f fadeQuadProjection_;
  bool fadeQuadPlaced_ = false;
  Gap::Math::igMatrix44f projection_;
  Gap::Math::igMatrix44f modelView_;
  // Whether the list position's array holds a drawable sprite this frame.
  bool drawable_[kSpriteRecordCount] = {};

  SpriteSetRecord sets_[kSpriteSetRecordCount] = {};
  int32_t setsInUse_ = 0;
  SetLoad setLoad_;
  uint8_t setSlots_[kSpriteGroupCount][kSetSlotCount] = {};

  SpriteRecord sprites_[kSpriteRecordCount] = {};
  int32_t spritesInUse_ = 0;
  int16_t spriteIds_[kSpriteGroupCount][kSpriteRecordCount] = {};
  SpriteDrawList drawList_ = {};

  ScreenFade fade_ = {};
};

// The program-wide sprite manager.
CSpriteManager& GetSpriteManager();

}  // namespace ui
