/*
 * Packs the texture stages in `_attrLists` into passes of up to `_numTextureStages` units.
 * buildPasses() finds the stage where drawing has to start, fills a first pass from there with the
 * stages' own texture functions, and draws the rest in later passes, where frame blending does the
 * work of the stage's function. The pass lists share the stages' attribute objects instead of
 * copying them. releaseResources() empties the result, and buildPasses() can then fill it again.
 */
#include "engine/sg/igMultiTextureShader.h"

#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/image/igImage.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;
using Attrs::igAttr;
using Attrs::igAttrList;

IG_FIELDS(igMultiTextureShader) = {
    IG_FIELD(igUnsignedShortMetaField, _numTextureStages).transient(),
    IG_FIELD(igUnsignedShortMetaField, _numTotalPasses).transient(),
    IG_FIELD(igBoolMetaField, _isOptimized).transient(),
    IG_FIELD(igObjectRefMetaField, _platformAttrLists).constructed().transient(),
};
IG_DEFINE_META(igMultiTextureShader, igShader, .fields = &igMultiTextureShader::_fields,
               .libraryGuard = &igSgLibraryGuard)

namespace {

// The order counts as much as the number: stageAt() expects the texture function at index 0 and
// stageHasAlpha() reads the texture bind at index 2.
constexpr int kStageAttributes = 4;

// The stage's attribute list when it has the four attributes a stage needs
// with its texture function first; a shorter or other list is no stage.
igAttrList* stageAt(Attrs::igAttrListList* stages, int index) {
  auto* stage = static_cast<igAttrList*>(stages->get(index));
  if (!stage || stage->getCount() < kStageAttributes) return nullptr;
  igObject* function = stage->get(0);
  if (!function || !function->isOfType(Attrs::igTextureFunctionAttr::getClassMeta())) return nullptr;
  return stage;
}

// The cast is unchecked, so the stage must come from stageAt(), which has tested the type of entry
// 0.
int functionMode(igAttrList* stage) { return static_cast<Attrs::igTextureFunctionAttr*>(stage->get(0))->_mode; }

// Whether the stage's bound texture has alpha: its level-0 image holds four
// or more components.
bool stageHasAlpha(igAttrList* stage) {
  igObject* bind = stage->get(2);
  if (!bind || !bind->isOfType(Attrs::igTextureBindAttr::getClassMeta())) return false;
  Attrs::igTextureAttr* texture = static_cast<Attrs::igTextureBindAttr*>(bind)->_texture;
  Gfx::igImage* image = texture ? texture->getImage(0) : nullptr;
  return image && image->_pz >= 4;
}

// Appends a new attribute to the pass (the pass keeps the only reference).
template <class Attr>
Attr* appendNew(igAttrList* pass, igMemoryPool* pool) {
  Attr* attribute = Attr::instantiateFromPool(pool);
  if (!attribute) return nullptr;
  pass->append(attribute);
  attribute->release();
  return attribute;
}

void appendBlend(igAttrList* pass, igMemoryPool* pool, Gfx::IG_GFX_BLENDING_FUNCTION src,
                 Gfx::IG_GFX_BLENDING_FUNCTION dst) {
  if (auto* function = appendNew<Attrs::igBlendFunctionAttr>(pass, pool)) {
    function->_src = src;
    function->_dst = dst;
  }
}

// Appends the stage's attributes from `first` on, all on the unit.
void appendStage(igAttrList* pass, igAttrList* stage, int first, int unit) {
  // The unit is written into the stage's own attribute objects, which the pass then shares. Null
  // entries are skipped.
  for (int i = first; i < kStageAttributes; ++i) {
    auto* attribute = static_cast<igAttr*>(stage->get(i));
    if (!attribute) continue;
    attribute->setUnitID(static_cast<short>(unit));
    pass->append(attribute);
  }
}

// The blend a later pass draws its stage with, by the stage's function.
struct PassBlend {
  Gfx::IG_GFX_BLENDING_FUNCTION src;
  Gfx::IG_GFX_BLENDING_FUNCTION dst;
  bool operator==(const PassBlend&) const = default;
};

// Does with frame blending what a texture function does between units: ADD sums with the frame,
// MODULATE_ALPHA multiplies the frame by the new colour, and other modes, REPLACE among them, mix
// by source alpha.
PassBlend passBlendFor(int mode) {
  if (mode == Gfx::IG_MULTITEXTURE_FUNCTION_ADD)
    return {Gfx::IG_GFX_BLENDING_FUNCTION_ONE, Gfx::IG_GFX_BLENDING_FUNCTION_ONE};
  if (mode == Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA)
    return {Gfx::IG_GFX_BLENDING_FUNCTION_DESTINATION_COLOR, Gfx::IG_GFX_BLENDING_FUNCTION_ZERO};
  return {Gfx::IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA, Gfx::IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA};
}

}  // namespace

