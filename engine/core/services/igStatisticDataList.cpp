/*
 * Registers the list class for statistic records and tells reflection what its `_data` holds. The
 * setup function runs as the class's field setup and adjusts both the shared record description
 * and this class's own `_data` field.
 */
#include "engine/core/services/igStatisticDataList.h"

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectListFields.h"
#include "engine/core/services/igStatisticContext.h"

namespace Gap::Core {

namespace {

// The class's own copy of `_data`, whose elements are statistic
// descriptions; their group is read as an IG_STATISTIC_GROUP.
void setupStatisticDataListFields() {
  igStatisticDataMetaField* element = igStatisticDataMetaField::getClassTypeInstance();
  // Sub-field 2 is `_group`, after `_initValue` and `_value`, so at least three must exist before
  // it is touched.
  if (element && element->getSubFieldCount() > 2)
    static_cast<igEnumMetaField*>(element->getSubField(2))->_getMetaEnumFunction =
        &igStatisticContext::getStatisticGroupMetaEnum;
  // Only the class's own copy is changed, so igDataList's description stays general.
  if (auto* data = static_cast<igMemoryRefMetaField*>(igOwnCopyOfField(igStatisticDataList::_Meta, "_data"))) {
    data->_memType = element;
    data->_memSize = 0;
  }
}

}  // namespace

IG_DEFINE_META(igStatisticDataList, igDataList, .fieldSetup = &setupStatisticDataListFields,
               .libraryGuard = &igCoreLibraryGuard)

void igStatisticDataList::trimMemory() { trimToCount(kElementSize); }

int igStatisticDataList::getElementSize() { return kElementSize; }

}  // namespace Gap::Core
