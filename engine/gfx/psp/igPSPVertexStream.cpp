#include "engine/gfx/psp/igPSPVertexStream.h"

#include <cmath>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igGESequenceWait.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVolumeLists.h"
#include "platform/kernel/cache.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// A pre-packed block: vertex count, type word, position scale and offset,
// texture scale and offset, then the vertices.
constexpr unsigned int kPackedHeaderWords = 12;
// Weights at or below this do not count.
constexpr float kSmallestWeight = 1e-4f;

// The size of one scalar of a list class: 16-bit and 8-bit lists their
// own, every other list float-sized.
uint8_t scalarSize(igDataList* list) {
  igMetaObject* meta = list->getMeta();
  if (meta == igShortList::_Meta || meta == igUnsignedShortList::_Meta) return 2;
  if (meta == igCharList::_Meta || meta == igUnsignedCharList::_Meta) return 1;
  return 4;
}

// One component's source: its bytes a vertex and the vertices it holds.
struct Source {
  const uint8_t* bytes = nullptr;
  unsigned int stride = 0;
  unsigned int vertices = 0;
};
Source sourceOf(igVertexData* data) {
  Source source;
  const int elementSize = data && data->_data ? data->_data->getElementSize() : -1;
  if (elementSize <= 0 || data->_componentSize == 0) return source;
  source.bytes = static_cast<const uint8_t*>(data->_data->getData());
  source.stride = static_cast<unsigned int>(elementSize) * data->_componentSize;
  source.vertices =
      static_cast<unsigned int>(data->_data->getCount()) * static_cast<unsigned int>(elementSize) / source.stride;
  return source;
}

// Copies `bytes` bytes of vertex v of the source to `target`; what the
// source does not hold stays zero.
void copyVertexBytes(uint8_t* target, const Source& source, unsigned int v, unsigned int bytes) {
  if (!source.bytes || v >= source.vertices) return;
  std::memcpy(target, source.bytes + v * source.stride, bytes < source.stride ? bytes : source.stride);
}

// Primitives that `n` vertices (or the strip lengths, for the DRAWMULTIPLE
// codes) give.
unsigned int primitiveCount(int type, unsigned int n, igPrimLengthArray* lengths) {
  if (type & IG_GFX_DRAW_DRAWMULTIPLE) {
    // Line strips lose one vertex a strip, triangle strips and fans two.
    const bool runs = type >= IG_GFX_DRAW_DRAWMULTIPLE && type <= IG_GFX_DRAW_DRAWMULTIPLE + 2;
    if (!lengths || !runs) return n;
    const unsigned int less = type == IG_GFX_DRAW_DRAWMULTIPLE ? 1 : 2;
    unsigned int total = 0;
    for (unsigned int strip = 0; strip < lengths->_numStrips; ++strip) {
      const unsigned int length = lengths->getLength(strip);
      if (length > less) total += length - less;
    }
    return total;
  }
  switch (type) {
    case IG_GFX_DRAW_POINTS:
    case IG_GFX_DRAW_SPRITE:
      return n;
    case IG_GFX_DRAW_LINES:
      return n / 2;
    case IG_GFX_DRAW_LINE_STRIP:
      return n > 1 ? n - 1 : 0;
    case IG_GFX_DRAW_TRIANGLES:
      return n / 3;
    case IG_GFX_DRAW_TRIANGLE_STRIP:
    case IG_GFX_DRAW_TRIANGLE_FAN:
      return n > 2 ? n - 2 : 0;
    default:
      return 0;
  }
}

// A 16-byte-aligned scale-and-translate matrix (row-major, translation in
// elements 12-14); null when it cannot be allocated.
Math::igMatrix44f* scaleTranslate(igObject* owner, const float scale[3], const float offset[3]) {
  auto* m = static_cast<float*>(owner->poolMallocAligned(16 * sizeof(float), 16));
  if (!m) return nullptr;
  std::memset(m, 0, 16 * sizeof(float));
  for (int k = 0; k < 3; ++k) {
    m[5 * k] = scale[k];
    m[12 + k] = offset[k];
  }
  m[15] = 1;
  return reinterpret_cast<Math::igMatrix44f*>(m);
}

