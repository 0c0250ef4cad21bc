// The console's vertex stream: compiles the vertex data of a vertex array 2
// into one interleaved GE vertex buffer, or takes a pre-packed block.
#pragma once

#include "engine/gfx/geometry/igVertexStream.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Math {
struct igMatrix44f;
class igVolumeList;
}  // namespace Gap::Math

namespace Gap::Gfx {

class igPSPVertexStream : public igVertexStream {
  IG_DECLARE_META(igPSPVertexStream)

 public:
  // The component index of the undeformed positions and normals a stream
  // skinned by the processor keeps beside its compiled buffer.
  static constexpr unsigned int kUndeformedComponent = 4660;

  // Resets before writing: a stream is written with its vertex data only.
  void userPrepareWrite() override;
  // Frees the compiled buffer and matrices.
  void userRelease() override;
  // A copy is not compiled: it never keeps the source's buffer or matrices,
  // which the source frees (it compiles again when configured).
  void userShallowCopy(Core::igObject* source) override;
  void userDeepCopy(Core::igObject* source) override;
  // A record whose buffer holds fewer than `_vertexCount` x `_stride` bytes
  // fails the read; the matrix pointers of a record are dropped (they are
  // built when the stream compiles).
  void userPostRead() override;

  // Binds the data list and compiles it: a pre-packed block
  // (IG_VERTEX_COMPONENT_STREAM_PSP) is taken when its type word has
  // positions and only the fields a vertex layout describes (its index
  // format is cleared: the bound index array gives it), and it holds every
  // vertex it claims; otherwise the components are packed into `_vbuffer`
  // and those the buffer now holds leave the list
  // (igPSPVisualContext::dropPackedComponents). The strip lengths, when
  // given, are bound to the context. A compiled stream's handle (getStream)
  // is its buffer. 1 compiled; 0, unconfigured, when the data describe no
  // vertices or the buffer cannot be allocated.
  int configure(igVertexDataList* vertexData, unsigned int word, igPrimLengthArray* lengths,
                igVisualContext* context) override;
  // Components held as vertex data are handed out from that data; the others
  // from the compiled buffer at their offset, with the GE stride, once the
  // GE has finished display list `_iSequence` (the last that drew the
  // stream). A count from the first vertex to the end.
  int lockComponent(igVertexDataAccess& access) override;
  // Writes back the whole data cache when the component lives only in the
  // compiled buffer; nothing for components held as vertex data.
  void unlockComponent(igVertexDataAccess& access) override;
  // Waits until the GE has finished display list `_iSequence`, destroys the
  // stream's render list (through the default context), frees the compiled
  // buffer (unless it lies in a pre-packed block) and the matrices, then the
  // base reset.
  void reset() override;

  // Whether drawing the stream needs a position scale and offset: a
  // configured stream when it holds a position matrix; otherwise a
  // pre-packed block unless its positions are floats; otherwise position
  // data whose fraction scale is not (1, 1, 1) or offset not (0, 0, 0).
  bool hasDequantisation();

  // --- Reflected fields, in registration order --------------------------------

  unsigned int _textureCoordCompiled[1];
  unsigned int _vertexCount;
  // The compiled GE vertex buffer.
  unsigned char* _vbuffer;
  // GE vertex-type word.
  unsigned int _type;
  unsigned short _stride;
  // Byte offsets of weights, texture coordinates, colour, normal, position.
  unsigned short _offset[5];
  // Not persistent: render list of the stream (-1 none).
  int _renderListHandle;
  Math::igVec2f _texScale;
  Math::igVec2f _texOffset;
  Math::igVec3f _vertScale;
  Math::igVec3f _vertOffset;
  // Display list that last drew the stream: a draw stores
  // currentGESequence() here (igGESequenceWait.h); reset waits for it.
  unsigned int _iSequence;
  // Not persistent: the skinning stamp of the rendering context.
  unsigned int _blendIndex;
  Math::igVolumeList* _cacheVolumeList;
  unsigned int _primitiveCount;
  bool _softwareSkinning;
  Math::igMatrix44f* _vertScaleOffsetMatrix;
  Math::igMatrix44f* _texScaleOffsetMatrix;

 private:
  // Fills the buffer, layout and scales from the list; 0, nothing kept,
  // when it describes no vertices or memory runs out.
  int compile(igVertexDataList* list, igPrimLengthArray* lengths);
  // Points the buffer into a pre-packed block that holds every vertex it
  // claims; 0 otherwise.
  int takePackedBlock(igVertexData* block, igPrimLengthArray* lengths);
  // The scale matrices and the primitive count.
  void finishCompile(igPrimLengthArray* lengths);
  // Whether `_vbuffer` points into the pre-packed block of the data list.
  bool holdsPackedBlock() const;
  // Leaves a copy of `source` uncompiled, freeing only blocks of its own.
  void dropCopiedCompilation(Core::igObject* source);
};

}  // namespace Gap::Gfx
