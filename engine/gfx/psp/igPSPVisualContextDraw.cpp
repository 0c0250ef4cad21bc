// The console context's draws: binding the vertex source, then the vertex
// type, address and primitive words the GE reads the bound buffers with.
// Vertex data is never copied into the display list: the GE reads the arrays
// in place, so a drawn array remembers the list that reads it.
#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/core/services/igReport.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {

// The GE's count field holds 16 bits.
constexpr int kMaxBatch = 65535;

// By draw type & 0x0F: GE primitive, vertices per primitive, extra vertices.
struct DrawTypeRow {
  uint32_t primitive;
  int perPrimitive;
  int extra;
};
constexpr DrawTypeRow kDrawTypeRows[] = {
    {igPSPVisualContext::kGePoints, 1, 0},        {igPSPVisualContext::kGeLines, 2, 0},
    {igPSPVisualContext::kGeLineStrip, 1, 1},     {igPSPVisualContext::kGeTriangles, 3, 0},
    {igPSPVisualContext::kGeTriangleStrip, 1, 2}, {igPSPVisualContext::kGeTriangleFan, 1, 2},
    {igPSPVisualContext::kGeSprites, 2, 0},
};
constexpr int kDrawTypeCount = sizeof kDrawTypeRows / sizeof kDrawTypeRows[0];

// GE primitive of a strip kind (line strips, triangle strips, fans).
constexpr uint32_t kStripKindPrimitive[] = {igPSPVisualContext::kGeLineStrip, igPSPVisualContext::kGeTriangleStrip,
                                            igPSPVisualContext::kGeTriangleFan};

// The 32-bit index arrays already reported; the context is the program's
// only one.
std::set<const void*>& reportedIndexArrays() {
  static std::set<const void*> reported;
  return reported;
}

// The index arrays already reported for an index past the vertices drawn.
std::set<const void*>& reportedIndexOverruns() {
  static std::set<const void*> reported;
  return reported;
}

// The vertex arrays, streams and index arrays already reported for a draw
// past their end.
std::set<const void*>& reportedOverruns() {
  static std::set<const void*> reported;
  return reported;
}

// The tail sequence under which the vertex type and address words were last
// written: a strip that goes on in another list writes them again.
uint32_t addressedTailSequence = 0;

// The vertex source of the draw words: the bound array, else the stream of
// slot 0; null buffer when there is neither. `count` vertices lie in the
// buffer.
struct VertexSource {
  uint32_t type = 0;
  uint32_t stride = 0;
  const uint8_t* buffer = nullptr;
  int64_t count = 0;
  const void* owner = nullptr;
};

igPSPVertexStream* slotZeroStream(igVertexArray2* array) {
  igVertexStream* stream = array ? array->_vertexStream : nullptr;
  return stream && stream->isOfType(igPSPVertexStream::getClassMeta()) ? static_cast<igPSPVertexStream*>(stream)
                                                                       : nullptr;
}

}  // namespace

void igPSPVisualContext::setVertexArray(igVertexArray* array) {
  igPSPVertexArray1_1* console = array && array->isOfType(igPSPVertexArray1_1::getClassMeta())
                                     ? static_cast<igPSPVertexArray1_1*>(array)
                                     : nullptr;
  Core::igObject::addRefIfSet(console);
  Core::igObject::releaseIfSet(_pVertexArray);
  _pVertexArray = console;
  if (!console) return;
  if (console->_softwareSkinning) _dirtyState |= kDirtyVertexBlend;
  setVertexArray2(nullptr, 0);
  // A geometry-mode list takes its dequantisation when it is called. The
  // recording's own mode counts: a state reset may change the field meanwhile.
  if (!(recordingRenderList() && !recordingCommandList())) _dirtyState |= kDirtyVertexFormat;
}

void igPSPVisualContext::setVertexArray2(igVertexArray2* array, int stream) {
  if (stream < 0 || stream >= kVertexStreamSlots) return;
  Core::igObject::addRefIfSet(array);
  Core::igObject::releaseIfSet(_vertexArray2[stream]);
  _vertexArray2[stream] = array;
  if (!array) return;
  setVertexArray(nullptr);
  if (!(recordingRenderList() && !recordingCommandList())) _dirtyState |= kDirtyVertexFormat;
  igPSPVertexStream* compiled = slotZeroStream(array);
  if (compiled && compiled->_softwareSkinning) _dirtyState |= kDirtyVertexBlend;
}

