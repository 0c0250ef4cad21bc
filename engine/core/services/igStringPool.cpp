/*
 * Describes the holder's three fields to the reflection system and frees the held pool on release.
 */
#include "engine/core/services/igStringPool.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

IG_FIELDS(igStringPool) = {
    IG_FIELD(igRawRefMetaField, _pool).transient(),
    IG_FIELD(igUnsignedIntMetaField, _containerSize).value(16384u),
    IG_FIELD(igUnsignedIntMetaField, _initialCapacity).value(1024u),
};

IG_DEFINE_META(igStringPool, igObject, .fields = &igStringPool::_fields, .libraryGuard = &igCoreLibraryGuard)

void igStringPool::userRelease() {
  delete _pool;
  // With the pointer cleared, a repeated release deletes nothing.
  _pool = nullptr;
  igObject::userRelease();
}

}  // namespace Gap::Core
