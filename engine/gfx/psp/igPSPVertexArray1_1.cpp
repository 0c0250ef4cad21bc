// The console's vertex array: configuration, locks and accessors over the GE
// vertex buffer, and the packing between it and the component form of files.
#include "engine/gfx/psp/igPSPVertexArray1_1.h"

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igGESequenceWait.h"
#include "engine/gfx/psp/igGEVertexPacking.h"
#include "engine/math/igMatrix44f.h"
#include "platform/kernel/cache.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Applies to the GE buffers, the blend blocks and the scale matrices; the component table and the
// arrays unpack() adds to it are allocated without it.
constexpr unsigned short kBufferAlignment = 16;
// Size of the table of pointers alone; the arrays its entries point to are separate blocks.
constexpr unsigned int kTableBytes = igVertexArray1_1::kComponentTableEntries * sizeof(void*);
// The component form holds at most this many texture sets (table entries 11-14).
constexpr unsigned int kTableTextureSets = igVertexArray1_1::kComponentSlots;

// Stores the address of the getter, not its result, so the base class's meta object is not asked
// for during this setup.
void setupPSPVertexArray1_1Class() { igPSPVertexArray1_1::_Meta->_writeProxy = &igVertexArray1_1::getClassMeta; }

// Bytes of count elements of `size`, or 0 when they exceed what a block can hold.
unsigned int blockBytes(uint64_t count, uint64_t size) {
  // The product is taken in 64 bits: 134217729 elements of 32 bytes make 4294967328, which 32 bits
  // would wrap to 32 and so pass as a tiny block. A zero count or size also gives 0, so callers
  // can treat 0 as a failure wherever they need the block.
  const uint64_t bytes = count * size;
  return bytes > 0x7FFFFFFFu ? 0 : static_cast<unsigned int>(bytes);
}

unsigned int textureSetsOf(const igVertexFormat& format) { return format.getTextureSetCount(); }

}  // namespace

// Both scales default to 1.0, the value for which makeScaleMatrices() makes no matrix and leaves
// the pointer null.
IG_FIELDS(igPSPVertexArray1_1) = {
    IG_FIELD(igUnsignedIntMetaField, _type),
    IG_FIELD(igUnsignedShortMetaField, _stride),
    IG_FIELD(igUnsignedShortArrayMetaField, _offset),
    IG_FIELD(igFloatMetaField, _texScale).value(1.0),
    IG_FIELD(igFloatMetaField, _vertScale).value(1.0),
    IG_FIELD(igMemoryRefMetaField, _vbuffer).element<igUnsignedCharMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _extraTexCoordBuffer).element<igUnsignedCharMetaField>(),
    IG_FIELD(igIntMetaField, _iSequence),
    IG_FIELD(igBoolMetaField, _softwareSkinning),
    // Made anew by the copy hooks, which must see the matrices the array
    // held before to free them.
    IG_FIELD(igRawRefMetaField, _vertScaleOffsetMatrix)
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing),
    IG_FIELD(igRawRefMetaField, _texScaleOffsetMatrix)
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing),
};

IG_DEFINE_META(igPSPVertexArray1_1, igVertexArray1_1, .fields = &igPSPVertexArray1_1::_fields,
               .fieldSetup = &setupPSPVertexArray1_1Class, .libraryGuard = &igGfxLibraryGuard)

// --- Layout and storage ----------------------------------------------------------------

igGEVertexLayout igPSPVertexArray1_1::getGELayout() const {
  igGEVertexLayout layout;
  layout.type = _type;
  layout.stride = _stride;
  std::memcpy(layout.offset, _offset, sizeof(_offset));
  return layout;
}

// The layout must describe the vertices in `_vbuffer`, because component() computes addresses from
// `_stride` and `_offset`: with stride 24 and offset 12, vertex 2 is found at byte 2 * 24 + 12 =
// 60.
void igPSPVertexArray1_1::setGELayout(const igGEVertexLayout& layout) {
  _type = layout.type;
  _stride = layout.stride;
  std::memcpy(_offset, layout.offset, sizeof(_offset));
}

