// A walk over XML nodes. The iterators are set up by assigning their fields.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igXmlNode;

class igXmlNodeIterator : public igObject {
  IG_DECLARE_META(igXmlNodeIterator)

 public:
  // --- Virtual operations after igObject's -------------------------------
  // The next node, or null at the end.
  virtual igXmlNode* next();
  virtual bool isValid();
  virtual bool hasNext();
  // Puts the node in place of the current one: 1 when done, 0 otherwise.
  virtual int replaceCurrent(igXmlNode* node);
};

}  // namespace Gap::Core
