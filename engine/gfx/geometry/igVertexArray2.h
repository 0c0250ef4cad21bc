// Stream-based vertex arrays: the vertices described as a set of vertex data
// objects, one component each. Creating one through its meta object yields
// the console's igPSPVertexArray2, which compiles the data into a stream.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/geometry/igVertexDataAccess.h"
#include "engine/gfx/geometry/igVertexStream.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

class igPrimLengthArray;
class igVisualContext;

class igVertexArray2 : public Core::igNamedObject {
  IG_DECLARE_META(igVertexArray2)

 public:
  // The drawing target the PSP classes ask for; read as target 5.
  static constexpr int kPlatformTarget = 10;

  // --- Virtual operations after igObject's, in slot order --------------------

  // Builds the drawing form; `word` is opaque: the base class does not read
  // it, the platform class passes it on to igVertexStream::configure. 1 done,
  // 0 failed. The base class builds an igVertexArray1_1 copy into
  // `_internalBuffer`, replacing the old one.
  virtual int prepare(IG_GFX_DRAW type, unsigned int word, igPrimLengthArray* lengths, igVisualContext* context);
  // Drops the drawing form (the base class releases `_internalBuffer`).
  virtual void unprepare();
  // Element count of the POSITION data of index `set` (not abstract) when it
  // is an igVec3fList or igVec4fList; else 0.
  virtual unsigned int getVertexCount(unsigned int set);
  // A configured stream's lock, else the vertex data of the record's type and
  // index: marks it dirty and fills the record (see igVertexDataAccess).
  // Answers components per element; 0, record untouched, when the data is
  // missing.
  virtual int lockComponent(igVertexDataAccess& access);
  // A configured stream's unlock, else nothing.
  virtual void unlockComponent(igVertexDataAccess& access);

  // --- Lookups -------------------------------------------------------------

  // The first vertex data of `_objList` of that type and index, or null.
  igVertexData* findVertexData(int type, unsigned int index);
  // The same over any object list (entries that are not vertex data never match).
  static igVertexData* findVertexDataInList(Core::igObjectList* list, int type, unsigned int index);
  // The first vertex data of `_objList` that passes the record, or null.
  igVertexData* findVertexDataByMatch(const igVertexDataMatch& match);
  static bool passesMatch(igVertexData* data, const igVertexDataMatch& match);
  // Empties the list, then appends every vertex data of `_objList` accepted
  // for the target.
  void collectVertexData(igVertexDataList* list, int target);
  // True when the class of the data's list is in the table of its component
  // type for the drawing target (0-8; 10 reads as 5).
  static bool isVertexDataAccepted(igVertexData* data, int target);
  // The lock of one vertex data: marks it dirty and fills stride, data
  // pointer, element count, components per element, the fraction fields and
  // the locked flag. Answers components per element; 0, record untouched,
  // for null data or data without a typed list.
  static int lockVertexData(igVertexData* data, igVertexDataAccess& access);

  // --- Reflected fields (memory order: name, _internalBuffer, _objList,
  // _vertexStream; registered _objList, _vertexStream, _internalBuffer) -----

  // Not persistent: what the base class's prepare built.
  Core::igObject* _internalBuffer;
  // The array's vertex data; other objects in it are skipped by every search.
  Core::igObjectList* _objList;
  // The prepared drawing form.
  igVertexStream* _vertexStream;
};

class igVertexArray2List : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVertexArray2List)
};

}  // namespace Gap::Gfx
