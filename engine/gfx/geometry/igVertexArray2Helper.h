// Reads and writes single components of single vertices of a stream-based
// vertex array, whatever typed list holds the component, and converts
// between the two kinds of vertex array vertex by vertex.
//
// The static helpers take the vertex array 2 first and find the component's
// vertex data by type and index (index 0 unless the helper names one).
// Setters mark the data dirty and write only inside the list's count;
// getters of a list class they do not handle, or outside the list, answer 0;
// pointer getters do not check. A helper whose data is missing does nothing
// (getters answer 0): callers derive what exists from computeVertexFormat.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Gfx {

class igVertexArray1_1;
class igVertexArray2;

class igVertexArray2Helper : public Core::igNamedObject {
  IG_DECLARE_META(igVertexArray2Helper)

 public:
  // --- Virtual operations after igNamedObject's, in slot order (all act on
  // `_vertexArray`) ---------------------------------------------------------

  // Copies the components that `selection` names of vertex `sourceVertex` of
  // the source into vertex `vertex`: position, normal, binormal, tangent,
  // colour, the blend weights, the blend indices, the sprite size (mode 1
  // one float, mode 2 a pair), then each texture set.
  virtual void copyVertex(igVertexArray1_1* source, unsigned int sourceVertex, unsigned int vertex,
                          const igVertexFormat* selection);
  // The SIZE data (index 0) of the vertex, when it is an igFloatList.
  virtual void setPointSpriteSize(unsigned int vertex, float size);
  virtual float getPointSpriteSize(unsigned int vertex);
  // The SIZE data (index 0) of the vertex, when it is an igVec2fList; the
  // getter leaves `size` alone otherwise.
  virtual void setPointSpriteSize2(unsigned int vertex, const Math::igVec2f& size);
  virtual void getPointSpriteSize2(unsigned int vertex, Math::igVec2f* size);

  // --- The array's format ----------------------------------------------------

  // The vertex format the array's data describe: positions, normals,
  // colours, binormals, tangents, the blend weight and index counts, and the
  // texture sets found from index 0 up to the first missing one. Sprite
  // modes and vertex scalars are never set.
  static void computeVertexFormat(igVertexArray2* array, igVertexFormat* format);
  // Weights per vertex by the class of the WEIGHT data's list (scalar lists:
  // `_componentSize`; vector lists: their width); 0 without data or for
  // another class.
  static unsigned int getBlendWeightCount(igVertexArray2* array);
  // Indices per vertex: igUnsignedCharList `_componentSize`, igVec3ucList 3,
  // igVec4ucList 4; 0 otherwise.
  static unsigned int getBlendIndexCount(igVertexArray2* array);

  // --- Typed component helpers ------------------------------------------------

  // Positions, normals, binormals and tangents: element `vertex` of a list
  // taken as 12-byte elements.
  static void setPosition(igVertexArray2* array, unsigned int vertex, const Math::igVec3f& value);
  static float* getPositionPointer(igVertexArray2* array, unsigned int vertex);
  static void setNormal(igVertexArray2* array, unsigned int vertex, const Math::igVec3f& value);
  static float* getNormalPointer(igVertexArray2* array, unsigned int vertex);
  static void setBinormal(igVertexArray2* array, unsigned int vertex, const Math::igVec3f& value);
  static float* getBinormalPointer(igVertexArray2* array, unsigned int vertex);
  static void setTangent(igVertexArray2* array, unsigned int vertex, const Math::igVec3f& value);
  static float* getTangentPointer(igVertexArray2* array, unsigned int vertex);
  // The packed colour word: an igUnsignedIntList element, or the four bytes
  // of an igVec4ucList element, low byte first.
  static void setColor(igVertexArray2* array, unsigned int vertex, unsigned int color);
  static unsigned int getColor(igVertexArray2* array, unsigned int vertex);
  // Weight `weight` of the vertex: element weight + vertex x `_componentSize`
  // of an igFloatList, or component `weight` of element `vertex` of an
  // igVec2fList, igVec3fList or igVec4fList.
  static void setBlendWeight(igVertexArray2* array, unsigned int weight, unsigned int vertex, float value);
  static float getBlendWeight(igVertexArray2* array, unsigned int weight, unsigned int vertex);
  // Index `slot` of the vertex: element slot + vertex x `_componentSize` of
  // an igUnsignedCharList, or component `slot` of element `vertex` of an
  // igVec3ucList or igVec4ucList.
  static void setBlendIndex(igVertexArray2* array, unsigned int slot, unsigned int vertex, unsigned char value);
  static unsigned char getBlendIndex(igVertexArray2* array, unsigned int slot, unsigned int vertex);
  // Texture set `set` (the TEXCOORD data of that index): element `vertex` of
  // a list taken as 8-byte elements. The pointer getter marks the data dirty.
  static void setTextureCoord(igVertexArray2* array, unsigned int set, unsigned int vertex, const Math::igVec2f& value);
  static float* getTextureCoordPointer(igVertexArray2* array, unsigned int set, unsigned int vertex);

  // --- Reflected field --------------------------------------------------------

  // The array the helper works on.
  igVertexArray2* _vertexArray;
};

}  // namespace Gap::Gfx
