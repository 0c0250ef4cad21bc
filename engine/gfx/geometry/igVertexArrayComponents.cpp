// The component form of vertex arrays: one array per component in the
// component table, interleaved blend data, and the format words.
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/gfx/geometry/igVertexArray.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

unsigned int countBits(unsigned int bits) { return static_cast<unsigned int>(__builtin_popcount(bits)); }

unsigned int smaller(unsigned int a, unsigned int b) { return a < b ? a : b; }

}  // namespace

// --- Formats --------------------------------------------------------------------------

igVertexFormat igVertexArray1_1::componentMaskToFormat(unsigned int mask) {
  // Presence and number are read differently: either bit of a pair turns positions or normals on,
  // while weights, indices and texture sets are counted by set bits, whatever their place. Mask
  // 0x10305 gives positions (0x1), normals (0x4), two weights (0x300), no indices and one texture
  // set (0x10000).
  igVertexFormat format;
  if (mask & 0x3) format._value |= igVertexFormat::kPositions;
  if (mask & 0xC) format._value |= igVertexFormat::kNormals;
  if (mask & 0xF0) format._value |= igVertexFormat::kColors;
  format.setWeightCount(countBits((mask >> 8) & 0xF));
  format.setIndexCount(countBits((mask >> 12) & 0xF));
  format.setTextureSetCount(countBits((mask >> 16) & 0xF));
  return format;
}

igVertexFormat igVertexArray1_1::intersectFormats(const igVertexFormat& a, const igVertexFormat& b) {
  igVertexFormat both{a._value & b._value};
  // The AND above suits flags but not counts: 1 & 2 would give 0 where the common count is 1. Each
  // count is therefore set again to the smaller of the two.
  both.setWeightCount(smaller(a.getWeightCount(), b.getWeightCount()));
  both.setIndexCount(smaller(a.getIndexCount(), b.getIndexCount()));
  both.setTextureSetCount(smaller(a.getTextureSetCount(), b.getTextureSetCount()));
  return both;
}

unsigned int igVertexArray1_1::getComponentEntrySize(unsigned int entry, const igVertexFormat& format) {
  switch (entry) {
    case kPositionEntry:
    case kBinormalEntry:
    case kTangentEntry:
      return 12;
    case kNormalEntry:
      // The normal entry takes 36 bytes a vertex once either other frame vector is present, so 10
      // vertices need 360 bytes instead of 120. Binormals and tangents still have entries of their
      // own, which the accessors below use.
      return format.hasBinormals() || format.hasTangents() ? 36 : 12;
    case kColorEntry:
    case kVertexScalarEntry:
      return 4;
    case kSpriteSizeEntry:
      return 4 * format.getSpriteMode();
    case kSpriteReservedEntry:
      return 0;
    default:
      if (entry >= kTextureEntry && entry < kTextureEntry + kComponentSlots) return 8;
      // Per-weight and per-index entries occur only in the stored mask form; component form data
      // lives in the two interleaved blend blocks, sized from the format's counts instead.
      if (entry >= kBlendWeightEntry && entry < kBlendWeightEntry + kComponentSlots) return 4;
      if (entry >= kBlendIndexEntry && entry < kBlendIndexEntry + kComponentSlots) return 1;
      return 0;
  }
}

// --- Allocation -------------------------------------------------------------------------

void igVertexArray1_1::freeComponentEntry(unsigned int entry) {
  if (!_vdata || !_vdata[entry]) return;
  igFree(_vdata[entry]);
  // Clearing the entry lets the free functions run again over the same table without freeing a
  // block twice.
  _vdata[entry] = nullptr;
}