void igPSPVisualContext::resetScaleOffsets() {
  _currentTexStageScale = {0.0f, 0.0f};
  _currentTexStageOffset = {3.402823466e38f, 3.402823466e38f};
}

int igPSPVisualContext::drawPrimitiveCode(IG_GFX_DRAW type) const {
  const int row = type & 0x0F;
  if (row >= kDrawTypeCount) return -1;
  switch (_renderMode) {
    case IG_GFX_RENDER_MODE_FILL:
      return static_cast<int>(kDrawTypeRows[row].primitive);
    case IG_GFX_RENDER_MODE_LINES:
      return static_cast<int>(kGeLineStrip);
    default:
      return static_cast<int>(kGePoints);
  }
}

bool igPSPVisualContext::boundIndexArrayDrawable(int64_t vertexCount) {
  if (_pIndexArray->_dataSize == IG_GFX_INDEX_SIZE_32_BIT) {
    if (reportedIndexArrays().insert(_pIndexArray).second)
      Core::igReportWarning("The GE has no 32-bit indices: draws of index array %p are refused\n",
                            static_cast<const void*>(_pIndexArray));
    return false;
  }
  // The GE would read the vertex an index names, wherever it lies.
  const unsigned int largest = _pIndexArray->getLargestIndex();
  if (largest < vertexCount) return true;
  if (reportedIndexOverruns().insert(_pIndexArray).second)
    Core::igReportWarning("Index array %p names vertex %u of %lld: its draws are refused\n",
                          static_cast<const void*>(_pIndexArray), largest, static_cast<long long>(vertexCount));
  return false;
}

bool igPSPVisualContext::firstOverrunReport(const void* array) { return reportedOverruns().insert(array).second; }

