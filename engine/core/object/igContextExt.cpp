/*
 * Registers the abstract base of context extensions; its default hooks accept whatever context is
 * offered and do nothing else.
 */
#include "engine/core/object/igContextExt.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igContextExt, igContext, .abstract = true, .libraryGuard = &igCoreLibraryGuard)

int igContextExt::canAttach(igContext*) { return 1; }

void igContextExt::attach(igContext*) {}

void igContextExt::notify(igContext*) {}

}  // namespace Gap::Core
