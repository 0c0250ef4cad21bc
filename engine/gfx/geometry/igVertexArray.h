// Vertex arrays: the per-vertex data of one piece of geometry. Both generic
// classes are abstract; creating either through its meta object yields the
// console's igPSPVertexArray1_1, which packs the vertices for the graphics
// engine and is written to files as an igVertexArray1_1 in the component
// form (every component in an array of its own, held by the component table).
#pragma once

#include <cstdint>

#include "engine/core/object/igObjectList.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Core {
class igMemoryPool;
}

namespace Gap::Gfx {

// The abstract base: the component table, the vertex count, the component
// mask of the stored form and the usage flags.
class igVertexArray : public Core::igObject {
  IG_DECLARE_META(igVertexArray)

 public:
  // Usage flag asking for uncached access: locks wait for the graphics engine.
  static constexpr unsigned int kUsageUncached = 4;

  // --- Reflected fields, in registration order --------------------------------

  // The component table: kComponentTableEntries pointers, each to an array of
  // its own or null (entries listed in igVertexArray1_1).
  void** _vdata;
  unsigned int _numVerts;
  // The component mask of the stored form; 0 once the array is converted.
  unsigned int _vtype;
  unsigned int _usageFlags;
};

// The per-component interface, the format word, interleaved blend data and the
// component form.
class igVertexArray1_1 : public igVertexArray {
  IG_DECLARE_META(igVertexArray1_1)

 public:
  // The component table's entries.
  enum : unsigned int {
    kPositionEntry = 0,
    kNormalEntry = 1,
    kColorEntry = 2,
    // Per-weight float arrays, stored form only.
    kBlendWeightEntry = 3,
    // Per-index byte arrays, stored form only.
    kBlendIndexEntry = 7,
    kTextureEntry = 11,
    // Point-sprite sizes, stored halved.
    kSpriteSizeEntry = 15,
    // Reserved: cleared when sprite data is allocated, freed with it.
    kSpriteReservedEntry = 16,
    kBinormalEntry = 17,
    kTangentEntry = 18,
    kVertexScalarEntry = 19,
    kComponentTableEntries = 20,
  };
  // At most this many blend weights, blend indices and texture sets in the
  // component form.
  static constexpr unsigned int kComponentSlots = 4;

  // Binds `_memPool` to the "Vertex" pool after the default reset.
  void userReset(bool fresh) override;
  // Both copies give back the component table and arrays the array held
  // before (the field walk leaves `_vdata` to them), then take a duplicate
  // of the source's table with duplicates of its arrays, so that releasing
  // both arrays frees nothing twice. An array that cannot be duplicated
  // leaves its entry null.
  void userShallowCopy(Core::igObject* source) override;
  void userDeepCopy(Core::igObject* source) override;
  // Completes an array read from a file whose stored class is `meta`: grows
  // the component table (growComponentTable), checks the component form
  // (checkComponentForm) and, for the stored form of class igVertexArray,
  // turns the mask into `_vertexFormat` (`_vtype` 0) and interleaves the
  // per-weight and per-index arrays into `_blendWeights` and `_blendIndices`.
  // The platform class calls it before it builds its own buffers.
  void userReadMemory(Core::igMetaObject* meta) override;
  // Fails the read of a record whose vertex count, format and block sizes do
  // not fit together (the blocks' contents are checked by userReadMemory).
  void userPostRead() override;

  // --- Virtual operations after igObject's, in slot order ----------------------
  // Platform operations answer 0 (or null) and do nothing here: the platform
  // class supplies them. No accessor checks its vertex, slot or set.