// When the second allocation fails the first matrix is still held, so a caller that gets false
// must follow with freeScaleMatrices() or empty().
bool igPSPVertexArray1_1::makeScaleMatrices() {
  freeScaleMatrices();
  igMemoryPool* pool = getStoragePool();
  // Builds an identity matrix and overwrites the first three diagonal elements; a vertex scale of
  // 2.0 gives the diagonal 2, 2, 2, 1.
  auto diagonal = [pool](float a, float b, float c) -> Math::igMatrix44f* {
    auto* matrix =
        static_cast<Math::igMatrix44f*>(igMallocAlignedFromPool(sizeof(Math::igMatrix44f), kBufferAlignment, pool));
    if (!matrix) return nullptr;
    Math::igMatrix44f::makeIdentity(*matrix);
    matrix->m[0] = a;
    matrix->m[5] = b;
    matrix->m[10] = c;
    return matrix;
  };
  if (_vertScale != 1.0f && !(_vertScaleOffsetMatrix = diagonal(_vertScale, _vertScale, _vertScale))) return false;
  // Texture coordinates have two components, so the third diagonal element stays 1: a scale of 0.5
  // gives 0.5, 0.5, 1, 1.
  if (_texScale != 1.0f && !(_texScaleOffsetMatrix = diagonal(_texScale, _texScale, 1.0f))) return false;
  return true;
}

void igPSPVertexArray1_1::freeScaleMatrices() {
  igFree(_vertScaleOffsetMatrix);
  igFree(_texScaleOffsetMatrix);
  // Cleared so that a later call, such as empty() after a failed makeScaleMatrices(), does not
  // free the same blocks again.
  _vertScaleOffsetMatrix = nullptr;
  _texScaleOffsetMatrix = nullptr;
}

// The source only tells whether matrices are wanted; their values come from this array's own
// `_vertScale` and `_texScale`. If one cannot be allocated, neither is kept.
void igPSPVertexArray1_1::takeOwnScaleMatrices(const igPSPVertexArray1_1* source) {
  freeScaleMatrices();
  const bool sourceHas = source->_vertScaleOffsetMatrix || source->_texScaleOffsetMatrix;
  if (sourceHas && !makeScaleMatrices()) freeScaleMatrices();
}

void igPSPVertexArray1_1::userShallowCopy(igObject* source) {
  igVertexArray1_1::userShallowCopy(source);
  // Copying an array onto itself must skip this step: the matrices would be freed first, the
  // source would then seem to have none, and they would be lost.
  if (source != this) takeOwnScaleMatrices(static_cast<igPSPVertexArray1_1*>(source));
}

void igPSPVertexArray1_1::userDeepCopy(igObject* source) {
  igVertexArray1_1::userDeepCopy(source);
  if (source != this) takeOwnScaleMatrices(static_cast<igPSPVertexArray1_1*>(source));
}

// Stride and offsets keep their old values; a null `_vbuffer` and type 0 are what mark the absence
// of GE vertices.
void igPSPVertexArray1_1::freeGEBuffers() {
  igFree(_vbuffer);
  igFree(_extraTexCoordBuffer);
  _vbuffer = nullptr;
  _extraTexCoordBuffer = nullptr;
  _type = 0;
}

void igPSPVertexArray1_1::freeComponentTable() {
  if (_vdata) {
    // The entries go before the table, which holds the pointers to them. The blend blocks have
    // fields of their own and are freed even when there is no table.
    for (unsigned int entry = 0; entry < kComponentTableEntries; ++entry) freeComponentEntry(entry);
    igFree(_vdata);
    _vdata = nullptr;
  }
  igFree(_blendWeights);
  igFree(_blendIndices);
  _blendWeights = nullptr;
  _blendIndices = nullptr;
}

// Does not wait for the GE; userRelease() does that before calling it. Setting `_numVerts` to 0 is
// what lets configureFormat() accept the array again, while usage flags and `_iSequence` are left
// as they are.
void igPSPVertexArray1_1::empty() {
  freeGEBuffers();
  freeScaleMatrices();
  freeComponentTable();
  _numVerts = 0;
  _vtype = 0;
  _vertexFormat = igVertexFormat{};
  _softwareSkinning = false;
}

