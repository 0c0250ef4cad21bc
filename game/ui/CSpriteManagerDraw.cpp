// The sprite manager's frame: animation, depth sort, the sprite arrays'
// data and the two draw passes, and the screen fade drawn over them.
#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexDataAccess.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/gfx/psp/igPSPSpriteArray2.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/SpriteAnimation.h"
#include "game/ui/SpriteDrawValues.h"

namespace ui {
namespace {

using Gap::Gfx::igSpriteArray2;
using Gap::Gfx::igVertexDataAccess;

// Turns the sprite records into one drawable array per draw-list position, draws them pass by
// pass, and lays a full-screen fade quad over the picture. Tick advances the fade and the
// animation, sorts the list and then fills the arrays. Draw reads the same list, arrays and
// drawable_ flags, so it relies on a Tick made after the records last changed. DrawFade places its
// quad through ScreenToWorld, recolours it and draws it. Both draw paths save the context's two
// matrices first and put them back afterwards.
constexpr int kProjectionStack = 0;
constexpr int kModelViewStack = 1;

// The fade quad: a strip of six vertices over the screen points (0, 0),
// (0, 272), (240, 0), (240, 272), (480, 0), (480, 272), at view depth 0.201,
// just beyond the default projection's 0.2 near plane.
constexpr int kFadeVertices = 6;
constexpr float kFadeScreen[kFadeVertices][2] = {{0, 0}, {0, 272}, {240, 0}, {240, 272}, {480, 0}, {480, 272}};
// A positive distance in front of the eye; ScreenToWorld negates it, since view space looks along
// negative z.
constexpr float kFadeDepth = 0.201f;
// Vertex components: positions and one colour.
constexpr unsigned int kFadeComponents = 0x1 | 0x10;

// Writes one element of the array's component through its lock.
void WriteComponent(igSpriteArray2* array, Gap::Gfx::IG_VERTEX_COMPONENT_TYPE type, unsigned int index,
                    const void* value, size_t bytes) {
  igVertexDataAccess access;
  access._componentType = type;
  access._componentIndex = index;
  // The lock fills in access._data. When that stays null the write is dropped, yet the unlock
  // still runs so that the two calls stay paired.
  array->lockComponent(access);
  if (access._data) std::memcpy(access._data, value, bytes);
  array->unlockComponent(access);
}

void WritePosition(igSpriteArray2* array, float x, float y, float z) {
  const Gap::Math::igVec3f position(x, y, z);
  WriteComponent(array, Gap::Gfx::IG_VERTEX_COMPONENT_POSITION, 0, &position, sizeof position);
}

void WriteColorAndSize(igSpriteArray2* array, uint32_t color, float halfWidth, float halfHeight) {
  WriteComponent(array, Gap::Gfx::IG_VERTEX_COMPONENT_COLOR, 0, &color, sizeof color);
  const Gap::Math::igVec2f size{halfWidth, halfHeight};
  WriteComponent(array, Gap::Gfx::IG_VERTEX_COMPONENT_SIZE, 0, &size, sizeof size);
}

// The console's arrays copy colours and texture corners into their drawing
// rings only while an edit is pending: one refresh for each ring array.
void MarkEdited(igSpriteArray2* array) {
  if (!array->isOfType(Gap::Gfx::igPSPSpriteArray2::getClassMeta())) return;
  auto* console = static_cast<Gap::Gfx::igPSPSpriteArray2*>(array);
  // Without a ring list the count is 0 and nothing is left pending. With three ring arrays both
  // counters become 3, and a second edit sets them to 3 again instead of adding up.
  const auto rings = static_cast<unsigned short>(console->_vertexArrayList ? console->_vertexArrayList->getCount() : 0);
  console->_colorEditSequence = rings;
  console->_texCoordEditSequence = rings;
}

}  // namespace

// Sorting comes before building because array data is stored by list position, not by sprite: an
// order changed after BuildDrawData would pair sprites with other sprites' arrays.
void CSpriteManager::Tick(float dt) {
  Update(dt);
  SortByDepth();
  BuildDrawData();
}

void CSpriteManager::Update(float dt) {
  if (dt == 0.0f) return;
  AdvanceFade(fade_, dt);
  for (SpriteRecord& record : sprites_) {
    if (record.used) AnimateSprite(record, dt);
  }
}

// The qualifier is needed: inside the class the member name hides the free function of the same
// name.
void CSpriteManager::SortByDepth() { ui::SortByDepth(sprites_, drawList_); }

void CSpriteManager::BuildDrawData() {
  for (int32_t position = 0; position < drawList_.count; ++position) {
    const SpriteRecord& record = sprites_[drawList_.entries[position]];
    // The array belongs to the position, so a sprite that moves in the order gets another array;
    // colour, size, corners and angle are therefore written afresh each time.
    igSpriteArray2* array = spriteArrays_[position].get();
    SpriteDrawValues values{};
    // The tests run left to right: the set number is checked before it indexes sets_, and values
    // are computed only for a position that has an array. The flag is rewritten for each listed
    // position, so none of these survives from the last frame.
    drawable_[position] = array && record.set >= 0 && record.set < kSpriteSetRecordCount &&
                          ComputeSpriteDrawValues(record, sets_[record.set], values);
    if (!drawable_[position]) continue;
    if (values.hasPosition) WritePosition(array, values.x, values.y, values.z);
    WriteColorAndSize(array, values.color, values.halfWidth, values.halfHeight);
    const Gap::Math::igVec2f corner0{values.u0, values.v0};
    const Gap::Math::igVec2f corner1{values.u1, values.v1};
    WriteComponent(array, Gap::Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 0, &corner0, sizeof corner0);
    WriteComponent(array, Gap::Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 1, &corner1, sizeof corner1);
    WriteComponent(array, Gap::Gfx::IG_VERTEX_COMPONENT_RADIAN, 0, &values.radians, sizeof values.radians);
    MarkEdited(array);
  }
}

void CSpriteManager::BeginSpritePass(Gap::Math::igMatrix44f& savedProjection, Gap::Math::igMatrix44f& savedModelView) {
  context_->getMatrix(kModelViewStack, savedModelView);
  context_->getMatrix(kProjectionStack, savedProjection);
  context_->setMatrix(kModelViewStack, modelView_);
  context_->setMatrix(kProjectionStack, projection_);
  context_->setBlendingState(true);
}

void CSpriteManager::EndSpritePass(const Gap::Math::igMatrix44f& savedProjection,
                                   const Gap::Math::igMatrix44f& savedModelView) {
  context_->setMatrix(kModelViewStack, savedModelView);
  context_->setMatrix(kProjectionStack, savedProjection);
  // Texturing and blending are switched off rather than restored, so a caller that wants either on
  // must set it again after the pass.
  context_->setTextureState(0, false);
  context_->setBlendingState(false);
}

void CSpriteManager::Draw(int32_t pass) {
  if (!context_ || drawList_.count == 0) return;
  Gap::Math::igMatrix44f savedProjection, savedModelView;
  BeginSpritePass(savedProjection, savedModelView);
  // The list is drawn from its last entry to its first, so entry 0 blends over the others.
  for (int32_t position = drawList_.count - 1; position >= 0; --position) {
    const SpriteRecord& record = sprites_[drawList_.entries[position]];
    // drawable_ also vouches that record.set was a valid index, which the lookup in sets_ below
    // depends on.
    if (record.pass != pass || !drawable_[position]) continue;
    // A set whose texture could not be decoded draws its sprites untextured.
    const Gap::Attrs::igTextureAttr* texture = sets_[record.set].textureAttr.get();
    context_->setSpriteArray(spriteArrays_[position].get());
    context_->setTextureState(0, texture != nullptr);
    if (texture) context_->bindTexture(texture->_texId, 0);
    context_->drawSprites(0, 1);
  }
  EndSpritePass(savedProjection, savedModelView);
}

using Gap::Math::igMatrix44f;
using Gap::Math::igVec2f;
using Gap::Math::igVec3f;

Gap::Core::igSmartPointer<Gap::Gfx::igVertexArray1_1> CSpriteManager::BuildFadeQuad() {
  Gap::Core::igSmartPointer<Gap::Gfx::igVertexArray1_1> quad;
  quad.adopt(Gap::Gfx::igVertexArray1_1::instantiateFromPool(nullptr));
  // Uncached: the colours change every frame while the GE may still read
  // the last frame's list, so each write waits for that list to finish.
  if (!quad.get() || quad->configure(kFadeComponents, kFadeVertices, Gap::Gfx::igVertexArray::kUsageUncached) == 0)
    return {};
  return quad;
}

void CSpriteManager::PlaceFadeQuad(const igMatrix44f& projection) {
  // The stored matrix means nothing until the first placement, so the flag is tested first. The
  // comparison is by bytes: 0.0 against -0.0 counts as a change and merely places the quad again.
  if (fadeQuadPlaced_ && std::memcmp(&fadeQuadProjection_, &projection, sizeof projection) == 0) return;
  Gap::Gfx::igVertexComponentAccess access;
  access._componentType = Gap::Gfx::igVertexComponentAccess::kPosition;
  access._vertexCount = kFadeVertices;
  fadeQuad_->lockComponent(&access, 0);
  for (int vertex = 0; vertex < kFadeVertices && access._data; ++vertex) {
    // The identity view leaves the points in view space, matching the identity model-view matrix
    // that DrawFade sets.
    const igVec3f point = ScreenToWorld(projection, Gap::Math::kIGIdentityMatrix, kFadeScreen[vertex][0],
                                        kFadeScreen[vertex][1], kFadeDepth);
    std::memcpy(access.getElement(vertex), &point, sizeof point);
  }
  fadeQuad_->unlockComponent(&access, 0);
  fadeQuadProjection_ = projection;
  fadeQuadPlaced_ = true;
}

bool CSpriteManager::DrawFade() {
  // The negated test also turns away a NaN in the fourth component. A false result means that no
  // context state was changed.
  if (!context_ || !fadeQuad_.get() || !(fade_.current[3] > 0.0f)) return false;
  // The quad lies in view space under the render layers' default
  // projection; it is placed again only when that projection changes.
  const igMatrix44f& projection = stage::GetRenderLayers().GetDefaultProjection();
  PlaceFadeQuad(projection);
  Gap::Gfx::igVertexComponentAccess access;
  access._componentType = Gap::Gfx::igVertexComponentAccess::kColor;
  access._vertexCount = kFadeVertices;
  fadeQuad_->lockComponent(&access, 0);
  const uint32_t color = PackedFadeColor(fade_);
  for (int vertex = 0; vertex < kFadeVertices && access._data; ++vertex)
    std::memcpy(access.getElement(vertex), &color, sizeof color);
  fadeQuad_->unlockComponent(&access, 0);

  igMatrix44f savedProjection, savedModelView;
  context_->getMatrix(kModelViewStack, savedModelView);
  context_->getMatrix(kProjectionStack, savedProjection);
  context_->setMatrix(kModelViewStack, Gap::Math::kIGIdentityMatrix);
  context_->setMatrix(kProjectionStack, projection);
  // These three are saved because the fade overrides them; texturing and blending are not, and are
  // left off afterwards.
  const bool depthTest = context_->getDepthTestState();
  const bool lighting = context_->getLightingState();
  const bool culling = context_->getCullFaceState();
  // With the depth test off the quad covers what is already drawn whatever its depth; with culling
  // off the winding of the strip does not matter.
  context_->setDepthTestState(false);
  context_->setLightingState(false);
  context_->setCullFaceState(false);
  context_->setTextureState(0, false);
  context_->setBlendingState(true);
  context_->setIndexArray(nullptr);
  context_->setVertexArray(fadeQuad_.get());
  // The count is in triangles: a strip of six vertices makes 6 - 2 = 4.
  context_->drawPrimitives(Gap::Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, kFadeVertices - 2, 0);
  context_->setVertexArray(nullptr);
  context_->setBlendingState(false);
  context_->setCullFaceState(culling);
  context_->setLightingState(lighting);
  context_->setDepthTestState(depthTest);
  context_->setMatrix(kModelViewStack, savedModelView);
  context_->setMatrix(kProjectionStack, savedProjection);
  return true;
}

igVec2f CSpriteManager::WorldToScreen(const igMatrix44f& view, const igMatrix44f& projection, const igVec3f& point) {
  igVec3f eye, clip;
  igVec3f::transformPoint(eye, point, view);
  igVec3f::transformPoint(clip, eye, projection);
  // Device x and y run from -1 to 1 with y upwards, while screen y runs downwards. Device (0, 0)
  // gives (240, 136), and (1, 1) gives (480, 0), the top right corner.
  return igVec2f{480.0f * (1.0f + clip.x) / 2.0f, 272.0f - 272.0f * (1.0f + clip.y) / 2.0f};
}

igVec3f CSpriteManager::ScreenToWorld(const igMatrix44f& projection, const igMatrix44f& view, float screenX,
                                      float screenY, float depth) {
  // The viewport: device x and y to screen pixels, y downwards.
  constexpr igMatrix44f kViewport = {
      {240.0f, 0.0f, 0.0f, 0.0f, 0.0f, -136.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 240.0f, 136.0f, 0.0f, 1.0f}};
  // The device depth of the view depth, with the screen point.
  igVec3f point;
  igVec3f::transformPoint(point, igVec3f(0.0f, 0.0f, -depth), projection);
  point.x = screenX;
  point.y = screenY;
  // A singular matrix is passed over as the identity.
  igMatrix44f inverseViewport = Gap::Math::kIGIdentityMatrix;
  igMatrix44f inverseProjection = Gap::Math::kIGIdentityMatrix;
  igMatrix44f inverseView = Gap::Math::kIGIdentityMatrix;
  igMatrix44f::invert(inverseViewport, kViewport);
  igMatrix44f::invert(inverseProjection, projection);
  igMatrix44f::invert(inverseView, view);
  // The steps are undone in reverse: viewport, projection, view. Through the viewport, (480, 0)
  // becomes device (1, 1) and (0, 272) becomes (-1, -1), with z unchanged. The copied argument
  // keeps the source intact while point is written.
  igVec3f::transformPoint(point, igVec3f(point), inverseViewport);
  igVec3f::transformPoint(point, igVec3f(point), inverseProjection);
  igVec3f::transformPoint(point, igVec3f(point), inverseView);
  return point;
}

igVec2f CSpriteManager::WorldToScreen(float x, float y, float z) const {
  const stage::CRenderLayers& layers = stage::GetRenderLayers();
  return WorldToScreen(stage::GetSceneCamera().GetViewMatrix(), layers.GetLayerProjection(0), igVec3f(x, y, z));
}

igVec3f CSpriteManager::ScreenToWorld(int32_t projection, float screenX, float screenY, float depth) const {
  const stage::CRenderLayers& layers = stage::GetRenderLayers();
  // -1 selects layer 0's projection, the one the member WorldToScreen uses, and 1 the camera's;
  // any other number, 0 included, falls to the default.
  const igMatrix44f& matrix = projection == -1  ? layers.GetLayerProjection(0)
                              : projection == 1 ? layers.GetCameraProjection()
                                                : layers.GetDefaultProjection();
  // This is the overlay view, not the view matrix WorldToScreen uses, so the two calls undo each
  // other only where both their views and projections agree.
  return ScreenToWorld(matrix, stage::GetSceneCamera().GetOverlayViewMatrix(), screenX, screenY, depth);
}

}  // namespace ui