void unitTexScale(igMetaField* field) { static_cast<Math::igVec2fMetaField*>(field)->setDefault(Math::igVec2f{1, 1}); }
void unitVertScale(igMetaField* field) {
  static_cast<Math::igVec3fMetaField*>(field)->setDefault(Math::igVec3f(1, 1, 1));
}
}  // namespace

IG_FIELDS(igPSPVertexStream) = {
    IG_FIELD(igUnsignedIntArrayMetaField, _textureCoordCompiled),
    IG_FIELD(igUnsignedIntMetaField, _vertexCount),
    IG_FIELD(igMemoryRefMetaField, _vbuffer).element<igUnsignedCharMetaField>(),
    IG_FIELD(igUnsignedIntMetaField, _type),
    IG_FIELD(igUnsignedShortMetaField, _stride),
    IG_FIELD(igUnsignedShortArrayMetaField, _offset),
    IG_FIELD(igIntMetaField, _renderListHandle).value(-1).transient(),
    IG_FIELD(Math::igVec2fMetaField, _texScale).finish(&unitTexScale),
    IG_FIELD(Math::igVec2fMetaField, _texOffset),
    IG_FIELD(Math::igVec3fMetaField, _vertScale).finish(&unitVertScale),
    IG_FIELD(Math::igVec3fMetaField, _vertOffset),
    IG_FIELD(igUnsignedIntMetaField, _iSequence),
    IG_FIELD(igUnsignedIntMetaField, _blendIndex).transient(),
    IG_FIELD(igObjectRefMetaField, _cacheVolumeList),
    IG_FIELD(igUnsignedIntMetaField, _primitiveCount),
    IG_FIELD(igBoolMetaField, _softwareSkinning),
    IG_FIELD(igRawRefMetaField, _vertScaleOffsetMatrix),
    IG_FIELD(igRawRefMetaField, _texScaleOffsetMatrix),
};
IG_DEFINE_META(igPSPVertexStream, igVertexStream, .fields = &igPSPVertexStream::_fields,
               .libraryGuard = &igGfxLibraryGuard)

void igPSPVertexStream::userPrepareWrite() {
  reset();
  igVertexStream::userPrepareWrite();
}

void igPSPVertexStream::userShallowCopy(igObject* source) {
  igVertexStream::userShallowCopy(source);
  dropCopiedCompilation(source);
}

void igPSPVertexStream::userDeepCopy(igObject* source) {
  igVertexStream::userDeepCopy(source);
  dropCopiedCompilation(source);
}

void igPSPVertexStream::dropCopiedCompilation(igObject* source) {
  const bool sameClass = source && source->isOfType(igPSPVertexStream::_Meta);
  const unsigned char* shared = sameClass ? static_cast<igPSPVertexStream*>(source)->_vbuffer : nullptr;
  if (_vbuffer && _vbuffer != shared && !holdsPackedBlock()) igFree(_vbuffer);
  _vbuffer = nullptr;
  _vertScaleOffsetMatrix = nullptr;
  _texScaleOffsetMatrix = nullptr;
  _vertexCount = 0;
  _type = 0;
  _stride = 0;
  _primitiveCount = 0;
  _renderListHandle = -1;
  _stream = nullptr;
  _isConfigured = false;
}

void igPSPVertexStream::userPostRead() {
  igVertexStream::userPostRead();
  // The matrices are built when the stream compiles; a file never gives the
  // stream a block of its own there.
  _vertScaleOffsetMatrix = nullptr;
  _texScaleOffsetMatrix = nullptr;
  // The lock trusts the compiled buffer to hold every vertex: a file may claim any count.
  const unsigned int held = _vbuffer ? igGetSize(_vbuffer) : 0;
  if (static_cast<uint64_t>(_vertexCount) * _stride <= held) return;
  igReportError("igPSPVertexStream: %u vertices of %u bytes do not fit the record's block of %u bytes", _vertexCount,
                static_cast<unsigned int>(_stride), held);
  _vertexCount = 0;
  failRecordRead();
}