void igPSPVertexArray1_1::userRelease() {
  // The GE may still be reading the buffers of the last draw.
  waitForGESequence(static_cast<uint32_t>(_iSequence));
  // Runs before the base class's release, which then finds no table, no blend blocks and no
  // vertices.
  empty();
  igVertexArray1_1::userRelease();
}

// --- Configuration -----------------------------------------------------------------------

int igPSPVertexArray1_1::configureFormat(const igVertexFormat* format, unsigned int count, unsigned int usage) {
  igMemoryPool* pool = getStoragePool();
  if (_numVerts != 0 || count == 0 || !format) return 0;
  // A copy, so the sizes computed here and the format stored later agree even if `format` points
  // into this array, whose own format changes on the way.
  const igVertexFormat wanted = *format;
  const uint32_t weights = wanted.getWeightCount();
  // Without blend data yet, one matrix a weight.
  const uint32_t matrices = countBlendMatrices(nullptr, count, 0, weights);
  // Decides where the weights live: in separate blend blocks when the processor skins, otherwise
  // inside the GE vertices.
  const bool skinning = needsSoftwareSkinning(weights, matrices);
  const igGEVertexLayout layout = computeLayout(wanted._value, matrices, skinning);
  const unsigned int bufferBytes = blockBytes(count, layout.stride);
  const unsigned int sets = textureSetsOf(wanted);
  // Set 0 is part of the GE vertex, so only the others need room here, at 8 bytes a vertex: 100
  // vertices with 3 sets take 100 * 8 * 2 = 1600 bytes.
  const unsigned int extraBytes = sets > 1 ? blockBytes(uint64_t{count} * 8, sets - 1) : 0;
  const unsigned int weightBytes = skinning ? blockBytes(count, 4 * weights) : 0;
  const unsigned int indexBytes = skinning ? blockBytes(count, wanted.getIndexCount()) : 0;
  // A size of 0 can mean either "not needed" or "too large", so each optional size is tested
  // together with the condition that asks for it.
  if (bufferBytes == 0 || (sets > 1 && extraBytes == 0) || (skinning && weightBytes == 0) ||
      (skinning && wanted.getIndexCount() && indexBytes == 0))
    return 0;

  // Everything is allocated before the array changes, so that a failure leaves it as it was.
  void** table = static_cast<void**>(igMallocFromPool(kTableBytes, pool));
  auto* buffer = static_cast<uint8_t*>(igMallocAlignedFromPool(bufferBytes, kBufferAlignment, pool));
  auto* extra =
      extraBytes ? static_cast<uint8_t*>(igMallocAlignedFromPool(extraBytes, kBufferAlignment, pool)) : nullptr;
  auto* blendWeights =
      weightBytes ? static_cast<float*>(igMallocAlignedFromPool(weightBytes, kBufferAlignment, pool)) : nullptr;
  auto* blendIndices =
      indexBytes ? static_cast<uint8_t*>(igMallocAlignedFromPool(indexBytes, kBufferAlignment, pool)) : nullptr;
  // An optional block that is null counts as a failure only when its size is not 0.
  const bool allocated =
      table && buffer && (extra || !extraBytes) && (blendWeights || !weightBytes) && (blendIndices || !indexBytes);
  if (!allocated) {
    igFree(table);
    igFree(buffer);
    igFree(extra);
    igFree(blendWeights);
    igFree(blendIndices);
    return 0;
  }
  // A null entry stands for an absent array, so the table must start cleared before entries are
  // looked up or freed.
  std::memset(table, 0, kTableBytes);
  std::memset(buffer, 0, bufferBytes);
  if (blendWeights) std::memset(blendWeights, 0, weightBytes);
  if (blendIndices) std::memset(blendIndices, 0, indexBytes);

  // A table left by an empty array read from a file goes.
  const igVertexFormat oldFormat = _vertexFormat;
  const unsigned int oldUsage = _usageFlags;
  // The old storage is freed before the new pointers are stored, since both calls work on the
  // fields and would otherwise free the new blocks. freeGEBuffers() also resets `_type`, so
  // setGELayout() has to come later.
  freeComponentTable();
  freeGEBuffers();
  _vdata = table;
  _vbuffer = buffer;
  _extraTexCoordBuffer = extra;
  _blendWeights = blendWeights;
  _blendIndices = blendIndices;
  _numVerts = count;
  _vertexFormat = wanted;
  _usageFlags = usage;
  setGELayout(layout);
  _softwareSkinning = skinning;

  // These two take no arguments and have only the array's own state to work from, so the count,
  // the format and the table are set first. A negative result means failure.
  const int spriteBytes = allocatePointSpriteData();
  const int tangentBytes = allocateBinormalTangentData();
  if (spriteBytes < 0 || tangentBytes < 0 || !makeScaleMatrices() ||
      (wanted.getSpriteMode() && !getComponentEntry(kSpriteSizeEntry)) ||
      (wanted.hasVertexScalar() && !getComponentEntry(kVertexScalarEntry)) ||
      (wanted.hasBinormals() && !getComponentEntry(kBinormalEntry)) ||
      (wanted.hasTangents() && !getComponentEntry(kTangentEntry))) {
    // Frees the blocks just installed. It also clears the format, so the saved one is put back
    // afterwards.
    empty();
    _vertexFormat = oldFormat;
    _usageFlags = oldUsage;
    return 0;
  }
  // Locks of such an array write through the uncached view: nothing of it may linger in the cache.
  if (_usageFlags & kUsageUncached) sceKernelDcacheWritebackAll();
  // The scale matrices are not counted. For 100 vertices of stride 24 with 2 texture sets and no
  // processor skinning, the sum is 2400 + 800 + kTableBytes, plus what the two helpers allocated.
  return static_cast<int>(bufferBytes + kTableBytes + extraBytes + weightBytes + indexBytes) + spriteBytes +
         tangentBytes;
}

