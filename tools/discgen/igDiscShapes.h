// The small pieces the disc generator's scenes are made of: named nodes,
// boxes and quads as geometry nodes, plain patterned textures and the
// attribute sets that bind or blend them. Everything is built in code and
// comes out the same on every run.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igFieldBlock.h"
#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igAttr;
class igTextureAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {
class igAttrSet;
class igGeometry;
class igSceneInfo;
class igTransform;
}  // namespace Gap::Sg

namespace Gap::Sg::discgen {

// A packed vertex colour: red in the low byte, alpha in the high one.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r | g << 8 | b << 16 | a << 24; }

// A new object of the named class, named `name` (the caller holds one
// reference); null for an unknown class.
template <class T>
T* makeNamed(const char* className, const char* name) {
  Core::igMetaObject* meta = Core::igMetaObject::findMetaObject(className);
  auto* object = meta ? static_cast<T*>(Core::igMetaObject::createInstance(meta)) : nullptr;
  if (object) object->setName(name);
  return object;
}

// The owner's memory-block field `name` with a zeroed block of `count`
// elements, made as the field makes it (the owner frees it); null when it
// cannot be made.
template <class T>
T* allocateFieldBlock(Core::igObject* owner, const char* name, int count) {
  return static_cast<T*>(sizeFieldBlock(owner, name, count));
}

// Appends the object to the list and drops the maker's reference.
inline void adopt(Core::igObjectList* list, Core::igObject* object) {
  list->append(object);
  object->release();
}

// The same for a node, appended to `parent` when given (the parent then
// holds the only reference, which the caller uses without releasing).
template <class T>
T* makeNode(const char* className, const char* name, igGroup* parent = nullptr) {
  T* node = makeNamed<T>(className, name);
  if (node && parent) {
    parent->appendChild(node);
    node->release();
  }
  return node;
}

// A new scene info whose root group is named `name`, ending at `end`; the
// caller holds one reference to the scene, which holds the root.
igSceneInfo* makeSceneRoot(const char* name, int64_t end, igGroup*& root);

// A geometry attribute: an axis-aligned box from `min` to `max` (24
// vertices, 12 triangles) or a quad in the plane z = `z` from (x0, y0) to
// (x1, y1) facing +z (4 vertices, 2 triangles), with normals, one colour
// and texture coordinates 0..1 per face. A box without a colour has no
// vertex colours: it takes the context's current colour (a colour
// attribute above it), as material-coloured models do. The caller holds one
// reference.
Attrs::igAttr* makeBoxAttr(const Math::igVec3f& min, const Math::igVec3f& max, std::optional<uint32_t> color);
Attrs::igAttr* makeQuadAttr(float x0, float y0, float x1, float y1, float z, uint32_t color);

// A flat ring about the y axis from radius `inner` to `outer`, from height
// `y0` to `y1`, in `segments` straight pieces (four faces each: top,
// bottom, outer and inner wall), with one colour.
Attrs::igAttr* makeRingAttr(float inner, float outer, float y0, float y1, int segments, uint32_t color);

// The same quad as a stream geometry attribute (igGeometryAttr2): one
// triangle strip of positions, colours and texture coordinates, the form a
// static graph compiles into its render list.
Attrs::igAttr* makeQuadAttr2(float x0, float y0, float x1, float y1, float z, uint32_t color);

// A geometry node holding the attribute (the node takes the reference).
igGeometry* makeGeometry(const char* name, Attrs::igAttr* attribute, igGroup* parent);

// A transform translating by `offset`, appended to `parent`.
igTransform* makeTranslation(const char* name, const Math::igVec3f& offset, igGroup* parent);

// A `size` x `size` texture of RGBA pixels: squares of `cell` pixels in
// the two colours, as a checkerboard. The caller holds one reference.
Attrs::igTextureAttr* makeCheckerTexture(int size, int cell, uint32_t first, uint32_t second);

// Attribute sets appended to `parent`: texturing on with the texture bound
// (unit 0); alpha blending on (source alpha, one minus source alpha).
igAttrSet* makeTexturedSet(const char* name, Attrs::igTextureAttr* texture, igGroup* parent);
igAttrSet* makeBlendedSet(const char* name, igGroup* parent);

}  // namespace Gap::Sg::discgen
