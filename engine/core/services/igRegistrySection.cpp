/*
 * Describes the section class to the meta system: a list of igRegistryValue objects that also
 * carries a pooled name and an int handle.
 */
#include "engine/core/services/igRegistrySection.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igRegistryValue.h"

namespace Gap::Core {

namespace {

// Lists igRegistryValue as a class this one depends on, because getElementMeta hands out its
// _Meta; the null ends the list.
const igClassFunction kRegistrySectionDependencies[] = {&igRegistryValue::registerClass, nullptr};

}  // namespace

IG_FIELDS(igRegistrySection) = {
    IG_FIELD(igStringMetaField, _name),
    IG_FIELD(igIntMetaField, _handle),
};

IG_DEFINE_META(igRegistrySection, igObjectList, .fields = &igRegistrySection::_fields,
               .dependencies = kRegistrySectionDependencies, .libraryGuard = &igCoreLibraryGuard)

igMetaObject* igRegistrySection::getElementMeta() { return igRegistryValue::_Meta; }

// The cast is unchecked and relies on the list holding igRegistryValue objects; a null slot comes
// back as null.
igRegistryValue* igRegistrySection::getValue(int index) const { return static_cast<igRegistryValue*>(get(index)); }

}  // namespace Gap::Core