// --- Locks ---------------------------------------------------------------------------------

void igPSPVertexArray1_1::lockComponent(igVertexComponentAccess* access, int) {
  const unsigned int first = access->_firstVertex;
  // A count of 0 asks for the rest of the array and is replaced in the caller's structure: with
  // 100 vertices and a first vertex of 40 it becomes 60.
  if (access->_vertexCount == 0) access->_vertexCount = _numVerts - first;
  access->_spare = 0;
  // Components in the GE buffer are interleaved, so they share the stride of the whole vertex;
  // `extra` is a byte offset within the component.
  auto inGE = [&](int which, unsigned int extra) {
    access->_data = _vbuffer ? component(first, which) + extra : nullptr;
    access->_stride = _stride;
  };
  // Table arrays are tightly packed with three floats a vertex, so vertex 5 starts 60 bytes into
  // the block.
  auto inTable = [&](unsigned int entry) {
    auto* block = static_cast<uint8_t*>(getComponentEntry(entry));
    access->_data = block ? block + 12 * first : nullptr;
    access->_stride = 12;
  };
  switch (access->_componentType) {
    case igVertexComponentAccess::kPosition:
      inGE(kGEPosition, 0);
      break;
    case igVertexComponentAccess::kNormal:
      inGE(kGENormal, 0);
      break;
    case igVertexComponentAccess::kColor:
      inGE(kGEColour, 0);
      break;
    case igVertexComponentAccess::kTextureCoord:
      inGE(kGETexture, 0);
      break;
    case igVertexComponentAccess::kBlendWeight:
      if (!_blendWeights) {
        // Weights are 4 bytes each, so weight 2 lies 8 bytes past the vertex's weight offset.
        inGE(kGEWeight, 4 * access->_componentIndex);
      } else {
        const unsigned int weights = _vertexFormat.getWeightCount();
        // The arithmetic is in floats: with 4 weights a vertex, first vertex 10 and weight 1 give
        // float 41, which is byte 164, and the stride is 16 bytes.
        access->_data = _blendWeights + first * weights + access->_componentIndex;
        access->_stride = 4 * weights;
      }
      break;
    case igVertexComponentAccess::kBlendIndex: {
      const unsigned int indices = _vertexFormat.getIndexCount();
      // Indices are single bytes: with 4 a vertex, first vertex 10 and index 1 give byte 41.
      // Without a block the data pointer is null, though the stride is still set.
      access->_data = _blendIndices ? _blendIndices + first * indices + access->_componentIndex : nullptr;
      access->_stride = indices;
      break;
    }
    case igVertexComponentAccess::kBinormal:
      inTable(kBinormalEntry);
      break;
    case igVertexComponentAccess::kTangent:
      inTable(kTangentEntry);
      break;
    // Other component types leave `_data` and `_stride` as the caller passed them.
    default:
      break;
  }
  if ((_usageFlags & kUsageUncached) && access->_data) {
    // The GE may be reading the array: the processor writes past the cache,
    // and only once the GE has finished the last list that drew it.
    waitForGESequence(static_cast<uint32_t>(_iSequence));
    // The range covers the locked vertices, for example 24 * 60 = 1440 bytes. The count can still
    // be 0 when the first vertex equals `_numVerts`, and the range then spans one stride.
    access->_data = uncachedView(access->_data, access->_stride * (access->_vertexCount ? access->_vertexCount : 1));
  }
}

