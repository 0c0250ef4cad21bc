// The vertex stream: the form a vertex array 2 takes once prepared for
// drawing. Creating one through its meta object yields the console's
// igPSPVertexStream, which compiles the vertex data into a GE vertex buffer.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/geometry/igVertexDataAccess.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

class igPrimLengthArray;
class igVisualContext;

class igVertexStream : public Core::igNamedObject {
  IG_DECLARE_META(igVertexStream)

 public:
  // --- Virtual operations after igObject's, in slot order --------------------

  // The platform's compiled stream.
  virtual void* getStream();
  // Fills the record for the component; answers components per element, 0
  // when the component is missing. The base class does nothing.
  virtual int lockComponent(igVertexDataAccess& access);
  // The base class does nothing.
  virtual void unlockComponent(igVertexDataAccess& access);
  // Compiles the vertex data; `word` is the opaque second argument of
  // igVertexArray2::prepare, passed on unchanged. 1 compiled, 0 not; the
  // base class answers 0.
  virtual int configure(igVertexDataList* vertexData, unsigned int word, igPrimLengthArray* lengths,
                        igVisualContext* context);
  // Clears `_isConfigured`, releases `_vertexDataList`, clears `_stream`.
  virtual void reset();

  // --- Reflected fields, in registration order (= memory order) -------------

  // Not persistent, not deep-copied: the platform's compiled stream.
  void* _stream;
  // Not persistent, not deep-copied: the stream has been compiled.
  bool _isConfigured;
  // The vertex data the stream was built from.
  igVertexDataList* _vertexDataList;
  IG_VERTEX_ACCESS_MODE _accessMode;
  // The primitive type drawn (a run of several strips: the DRAWMULTIPLE codes).
  IG_GFX_DRAW _primitive;
  IG_VERTEX_STREAM_COMPILE_MODE _streamMode;
  // Blending is done by a vertex program.
  bool _vertexShaderBlendingState;
};

}  // namespace Gap::Gfx
