// Clones a graph of objects that lives in one memory pool: the memory range
// that holds the graph is copied as one block and the pointers inside it
// are relocated, so that a loaded scene is duplicated without re-creating
// its objects one by one. References that point out of the range gain one
// count per clone. The source graph must not change between `build` and the
// clones: the lists hold raw addresses into it.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Core {

class igCloneMetaDataList;
class igMemoryPool;
class igRefMetaField;

class igCloneInfo : public igInfo {
  IG_DECLARE_META(igCloneInfo)

 public:
  // An info read from a file rebuilds its lists.
  void userResolve() override;

  // --- Virtual operations after the info object's ------------------------

  // The range of the entry's graph inside the entry's pool and the
  // references of the directory's objects in it.
  virtual void build(igDirectory* directory, igObject* entry);
  // Records a reference to relocate (it points into the range) or to
  // count again (it is counted and points out of it).
  virtual void addReference(void* instance, igRefMetaField* field);
  // A copy of the range in the pool, fixed up; the clone of the entry, or
  // null when there is no entry or the pool gives no memory.
  virtual igObject* createClone(igMemoryPool* pool);
  // Gives back the counts a clone took and frees its block to the pool.
  virtual void releaseClone(igObject* clone, igMemoryPool* pool);
  // 1 when the field's pointer in the instance is set and lies in the range.
  virtual int isInside(void* instance, igRefMetaField* field);

  // Reflected fields, after the info object's.
  unsigned int _baseAddress;
  // From `_baseAddress` to the end of the highest block.
  unsigned int _size;
  igObject* _entry;
  // References into the range, relocated in a clone.
  igCloneMetaDataList* _patchList;
  // Counted references out of the range, retained again by a clone.
  igCloneMetaDataList* _refCountList;
};

static_assert(sizeof(igCloneInfo) == 40, "igInfo and five fields");

}  // namespace Gap::Core