void igPSPVertexArray1_1::unlockComponent(igVertexComponentAccess*, int) {
  // Writes through the cache reach the memory the GE reads.
  if (!(_usageFlags & kUsageUncached)) sceKernelDcacheWritebackAll();
}

// --- Accessors -----------------------------------------------------------------------------

void igPSPVertexArray1_1::setPosition(unsigned int vertex, const Math::igVec3f& position) {
  // The three floats are stored as given, without applying `_vertScale`. component() checks
  // neither the vertex number nor that a buffer exists, so the caller must. The setters do no
  // cache write-back; unlockComponent() does it for arrays without the uncached flag.
  std::memcpy(component(vertex, kGEPosition), &position, 12);
}
void igPSPVertexArray1_1::getPosition(unsigned int vertex, Math::igVec3f* position) {
  std::memcpy(position, component(vertex, kGEPosition), 12);
}
// Points into the interleaved buffer: the next vertex's position is `_stride` bytes further on,
// not three floats. The pointer dies when the GE buffer is freed, as unpack() does when the array
// is written to a file.
float* igPSPVertexArray1_1::getPositionPointer(unsigned int vertex) {
  return reinterpret_cast<float*>(component(vertex, kGEPosition));
}

void igPSPVertexArray1_1::setNormal(unsigned int vertex, const Math::igVec3f& normal) {
  std::memcpy(component(vertex, kGENormal), &normal, 12);
}
void igPSPVertexArray1_1::getNormal(unsigned int vertex, Math::igVec3f* normal) {
  std::memcpy(normal, component(vertex, kGENormal), 12);
}
float* igPSPVertexArray1_1::getNormalPointer(unsigned int vertex) {
  return reinterpret_cast<float*>(component(vertex, kGENormal));
}

void igPSPVertexArray1_1::setColor(unsigned int vertex, uint32_t color) {
  std::memcpy(component(vertex, kGEColour), &color, 4);
}
void igPSPVertexArray1_1::setColorVec4(unsigned int vertex, const Math::igVec4f& color) {
  setColor(vertex, Math::igVec4f::packColor(color, 1));
}
uint32_t igPSPVertexArray1_1::getColor(unsigned int vertex) {
  uint32_t color;
  std::memcpy(&color, component(vertex, kGEColour), 4);
  return color;
}
void igPSPVertexArray1_1::getColorVec4(unsigned int vertex, Math::igVec4f* color) {
  // The lowest byte becomes x and the highest w, each divided by 255: 0xFF800000 gives x and y 0,
  // z about 0.502 and w about 1.
  const uint32_t word = getColor(vertex);
  constexpr float kByte = 1.0f / 255.0f;
  color->x = static_cast<float>(word & 0xFF) * kByte;
  color->y = static_cast<float>((word >> 8) & 0xFF) * kByte;
  color->z = static_cast<float>((word >> 16) & 0xFF) * kByte;
  color->w = static_cast<float>(word >> 24) * kByte;
}

