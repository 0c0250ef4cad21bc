/*
 * Registers the object with its five reflected fields. The four list references are marked
 * constructed, so the object model supplies the lists when it creates an instance, while the C++
 * initialisers alone would leave them null. The circular flag is plain data that starts false.
 */
#include "engine/core/object/igDependencyOrderedList.h"

#include "engine/core/object/igDependencyList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

IG_FIELDS(igDependencyOrderedList) = {
    IG_FIELD(igObjectRefMetaField, _objectList).constructed(),
    IG_FIELD(igObjectRefMetaField, _dependencies).constructed(),
    IG_FIELD(igObjectRefMetaField, _order).constructed(),
    IG_FIELD(igObjectRefMetaField, _checkPoints).constructed(),
    IG_FIELD(igBoolMetaField, _hasCircularDependencies).value(false),
};

IG_DEFINE_META(igDependencyOrderedList, igObject, .fields = &igDependencyOrderedList::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
