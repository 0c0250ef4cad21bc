// Drawing a frame's cached strips: the cache texture bound once, the text
// state around all lines, one textured rectangle per line.
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igVec4f.h"
#include "game/ui/CFontRenderer.h"
#include "platform/kernel/cache.h"

namespace ui {

using Gap::Math::igMatrix44f;

// Puts the cached strips on screen through the visual context. SelectSlot chooses a strip and a
// vertex array, and DrawSlot turns them into two textured triangles. FlushCache has to run after
// the strings are rendered and before the hardware reads them, and the cache texture must be bound
// while slots are drawn. DrawSlot overwrites both matrices and BeginTextState changes render
// state, so the save and restore calls have to enclose the drawing.
CFontRenderer& GetFontRenderer() {
  // Lives for the whole run and is never destroyed: its engine objects must
  // not be released after the engine has gone at exit.
  static CFontRenderer* const renderer = new CFontRenderer;
  return *renderer;
}

void CFontRenderer::FlushCache() {
  if (!dirty_) return;
  // The graphics hardware reads main memory, not the CPU's data cache, so freshly written pixels
  // could be missed without this write-back.
  sceKernelDcacheWritebackAll();
  dirty_ = 0;
}

void CFontRenderer::BindCacheTexture() {
  if (!context_ || cacheHandle_ < 0 || !cacheImage_) return;
  context_->setTextureVideoBuffer(cacheHandle_, cacheImage_->_pImage);
  context_->bindTexture(cacheHandle_, 0);
}

void CFontRenderer::UnbindCacheTexture() {
  if (!context_ || cacheHandle_ < 0) return;
  context_->unloadTexture(cacheHandle_);
}

void CFontRenderer::SaveMatrices() {
  if (!context_) return;
  context_->getMatrix(0, savedProjection_);
  context_->getMatrix(1, savedModelView_);
}

void CFontRenderer::RestoreMatrices() {
  if (!context_) return;
  context_->setMatrix(0, savedProjection_);
  context_->setMatrix(1, savedModelView_);
}

void CFontRenderer::BeginTextState() {
  if (!context_) return;
  // All the old values are read before the first setter runs, otherwise EndTextState would restore
  // the text settings instead of the caller's.
  savedAlphaFunction_ = context_->getAlphaFunction();
  savedAlphaReference_ = context_->getAlphaReference();
  savedAlphaTest_ = context_->getAlphaTestState();
  savedDepthTest_ = context_->getDepthTestState();
  savedTexture_ = context_->getTextureState(0);
  savedCull_ = context_->getCullFaceState();
  savedLighting_ = context_->getLightingState();
  savedBlending_ = context_->getBlendingState();
  context_->setAlphaFunction(Gap::Gfx::IG_GFX_ALPHA_FUNCTION_GREATER);
  context_->setAlphaReference(0.1f);
  context_->setAlphaTestState(true);
  context_->setDepthTestState(false);
  context_->setBlendingState(true);
  context_->setTextureState(0, true);
  // Strips are lit by their vertex colour alone and face either way.
  context_->setLightingState(false);
  context_->setCullFaceState(false);
}

void CFontRenderer::EndTextState() {
  if (!context_) return;
  context_->setAlphaFunction(savedAlphaFunction_);
  context_->setAlphaReference(savedAlphaReference_);
  context_->setAlphaTestState(savedAlphaTest_);
  context_->setDepthTestState(savedDepthTest_);
  context_->setTextureState(0, savedTexture_);
  context_->setCullFaceState(savedCull_);
  context_->setLightingState(savedLighting_);
  context_->setBlendingState(savedBlending_);
}

void CFontRenderer::DrawSlot(int32_t size, float x, float y) {
  textX_ = x;
  textY_ = y;
  // The size only supplies the height here, so it should be the one the string was rendered with;
  // the width comes from the cache entry.
  SetGlyphMetrics(size);
  const int32_t entry = currentEntry_;
  // Entry -1 is how a string that got no cache entry ends up drawing nothing.
  if (!context_ || entry < 0 || entry >= kCacheEntries || currentSlot_ < 0) return;
  Gap::Gfx::igVertexArray1_1* array = vertices_[currentSlot_].get();
  if (!array) return;
  context_->setMatrix(0, textProjection_);
  // The translation is set after the scale, so x and y stay in screen pixels while the strip grows
  // from its top-left corner.
  igMatrix44f::makeScale(textModelView_, {scaleX_, scaleY_, 1.0f});
  igMatrix44f::setTranslation(textModelView_, {x, y, 0.0f});
  context_->setMatrix(1, textModelView_);

  const float w = static_cast<float>(cache_[entry].width);
  const float h = static_cast<float>(glyphHeight_);
  const float u = w / kCacheSide;
  // Texture v runs upwards while entries are counted from the top. Entry 2 at size 1 covers rows
  // 32 to 43, so top is 1 - 32/512 = 0.9375 and bottom is 1 - 44/512 = 0.9140625.
  const float top = 1.0f - static_cast<float>(kStripHeight * entry) / kCacheSide;
  const float bottom = 1.0f - static_cast<float>(kStripHeight * entry + glyphHeight_) / kCacheSide;
  const struct {
    float x, y, u, v;
  } corners[6] = {{0, 0, 0, top}, {0, h, 0, bottom}, {w, 0, u, top},
                  {w, 0, u, top}, {0, h, 0, bottom}, {w, h, u, bottom}};
  const uint32_t colour = Gap::Math::igVec4f::packColor({color_[0], color_[1], color_[2], color_[3]}, 1);
  for (unsigned int v = 0; v < 6; ++v) {
    array->setPosition(v, {corners[v].x, corners[v].y, 0.0f});
    array->setColor(v, colour);
    array->setTextureCoord(0, v, {corners[v].u, corners[v].v});
  }
  context_->setVertexArray(array);
  context_->drawPrimitives(Gap::Gfx::IG_GFX_DRAW_TRIANGLES, 2, 0);
}

}  // namespace ui