void igMultiTextureShader::userPostRead() {
  igShader::userPostRead();
  _numTextureStages = 1;
  _numTotalPasses = 0;
  _isOptimized = false;
}

void igMultiTextureShader::releaseResources() {
  igShader::releaseResources();
  _numTextureStages = 1;
  _numTotalPasses = 0;
  _isOptimized = false;
  if (_platformAttrLists) _platformAttrLists->clear();
}

void igMultiTextureShader::buildPasses() {
  if (!_platformAttrLists) return;
  _platformAttrLists->clear();
  const int stageCount = _attrLists ? _attrLists->getCount() : 0;
  _numTotalPasses = static_cast<uint16_t>(stageCount);
  // At least one unit, or the first pass would be made without any stage in it.
  const int units = _numTextureStages > 0 ? _numTextureStages : 1;
  igMemoryPool* pool = getMemoryPool();

  // A later stage that replaces what lies below it makes the earlier stages
  // invisible: drawing starts there.
  bool blended = false;
  int first = -1;
  for (int i = 0; i < stageCount; ++i) {
    igAttrList* stage = stageAt(_attrLists, i);
    if (!stage) continue;
    blended = blended || stageHasAlpha(stage);
    // The last REPLACE stage wins: for the functions REPLACE, ADD, REPLACE, ADD drawing starts at
    // index 2. Without a REPLACE it starts at the first usable stage.
    if (first < 0 || (i > 0 && functionMode(stage) == Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE)) first = i;
  }
  // Set before the early returns, so a shader without a usable stage also counts as optimised,
  // with its platform lists empty.
  _isOptimized = true;
  if (first < 0) return;

  auto* alphaOff = Attrs::igAlphaStateAttr::instantiateFromPool(pool);
  if (!alphaOff) return;
  alphaOff->_enabled = false;
  auto newPass = [&]() {
    igAttrList* pass = igAttrList::instantiateFromPool(pool);
    _platformAttrLists->append(pass);
    pass->release();
    return pass;
  };

  igAttrList* pass = newPass();
  if (auto* blend = appendNew<Attrs::igBlendStateAttr>(pass, pool)) blend->_enabled = blended;
  if (blended)
    appendBlend(pass, pool, Gfx::IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA,
                Gfx::IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA);
  pass->append(alphaOff);
  int next = first;
  // The unit advances only for a usable stage, so entries that are left out make no gap in the
  // units.
  for (int unit = 0; unit < units && next < stageCount; ++next) {
    if (igAttrList* stage = stageAt(_attrLists, next)) appendStage(pass, stage, 0, unit++);
  }

  // With two units and the functions REPLACE, MODULATE_ALPHA, ADD, ADD, the first pass has taken
  // stages 0 and 1; one more pass draws stage 2 on unit 0 and stage 3 on unit 1, blended ONE, ONE.
  while (next < stageCount) {
    igAttrList* stage = stageAt(_attrLists, next++);
    if (!stage) continue;
    const PassBlend blend = passBlendFor(functionMode(stage));
    pass = newPass();
    if (auto* state = appendNew<Attrs::igBlendStateAttr>(pass, pool)) state->_enabled = true;
    appendBlend(pass, pool, blend.src, blend.dst);
    pass->append(alphaOff);
    if (auto* replace = appendNew<Attrs::igTextureFunctionAttr>(pass, pool)) {
      replace->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE;
      replace->setUnitID(0);
    }
    // Starts at 1 to leave out the stage's own texture function: the REPLACE above stands in for
    // it, and the pass's blend does the combining.
    appendStage(pass, stage, 1, 0);
    // A stage mixed by source alpha has to meet the frame by itself, so no other stage joins its
    // pass.
    if (blend == passBlendFor(Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE)) continue;
    // Stages that blend the same way add up within one pass.
    for (int unit = 1; unit < units && next < stageCount; ++next) {
      igAttrList* joining = stageAt(_attrLists, next);
      if (!joining) continue;
      // `next` stays on the stage that blends differently, so it opens the following pass and the
      // stage order is kept.
      if (!(passBlendFor(functionMode(joining)) == blend)) break;
      appendStage(pass, joining, 0, unit++);
    }
  }
  alphaOff->release();
}

}  // namespace Gap::Sg