void igPSPVertexStream::userRelease() {
  reset();
  igVertexStream::userRelease();
}

bool igPSPVertexStream::holdsPackedBlock() const {
  igVertexData* block = _vertexDataList
                            ? igVertexArray2::findVertexDataInList(_vertexDataList, IG_VERTEX_COMPONENT_STREAM_PSP, 0)
                            : nullptr;
  if (!block || !block->_data || !_vbuffer) return false;
  const auto* start = static_cast<const uint8_t*>(block->_data->getData());
  return _vbuffer >= start && _vbuffer < start + block->_data->getCount() * 4;
}

int igPSPVertexStream::configure(igVertexDataList* vertexData, unsigned int, igPrimLengthArray* lengths,
                                 igVisualContext* context) {
  if (!vertexData) return 0;
  reset();
  igObject::addRefIfSet(vertexData);
  _vertexDataList = vertexData;
  _renderListHandle = -1;
  if (!compile(vertexData, lengths)) {
    reset();
    return 0;
  }
  _isConfigured = true;
  // The prepared stream handle is the GE buffer: compilers of render lists
  // and display lists ask for it to know the stream is built.
  _stream = _vbuffer;
  // A run of strips draws with its lengths.
  if (context && lengths) context->setStripLengthArray(lengths);
  return 1;
}

