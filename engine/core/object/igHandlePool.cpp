/*
 * Registers igHandlePool with one own field, constructed with its holder; its row needs
 * igUnsignedShortList as a complete class here.
 */
#include "engine/core/object/igHandlePool.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

IG_FIELDS(igHandlePool) = {
    IG_FIELD(igObjectRefMetaField, _freeList).constructed(),
};

IG_DEFINE_META(igHandlePool, igDataList, .fields = &igHandlePool::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