namespace {

// Sizes beyond this are refused rather than wrapped.
constexpr uint64_t kLargestBlock = 0x7FFFFFFF;

// Allocates `bytes` into the entry from the pool; false when the pool gives
// nothing for a non-empty size, or the size is past what a block holds.
bool allocateEntry(void** table, unsigned int entry, uint64_t bytes, igMemoryPool* pool) {
  // The limit is tested on the 64-bit size before the narrowing cast. The old pointer is
  // overwritten without being freed, so an entry must be released before it is allocated again.
  // Zero bytes leave null and still count as success.
  table[entry] = bytes && bytes <= kLargestBlock ? igMallocFromPool(static_cast<unsigned int>(bytes), pool) : nullptr;
  return bytes == 0 || table[entry] != nullptr;
}

// The bytes of `count` vertices of `perVertex` bytes, wide enough not to wrap.
uint64_t bytesOf(unsigned int count, uint64_t perVertex) { return perVertex * count; }

}  // namespace

// Returns the byte total of all components, or -1. For 100 vertices with positions, two weights
// and one texture set that is 1200 + 800 + 800 = 2800. A failure does not stop or undo the other
// allocations: what was obtained stays in place until freeComponentArrays releases it.
int igVertexArray1_1::allocateComponentArrays() {
  igMemoryPool* pool = getStoragePool();
  if (!_vdata) return -1;
  const igVertexFormat format = _vertexFormat;
  uint64_t total = 0;
  bool sound = true;
  auto plain = [&](unsigned int entry) {
    const uint64_t bytes = bytesOf(_numVerts, getComponentEntrySize(entry, format));
    // The allocation stands left of && so that it runs even after an earlier failure; the other
    // way round, later entries would keep whatever pointer they held.
    sound = allocateEntry(_vdata, entry, bytes, pool) && sound;
    total += bytes;
  };
  if (format.hasPositions()) plain(kPositionEntry);
  if (format.hasNormals()) plain(kNormalEntry);
  if (format.hasColors()) plain(kColorEntry);
  // The cap keeps a format with more sets than slots from writing into table entries beyond the
  // texture range.
  for (unsigned int set = 0; set < smaller(format.getTextureSetCount(), kComponentSlots); ++set)
    plain(kTextureEntry + set);
  const uint64_t weightBytes = bytesOf(_numVerts, 4ull * format.getWeightCount());
  // Unlike table entries, a blend block that already exists is kept, though its bytes still count
  // in the total.
  if (weightBytes && !_blendWeights) {
    _blendWeights = weightBytes <= kLargestBlock
                        ? static_cast<float*>(igMallocAlignedFromPool(static_cast<unsigned int>(weightBytes), 16, pool))
                        : nullptr;
    sound = _blendWeights && sound;
  }
  total += weightBytes;
  const uint64_t indexBytes = bytesOf(_numVerts, format.getIndexCount());
  if (indexBytes && !_blendIndices) {
    _blendIndices =
        indexBytes <= kLargestBlock
            ? static_cast<unsigned char*>(igMallocAlignedFromPool(static_cast<unsigned int>(indexBytes), 16, pool))
            : nullptr;
    sound = _blendIndices && sound;
  }
  total += indexBytes;
  const int sprites = allocatePointSpriteData();
  const int frames = allocateBinormalTangentData();
  // The negative results are tested before the sum, since a -1 would simply be absorbed: 2800 and
  // -1 would pass as 2799. The limit on the sum keeps the returned int from overflowing.
  if (!sound || sprites < 0 || frames < 0 || total + sprites + frames > kLargestBlock) return -1;
  return static_cast<int>(total + sprites + frames);
}

// The number of texture entries released comes from the current format, so call this before
// changing `_vertexFormat`; sets beyond a lowered count would stay allocated.
void igVertexArray1_1::freeComponentArrays() {
  freeComponentEntry(kPositionEntry);
  freeComponentEntry(kNormalEntry);
  freeComponentEntry(kColorEntry);
  igFree(_blendWeights);
  _blendWeights = nullptr;
  igFree(_blendIndices);
  _blendIndices = nullptr;
  for (unsigned int set = 0; set < smaller(_vertexFormat.getTextureSetCount(), kComponentSlots); ++set)
    freeComponentEntry(kTextureEntry + set);
  freePointSpriteData();
  freeBinormalTangentData();
}

