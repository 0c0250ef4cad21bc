#include "engine/core/object/igNamedObject.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

IG_FIELDS(igNamedObject) = {
    IG_FIELD(igStringMetaField, _name),
};

IG_DEFINE_META(igNamedObject, igObject, .fields = &igNamedObject::_fields, .libraryGuard = &igCoreLibraryGuard)

void igNamedObject::setName(const char* text) {
  // Interned before the old name is let go, so renaming to the same text
  // never frees it.
  _name.adopt(igInternShared(text));
}

}  // namespace Gap::Core
