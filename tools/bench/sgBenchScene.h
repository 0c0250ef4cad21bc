// The drawing benchmark's scene and its two ways to the console context:
// the drawing pass (reset, apply, the whole display list applied), and the
// same geometry submitted straight to the context (model-view matrices
// computed each frame, texturing and binds, draws) from a list gathered once
// by walking the graph. Both give the same frame; the generator's tests
// check it.
#pragma once

#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igTransform.h"

namespace Gap::Sg::bench {

// The context's matrix stacks.
inline constexpr int kProjectionStack = 0;
inline constexpr int kModelViewStack = 1;

// The generated scene's size: nodes, of them geometry nodes.
inline constexpr int kSceneNodes = 1000;
inline constexpr int kSceneGeometries = 300;

// A camera above the front of the grid looking down its length; every box
// is in view.
inline Math::igMatrix44f sceneView() {
  Math::igMatrix44f view;
  Math::igMatrix44f::makeLookAt(view, Math::igVec3f(0.0f, 14.0f, 12.0f), Math::igVec3f(0.0f, 0.0f, -9.0f),
                                Math::igVec3f(0.0f, 1.0f, 0.0f));
  return view;
}

// 60 degrees vertically.
inline Math::igMatrix44f sceneProjection() {
  Math::igMatrix44f projection;
  Math::igMatrix44f::makePerspective(projection, -1.0f, 1.0471976f, 480.0f / 272.0f, 1.0f, 100.0f);
  return projection;
}

// One draw of the straight way: the geometry's world matrix, the texture
// bound (null: texturing off) and its arrays.
struct DirectDraw {
  Math::igMatrix44f world;
  Attrs::igTextureAttr* texture;
  Attrs::igGeometryAttr1_5* geometry;
};

// The draws of the graph under `node` in walk order, as the drawing pass in
// walk order meets them: transforms multiply onto `world`, an attribute
// set's texture bind holds for its subgraph. The graph keeps the objects.
inline void gatherDraws(igNode* node, const Math::igMatrix44f& world, Attrs::igTextureAttr* texture,
                        std::vector<DirectDraw>& out) {
  if (!node) return;
  Math::igMatrix44f matrix = world;
  if (node->isOfType(igTransform::getClassMeta()))
    Math::igMatrix44f::multiply(matrix, static_cast<igTransform*>(node)->_m, world);
  if (node->isOfType(igAttrSet::getClassMeta())) {
    Attrs::igAttrList* attributes = static_cast<igAttrSet*>(node)->_attributes;
    for (int i = 0; attributes && i < attributes->getCount(); ++i)
      if (auto* attr = static_cast<Attrs::igAttr*>(attributes->get(i));
          attr->isOfType(Attrs::igTextureBindAttr::getClassMeta()))
        texture = static_cast<Attrs::igTextureBindAttr*>(attr)->_texture;
  }
  if (node->isOfType(igGeometry::getClassMeta())) {
    Attrs::igAttrList* attributes = static_cast<igGeometry*>(node)->_attributes;
    for (int i = 0; attributes && i < attributes->getCount(); ++i)
      if (auto* attr = static_cast<Attrs::igAttr*>(attributes->get(i));
          attr->isOfType(Attrs::igGeometryAttr1_5::getClassMeta()))
        out.push_back({matrix, texture, static_cast<Attrs::igGeometryAttr1_5*>(attr)});
    return;
  }
  if (!node->isOfType(igGroup::getClassMeta())) return;
  auto* group = static_cast<igGroup*>(node);
  for (int i = 0; i < group->getChildCount(); ++i) gatherDraws(group->getChild(i), matrix, texture, out);
}

// The straight way, seen from `view`: per draw its model-view matrix (the
// world matrix times the view, as the camera may move every frame),
// texturing and bind when the texture changes, the arrays and the draw;
// texturing off at the end, as the pass leaves it.
inline void drawDirect(Gfx::igVisualContext* context, const Math::igMatrix44f& view,
                       const std::vector<DirectDraw>& draws) {
  Attrs::igTextureAttr* bound = nullptr;
  bool texturing = false;
  for (const DirectDraw& draw : draws) {
    Math::igMatrix44f modelView;
    Math::igMatrix44f::multiply(modelView, draw.world, view);
    context->setMatrix(kModelViewStack, modelView);
    if (draw.texture != bound) {
      bound = draw.texture;
      if (const bool textured = bound != nullptr; textured != texturing) {
        texturing = textured;
        context->setTextureState(0, textured);
      }
      // A texture not yet made is made on its first bind.
      if (bound && bound->_texId < 0) bound->apply(context);
      if (bound)
        context->bindTextureWithParameters(bound->_texId, 0, bound->_wrapS, bound->_wrapT, bound->_minFilter,
                                           bound->_magFilter);
    }
    Attrs::igGeometryAttr1_5* geometry = draw.geometry;
    context->setVertexArray(geometry->_vertexArray);
    context->setIndexArray(geometry->_indexArray);
    context->drawPrimitives(geometry->_primType, static_cast<int>(geometry->_numPrims),
                            static_cast<int>(geometry->_offset));
    context->setIndexArray(nullptr);
  }
  if (texturing) context->setTextureState(0, false);
}

// The drawing pass's way: the pass (its context set) walks `root` and its
// whole display list goes to the context.
inline void drawPass(igCommonTraversal* pass, igNode* root, Gfx::igVisualContext* context) {
  pass->reset();
  pass->apply(root);
  if (Attrs::igDisplayListAttr* list = pass->getDisplayList(igCommonTraversal::kDisplayListWhole)) list->apply(context);
}

}  // namespace Gap::Sg::bench
