/*
 * Keeps hold of a shader class's shared attributes and releases them together, after which they
 * can be made anew.
 */
#include "engine/sg/igShaderSharedAttrs.h"

#include "engine/attrs/igAttr.h"

namespace Gap::Sg {

void igShaderSharedAttrs::hold(Attrs::igAttr* attr) {
  if (attr) _attrs.push_back(attr);
}

void igShaderSharedAttrs::release() {
  std::vector<Attrs::igAttr*> attrs;
  // The member list is already empty while the releases run.
  attrs.swap(_attrs);
  for (Attrs::igAttr* attr : attrs) attr->release();
  _made = false;
}

}  // namespace Gap::Sg
