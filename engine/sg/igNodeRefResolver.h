// Finds a node of a loaded scene file by file name, node name and class.
#pragma once

#include "engine/core/services/igStringRef.h"
#include "engine/utils/igObjectRefResolver.h"

namespace Gap::Sg {

class igNodeRefResolver : public Utils::igObjectRefResolver {
  IG_DECLARE_META(igNodeRefResolver)

 public:
  // Reflected fields, in registration order, after igObjectRefResolver's.
  Core::igStringRef _filename;
  Core::igStringRef _nodeName;
  // The class searched for; with `_matchExactType` false a subclass matches too.
  Core::igMetaObject* _nodeType;
  bool _matchExactType;
  // Which match is wanted, counting from 1.
  int _nthNode;
};

}  // namespace Gap::Sg