bool igPSPVisualContext::writeDrawWords(int64_t vertexCount, int64_t first, uint32_t primitive, bool continuing) {
  VertexSource source;
  if (_pVertexArray) {
    source = {_pVertexArray->_type, _pVertexArray->_stride, _pVertexArray->_vbuffer, _pVertexArray->_numVerts,
              _pVertexArray};
  } else if (igPSPVertexStream* stream = slotZeroStream(_vertexArray2[0])) {
    source = {stream->_type, stream->_stride, stream->_vbuffer, stream->_vertexCount, stream};
  }
  if (!source.buffer) return false;
  const uint32_t indexSize = _pIndexArray ? igIndexArray::getIndexSize(_pIndexArray->_dataSize) : 0;
  const uint32_t indexCode = !_pIndexArray                                         ? 0
                             : _pIndexArray->_dataSize == IG_GFX_INDEX_SIZE_8_BIT  ? 1
                             : _pIndexArray->_dataSize == IG_GFX_INDEX_SIZE_16_BIT ? 2
                                                                                   : 0;

  // Type word, then the index and vertex addresses of vertex `at`. The
  // index format is the bound index array's: none without one, whatever
  // the vertex type says, so the GE never reads indices from a stale
  // address.
  auto writeAddressSet = [&](uint32_t* out, int at) {
    GeCommandShadow[0x12] = 0x12u << 24 | (source.type & 0x00FFE7FFu) | indexCode << 11;
    if (_pIndexArray) {
      out = writeGeAddress(out, 0x02, geAddress(_pIndexArray->_indexData + static_cast<uint32_t>(at) * indexSize));
      out = writeGeAddress(out, 0x01, geAddress(source.buffer));
    } else {
      out = writeGeAddress(out, 0x01, geAddress(source.buffer + static_cast<uint32_t>(at) * source.stride));
    }
    *out++ = GeCommandShadow[0x12];
    addressedTailSequence = _currentFifoTailSequence;
    return out;
  };
  constexpr uint32_t kMostWordsPerBatch = 6;
  // A draw of one batch: the addresses, unless it continues the last draw's
  // vertices in this list, then its primitive word.
  auto writeOneBatch = [&](uint32_t primitiveWord) __attribute__((always_inline)) {
    reserve(kMostWordsPerBatch * 4);
    uint32_t* out = getWritePointer();
    if (!continuing || addressedTailSequence != _currentFifoTailSequence)
      out = writeAddressSet(out, static_cast<int>(first));
    *out++ = primitiveWord;
    setWritePointer(out);
  };

  // The GE reads only the vertices (or indices) present. Within them every
  // count and address below fits in 32 bits.
  const void* bounding = _pIndexArray ? static_cast<const void*>(_pIndexArray) : source.owner;
  const int64_t present = std::min<int64_t>(_pIndexArray ? _pIndexArray->_numIndices : source.count, INT32_MAX);
  if (first < 0 || vertexCount > present - first) {
    if (firstOverrunReport(bounding))
      Core::igReportWarning("A draw of %lld vertices from %lld runs past the %lld %s of %p: not drawn\n",
                            static_cast<long long>(vertexCount), static_cast<long long>(first),
                            static_cast<long long>(present), _pIndexArray ? "indices" : "vertices", bounding);
    return false;
  }
  if (primitive == kGeBezierPatch || primitive == kGeSplinePatch) {
    // The patch code has set the patch word's arguments.
    writeOneBatch(GeCommandShadow[primitive == kGeBezierPatch ? 0x05 : 0x06]);
    return true;
  }

  // Below every batch limit the draw is one batch.
  if (vertexCount > 0 && vertexCount < kMaxBatch && primitive <= kGeSprites) {
    writeOneBatch(0x04u << 24 | primitive << 16 | static_cast<uint32_t>(vertexCount));
    return true;
  }
  if (primitive == kGeTriangleFan && vertexCount > kMaxBatch) {
    Core::igReportWarning("A triangle fan of %lld vertices exceeds the GE's %d: not drawn\n",
                          static_cast<long long>(vertexCount), kMaxBatch);
    return false;
  }

  // Batches hold whole primitives. A strip batch holds an even count, so
  // that the next one, starting 2 vertices back, keeps the winding.
  int batchLimit = kMaxBatch;
  int stepBack = 0;
  switch (primitive) {
    case kGeLines:
    case kGeSprites:
      batchLimit = kMaxBatch - 1;
      break;
    case kGeLineStrip:
      batchLimit = kMaxBatch - 1;
      stepBack = 1;
      break;
    case kGeTriangleStrip:
      batchLimit = kMaxBatch - 1;
      stepBack = 2;
      break;
    default:
      break;
  }
  bool addressed = continuing;
  auto remaining = static_cast<int>(vertexCount);
  auto at = static_cast<int>(first);
  while (remaining > 0) {
    const int batch = std::min(remaining, batchLimit);
    reserve(kMostWordsPerBatch * 4);
    uint32_t* out = getWritePointer();
    if (!addressed || addressedTailSequence != _currentFifoTailSequence) out = writeAddressSet(out, at);
    *out++ = 0x04u << 24 | primitive << 16 | static_cast<uint32_t>(batch);
    setWritePointer(out);
    if (batch == remaining) break;
    // The GE's pointer moves past the batch; a strip goes on from its
    // last vertices, at a new address.
    at += batch - stepBack;
    remaining -= batch - stepBack;
    addressed = stepBack == 0;
  }
  return true;
}

