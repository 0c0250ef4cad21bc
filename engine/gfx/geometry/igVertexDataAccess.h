// The records of vertex-data lookups: the access record that the locks of
// vertex arrays 2, vertex streams and sprite arrays fill, and the search
// record of findVertexDataByMatch.
#pragma once

#include <cstdint>

#include "engine/gfx/geometry/igVertexDataEnums.h"

namespace Gap::Gfx {

// Eighteen 32-bit words. The caller sets the component type, index and first
// vertex; a lock fills the rest, and element i of the locked data lies at
// `_data` + i x `_stride`.
struct igVertexDataAccess {
  IG_VERTEX_COMPONENT_TYPE _componentType = IG_VERTEX_COMPONENT_POSITION;
  unsigned int _firstVertex = 0;
  // Out: the list's element count (a platform stream reports the vertices
  // from the first vertex to the end).
  unsigned int _count = 0;
  unsigned int _componentIndex = 0;
  // Out: list data + first vertex x stride.
  void* _data = nullptr;
  // Out: the list's element size x the data's component size.
  unsigned int _stride = 0;
  // Out: 1 once locked; a fresh record holds 1.
  unsigned int _locked = 1;
  // Out: scalar components of one list element.
  unsigned int _componentCount = 0;
  // Not written by the vertex array's lock (the platform stream's lock
  // stores the stride here too).
  unsigned int _spare = 0;
  unsigned int _componentFraction = 0;
  float _componentFractionScale[4] = {0, 0, 0, 0};
  float _componentFractionOffset[4] = {0, 0, 0, 0};
};
static_assert(sizeof(igVertexDataAccess) == 72, "eighteen words");

// A vertex data object passes when it exists and, for every set flag, its
// field equals the value (tested in the order type, index, user id, size,
// abstract).
struct igVertexDataMatch {
  bool _matchType = false;
  bool _matchIndex = false;
  bool _matchSize = false;
  bool _matchUserID = false;
  bool _matchAbstract = false;
  int _componentType = 0;
  int _componentIndex = 0;
  int _componentSize = 0;
  int _userID = 0;
  bool _abstract = false;
};

}  // namespace Gap::Gfx
