// Walks one node list in order; `_current` is the index of the next element.
#pragma once

#include "engine/core/services/igXmlNodeIterator.h"

namespace Gap::Core {

class igXmlNodeList;

class igXmlSequenceIterator : public igXmlNodeIterator {
  IG_DECLARE_META(igXmlSequenceIterator)

 public:
  // Element `_current`, then one further; null at the end of the list (or
  // when `_current` lies outside it).
  igXmlNode* next() override;
  // `_current` lies inside the list.
  bool isValid() override;
  bool hasNext() override;
  // Element `_current` becomes the node; 0 when `_current` lies outside the list.
  int replaceCurrent(igXmlNode* node) override;

  // Reflected fields, in registration order.
  igXmlNodeList* _sequence;
  int _current;
};

static_assert(sizeof(igXmlSequenceIterator) == 16, "header and two fields");

}  // namespace Gap::Core