void igPSPVisualContext::drawPrimitives(IG_GFX_DRAW type, int count, int first) {
  if (count <= 0) return;
  if (!_pVertexArray) {
    drawThroughStream(type, count, first, 0);
    return;
  }
  const int primitive = drawPrimitiveCode(type);
  if (primitive < 0 || !_pVertexArray->_vbuffer || !indexArrayDrawable(_pVertexArray->_numVerts)) return;
  const DrawTypeRow& row = kDrawTypeRows[type & 0x0F];
  flushState();
  if (clipDraw(type, count, first)) return;
  const bool chunk = beginRenderListChunk();
  beginCulledDraw();
  const igPSPVertexArray1_1* array = _pVertexArray;
  const unsigned present = std::min(array->_numVerts, static_cast<unsigned>(INT32_MAX));
  const int vertices = count < kMaxBatch ? row.extra + count * row.perPrimitive : kMaxBatch;
  if (vertices < kMaxBatch && !_pIndexArray && first >= 0 &&
      static_cast<unsigned>(first) + static_cast<unsigned>(vertices) <= present) {
    // The common draw, as writeDrawWords writes it: unindexed, one batch
    // within the vertices.
    reserve(6 * 4);
    uint32_t* out = getWritePointer();
    out = writeGeAddress(out, 0x01, geAddress(array->_vbuffer + static_cast<uint32_t>(first) * array->_stride));
    GeCommandShadow[0x12] = 0x12u << 24 | (array->_type & 0x00FFE7FFu);
    *out++ = GeCommandShadow[0x12];
    addressedTailSequence = _currentFifoTailSequence;
    *out++ = 0x04u << 24 | static_cast<uint32_t>(primitive) << 16 | static_cast<uint32_t>(vertices);
    setWritePointer(out);
    countDraw(vertices, count);
  } else {
    const int64_t vertices = row.extra + static_cast<int64_t>(count) * row.perPrimitive;
    if (writeDrawWords(vertices, first, static_cast<uint32_t>(primitive), false))
      countDraw(static_cast<int>(vertices), count);
  }
  endCulledDraw();
  if (chunk) endRenderListChunk();
  if (_pVertexArray->_usageFlags & 0x4) _pVertexArray->_iSequence = static_cast<int>(_currentFifoTailSequence + 1);
}

void igPSPVisualContext::drawPrimitivesWithLengths(IG_GFX_DRAW type, int count, int first, int firstStrip) {
  if (count <= 0) return;
  if (!_pVertexArray) {
    drawThroughStream(static_cast<IG_GFX_DRAW>((type & 0x0F) | IG_GFX_DRAW_DRAWMULTIPLE), count, first, firstStrip);
    return;
  }
  const int kind = type & 0x0F;
  if (kind > 2 || !_pStripLengthArray || firstStrip < 0 || !_pVertexArray->_vbuffer ||
      !indexArrayDrawable(_pVertexArray->_numVerts))
    return;
  flushState();
  if (clipDraw(static_cast<IG_GFX_DRAW>(kind | IG_GFX_DRAW_DRAWMULTIPLE), count, firstStrip)) return;
  const bool chunk = beginRenderListChunk();
  beginCulledDraw();
  drawStrips(kStripKindPrimitive[kind], kind, count, first, firstStrip);
  endCulledDraw();
  if (chunk) endRenderListChunk();
  if (_pVertexArray->_usageFlags & 0x4) _pVertexArray->_iSequence = static_cast<int>(_currentFifoTailSequence + 1);
}

void igPSPVisualContext::drawStrips(uint32_t primitive, int kind, int count, int first, int firstStrip) {
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(firstStrip) + count, _pStripLengthArray->_numStrips);
  bool continuing = false;
  // Strips past the vertices present are refused one by one.
  int64_t at = first;
  for (int64_t strip = firstStrip; strip < end; ++strip) {
    const int length =
        static_cast<int>(std::min<unsigned>(_pStripLengthArray->getLength(static_cast<unsigned>(strip)), INT32_MAX));
    if (length <= 0) continue;
    continuing = writeDrawWords(length, at, primitive, continuing);
    if (continuing) countDraw(length, std::max(0, length - (kind == 0 ? 1 : 2)));
    at += length;
  }
}

void igPSPVisualContext::drawStream(IG_GFX_DRAW type, int64_t vertexCount, int primitiveCount, int first,
                                    int firstStrip) {
  const bool multiple = type >= IG_GFX_DRAW_DRAWMULTIPLE && type <= IG_GFX_DRAW_DRAWMULTIPLE + 2;
  const bool single = (type >= IG_GFX_DRAW_POINTS && type <= IG_GFX_DRAW_TRIANGLE_FAN) || type == IG_GFX_DRAW_SPRITE;
  if (!multiple && !single) return;
  const igPSPVertexStream* stream = slotZeroStream(_vertexArray2[0]);
  if (!stream || !stream->_vbuffer || !indexArrayDrawable(stream->_vertexCount)) return;
  if (multiple && (!_pStripLengthArray || firstStrip < 0)) return;
  if (!multiple && vertexCount <= 0) return;
  flushState();
  if (clipDraw(type, primitiveCount, multiple ? firstStrip : first)) return;
  const bool chunk = beginRenderListChunk();
  beginCulledDraw();
  if (multiple) {
    const int kind = type & 0x0F;
    const uint32_t primitive = _renderMode == IG_GFX_RENDER_MODE_FILL
                                   ? kStripKindPrimitive[kind]
                                   : static_cast<uint32_t>(drawPrimitiveCode(IG_GFX_DRAW_POINTS));
    drawStrips(primitive, kind, primitiveCount, first, firstStrip);
  } else if (writeDrawWords(vertexCount, first, static_cast<uint32_t>(drawPrimitiveCode(type)), false)) {
    countDraw(static_cast<int>(vertexCount), primitiveCount);
  }
  endCulledDraw();
  if (chunk) endRenderListChunk();
}

