/*
 * Defines the object list class whose elements are event producers.
 */
#include "engine/core/io/igEventProducerList.h"

#include "engine/core/io/igEventProducer.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igEventProducerList, igObjectList, igEventProducer)

}  // namespace Gap::Core
