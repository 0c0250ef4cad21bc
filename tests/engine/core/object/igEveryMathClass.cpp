// The math library's classes, for the tests of the registry as a whole.
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

igLibraryClasses igMathLibraryClasses() { return {"math", nullptr, 0}; }

}  // namespace Gap::Core::testing