void igPSPVisualContext::recordStreamRenderList(igPSPVertexStream* stream, IG_GFX_DRAW type, int64_t vertices,
                                                int primitives) {
  // The list being recorded would hold the same words inline: a list of
  // them is no less sound, whatever the stream's access mode. What the
  // processor skins cannot be replayed.
  if (stream->_softwareSkinning || !recordingCommandList()) return;
  const int handle = createRenderList();
  if (handle < 0) return;
  // The state set before the draw belongs to the list being recorded.
  flushState();
  const SuspendedRenderList outer = suspendRenderList();
  const IG_GFX_RENDERLIST_MODE_PSP mode = _renderlistMode;
  _renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  beginRenderList(handle);
  drawStream(type, vertices, primitives, 0, 0);
  const RenderListRecord* record = renderListRecord(handle);
  const bool drawn = record && record->vertexCount > 0;
  const bool recorded = endRenderList() != 0 && drawn;
  _renderlistMode = mode;
  resumeRenderList(outer);
  if (recorded) {
    stream->_renderListHandle = handle;
  } else {
    destroyRenderList(handle);
  }
}

void igPSPVisualContext::drawThroughStream(IG_GFX_DRAW type, int count, int first, int firstStrip) {
  igVertexArray2* array = _vertexArray2[0];
  if (!array) return;
  // A stream bound without being configured (read from a file, say) is
  // configured from its array's data first: it never draws another buffer.
  if (!array->_vertexStream || !array->_vertexStream->_isConfigured) {
    const IG_GFX_DRAW stored = array->_vertexStream ? array->_vertexStream->_primitive : type;
    if (!array->prepare(stored, 0, _pStripLengthArray, this)) return;
  }
  igPSPVertexStream* stream = slotZeroStream(array);
  if (!stream) return;
  const bool multiple = type >= IG_GFX_DRAW_DRAWMULTIPLE && type <= IG_GFX_DRAW_DRAWMULTIPLE + 2;
  int64_t vertices = count;
  int64_t primitives = 0;
  if (multiple) {
    primitives = count;
  } else {
    const int row = type & 0x0F;
    if (row >= kDrawTypeCount) return;
    vertices = kDrawTypeRows[row].extra + static_cast<int64_t>(count) * kDrawTypeRows[row].perPrimitive;
    primitives = count;
  }
  // A stream that holds a recorded render list of all its data calls it.
  const bool whole = multiple ? count == static_cast<int>(stream->_primitiveCount)
                              : vertices == static_cast<int64_t>(stream->_vertexCount);
  if (stream->_renderListHandle < 0 && first == 0 && firstStrip == 0 && whole && recordingCommandList())
    recordStreamRenderList(stream, type, vertices, static_cast<int>(primitives));
  if (stream->_renderListHandle >= 0 && first == 0 && firstStrip == 0 && whole) {
    callRenderList(stream->_renderListHandle);
    if (stream->_accessMode < 2) stream->_iSequence = _currentFifoTailSequence + 1;
    return;
  }
  if (stream->_cacheVolumeList) setVolumeList(stream->_cacheVolumeList);
  drawStream(type, vertices, static_cast<int>(primitives), first, firstStrip);
  if (stream->_accessMode < 2) stream->_iSequence = _currentFifoTailSequence + 1;
}

}  // namespace Gap::Gfx
