/*
 * Gives the abstract iterator the answers of a walk that is already over: no node, not valid,
 * nothing replaced. Concrete iterators override them.
 */
#include "engine/core/services/igXmlNodeIterator.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igXmlNode.h"

namespace Gap::Core {

IG_DEFINE_META(igXmlNodeIterator, igObject, .abstract = true, .libraryGuard = &igCoreLibraryGuard)

igXmlNode* igXmlNodeIterator::next() { return nullptr; }

bool igXmlNodeIterator::isValid() { return false; }

bool igXmlNodeIterator::hasNext() { return false; }

int igXmlNodeIterator::replaceCurrent(igXmlNode*) { return 0; }

}  // namespace Gap::Core
