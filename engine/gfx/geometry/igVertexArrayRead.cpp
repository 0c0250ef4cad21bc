// Vertex arrays read from files: the component form is checked against the
// vertex count before anything reads it, the table is brought to its 20
// entries, and the stored form of igVertexArray is converted.
#include <cstring>
#include <unordered_set>

#include "engine/core/memory/igMemory.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/geometry/igVertexArray.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Bytes the block holds (0 for none).
uint64_t heldBytes(const void* block) { return block ? igGetSize(const_cast<void*>(block)) : 0; }

// A block that must hold `perVertex` bytes for each of `count` vertices.
bool blockFits(const void* block, uint64_t perVertex, unsigned int count) {
  const uint64_t needed = perVertex * count;
  return needed == 0 || heldBytes(block) >= needed;
}

// The format the array's data is laid out by: the stored mask's while the
// array is in the stored form of igVertexArray.
igVertexFormat storedFormat(const igVertexArray1_1& array) {
  return array._vtype ? igVertexArray1_1::componentMaskToFormat(array._vtype) : array._vertexFormat;
}

}  // namespace

void igVertexArray1_1::userPostRead() {
  igVertexArray::userPostRead();
  // Only the blocks' sizes are known before the file's blocks are filled;
  // their entries are checked by checkComponentForm.
  const igVertexFormat format = storedFormat(*this);
  const char* fault = nullptr;
  if (_numVerts && !_vdata)
    fault = "has vertices but no component table";
  else if (_vdata && heldBytes(_vdata) % sizeof(void*) != 0)
    fault = "has a component table of partial entries";
  else if (!blockFits(_blendWeights, 4ull * _vertexFormat.getWeightCount(), _numVerts))
    fault = "has fewer blend weights than its vertices";
  else if (!blockFits(_blendIndices, _vertexFormat.getIndexCount(), _numVerts))
    fault = "has fewer blend indices than its vertices";
  else if (format.getTextureSetCount() > kComponentSlots || format.getSpriteMode() > 2)
    fault = "has a format the component form cannot hold";
  if (!fault) return;
  igReportError("%s: the array of %u vertices %s", getClassName(), _numVerts, fault);
  failRecordRead();
}

bool igVertexArray1_1::growComponentTable() {
  getStoragePool();
  const unsigned int want = kComponentTableEntries * sizeof(void*);
  const unsigned int held = static_cast<unsigned int>(heldBytes(_vdata));
  const unsigned int entries = held / sizeof(void*);
  if (_vdata) dropSharedEntries(entries);
  if (_vdata && entries == kComponentTableEntries && held == want) return true;
  // Blocks of entries beyond the table's 20 would never be freed.
  for (unsigned int i = kComponentTableEntries; i < entries; ++i) {
    igFree(_vdata[i]);
    _vdata[i] = nullptr;
  }
  void** table = static_cast<void**>(_vdata ? igRealloc(_vdata, want) : igMallocFromPool(want, _memPool));
  if (!table) return false;
  const unsigned int kept = entries < kComponentTableEntries ? entries : kComponentTableEntries;
  std::memset(table + kept, 0, (kComponentTableEntries - kept) * sizeof(void*));
  _vdata = table;
  return true;
}

void igVertexArray1_1::dropSharedEntries(unsigned int entries) {
  // A file may name one block in several entries, or name the table or a
  // blend block: each block is freed by one owner, so such entries are
  // dropped unfreed (the count checks then find the component missing).
  std::unordered_set<void*> seen{_vdata, _blendWeights, _blendIndices, _pointSpriteSize};
  for (unsigned int i = 0; i < entries; ++i)
    if (_vdata[i] && !seen.insert(_vdata[i]).second) _vdata[i] = nullptr;
}

