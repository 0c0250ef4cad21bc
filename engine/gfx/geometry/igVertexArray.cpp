/*
 * Registers the vertex array classes and implements what igVertexArray1_1 can do without knowing
 * the packed vertex layout: binding a pool, copying the component table and turning a component
 * mask into a format. _vdata is a table of pointers to component arrays, and each array owns both
 * the table and what it points to. The field table therefore leaves _vdata out of copies, and the
 * copy hooks hand it to takeComponentTable. configure ends in configureFormat, which here, like
 * the other component operations, is an empty default for the platform class to replace.
 */
#include "engine/gfx/geometry/igVertexArray.h"

#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

constexpr const char* kVertexArrayDataAlignmentName = "VertexArrayData";
constexpr int kVertexArrayDataAlignment = 16;

void setupVertexArrayClass() { igVertexArray::_Meta->_abstractProxy = &igProxyTo<igPSPVertexArray1_1>; }
// Both abstract classes resolve to the same platform class, so creating either through its meta
// object gives the same kind of array.
void setupVertexArray1_1Class() { igVertexArray1_1::_Meta->_abstractProxy = &igProxyTo<igPSPVertexArray1_1>; }

// Blend blocks read from files come 16-byte aligned.
void startVertexArray1_1Module() {
  // Runs as the initializer of igVertexArray1_1's meta definition. Without a resource instance
  // there is nowhere to register the alignment, and the fields keep their defaults.
  igResource* resource = igResource::getInstance();
  if (!resource) return;
  // The name is registered first, because the fields below refer to the alignment by that name.
  resource->addAlignment(kVertexArrayDataAlignmentName, kVertexArrayDataAlignment);
  for (const char* name : {"_blendWeights", "_blendIndices"})
    if (auto* field = static_cast<igMemoryRefMetaField*>(igVertexArray1_1::_Meta->getMetaFieldByName(name)))
      field->setAlignmentTypeByName(kVertexArrayDataAlignmentName);
}

// The list class names its element class as a dependency; the null ends the table.
const igClassFunction kVertexArrayListDependencies[] = {&igVertexArray::registerClass, nullptr};

}  // namespace

IG_FIELDS(igVertexArray) = {
    // Copied by the copy hooks, which must see the table the array held
    // before to give its arrays back.
    IG_FIELD(igMemoryRefMetaField, _vdata)
        .element<igMemoryRefMetaField>()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish([](igMetaField* field) {
          // The component arrays hold 4-byte numbers (floats, packed
          // colours), which files of the other byte order hold reversed.
          static_cast<igMemoryRefMetaField*>(field)->_memTypeRef = igUnsignedIntMetaField::getClassTypeInstance();
        }),
    IG_FIELD(igUnsignedIntMetaField, _numVerts),
    IG_FIELD(igUnsignedIntMetaField, _vtype),
    IG_FIELD(igUnsignedIntMetaField, _usageFlags),
};

IG_DEFINE_META(igVertexArray, igObject, .abstract = true, .fields = &igVertexArray::_fields,
               .fieldSetup = &setupVertexArrayClass, .libraryGuard = &igGfxLibraryGuard)

IG_FIELDS(igVertexArray1_1) = {
    IG_FIELD(igStructMetaField, _vertexFormat),
    // The blend and sprite-size blocks go with the array; the component table
    // and its arrays are freed by the platform class's release.
    IG_FIELD(igMemoryRefMetaField, _blendWeights).element<igFloatMetaField>().destructed(),
    IG_FIELD(igMemoryRefMetaField, _blendIndices).element<igUnsignedCharMetaField>().destructed(),
    IG_FIELD(igUnsignedIntMetaField, _blendIndex).transient(),
    IG_FIELD(igMemoryRefMetaField, _pointSpriteSize).element<igFloatMetaField>().destructed(),
    IG_FIELD(igObjectRefMetaField, _memPool)
        .transient()
        .reset(igMetaField::kResetNothing)
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits),
};