int igPSPVertexStream::compile(igVertexDataList* list, igPrimLengthArray* lengths) {
  if (igVertexData* block = igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_STREAM_PSP, 0))
    return takePackedBlock(block, lengths);

  igVertexData* position = igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_POSITION, 0);
  igVertexData* normal = igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_NORMAL, 0);
  igVertexData* colour = igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_COLOR, 0);
  igVertexData* texture = igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_TEXCOORD, 0);
  igVertexData* weights = igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_WEIGHT, 0);
  igVertexData* indices = igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_INDEX, 0);
  const Source positions = sourceOf(position);
  if (positions.vertices == 0) return 0;
  const unsigned int count = positions.vertices;

  igGEComponentSizes sizes;
  sizes.size[kGEPosition] = scalarSize(position->_data);
  if (normal && normal->_data) sizes.size[kGENormal] = scalarSize(normal->_data);
  if (texture && texture->_data) sizes.size[kGETexture] = scalarSize(texture->_data);
  if (colour && colour->_data) {
    const uint8_t size = scalarSize(colour->_data);
    sizes.size[kGEColour] = static_cast<uint8_t>(size == 2 ? geColourCodeOf(colour->_userID) : kGEColour8888);
  }
  // Weights per vertex: the width of a vector list, else the data's component size.
  unsigned int weightCount = 0;
  const Source weightSource = sourceOf(weights);
  if (weightSource.bytes) {
    const int components = weights->_data->getComponentCount();
    weightCount = components > 1 ? static_cast<unsigned int>(components) : weights->_componentSize;
  }
  const Source indexSource = sourceOf(indices);
  unsigned int indexCount = 0;
  if (indexSource.bytes && indices->_data->getElementSize() == indices->_data->getComponentCount())
    indexCount = indexSource.stride;  // byte lists only: one byte an index
  bool software = false;
  // The GE applies weight slot k to blend matrix k: one slot a matrix.
  uint32_t geWeights = 0;
  if (weightCount > 0) {
    const unsigned int indexed = indexCount && indexSource.vertices >= count ? count : 0;
    const uint32_t matrices =
        countBlendMatrices(indexed ? indexSource.bytes : nullptr, indexed, indexCount, weightCount);
    software = needsSoftwareSkinning(weightCount, matrices) || weightCount > kGEMaxWeights;
    if (!software) {
      sizes.size[kGEWeight] = scalarSize(weights->_data);
      geWeights = matrices;
    }
  }

  uint32_t type = 0;
  igGEVertexLayout layout;
  computeVertexLayout(&type, sizes, geWeights, &layout);
  if (layout.stride == 0) return 0;
  auto* buffer = static_cast<uint8_t*>(poolMallocAligned(layout.stride * count, 16));
  if (!buffer) return 0;
  std::memset(buffer, 0, layout.stride * count);

  const Source normals = sourceOf(normal);
  const Source colours = sourceOf(colour);
  const Source textures = sourceOf(texture);
  const unsigned int colourBytes = sizes.size[kGEColour] == kGEColour8888 ? 4 : 2;
  for (unsigned int v = 0; v < count; ++v) {
    uint8_t* vertex = buffer + v * layout.stride;
    copyVertexBytes(vertex + layout.offset[kGEPosition], positions, v, 3u * sizes.size[kGEPosition]);
    if (sizes.size[kGENormal])
      copyVertexBytes(vertex + layout.offset[kGENormal], normals, v, 3u * sizes.size[kGENormal]);
    if (sizes.size[kGEColour]) copyVertexBytes(vertex + layout.offset[kGEColour], colours, v, colourBytes);
    if (sizes.size[kGETexture])
      copyVertexBytes(vertex + layout.offset[kGETexture], textures, v, 2u * sizes.size[kGETexture]);
    if (sizes.size[kGEWeight] && v < weightSource.vertices) {
      // Each weight that counts goes to the slot of its blend index.
      const unsigned int size = sizes.size[kGEWeight];
      const uint8_t* from = weightSource.bytes + v * weightSource.stride;
      for (unsigned int w = 0; w < weightCount && (w + 1) * size <= weightSource.stride; ++w) {
        const uint8_t* value = from + w * size;
        bool counts = false;
        if (size == 4) {
          float f;
          std::memcpy(&f, value, 4);
          counts = std::fabs(f) > kSmallestWeight;
        } else {
          counts = value[0] != 0 || (size == 2 && value[1] != 0);
        }
        if (!counts) continue;
        unsigned int slot = w;
        if (indexCount && v < indexSource.vertices && w < indexCount)
          slot = indexSource.bytes[v * indexSource.stride + w];
        // An index from a file may name a slot the vertex does not have.
        if (slot < geWeights) std::memcpy(vertex + layout.offset[kGEWeight] + slot * size, value, size);
      }
    }
  }

  _vbuffer = buffer;
  _vertexCount = count;
  _type = type;
  _stride = layout.stride;
  for (int k = 0; k < 5; ++k) _offset[k] = layout.offset[k];
  _textureCoordCompiled[0] = sizes.size[kGETexture] ? 1 : 0;
  const Math::igVec4f& ps = position->_componentFractionScale;
  const Math::igVec4f& po = position->_componentFractionOffset;
  _vertScale = Math::igVec3f(ps.x, ps.y, ps.z);
  _vertOffset = Math::igVec3f(po.x, po.y, po.z);
  if (texture) {
    _texScale = Math::igVec2f{texture->_componentFractionScale.x, texture->_componentFractionScale.y};
    _texOffset = Math::igVec2f{texture->_componentFractionOffset.x, texture->_componentFractionOffset.y};
  } else {
    _texScale = Math::igVec2f{1, 1};
    _texOffset = Math::igVec2f{0, 0};
  }
  _softwareSkinning = software;
  if (software) _accessMode = IG_VERTEX_ACCESS_READ_WRITE;
  finishCompile(lengths);
  igPSPVisualContext::dropPackedComponents(this, type);
  return 1;
}