bool igVertexArray1_1::checkComponentForm(bool maskForm) {
  const igVertexFormat format = maskForm ? componentMaskToFormat(_vtype) : _vertexFormat;
  const unsigned int count = _numVerts;
  const char* fault = nullptr;
  auto need = [&](unsigned int entry, const char* what) {
    if (!fault && !blockFits(getComponentEntry(entry), getComponentEntrySize(entry, format), count)) fault = what;
  };
  if (format.getTextureSetCount() > kComponentSlots || format.getSpriteMode() > 2)
    fault = "a format the component form cannot hold";
  else if (count && !_vdata)
    fault = "no component table";
  if (format.hasPositions()) need(kPositionEntry, "positions");
  // Normals need 12 bytes a vertex; the extra room of the binormal forms is unused.
  if (format.hasNormals() && !fault && !blockFits(getComponentEntry(kNormalEntry), 12, count)) fault = "normals";
  if (format.hasColors()) need(kColorEntry, "colours");
  for (unsigned int set = 0; set < format.getTextureSetCount() && !fault; ++set)
    need(kTextureEntry + set, "texture coordinates");
  if (format.getSpriteMode()) need(kSpriteSizeEntry, "sprite sizes");
  if (format.hasVertexScalar()) need(kVertexScalarEntry, "vertex scalars");
  if (format.hasBinormals()) need(kBinormalEntry, "binormals");
  if (format.hasTangents()) need(kTangentEntry, "tangents");
  if (maskForm) {
    // The stored form keeps one array per weight and per index.
    for (unsigned int w = 0; w < format.getWeightCount(); ++w) need(kBlendWeightEntry + w, "blend weights");
    for (unsigned int k = 0; k < format.getIndexCount(); ++k) need(kBlendIndexEntry + k, "blend indices");
  } else {
    if (!fault && !blockFits(_blendWeights, 4ull * format.getWeightCount(), count)) fault = "blend weights";
    if (!fault && !blockFits(_blendIndices, format.getIndexCount(), count)) fault = "blend indices";
  }
  if (!fault) return true;
  igReportError("%s: the array of %u vertices holds too few %s; it is read empty", getClassName(), count, fault);
  // Nothing of the damaged data stays to be read.
  if (_vdata) {
    const unsigned int entries = static_cast<unsigned int>(heldBytes(_vdata) / sizeof(void*));
    for (unsigned int i = 0; i < entries; ++i) {
      igFree(_vdata[i]);
      _vdata[i] = nullptr;
    }
  }
  igFree(_blendWeights);
  _blendWeights = nullptr;
  igFree(_blendIndices);
  _blendIndices = nullptr;
  _numVerts = 0;
  _vtype = 0;
  _vertexFormat = igVertexFormat{};
  return false;
}

void igVertexArray1_1::userReadMemory(igMetaObject* meta) {
  igVertexArray::userReadMemory(meta);
  const bool maskForm = meta == igVertexArray::_Meta;
  if (!growComponentTable()) {
    igReportError("%s: no memory for the component table of %u vertices; it is read empty", getClassName(), _numVerts);
    _numVerts = 0;
  }
  if (!checkComponentForm(maskForm) || !maskForm) return;
  // The stored form of igVertexArray: its mask becomes the format, its
  // per-weight and per-index arrays are interleaved.
  _vertexFormat = componentMaskToFormat(_vtype);
  _vtype = 0;
  igMemoryPool* pool = getStoragePool();
  const unsigned int weights = _vertexFormat.getWeightCount();
  const unsigned int indices = _vertexFormat.getIndexCount();
  // A per-weight or per-index array missing from the table leaves its
  // interleaved slots zero.
  // The checks bound every per-vertex array by its block, so these sizes fit.
  if (weights && _numVerts) {
    igFree(_blendWeights);
    _blendWeights = static_cast<float*>(igMallocAlignedFromPool(_numVerts * weights * 4, 16, pool));
    if (_blendWeights)
      std::memset(_blendWeights, 0, _numVerts * weights * 4);
    else
      _vertexFormat.setWeightCount(0);
    for (unsigned int w = 0; w < weights; ++w) {
      const auto* source = static_cast<const float*>(getComponentEntry(kBlendWeightEntry + w));
      if (_blendWeights && source && blockFits(source, 4, _numVerts))
        for (unsigned int v = 0; v < _numVerts; ++v) _blendWeights[v * weights + w] = source[v];
      freeComponentEntry(kBlendWeightEntry + w);
    }
  }
  if (indices && _numVerts) {
    igFree(_blendIndices);
    _blendIndices = static_cast<unsigned char*>(igMallocAlignedFromPool(_numVerts * indices, 16, pool));
    if (_blendIndices)
      std::memset(_blendIndices, 0, _numVerts * indices);
    else
      _vertexFormat.setIndexCount(0);
    for (unsigned int k = 0; k < indices; ++k) {
      const auto* source = static_cast<const unsigned char*>(getComponentEntry(kBlendIndexEntry + k));
      if (_blendIndices && source && blockFits(source, 1, _numVerts))
        for (unsigned int v = 0; v < _numVerts; ++v) _blendIndices[v * indices + k] = source[v];
      freeComponentEntry(kBlendIndexEntry + k);
    }
  }
}

}  // namespace Gap::Gfx
