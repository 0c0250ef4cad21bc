/*
 * Defines the list class and a typed way to read its elements.
 */
#include "engine/core/io/igFileDescriptorList.h"

#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igFileDescriptorList, igObjectList, igFileDescriptor)

igFileDescriptor* igFileDescriptorList::getDescriptor(int index) const {
  // The cast is unchecked, so only igFileDescriptor objects may be in the list.
  return static_cast<igFileDescriptor*>(get(index));
}

}  // namespace Gap::Core
