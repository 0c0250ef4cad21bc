// The graphics library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/gfx/context/igVisualContext.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Gfx;

const igMetaGetter kGfxClasses[] = {
    &igVisualContext::getClassMeta,
};

}  // namespace

igLibraryClasses igGfxLibraryClasses() { return {"gfx", kGfxClasses, static_cast<int>(std::size(kGfxClasses))}; }

}  // namespace Gap::Core::testing
