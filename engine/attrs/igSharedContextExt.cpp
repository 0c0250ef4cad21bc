/*
 * Holds one extension and its context for a whole attribute class: the first successful fetch
 * wins, and later ones return at once until a drop.
 */
#include "engine/attrs/igSharedContextExt.h"

#include "engine/core/object/igContext.h"
#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Attrs {

using namespace Core;

void igSharedContextExt::fetch(igContext* context, const char* name, igMetaObject* meta) {
  if (_extension || !context) return;
  igContextExt* found = context->getExtension(name);
  if (!found || !found->isOfType(meta)) return;
  found->addRef();
  context->addRef();
  _extension = found;
  _context = context;
}

// Both members are cleared before either release, so code that a release sets off finds the holder
// already empty.
void igSharedContextExt::drop() {
  igContextExt* extension = _extension;
  igContext* context = _context;
  _extension = nullptr;
  _context = nullptr;
  igObject::releaseIfSet(extension);
  igObject::releaseIfSet(context);
}

void igSharedContextExt::dropWhenNoneLeft(igMetaObject* meta) {
  if (_extension && meta->getInstanceCount(true) == 0) drop();
}

}  // namespace Gap::Attrs
