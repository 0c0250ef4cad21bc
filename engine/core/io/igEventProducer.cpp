/*
 * Registers the abstract, run-time-only base of input sources; concrete classes supply the
 * polling.
 */
#include "engine/core/io/igEventProducer.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igEventProducer, igObject, .abstract = true, .runTimeOnly = true, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