void igPSPVertexArray1_1::setBlendWeight(unsigned int weight, unsigned int vertex, float value) {
  // A null `_blendWeights` means the weights are in the GE vertices, where slot `weight` lies 4 *
  // weight bytes past the weight offset.
  if (_blendWeights)
    igVertexArray1_1::setBlendWeight(weight, vertex, value);
  else
    std::memcpy(component(vertex, kGEWeight) + 4 * weight, &value, 4);
}
float igPSPVertexArray1_1::getBlendWeight(unsigned int weight, unsigned int vertex) {
  if (_blendWeights) return igVertexArray1_1::getBlendWeight(weight, vertex);
  float value;
  std::memcpy(&value, component(vertex, kGEWeight) + 4 * weight, 4);
  return value;
}

void igPSPVertexArray1_1::setBlendIndex(unsigned int slot, unsigned int vertex, unsigned char index) {
  if (_blendIndices) igVertexArray1_1::setBlendIndex(slot, vertex, index);
}
unsigned char igPSPVertexArray1_1::getBlendIndex(unsigned int slot, unsigned int vertex) {
  if (_blendIndices) return igVertexArray1_1::getBlendIndex(slot, vertex);
  return static_cast<unsigned char>(slot);
}

void igPSPVertexArray1_1::setTextureCoord(unsigned int, unsigned int vertex, const Math::igVec2f& coord) {
  // Sets after the first are kept in `_extraTexCoordBuffer`, which the texture coordinate
  // accessors do not reach.
  std::memcpy(component(vertex, kGETexture), &coord, 8);
}
void igPSPVertexArray1_1::getTextureCoord(unsigned int, unsigned int vertex, Math::igVec2f* coord) {
  std::memcpy(coord, component(vertex, kGETexture), 8);
}
float* igPSPVertexArray1_1::getTextureCoordPointer(unsigned int, unsigned int vertex) {
  return reinterpret_cast<float*>(component(vertex, kGETexture));
}

// --- Files: the component form --------------------------------------------------------------

bool igPSPVertexArray1_1::blocksMatchCounts() {
  // pack() copies by vertex count without looking at block sizes, so this check has to pass before
  // it runs; it keeps a file whose counts exceed its blocks from causing reads past their ends.
  const unsigned int count = _numVerts;
  // A required size of 0 fails too, which covers both a product too large for blockBytes() and a
  // zero vertex count.
  auto holds = [](void* block, unsigned int bytes) { return block && bytes && igGetSize(block) >= bytes; };
  if (!_vdata) return false;
  const uint32_t componentBits = _vertexFormat._value;
  // The format can name more sets than the table has entries for; with 6 sets named, the first 4
  // are checked.
  const unsigned int sets =
      textureSetsOf(_vertexFormat) < kTableTextureSets ? textureSetsOf(_vertexFormat) : kTableTextureSets;
  struct Need {
    bool wanted;
    unsigned int entry;
  } needs[] = {
      {(componentBits & igVertexFormat::kPositions) != 0, kPositionEntry},
      {(componentBits & igVertexFormat::kNormals) != 0, kNormalEntry},
      {(componentBits & igVertexFormat::kColors) != 0, kColorEntry},
      {_vertexFormat.getSpriteMode() != 0, kSpriteSizeEntry},
      {_vertexFormat.hasBinormals(), kBinormalEntry},
      {_vertexFormat.hasTangents(), kTangentEntry},
      {_vertexFormat.hasVertexScalar(), kVertexScalarEntry},
  };
  for (const Need& need : needs)
    if (need.wanted && !holds(_vdata[need.entry], blockBytes(count, getComponentEntrySize(need.entry, _vertexFormat))))
      return false;
  // With 100 vertices each set needs a block of at least 800 bytes.
  for (unsigned int set = 0; set < sets; ++set)
    if (!holds(_vdata[kTextureEntry + set], blockBytes(count, 8))) return false;
  if (_vertexFormat.getWeightCount() && !holds(_blendWeights, blockBytes(count, 4 * _vertexFormat.getWeightCount())))
    return false;
  // A missing index block is accepted, unlike missing weights, because pack() then works with an
  // index count of 0.
  if (_vertexFormat.getIndexCount() && _blendIndices &&
      !holds(_blendIndices, blockBytes(count, _vertexFormat.getIndexCount())))
    return false;
  return true;
}

