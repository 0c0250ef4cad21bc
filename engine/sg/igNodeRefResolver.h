// Finds a node of a loaded scene file by file name, node name and class.
#pragma once

#include "engine/core/services/igStringRef.h"
#include "engine/utils/igObjectRefResolver.h"

namespace Gap::Sg {

class igNode;

class igNodeRefResolver : public Utils::igObjectRefResolver {
  IG_DECLARE_META(igNodeRefResolver)

 public:
  // When `_filename` names a loaded file: the `_nthNode`-th node (depth
  // first, children in order) of the file's first scene info's graph that
  // is of class `_nodeType` and named `_nodeName` (no class or no name
  // matches any) goes to `_resolvedObject`, null when there is none; true
  // when a node was found (see igNode::findNode). Without a file name the
  // result is null; a file that is not loaded changes nothing.
  bool resolve() override;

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