IG_DEFINE_META(igVertexArray1_1, igVertexArray, .abstract = true, .fields = &igVertexArray1_1::_fields,
               .fieldSetup = &setupVertexArray1_1Class, .initializer = &startVertexArray1_1Module,
               .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igVertexArrayList, igObjectList, .dependencies = kVertexArrayListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
igMetaObject* igVertexArrayList::getElementMeta() { return igVertexArray::_Meta; }

// --- Pool -------------------------------------------------------------------------

void igVertexArray1_1::userReset(bool fresh) {
  igObject::userReset(fresh);
  // A reset puts the array back on the vertex pool, whichever pool was bound before.
  setMemPool(igGetMemoryPool(kIGMemoryPoolHandleVertex));
}

void igVertexArray1_1::setMemPool(igMemoryPool* pool) {
  // The array holds a counted reference to its pool; rebinding the same pool leaves the count
  // alone.
  if (pool == _memPool) return;
  igObject::addRefIfSet(pool);
  igObject::releaseIfSet(_memPool);
  _memPool = pool;
}

void igVertexArray1_1::userShallowCopy(igObject* source) {
  igVertexArray::userShallowCopy(source);
  // Even a shallow copy gets component arrays of its own. Each array frees what its table points
  // to, so two arrays sharing a table would free the same blocks twice.
  takeComponentTable(static_cast<igVertexArray1_1*>(source));
}

void igVertexArray1_1::userDeepCopy(igObject* source) {
  igVertexArray::userDeepCopy(source);
  takeComponentTable(static_cast<igVertexArray1_1*>(source));
}

// Replaces this array's table and component arrays with duplicates of the source's. A source that
// is null or has no table leaves this array without one.
void igVertexArray1_1::takeComponentTable(igVertexArray1_1* source) {
  // Copying an array onto itself would free the very blocks about to be duplicated.
  if (source == this) return;
  auto entriesOf = [](void** table) {
    // The entry count comes from the block's size, capped at kComponentTableEntries: with 4-byte
    // pointers a 40-byte table has at most 10 entries. A short table is thus not read past its
    // end.
    const unsigned int held = igGetSize(table) / sizeof(void*);
    return held < kComponentTableEntries ? held : static_cast<unsigned int>(kComponentTableEntries);
  };
  if (_vdata) {
    // The component arrays go first, since the table holds the pointers needed to free them.
    for (unsigned int entry = 0, n = entriesOf(_vdata); entry < n; ++entry) igFree(_vdata[entry]);
    igFree(_vdata);
    _vdata = nullptr;
  }
  if (!source || !source->_vdata) return;
  igMemoryPool* pool = getStoragePool();
  // This duplicates only the table, so its entries still point to the source's arrays until the
  // loop below replaces them.
  _vdata = static_cast<void**>(igDuplicateInPool(source->_vdata, pool));
  if (!_vdata) return;
  // Runs over the whole duplicated table, without the cap. Entries past kComponentTableEntries are
  // set to null rather than duplicated, so no pointer into the source stays behind.
  for (unsigned int entry = 0, n = igGetSize(_vdata) / sizeof(void*); entry < n; ++entry)
    if (_vdata[entry])
      _vdata[entry] = entry < kComponentTableEntries ? igDuplicateInPool(_vdata[entry], pool) : nullptr;
}

igMemoryPool* igVertexArray1_1::getStoragePool() {
  // Binds the vertex pool on first need, so callers can allocate before any pool was set.
  if (!_memPool) setMemPool(igGetMemoryPool(kIGMemoryPoolHandleVertex));
  return _memPool;
}

// --- Operations of the interface ---------------------------------------------------

int igVertexArray1_1::configure(unsigned int mask, unsigned int count, unsigned int usage) {
  // The format lives on this stack frame, so configureFormat has to copy whatever it wants to keep
  // past the call.
  const igVertexFormat format = componentMaskToFormat(mask);
  return configureFormat(&format, count, usage);
}

// Hands out the array's own format, not a copy: writes through the pointer change the array
// without passing through configureFormat.
igVertexFormat* igVertexArray1_1::getVertexFormat() { return &_vertexFormat; }

// Only records the flags; nothing is reallocated or converted.
void igVertexArray1_1::setUsageFlags(unsigned int flags) { _usageFlags = flags; }

void igVertexArray1_1::onReformat() {}

// The platform class supplies these; the generic class holds no packed
// vertices of its own.
int igVertexArray1_1::configureFormat(const igVertexFormat*, unsigned int, unsigned int) { return 0; }
// The access record is left untouched, so a caller sees whatever it held before the call.
void igVertexArray1_1::lockComponent(igVertexComponentAccess*, int) {}
void igVertexArray1_1::unlockComponent(igVertexComponentAccess*, int) {}
void igVertexArray1_1::setPosition(unsigned int, const Math::igVec3f&) {}
// This getter and the others with an output argument write nothing to it, so the caller's value
// stays as it was.
void igVertexArray1_1::getPosition(unsigned int, Math::igVec3f*) {}
// The pointer getters answer null here, so code working on the generic class must test the result
// before using it.
float* igVertexArray1_1::getPositionPointer(unsigned int) { return nullptr; }
void igVertexArray1_1::setNormal(unsigned int, const Math::igVec3f&) {}
void igVertexArray1_1::getNormal(unsigned int, Math::igVec3f*) {}
float* igVertexArray1_1::getNormalPointer(unsigned int) { return nullptr; }
void igVertexArray1_1::setColor(unsigned int, uint32_t) {}
void igVertexArray1_1::setColorVec4(unsigned int, const Math::igVec4f&) {}
uint32_t igVertexArray1_1::getColor(unsigned int) { return 0; }
void igVertexArray1_1::getColorVec4(unsigned int, Math::igVec4f*) {}
void igVertexArray1_1::setTextureCoord(unsigned int, unsigned int, const Math::igVec2f&) {}
void igVertexArray1_1::getTextureCoord(unsigned int, unsigned int, Math::igVec2f*) {}
float* igVertexArray1_1::getTextureCoordPointer(unsigned int, unsigned int) { return nullptr; }
void igVertexArray1_1::releaseResources() {}

}  // namespace Gap::Gfx
