/*
 * Walks a node list with an index as its position, which next() and replaceCurrent() check through
 * isValid() before they use it.
 */
#include "engine/core/services/igXmlSequenceIterator.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igXmlNode.h"
#include "engine/core/services/igXmlNodeList.h"

namespace Gap::Core {

IG_FIELDS(igXmlSequenceIterator) = {
    IG_FIELD(igObjectRefMetaField, _sequence).constructed(),
    IG_FIELD(igIntMetaField, _current),
};

IG_DEFINE_META(igXmlSequenceIterator, igXmlNodeIterator, .fields = &igXmlSequenceIterator::_fields,
               .libraryGuard = &igCoreLibraryGuard)

igXmlNode* igXmlSequenceIterator::next() {
  if (!isValid()) return nullptr;
  return _sequence->getNode(_current++);
}

bool igXmlSequenceIterator::isValid() { return _sequence && _current >= 0 && _current < _sequence->getCount(); }

bool igXmlSequenceIterator::hasNext() { return isValid(); }

// Acts on the element next() would give, not the one it gave last: after one next() from 0,
// element 1 is replaced, and the following next() returns the new node.
int igXmlSequenceIterator::replaceCurrent(igXmlNode* node) {
  if (!isValid()) return 0;
  _sequence->set(_current, node);
  return 1;
}

}  // namespace Gap::Core