// Returns the bytes allocated, 0 when there is no table, or -1 on failure. Mode 1 takes 4 bytes a
// vertex and mode 2 takes 8.
int igVertexArray1_1::allocatePointSpriteData() {
  if (!_vdata) return 0;
  igMemoryPool* pool = getStoragePool();
  uint64_t total = 0;
  bool sound = true;
  if (const unsigned int mode = _vertexFormat.getSpriteMode()) {
    const uint64_t bytes = bytesOf(_numVerts, 4ull * mode);
    sound = allocateEntry(_vdata, kSpriteSizeEntry, bytes, pool);
    total += bytes;
  }
  _vdata[kSpriteReservedEntry] = nullptr;
  if (_vertexFormat.hasVertexScalar()) {
    const uint64_t bytes = bytesOf(_numVerts, 4);
    sound = allocateEntry(_vdata, kVertexScalarEntry, bytes, pool) && sound;
    total += bytes;
  }
  return sound && total <= kLargestBlock ? static_cast<int>(total) : -1;
}

void igVertexArray1_1::freePointSpriteData() {
  freeComponentEntry(kSpriteReservedEntry);
  freeComponentEntry(kSpriteSizeEntry);
  freeComponentEntry(kVertexScalarEntry);
}

// Each component present adds 12 bytes a vertex, so 100 vertices with both return 2400. The return
// values follow allocatePointSpriteData.
int igVertexArray1_1::allocateBinormalTangentData() {
  if (!_vdata) return 0;
  igMemoryPool* pool = getStoragePool();
  const uint64_t bytes = bytesOf(_numVerts, 12);
  uint64_t total = 0;
  bool sound = true;
  if (_vertexFormat.hasBinormals()) {
    sound = allocateEntry(_vdata, kBinormalEntry, bytes, pool);
    total += bytes;
  }
  if (_vertexFormat.hasTangents()) {
    sound = allocateEntry(_vdata, kTangentEntry, bytes, pool) && sound;
    total += bytes;
  }
  return sound && total <= kLargestBlock ? static_cast<int>(total) : -1;
}

void igVertexArray1_1::freeBinormalTangentData() {
  freeComponentEntry(kBinormalEntry);
  freeComponentEntry(kTangentEntry);
}

// --- Blend data ---------------------------------------------------------------------------

void igVertexArray1_1::setBlendWeight(unsigned int weight, unsigned int vertex, float value) {
  // Weights of one vertex lie side by side: with three per vertex, weight 1 of vertex 5 is element
  // 5 x 3 + 1 = 16. Changing the format's weight count therefore moves every vertex but the first.
  // Neither the block nor the range is checked.
  _blendWeights[vertex * _vertexFormat.getWeightCount() + weight] = value;
}

float igVertexArray1_1::getBlendWeight(unsigned int weight, unsigned int vertex) {
  return _blendWeights[vertex * _vertexFormat.getWeightCount() + weight];
}

void igVertexArray1_1::setBlendIndex(unsigned int slot, unsigned int vertex, unsigned char index) {
  _blendIndices[vertex * _vertexFormat.getIndexCount() + slot] = index;
}

unsigned char igVertexArray1_1::getBlendIndex(unsigned int slot, unsigned int vertex) {
  return _blendIndices[vertex * _vertexFormat.getIndexCount() + slot];
}

void igVertexArray1_1::normalizeBlendWeights() {
  const unsigned int count = _vertexFormat.getWeightCount();
  if (count == 0) return;
  for (unsigned int v = 0; v < _numVerts; ++v) {
    float sum = 0.0f;
    for (unsigned int w = 0; w + 1 < count; ++w) sum += getBlendWeight(w, v);
    const float last = 1.0f - sum;
    setBlendWeight(count - 1, v, last < 0.0f ? 0.0f : last);
  }
}

// --- Sprite sizes and vertex scalars --------------------------------------------------------

