// What the IGB reader's fuzz harness does with a file after reading it, as
// the game would, and its seed test too: every object read is deep-copied
// (the copy released again), the objects are written into a new file in
// memory, and what draws is drawn on the console rendering context: every
// attribute configured (display lists compile, textures are made) and
// applied within one frame, a texture made of every image and drawn on a
// small quad, every vertex and sprite array drawn; afterwards the
// attributes give their resources back.
//
// The cost of an input stays bounded by its bytes: deep copies stop at a
// budget of objects (a file may share one object among many holders, and a
// copy repeats it for each), the frame draws into a small viewport, and
// draws run on the GE in the caller's thread.
//
// The Core must run, with every library registered (registerLibraries), and
// the program defines the sink file's meta object (igIGBSinkFile.h) and
// registers its class.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igSpriteAttr2.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "platform/display/display.h"
#include "platform/ge/ge.h"
#include "tools/fuzz/igbGeometrySeeds.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::igbuse {

// Objects a file's deep copies may make, all together.
constexpr int kCopyBudget = 1024;
// The viewport the frame draws into, in pixels a side.
constexpr int kViewportSide = 32;

// The classes of every library above the Core, in the game's start-up order.
inline void registerLibraries() {
  Math::registerMathTypes();
  Utils::igRegisterUtilsClasses();
  Gfx::igRegisterGfxLibraries();
  Attrs::igRegisterAttrsClasses();
  Sg::igRegisterSgClasses();
}

// The console context and the quad images are drawn on.
struct Stage {
  Gfx::igPSPVisualContext* context = nullptr;
  int screen = -1;
  Attrs::igGeometryAttr2* quad = nullptr;
};

inline Stage& stage() {
  static Stage made;
  return made;
}

// A textured quad of a triangle strip in the middle of clip space.
inline Attrs::igGeometryAttr2* newQuad() {
  using fuzzseed::geometry::listOf;
  using fuzzseed::geometry::vertexData;
  auto* array = static_cast<Gfx::igVertexArray2*>(igMetaObject::createInstance(Gfx::igVertexArray2::getClassMeta()));
  auto* quad = Attrs::igGeometryAttr2::instantiateFromPool(nullptr);
  if (!array || !quad || !array->_objList) {
    igObject::releaseIfSet(array);
    igObject::releaseIfSet(quad);
    return nullptr;
  }
  const std::vector<Math::igVec3f> corners = {
      {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
  const std::vector<Math::igVec2f> coords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
  for (Gfx::igVertexData* data :
       {vertexData(Gfx::IG_VERTEX_COMPONENT_POSITION, 0, listOf<Math::igVec3fList>(corners, 12), 3),
        vertexData(Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 0, listOf<Math::igVec2fList>(coords, 8), 2)}) {
    if (!data) continue;
    array->_objList->append(data);
    data->release();
  }
  quad->setVertexArray(array);
  array->release();
  quad->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, 0);
  if (Gfx::igPrimLengthArray* lengths = quad->getStripLengths()) lengths->setLength(0, 4);
  return quad;
}

// Once: the display in lock step without a window, the GE in the caller's
// thread, the console context with the 480 x 272 screen at 30 frames a
// second, configured, and the quad. False when the context cannot be made.
inline bool startContext() {
  Stage& made = stage();
  if (made.context) return true;
  platform::display::Settings display;
  display.pacing = platform::display::Pacing::kLockStep;
  display.window = false;
  platform::display::start(display);
  platform::ge::setRunner(platform::ge::Runner::kCaller);
  igObject* object = igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta());
  if (!object || object->getMeta() != Gfx::igPSPVisualContext::getClassMeta()) {
    igObject::releaseIfSet(object);
    return false;
  }
  made.context = static_cast<Gfx::igPSPVisualContext*>(object);
  const Gfx::RenderDestinationDesc screen{
      Gfx::IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL, 480, 272, 24, 8, 16, 0, 1.0f};
  made.screen = made.context->createRenderDestination(&screen);
  Gfx::VideoModeRecord mode{};
  mode.refreshRate = 30.0f;
  mode.swapInterval = 2;
  made.context->setVideoMode(mode);
  if (made.context->configure(nullptr) != 0) return false;
  made.quad = newQuad();
  if (made.quad) made.quad->configure(made.context);
  return made.quad != nullptr;
}

