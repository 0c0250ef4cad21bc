// Infos that exporting tools leave in a file: a list of graph paths, and a
// spline helper that reads one.
#pragma once

#include "engine/core/io/igInfo.h"
#include "engine/core/object/igMetaEnum.h"

namespace Gap::Sg {

class igGraphPathList;

class igToolInfo : public Core::igInfo {
  IG_DECLARE_META(igToolInfo)

 public:
  // Reflected field, after igInfo's.
  igGraphPathList* _objects;
};

class igToolInfoSplineHelper : public Core::igObject {
  IG_DECLARE_META(igToolInfoSplineHelper)

 public:
  // What happens past the spline's ends (the registry's names keep the
  // spelling BEHAVOIR).
  enum WRAP_BEHAVOIR { CLAMP = 0, WRAP = 1 };
  static Core::igMetaEnum* getWRAP_BEHAVOIRMetaEnum();

  // Reflected fields, in registration order.
  igToolInfo* _source;
  WRAP_BEHAVOIR _wrapBehavoir;
};

}  // namespace Gap::Sg