void igVertexArray1_1::setPointSpriteSize(unsigned int vertex, float size) {
  // Sizes are stored halved and doubled again on reading, so 8 is held as 4; code that reads the
  // entry directly sees the half size. The entry must exist and hold one float a vertex.
  static_cast<float*>(_vdata[kSpriteSizeEntry])[vertex] = size * 0.5f;
}

float igVertexArray1_1::getPointSpriteSize(unsigned int vertex) {
  return static_cast<float*>(_vdata[kSpriteSizeEntry])[vertex] * 2.0f;
}

void igVertexArray1_1::setPointSpriteSize2(unsigned int vertex, const Math::igVec2f& size) {
  // Two floats a vertex, the mode 2 layout; on a mode 1 block the upper half of the vertices would
  // fall past its end.
  float* pair = static_cast<float*>(_vdata[kSpriteSizeEntry]) + 2 * vertex;
  pair[0] = size.x * 0.5f;
  pair[1] = size.y * 0.5f;
}

void igVertexArray1_1::getPointSpriteSize2(unsigned int vertex, Math::igVec2f* size) {
  const float* pair = static_cast<float*>(_vdata[kSpriteSizeEntry]) + 2 * vertex;
  size->x = pair[0] * 2.0f;
  size->y = pair[1] * 2.0f;
}

void igVertexArray1_1::setVertexScalar(unsigned int vertex, float scalar) {
  // Stored unscaled, unlike sprite sizes. The entry must have been allocated, which needs the
  // format's vertex scalar flag.
  static_cast<float*>(_vdata[kVertexScalarEntry])[vertex] = scalar;
}

float igVertexArray1_1::getVertexScalar(unsigned int vertex) {
  return static_cast<float*>(_vdata[kVertexScalarEntry])[vertex];
}

// --- Binormals and tangents ------------------------------------------------------------------

namespace {

// Element `vertex` of a 12-byte-per-vertex entry, or null when the format
// lacks the component.
float* frameElement(void** table, unsigned int entry, bool present, unsigned int vertex) {
  // The format flag decides as well as the block, so data left in an entry is ignored once its
  // flag is off. The vertex number is not checked.
  if (!present || !table || !table[entry]) return nullptr;
  return static_cast<float*>(table[entry]) + 3 * vertex;
}

void storeVec3(float* at, const Math::igVec3f& value) {
  if (!at) return;
  at[0] = value.x;
  at[1] = value.y;
  at[2] = value.z;
}

void loadVec3(const float* at, Math::igVec3f* value) {
  // Without the component the caller's vector keeps its old value, so set it beforehand if a
  // default matters.
  if (!at) return;
  value->x = at[0];
  value->y = at[1];
  value->z = at[2];
}

}  // namespace

float* igVertexArray1_1::getBinormalPointer(unsigned int vertex) {
  return frameElement(_vdata, kBinormalEntry, _vertexFormat.hasBinormals(), vertex);
}

void igVertexArray1_1::setBinormal(unsigned int vertex, const Math::igVec3f& binormal) {
  // The qualified call always uses this class's own lookup, even if a derived class overrides the
  // pointer getter. A missing component yields null, and the store is then skipped.
  storeVec3(igVertexArray1_1::getBinormalPointer(vertex), binormal);
}

void igVertexArray1_1::getBinormal(unsigned int vertex, Math::igVec3f* binormal) {
  loadVec3(igVertexArray1_1::getBinormalPointer(vertex), binormal);
}

float* igVertexArray1_1::getTangentPointer(unsigned int vertex) {
  return frameElement(_vdata, kTangentEntry, _vertexFormat.hasTangents(), vertex);
}

void igVertexArray1_1::setTangent(unsigned int vertex, const Math::igVec3f& tangent) {
  storeVec3(igVertexArray1_1::getTangentPointer(vertex), tangent);
}

void igVertexArray1_1::getTangent(unsigned int vertex, Math::igVec3f* tangent) {
  // Depends on the tangent flag alone: a format with binormals but no tangents leaves `tangent`
  // unchanged.
  loadVec3(igVertexArray1_1::getTangentPointer(vertex), tangent);
}

}  // namespace Gap::Gfx