// Every object of the directory's object entries (a file's every object).
inline std::vector<igObject*> objectsOf(igIGBFile* directory) {
  std::vector<igObject*> objects;
  for (int i = 0; directory && i < directory->getEntryCount(); ++i) {
    igDirEntry* entry = directory->getEntry(i);
    if (!entry || !entry->isOfType(igObjectDirEntry::getClassMeta())) continue;
    if (auto* object = static_cast<igObject*>(directory->getRef(i))) objects.push_back(object);
  }
  return objects;
}

// The objects of the given class among `objects`.
template <class T>
std::vector<T*> ofClass(const std::vector<igObject*>& objects) {
  std::vector<T*> found;
  for (igObject* object : objects)
    if (object->isOfType(T::getClassMeta())) found.push_back(static_cast<T*>(object));
  return found;
}

// How many objects a deep copy of `object` makes (a shared object once for
// each holder, as the copy repeats it), counted up to `limit` + 1: the
// engine's field walk, which a deep copy follows, stops there.
inline int copyCost(igObject* object, int limit) {
  int left = limit + 1;
  object->forEachField(
      [](igObject*, igMetaField* field, void* data) -> int {
        int& remaining = *static_cast<int*>(data);
        if (remaining <= 0) return 1;
        if (!field) --remaining;
        return 0;
      },
      &left);
  return limit + 1 - left;
}

// Deep copies of the objects while the budget lasts, each released again.
inline void deepCopies(const std::vector<igObject*>& objects) {
  int budget = kCopyBudget;
  for (igObject* object : objects) {
    const int cost = copyCost(object, budget);
    if (cost > budget) continue;
    budget -= cost;
    igObject::releaseIfSet(object->createCopy(1));
  }
}

// The objects written into a new file in memory, in each byte order.
inline void writeBack(const std::vector<igObject*>& objects) {
  for (bool swap : {false, true}) {
    igIGBFile* file = igIGBFile::instantiateFromPool(nullptr);
    if (!file) return;
    for (igObject* object : objects) file->addObject(object);
    int written = 0;
    igbgen::writeDirectoryBytes(file, swap, &written);
    file->release();
  }
}

// The state each input starts from: the screen current (unless `screen` is
// -1), every group of render state at its default, identity matrices, the
// small viewport.
inline void resetContext(Gfx::igPSPVisualContext* context, int screen) {
  if (screen != -1) context->setRenderDestination(screen);
  context->setDefaultRenderState(0xFF);
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  context->setMatrix(Gfx::igPSPVisualContext::kMatrixStackProjection, identity);
  context->setMatrix(Gfx::igPSPVisualContext::kMatrixStackModelView, identity);
  context->setViewport(0, 0, kViewportSide, kViewportSide, 0.0f, 1.0f);
  context->setScissor(0, 0, kViewportSide, kViewportSide);
}

// Draws a texture of the image on the quad.
inline void drawImage(Gfx::igPSPVisualContext* context, Attrs::igGeometryAttr2* quad, Gfx::igImage* image) {
  auto* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  auto* bind = Attrs::igTextureBindAttr::instantiateFromPool(nullptr);
  if (texture && bind) {
    texture->setImage(image, 0);
    bind->setTexture(texture);
    bind->configure(context);
    bind->apply(context);
    quad->apply(context);
    bind->releaseResources();
  }
  igObject::releaseIfSet(bind);
  igObject::releaseIfSet(texture);
}

