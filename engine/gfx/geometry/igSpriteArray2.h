// Sprite arrays: many camera-facing sprites described by one point each, with
// optional per-sprite size, colour, texture rectangle and rotation, all held
// as vertex data. Abstract; the console's class (igPSPSpriteArray2) stands in
// and expands the sprites into a ring of vertex arrays for drawing.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/geometry/igVertexDataAccess.h"
#include "engine/math/igVec2f.h"

namespace Gap::Gfx {

class igVisualContext;

class igSpriteArray2 : public Core::igNamedObject {
  IG_DECLARE_META(igSpriteArray2)

 public:
  // Bits of `_internalFormat`; 0 means not configured.
  enum : unsigned int {
    kFormatPosition = 0x2,
    kFormatColor = 0x4,
    // No texture rectangles: the corners (0, 0)-(1, 1) are written.
    kFormatDefaultTexCoords = 0x8,
    // Texture rectangles: minimum corners in texture data of index 0,
    // maximum corners in index 1.
    kFormatTexCoordRects = 0x10,
    kFormatFloatSize = 0x20,
    kFormatVec2Size = 0x40,
    kFormatRadian = 0x80,
  };

  // --- Virtual operations after igObject's ------------------------------
  // Builds the drawing form for `context`: `kind` is passed on to the
  // platform's ring build, `ringCount` vertex arrays are made. Answers 1.
  virtual int configure(int kind, int ringCount, igVisualContext* context) = 0;
  // Answers the element count of the position data (index 0), 0 when the
  // array is not configured or has no position data.
  virtual int getSpriteCount();
  // Answers the size of sprite `sprite`: with kFormatFloatSize a pointer to
  // its size float (count 1, pair 0), with kFormatVec2Size a pointer to its
  // size pair (count 2, pair 1); otherwise `_spriteSize` written into
  // `buffer`, and the buffer (count 0, pair 0).
  virtual float* getSpriteSize(int& count, int& pair, float* buffer, int sprite);
  // Fills the record from the accepted vertex data of type word 0 and index
  // word 3, from vertex word 1, and marks the data dirty; missing data leaves
  // the record as it was.
  virtual void lockComponent(igVertexDataAccess& access);
  // Nothing to do: the data are written in place.
  virtual void unlockComponent(igVertexDataAccess& access);
  // Expands sprites `first` to `first + count - 1` and draws them through
  // `context`; answers what the drawing answers. The platform class draws:
  // here nothing is drawn and the answer is 0.
  virtual int draw(int first, int count, igVisualContext* context);
  // The locked word lockComponent stores.
  virtual int getLockWord() = 0;
  // Answers whether `_internalFormat` is set.
  virtual bool isConfigured();

  // Appends every vertex data of `_objList` that isSpriteVertexData accepts
  // to `_vertexDataList` (which is not emptied first).
  void collectSpriteVertexData();
  // Answers whether the data are drawable as sprite data: false for null,
  // else the platform's accepted-class table.
  static bool isSpriteVertexData(igVertexData* data);

  // Expansion helpers: per sprite 4 vertices, or 6 with `six`, each `stride`
  // bytes after the previous one. The rectangle corners and colours advance
  // by one element per sprite.
  static void writeSpriteTexCoords(void* destination, int stride, const Math::igVec2f* minimum,
                                   const Math::igVec2f* maximum, int count, bool six);
  static void writeDefaultSpriteTexCoords(void* destination, int stride, int count, bool six);
  static void writeSpriteColors(void* destination, int stride, const unsigned int* colors, int count, bool six);

  // Reflected fields, in registration order.
  float _spriteSize;
  Core::igObjectList* _objList;
  igVertexDataList* _vertexDataList;
  unsigned int _internalFormat;

 protected:
  // The accepted data of the type and index, or null.
  igVertexData* findSpriteData(IG_VERTEX_COMPONENT_TYPE type, int index) const;
};

static_assert(sizeof(igSpriteArray2) == 28, "name, then four fields");

class igSpriteArray2List : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igSpriteArray2List)
};

}  // namespace Gap::Gfx
