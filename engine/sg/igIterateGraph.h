// Walks a scene graph node by node; the current path and the child index
// taken at each level are its position.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {
class igIntList;
}

namespace Gap::Sg {

class igNonRefCountedNodeList;

class igIterateGraph : public Core::igObject {
  IG_DECLARE_META(igIterateGraph)

 public:
  // Reflected fields; the registration order differs from the member order
  // (see the table).
  igNonRefCountedNodeList* _currentPath;
  Core::igIntList* _currentIndices;
  Core::igStringRef _matchName;
  bool _actorSkinIterationState;
  bool _matchNameCaseSensitive;
};

}  // namespace Gap::Sg