int igPSPVertexStream::takePackedBlock(igVertexData* block, igPrimLengthArray* lengths) {
  igDataList* words = block->_data;
  if (!words || words->getMeta() != igUnsignedIntList::_Meta ||
      words->getCount() < static_cast<int>(kPackedHeaderWords))
    return 0;
  const auto* header = static_cast<const uint32_t*>(words->getData());
  // The index format comes from the index array a draw binds.
  uint32_t type = header[1] & ~kGEIndexBits;
  // Every draw of the stream reads positions: a block without them is not drawable.
  if (((type >> kGEPositionShift) & 3) == 0) {
    igReportError("igPSPVertexStream: pre-packed vertex type 0x%08X has no positions", header[1]);
    return 0;
  }
  // The block is bounded by its layout: fields the layout does not describe
  // (morph count, transform bypass, reserved colour codes) would make the GE
  // read other vertices than those counted.
  const uint32_t colour = type & kGEColourBits;
  if ((type & ~kGELayoutBits) != 0 || (colour != 0 && colour < kGEColour565)) {
    igReportError("igPSPVertexStream: pre-packed vertex type 0x%08X has fields no vertex layout describes", header[1]);
    return 0;
  }
  igGEVertexLayout layout;
  computeVertexLayout(&type, getComponentSizes(type), geWeightCount(type), &layout);
  const unsigned int count = header[0];
  const uint64_t held = static_cast<uint64_t>(words->getCount() - kPackedHeaderWords) * 4;
  // The block must hold every vertex it claims.
  if (layout.stride == 0 || static_cast<uint64_t>(count) * layout.stride > held) {
    igReportError("igPSPVertexStream: %u pre-packed vertices of %u bytes do not fit the block's %u bytes", count,
                  static_cast<unsigned int>(layout.stride), static_cast<unsigned int>(held));
    return 0;
  }
  float values[10];
  std::memcpy(values, header + 2, sizeof values);
  _vbuffer = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(header + kPackedHeaderWords));
  _vertexCount = count;
  _type = type;
  _stride = layout.stride;
  for (int k = 0; k < 5; ++k) _offset[k] = layout.offset[k];
  _textureCoordCompiled[0] = (type & kGETextureBits) ? 1 : 0;
  _vertScale = Math::igVec3f(values[0], values[1], values[2]);
  _vertOffset = Math::igVec3f(values[3], values[4], values[5]);
  _texScale = Math::igVec2f{values[6], values[7]};
  _texOffset = Math::igVec2f{values[8], values[9]};
  _softwareSkinning = false;
  finishCompile(lengths);
  return 1;
}

void igPSPVertexStream::finishCompile(igPrimLengthArray* lengths) {
  const float vertScale[3] = {_vertScale.x, _vertScale.y, _vertScale.z};
  const float vertOffset[3] = {_vertOffset.x, _vertOffset.y, _vertOffset.z};
  if (vertScale[0] != 1 || vertScale[1] != 1 || vertScale[2] != 1 || vertOffset[0] != 0 || vertOffset[1] != 0 ||
      vertOffset[2] != 0)
    _vertScaleOffsetMatrix = scaleTranslate(this, vertScale, vertOffset);
  const float texScale[3] = {_texScale.x, _texScale.y, 1};
  const float texOffset[3] = {_texOffset.x, _texOffset.y, 0};
  if (texScale[0] != 1 || texScale[1] != 1 || texOffset[0] != 0 || texOffset[1] != 0)
    _texScaleOffsetMatrix = scaleTranslate(this, texScale, texOffset);
  _primitiveCount = primitiveCount(_primitive, _vertexCount, lengths);
}

