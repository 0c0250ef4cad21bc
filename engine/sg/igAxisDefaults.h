// Finish hooks that give a vector field row an axis or a plane as its
// default, for the scene-graph classes:
//   IG_FIELD(Math::igVec3fMetaField, _upVector).finish(&igXAxisDefault)
#pragma once

#include "engine/attrs/igVectorFieldDefaults.h"

namespace Gap::Sg {

// (1, 0, 0).
inline void igXAxisDefault(Core::igMetaField* field) { Attrs::igSetVec3fDefault(field, 1.0f, 0.0f, 0.0f); }
// (0, 1, 0).
inline void igYAxisDefault(Core::igMetaField* field) { Attrs::igSetVec3fDefault(field, 0.0f, 1.0f, 0.0f); }
// (0, 0, 1).
inline void igZAxisDefault(Core::igMetaField* field) { Attrs::igSetVec3fDefault(field, 0.0f, 0.0f, 1.0f); }
// The plane y = 0, (0, 1, 0, 0): the ground the planar shadows fall on.
inline void igGroundPlaneDefault(Core::igMetaField* field) { Attrs::igSetVec4fDefault(field, 0.0f, 1.0f, 0.0f, 0.0f); }

}  // namespace Gap::Sg