bool igPSPVertexArray1_1::pack() {
  igMemoryPool* pool = getStoragePool();
  const unsigned int count = _numVerts;
  const uint32_t weights = _vertexFormat.getWeightCount();
  const uint32_t indices = _blendIndices ? _vertexFormat.getIndexCount() : 0;
  // Unlike in configureFormat(), index data may exist by now, so the matrix count, and with it the
  // choice of processor skinning and the layout, can differ from what the weight count alone would
  // give.
  const uint32_t matrices = countBlendMatrices(_blendIndices, count, indices, weights);
  const bool skinning = needsSoftwareSkinning(weights, matrices);
  const igGEVertexLayout layout = computeLayout(_vertexFormat._value, matrices, skinning);
  const unsigned int sets = textureSetsOf(_vertexFormat);
  const unsigned int bufferBytes = blockBytes(count, layout.stride);
  const unsigned int extraBytes = sets > 1 ? blockBytes(uint64_t{count} * 8, sets - 1) : 0;
  if (bufferBytes == 0 || (sets > 1 && extraBytes == 0)) return false;
  // Also sets `_type` to 0, so the new layout must be stored after this call.
  freeGEBuffers();
  _vbuffer = static_cast<uint8_t*>(igMallocAlignedFromPool(bufferBytes, kBufferAlignment, pool));
  if (extraBytes)
    _extraTexCoordBuffer = static_cast<uint8_t*>(igMallocAlignedFromPool(extraBytes, kBufferAlignment, pool));
  // A failure here leaves the array half built; userReadMemory() answers it with empty(), which
  // frees whatever was allocated.
  if (!_vbuffer || (extraBytes && !_extraTexCoordBuffer) || !makeScaleMatrices()) return false;
  // Gaps between components that the packing does not write then hold zero.
  std::memset(_vbuffer, 0, bufferBytes);
  if (extraBytes) std::memset(_extraTexCoordBuffer, 0, extraBytes);
  setGELayout(layout);
  _softwareSkinning = skinning;

  igGEVertexComponents source;
  source.positions = static_cast<float*>(_vdata[kPositionEntry]);
  source.normals = static_cast<float*>(_vdata[kNormalEntry]);
  source.colours = static_cast<uint32_t*>(_vdata[kColorEntry]);
  source.texCoords = sets ? static_cast<float*>(_vdata[kTextureEntry]) : nullptr;
  // When the processor skins, the weights are withheld from the packing and stay in the blend
  // block.
  source.weights = skinning ? nullptr : _blendWeights;
  source.indices = _blendIndices;
  source.weightCount = weights;
  source.indexCount = indices;
  packVertices(_vbuffer, count, layout, source);
  // Sets past the component form's four stay cleared.
  for (unsigned int set = 1; set < sets && set < kTableTextureSets; ++set)
    std::memcpy(_extraTexCoordBuffer + (set - 1) * count * 8, _vdata[kTextureEntry + set], count * 8);

  // The component arrays read from a file are the array's own by now (the
  // reader handed them over): those the GE vertices replace are freed.
  if (weights && !skinning) {
    igFree(_blendWeights);
    igFree(_blendIndices);
    // From here on the null pointer sends the weight accessors and lockComponent() to the GE's
    // weight slots.
    _blendWeights = nullptr;
    _blendIndices = nullptr;
  }
  // The processor skins from the separate positions and normals.
  if (!skinning) {
    freeComponentEntry(kPositionEntry);
    freeComponentEntry(kNormalEntry);
  }
  freeComponentEntry(kColorEntry);
  // Ends with the fourth texture set. Set 0 was packed and the others copied above, so freeing
  // them must come last.
  for (unsigned int entry = kBlendWeightEntry; entry < kTextureEntry + kTableTextureSets; ++entry)
    freeComponentEntry(entry);
  return true;
}

