// The scene-graph tests write IGB files through the sink file of
// tools/igbgen, whose meta object each program defines once: here for
// sg_tests.
#include "engine/core/object/igMetaObject.h"
#include "tools/igbgen/igIGBSinkFile.h"

namespace Gap::Core::igbgen {
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen
