// Objects, the dependencies between them and an order, carried as data: a
// new instance owns four empty lists. No operation here derives the order.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igDependencyList;
class igObjectList;
class igPointerList;
class igStringRefList;

class igDependencyOrderedList : public igObject {
  IG_DECLARE_META(igDependencyOrderedList)

 public:
  // Reflected fields, in registration order.
  igObjectList* _objectList = nullptr;
  igDependencyList* _dependencies = nullptr;
  igPointerList* _order = nullptr;
  igStringRefList* _checkPoints = nullptr;
  bool _hasCircularDependencies = false;
};

static_assert(sizeof(igDependencyOrderedList) == 28, "header and five fields");

}  // namespace Gap::Core
