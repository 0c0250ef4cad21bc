/*
 * Produces default attributes in two steps. getDefault asks the virtual createDefault for a fresh
 * object, then trades it for the equal attribute in the shared pool, so repeated requests for the
 * same value end in one object. The subclasses differ only in the first step: one makes a plain
 * instance, the other fills it from a rendering context.
 */
#include "engine/attrs/igAttrDefaultManager.h"

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrPool.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_DEFINE_META(igAttrDefaultManager, Core::igObject, .abstract = true, .libraryGuard = &igAttrsLibraryGuard)

igAttr* igAttrDefaultManager::getDefault(igMetaObject* meta, short unit) {
  igObject* made = createDefault(meta, unit);
  if (!made) return nullptr;
  // A generic manager makes any class it is given; only attributes are pooled
  // and answered as attributes.
  if (!made->isOfType(igAttr::getClassMeta())) {
    made->release();
    return nullptr;
  }
  igAttrPool* pool = igAttrPool::getInstance();
  igAttr* shared = pool ? pool->findOrInsert(static_cast<igAttr*>(made)) : nullptr;
  // findOrInsert has already added the caller's reference, so the creation reference goes here.
  // For a never-shared class the count runs 1, 2, 1 and the new object survives; without a pool it
  // is freed and null is returned.
  made->release();
  return shared;
}

IG_DEFINE_META(igGenericAttrDefaultManager, igAttrDefaultManager, .libraryGuard = &igAttrsLibraryGuard)

igObject* igGenericAttrDefaultManager::createDefault(igMetaObject* meta, short) {
  if (!meta) return nullptr;
  return igMetaObject::createInstance(meta, igGetMemoryPool(kIGMemoryPoolHandleDefault));
}

IG_FIELDS(igVisualContextAttrDefaultManager) = {
    // A copy draws its defaults from the same context.
    IG_FIELD(igObjectRefMetaField, _visualContext).transient().deepCopy(igMetaField::kCopyBits),
};
IG_DEFINE_META(igVisualContextAttrDefaultManager, igAttrDefaultManager,
               .fields = &igVisualContextAttrDefaultManager::_fields, .libraryGuard = &igAttrsLibraryGuard)

igObject* igVisualContextAttrDefaultManager::createDefault(igMetaObject* meta, short unit) {
  if (!meta || !_visualContext) return nullptr;
  igObject* object = igMetaObject::createInstance(meta, getMemoryPool());
  if (!object) return nullptr;
  if (!object->isOfType(igAttr::getClassMeta())) {
    object->release();
    return nullptr;
  }
  auto* attr = static_cast<igAttr*>(object);
  // The unit must be set before capture, which receives just the context and can learn the unit
  // only from the attribute.
  attr->setUnitID(unit);
  attr->capture(_visualContext);
  return attr;
}

}  // namespace Gap::Attrs