int igPSPVertexStream::lockComponent(igVertexDataAccess& access) {
  // Components held as vertex data are handed out from that data.
  if (igVertexData* data =
          igVertexArray2::findVertexDataInList(_vertexDataList, access._componentType, access._componentIndex)) {
    const Source source = sourceOf(data);
    if (!source.bytes) return 0;
    const int components = igVertexArray2::lockVertexData(data, access);
    access._count = access._firstVertex < source.vertices ? source.vertices - access._firstVertex : 0;
    access._spare = access._stride;
    return components;
  }
  // The others live only in the compiled buffer.
  if (!_vbuffer) return 0;
  int component = -1;
  unsigned int components = 0;
  switch (access._componentType) {
    case IG_VERTEX_COMPONENT_POSITION:
      component = kGEPosition, components = 3;
      break;
    case IG_VERTEX_COMPONENT_NORMAL:
      component = kGENormal, components = 3;
      break;
    case IG_VERTEX_COMPONENT_COLOR:
      component = kGEColour, components = 1;
      break;
    case IG_VERTEX_COMPONENT_TEXCOORD:
      if (access._componentIndex == 0) component = kGETexture, components = 2;
      break;
    case IG_VERTEX_COMPONENT_WEIGHT:
      component = kGEWeight, components = geWeightCount(_type);
      break;
    default:
      break;
  }
  if (component < 0 || getComponentSizes(_type).size[component] == 0) return 0;
  // The GE may still be reading the buffer for an earlier draw.
  waitForGESequence(_iSequence);
  access._data = _vbuffer + access._firstVertex * _stride + _offset[component];
  access._stride = _stride;
  access._spare = _stride;
  access._count = access._firstVertex < _vertexCount ? _vertexCount - access._firstVertex : 0;
  access._componentCount = components;
  access._componentFraction = 0;
  const bool position = component == kGEPosition;
  const bool texture = component == kGETexture;
  const float scale[4] = {position  ? _vertScale.x
                          : texture ? _texScale.x
                                    : 1,
                          position  ? _vertScale.y
                          : texture ? _texScale.y
                                    : 1,
                          position ? _vertScale.z : 1, 1};
  const float offset[4] = {position  ? _vertOffset.x
                           : texture ? _texOffset.x
                                     : 0,
                           position  ? _vertOffset.y
                           : texture ? _texOffset.y
                                     : 0,
                           position ? _vertOffset.z : 0, 0};
  for (int k = 0; k < 4; ++k) {
    access._componentFractionScale[k] = scale[k];
    access._componentFractionOffset[k] = offset[k];
  }
  access._locked = 1;
  return static_cast<int>(components);
}

bool igPSPVertexStream::hasDequantisation() {
  if (_isConfigured) return _vertScaleOffsetMatrix != nullptr;
  igVertexData* block = igVertexArray2::findVertexDataInList(_vertexDataList, IG_VERTEX_COMPONENT_STREAM_PSP, 0);
  if (block && block->_data && block->_data->getCount() >= 2) {
    const uint32_t type = static_cast<const uint32_t*>(block->_data->getData())[1];
    return ((type >> kGEPositionShift) & 3) != 3;
  }
  igVertexData* position = igVertexArray2::findVertexDataInList(_vertexDataList, IG_VERTEX_COMPONENT_POSITION, 0);
  if (!position) return false;
  const Math::igVec4f& scale = position->_componentFractionScale;
  const Math::igVec4f& offset = position->_componentFractionOffset;
  return scale.x != 1 || scale.y != 1 || scale.z != 1 || offset.x != 0 || offset.y != 0 || offset.z != 0;
}

void igPSPVertexStream::unlockComponent(igVertexDataAccess& access) {
  // A component held only in the compiled buffer was written through the
  // cache: the GE reads memory.
  if (_vbuffer && !igVertexArray2::findVertexDataInList(_vertexDataList, access._componentType, access._componentIndex))
    sceKernelDcacheWritebackAll();
}

void igPSPVertexStream::reset() {
  // The GE may still be reading the buffer of the last draw.
  waitForGESequence(_iSequence);
  // A render list recorded from the stream points into its buffer: it goes too.
  if (_renderListHandle >= 0)
    if (igVisualContext* context = igVisualContext::getDefault()) context->destroyRenderList(_renderListHandle);
  // Blocks may come from a file reader's pool: freed through their owner.
  if (_vbuffer && !holdsPackedBlock()) igFree(_vbuffer);
  _vbuffer = nullptr;
  igFree(_vertScaleOffsetMatrix);
  igFree(_texScaleOffsetMatrix);
  _vertScaleOffsetMatrix = nullptr;
  _texScaleOffsetMatrix = nullptr;
  _softwareSkinning = false;
  _renderListHandle = -1;
  _iSequence = 0;
  _vertexCount = 0;
  _type = 0;
  _stride = 0;
  _primitiveCount = 0;
  igVertexStream::reset();
}

}  // namespace Gap::Gfx