// Draws the vertex arrays as triangles (through the file's first index
// array when it has one) and the sprite arrays as sprites.
inline void drawArrays(Gfx::igPSPVisualContext* context, const std::vector<igObject*>& objects) {
  const std::vector<Gfx::igIndexArray*> indices = ofClass<Gfx::igIndexArray>(objects);
  Gfx::igIndexArray* index = indices.empty() ? nullptr : indices.front();
  // Draws `attr` (which it takes), `vertices` counting its primitives' vertices.
  auto drawOnce = [&](Attrs::igAttr* attr, unsigned int vertices) {
    if (!attr) return;
    if (auto* geometry = dynamic_cast<Attrs::igGeometryAttr*>(attr))
      geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, vertices / 3, 0);
    else if (auto* geometry2 = dynamic_cast<Attrs::igGeometryAttr2*>(attr))
      geometry2->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, vertices / 3, 0);
    attr->configure(context);
    attr->apply(context);
    attr->releaseResources();
    attr->release();
  };
  for (Gfx::igVertexArray* array : ofClass<Gfx::igVertexArray>(objects)) {
    auto* geometry =
        static_cast<Attrs::igGeometryAttr*>(igMetaObject::createInstance(Attrs::igGeometryAttr1_5::getClassMeta()));
    if (!geometry) continue;
    array->addRef();
    geometry->_vertexArray = array;
    if (index) index->addRef();
    geometry->_indexArray = index;
    drawOnce(geometry, index ? index->_numIndices : array->_numVerts);
  }
  for (Gfx::igVertexArray2* array : ofClass<Gfx::igVertexArray2>(objects)) {
    auto* geometry = Attrs::igGeometryAttr2::instantiateFromPool(nullptr);
    if (!geometry) continue;
    geometry->setVertexArray(array);
    if (index) index->addRef();
    geometry->_indexArray = index;
    drawOnce(geometry, index ? index->_numIndices : array->getVertexCount(0));
  }
  for (Gfx::igSpriteArray2* array : ofClass<Gfx::igSpriteArray2>(objects)) {
    auto* sprites = Attrs::igSpriteAttr2::instantiateFromPool(nullptr);
    if (!sprites) continue;
    array->addRef();
    sprites->_spriteArray = array;
    sprites->_numPrims = -1;
    sprites->_drawState = true;
    drawOnce(sprites, 0);
  }
}

// One frame of what the objects draw; no frame when nothing draws.
inline void draw(const std::vector<igObject*>& objects) {
  Stage& on = stage();
  if (!on.context) return;
  const std::vector<Attrs::igAttr*> attributes = ofClass<Attrs::igAttr>(objects);
  const std::vector<Gfx::igImage*> images = ofClass<Gfx::igImage>(objects);
  const bool arrays = !ofClass<Gfx::igVertexArray>(objects).empty() || !ofClass<Gfx::igVertexArray2>(objects).empty() ||
                      !ofClass<Gfx::igSpriteArray2>(objects).empty();
  if (attributes.empty() && images.empty() && !arrays) return;
  resetContext(on.context, on.screen);
  for (Attrs::igAttr* attr : attributes) attr->configure(on.context);
  on.context->beginScene();
  for (Attrs::igAttr* attr : attributes) attr->apply(on.context);
  // The file's attributes may have moved any state: the quad and the arrays
  // start again from the reset state, on the destination the file chose.
  resetContext(on.context, -1);
  for (Gfx::igImage* image : images) drawImage(on.context, on.quad, image);
  drawArrays(on.context, objects);
  on.context->endScene();
  for (Attrs::igAttr* attr : attributes) attr->releaseResources();
}

// What the game does with a directory read: see the top of this file.
inline void use(igIGBFile* directory) {
  const std::vector<igObject*> objects = objectsOf(directory);
  deepCopies(objects);
  writeBack(objects);
  draw(objects);
}

// Reads `size` bytes at `bytes` as an IGB file through a memory file, uses
// what it gave when the read succeeded, and gives the directory back with
// the blocks no field holds. Answers the reader's result.
inline int readAndUse(const void* bytes, std::size_t size) {
  int result = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes, size, "fuzz.igb", &result);
  if (directory && result > 0) use(directory);
  igbgen::releaseReadDirectory(directory);
  return result;
}

}  // namespace Gap::Core::igbuse