  // configureFormat with componentMaskToFormat (mask).
  virtual int configure(unsigned int mask, unsigned int count, unsigned int usage);
  // Fixes format, vertex count and usage flags once and allocates the storage:
  // the bytes allocated; 0, and nothing changed, when the array already has
  // vertices or its storage cannot be allocated.
  virtual int configureFormat(const igVertexFormat* format, unsigned int count, unsigned int usage);
  // The address of `_vertexFormat`.
  virtual igVertexFormat* getVertexFormat();
  // Fills the data pointer and stride of the component the record names (see
  // igVertexComponentAccess); the flag word is not read.
  virtual void lockComponent(igVertexComponentAccess* access, int flag);
  virtual void unlockComponent(igVertexComponentAccess* access, int flag);
  virtual void setPosition(unsigned int vertex, const Math::igVec3f& position);
  virtual void getPosition(unsigned int vertex, Math::igVec3f* position);
  virtual float* getPositionPointer(unsigned int vertex);
  virtual void setNormal(unsigned int vertex, const Math::igVec3f& normal);
  virtual void getNormal(unsigned int vertex, Math::igVec3f* normal);
  virtual float* getNormalPointer(unsigned int vertex);
  // Binormals and tangents in the component form: stored and read only when
  // the format has them; the pointer is null otherwise.
  virtual void setBinormal(unsigned int vertex, const Math::igVec3f& binormal);
  virtual void getBinormal(unsigned int vertex, Math::igVec3f* binormal);
  virtual float* getBinormalPointer(unsigned int vertex);
  virtual void setTangent(unsigned int vertex, const Math::igVec3f& tangent);
  virtual void getTangent(unsigned int vertex, Math::igVec3f* tangent);
  virtual float* getTangentPointer(unsigned int vertex);
  // A packed colour word (layout 1: red in the low byte, alpha in the high).
  virtual void setColor(unsigned int vertex, uint32_t color);
  // Packed with layout 1.
  virtual void setColorVec4(unsigned int vertex, const Math::igVec4f& color);
  virtual uint32_t getColor(unsigned int vertex);
  // Each byte x 1/255; x from the low byte.
  virtual void getColorVec4(unsigned int vertex, Math::igVec4f* color);
  // Weight w of vertex v at `_blendWeights`[v x weightCount + w].
  virtual void setBlendWeight(unsigned int weight, unsigned int vertex, float value);
  virtual float getBlendWeight(unsigned int weight, unsigned int vertex);
  // For every vertex the last weight becomes 1 minus the sum of the others
  // (0 when that is negative); nothing without weights.
  virtual void normalizeBlendWeights();
  // Index k of vertex v at `_blendIndices`[v x indexCount + k].
  virtual void setBlendIndex(unsigned int slot, unsigned int vertex, unsigned char index);
  virtual unsigned char getBlendIndex(unsigned int slot, unsigned int vertex);
  virtual void setTextureCoord(unsigned int set, unsigned int vertex, const Math::igVec2f& coord);
  virtual void getTextureCoord(unsigned int set, unsigned int vertex, Math::igVec2f* coord);
  virtual float* getTextureCoordPointer(unsigned int set, unsigned int vertex);
  // Sprite sizes are stored halved and read back doubled.
  virtual void setPointSpriteSize(unsigned int vertex, float size);
  virtual float getPointSpriteSize(unsigned int vertex);
  virtual void setPointSpriteSize2(unsigned int vertex, const Math::igVec2f& size);
  virtual void getPointSpriteSize2(unsigned int vertex, Math::igVec2f* size);
  virtual void setVertexScalar(unsigned int vertex, float scalar);
  virtual float getVertexScalar(unsigned int vertex);
  // Gives back device resources of the array (the console keeps none).
  virtual void releaseResources();
  // Rebuilds the array in a new layout, keeping the first vertices and the
  // components both layouts share, with renormalised weights: the bytes the
  // new layout allocated; 0, and the array unchanged, when it cannot be built.
  virtual int reformat(const igVertexFormat* format, unsigned int count, unsigned int usage);
  virtual void setUsageFlags(unsigned int flags);
  // Called last by reformat; does nothing.
  virtual void onReformat();
  // Frees and nulls the sprite-size, reserved and vertex-scalar entries.
  virtual void freePointSpriteData();
  // Frees and nulls the binormal and tangent entries.
  virtual void freeBinormalTangentData();
  // Sprite sizes (mode x 4 bytes a vertex) and vertex scalars the format asks
  // for: the bytes allocated.
  virtual int allocatePointSpriteData();
  // Binormals and tangents the format asks for: the bytes allocated.
  virtual int allocateBinormalTangentData();