void igPSPVertexArray1_1::userReadMemory(igMetaObject* meta) {
  // The base class's reading step runs only for igVertexArray's stored form; an array stored in
  // the component form goes straight on to packing.
  if (meta == igVertexArray::getClassMeta()) igVertexArray1_1::userReadMemory(meta);
  getStoragePool();
  if (_numVerts == 0 && !_vdata) return;
  // The order matters: the table is grown before blocksMatchCounts() indexes it, and the blocks
  // are checked before pack() reads them. A table without vertices is dropped as well.
  if (!growComponentTable() || _numVerts == 0 || !blocksMatchCounts() || !pack()) empty();
}

void igPSPVertexArray1_1::unpack() {
  igMemoryPool* pool = getStoragePool();
  const unsigned int count = _numVerts;
  // Read before freeGEBuffers() resets `_type` at the end.
  const uint32_t geWeights = geWeightCount(_type);
  // The GE's weight slots become the weights, one index a slot; weights the
  // processor skins are in the blend blocks already.
  if (geWeights) {
    // The format must agree with the blocks made below: 4 weight slots and 100 vertices give 1600
    // bytes of weights and 400 of indices.
    _vertexFormat.setWeightCount(geWeights);
    _vertexFormat.setIndexCount(geWeights);
    igFree(_blendWeights);
    igFree(_blendIndices);
    _blendWeights = static_cast<float*>(igMallocAlignedFromPool(count * geWeights * 4, kBufferAlignment, pool));
    _blendIndices = static_cast<uint8_t*>(igMallocAlignedFromPool(count * geWeights, kBufferAlignment, pool));
  }
  // Only sets the table has entries for are written out; a format naming 6 keeps the data of 4.
  const unsigned int sets =
      textureSetsOf(_vertexFormat) < kTableTextureSets ? textureSetsOf(_vertexFormat) : kTableTextureSets;
  // An array already in the table is reused, such as the positions and normals that pack() keeps
  // for processor skinning; a missing one is allocated and stored in its entry.
  auto ensure = [&](unsigned int entry, bool wanted) -> void* {
    if (!wanted) return nullptr;
    if (!_vdata[entry]) _vdata[entry] = igMallocFromPool(count * getComponentEntrySize(entry, _vertexFormat), pool);
    return _vdata[entry];
  };
  igGEVertexComponents target;
  target.positions = static_cast<float*>(ensure(kPositionEntry, _vertexFormat.hasPositions()));
  target.normals = static_cast<float*>(ensure(kNormalEntry, _vertexFormat.hasNormals()));
  target.colours = static_cast<uint32_t*>(ensure(kColorEntry, _vertexFormat.hasColors()));
  target.texCoords = static_cast<float*>(ensure(kTextureEntry, sets > 0));
  target.weights = geWeights ? _blendWeights : nullptr;
  target.indices = geWeights ? _blendIndices : nullptr;
  // The counts follow the pointers, so a block that could not be allocated is paired with a count
  // of 0.
  target.weightCount = target.weights ? geWeights : 0;
  target.indexCount = target.indices ? geWeights : 0;
  unpackVertices(_vbuffer, count, getGELayout(), target);
  for (unsigned int set = 1; set < sets; ++set)
    if (void* entry = ensure(kTextureEntry + set, true))
      std::memcpy(entry, _extraTexCoordBuffer + (set - 1) * count * 8, count * 8);
  // Must come last, as both the unpacking and the copy loop read these buffers. The accessors that
  // go through component() have no storage until the array is packed again.
  freeGEBuffers();
}

void igPSPVertexArray1_1::userSetWriteProxy(igMetaObject* meta) {
  igVertexArray1_1::userSetWriteProxy(meta);
  // Once unpacked, `_vbuffer` is null, so a second call does not convert again.
  if (_vbuffer && _vdata && _numVerts) unpack();
}

}  // namespace Gap::Gfx