  // --- Component form and formats ------------------------------------------------

  // Copies vertex `sourceVertex` of `source` into vertex `destinationVertex`
  // of `destination` through the accessors, for the components `selection`
  // names; the last blend weight is recomputed, vertex scalars are not copied.
  static void copyVertexComponents(igVertexArray1_1* destination, unsigned int destinationVertex,
                                   igVertexArray1_1* source, unsigned int sourceVertex,
                                   const igVertexFormat& selection);
  // The format a component mask describes (mask bits 0-1 positions, 2-3
  // normals, 4-7 colours, one bit per weight in 8-11, per index in 12-15, per
  // texture set in 16-19).
  static igVertexFormat componentMaskToFormat(unsigned int mask);
  // The bitwise AND of the two words, with the smaller of each count.
  static igVertexFormat intersectFormats(const igVertexFormat& a, const igVertexFormat& b);
  // Allocates the component form that `_vertexFormat` asks for (the table
  // must exist): the bytes of all its arrays, existing blend blocks included;
  // -1 when an allocation fails (what was allocated stays, freed by
  // freeComponentArrays).
  int allocateComponentArrays();
  // Frees the component arrays of the format and the blend blocks.
  void freeComponentArrays();
  // Brings the component table to 20 entries: a shorter one grows with null
  // entries, a longer one is cut and the blocks of its extra entries freed.
  // An entry naming a block that an earlier entry, the table itself or a
  // blend block holds is cleared first (never freed twice). False when the
  // table cannot be reallocated.
  bool growComponentTable();

  // Checks every block the format (the stored mask's with `maskForm`) counts
  // against `_numVerts`; true when all fit. Otherwise reports the array,
  // frees its blocks and leaves it empty (no vertices, format 0): false.
  bool checkComponentForm(bool maskForm);
  // Bytes per vertex of a component-table entry under a format.
  static unsigned int getComponentEntrySize(unsigned int entry, const igVertexFormat& format);
  // The entry's array, or null (no table, or no array).
  void* getComponentEntry(unsigned int entry) const { return _vdata ? _vdata[entry] : nullptr; }

  // --- Reflected fields ---------------------------------------------------------
  // In memory after the base's; registration order: `_vertexFormat`,
  // `_blendWeights`, `_blendIndices`, `_blendIndex`, `_pointSpriteSize`,
  // `_memPool`.

  // Not persistent: the pool the array's storage comes from.
  Core::igMemoryPool* _memPool;
  igVertexFormat _vertexFormat;
  // Interleaved blend weights (16-byte aligned).
  float* _blendWeights;
  // Interleaved blend matrix indices (16-byte aligned).
  unsigned char* _blendIndices;
  // Not persistent: the skinning stamp of the rendering context.
  unsigned int _blendIndex;
  // Reflected only.
  float* _pointSpriteSize;

 public:
  // The pool the array's storage comes from, bound to "Vertex" when unset.
  Core::igMemoryPool* getStoragePool();
  // Holds `pool` (counted) in `_memPool`.
  void setMemPool(Core::igMemoryPool* pool);
  // Frees and nulls one entry of the component table.
  void freeComponentEntry(unsigned int entry);

 private:
  // Clears the entries among the first `entries` of the table that name a
  // block held elsewhere in the array.
  void dropSharedEntries(unsigned int entries);
  // The copies' part of the component table (see userShallowCopy).
  void takeComponentTable(igVertexArray1_1* source);
};

class igVertexArrayList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVertexArrayList)
};

}  // namespace Gap::Gfx
