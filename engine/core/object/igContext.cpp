/*
 * Keeps two lists for a context: records of the extension classes that can be created, and the
 * extensions made so far. The records are built on first demand from the descendants of
 * igContextExt. A request by name finds the class through them, reuses an instance that fits or
 * creates one, and attaches it once the instance list holds it. Notification then goes through
 * that same instance list, and releasing the context drops it.
 */
#include "engine/core/object/igContext.h"

#include <cstring>

#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igContextExtInfo.h"
#include "engine/core/object/igContextExtInfoList.h"
#include "engine/core/object/igContextExtList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// A class that can be created: concrete, or abstract with a proxy.
bool isInstantiable(igMetaObject* meta) { return !meta->_abstractState || meta->_abstractProxy; }

}  // namespace

// The instance list is made together with the context; the record list starts null and waits for
// buildExtensionList.
IG_FIELDS(igContext) = {
    IG_FIELD(igObjectRefMetaField, _pExtList),
    IG_FIELD(igIntMetaField, _iNumExts),
    IG_FIELD(igObjectRefMetaField, _pExtInstances).constructed(),
};

IG_DEFINE_META(igContext, igObject, .abstract = true, .fields = &igContext::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igContext::userRelease() {
  // Releasing the list releases the extensions it holds.
  igContextExtList* extensions = _pExtInstances;
  // Cleared before the release, so anything the extensions call back into while dying finds no
  // list and returns early.
  _pExtInstances = nullptr;
  igObject::releaseIfSet(extensions);
  igObject::userRelease();
}

void igContext::initialize() {}

int igContext::isReady() { return 1; }

void igContext::fillDriverProperties(igDriverDatabase*) {}

igContextExtInfoList* igContext::getExtensionList() {
  if (!_pExtList) buildExtensionList();
  return _iNumExts > 0 ? _pExtList : nullptr;
}

void igContext::notifyExtensions() {
  if (!_pExtInstances) return;
  // The count is fixed before the loop: with 2 extensions at the start, a third appended by a
  // notification waits for the next round.
  const int count = _pExtInstances->getCount();
  for (int i = 0; i < count; ++i) {
    // A notified extension may change the list; never read past it.
    if (!_pExtInstances || i >= _pExtInstances->getCount()) return;
    if (auto* extension = static_cast<igContextExt*>(_pExtInstances->get(i))) extension->notify(this);
  }
}

// --- Extension records ------------------------------------------------------------------

bool igContext::appendExtensionInfo(igMetaObject* meta) {
  auto* info = igContextExtInfo::instantiateFromPool(getMemoryPool());
  if (!info) return false;
  // The record holds the class counted.
  meta->addRef();
  info->_pMeta = meta;
  info->_pName.adopt(igInternShared(meta->getName()));
  info->_pVendorName = nullptr;
  _pExtList->append(info);
  info->release();
  return true;
}

void igContext::buildExtensionList() {
  if (_pExtList) return;
  _pExtList = igContextExtInfoList::instantiateFromPool(getMemoryPool());
  if (!_pExtList) return;
  igMetaObject* base = igMetaObject::findMetaObject("igContextExt");
  const int n = base ? base->getDescendantCount() : 0;
  for (int k = 1; k < n; ++k) {
    igMetaObject* meta = base->getDescendant(k);
    if (meta && isInstantiable(meta)) appendExtensionInfo(meta);
  }
  // Taken from the list, so a class whose record could not be allocated is not counted.
  _iNumExts = _pExtList->getCount();
}

igMetaObject* igContext::findExtensionMeta(const char* name) {
  if (!name) return nullptr;
  if (!_pExtList) buildExtensionList();
  if (!_pExtList || _iNumExts <= 0) return nullptr;
  for (int i = 0; i < _iNumExts && i < _pExtList->getCount(); ++i) {
    auto* info = static_cast<igContextExtInfo*>(_pExtList->get(i));
    const char* infoName = info ? info->getName() : nullptr;
    if (infoName && std::strcmp(infoName, name) == 0) return info->_pMeta;
  }
  // A class registered after the records were built gets its record now.
  igMetaObject* base = igMetaObject::findMetaObject("igContextExt");
  const int n = base ? base->getDescendantCount() : 0;
  for (int k = 1; k < n; ++k) {
    igMetaObject* meta = base->getDescendant(k);
    const char* metaName = meta ? meta->getName() : nullptr;
    if (!metaName || !isInstantiable(meta) || std::strcmp(metaName, name) != 0) continue;
    if (!appendExtensionInfo(meta)) return nullptr;
    // Keeps the count in step with the list. With 3 records the new one lies at index 3; were the
    // count still 3, the next search by this name would stop before it and append a duplicate.
    ++_iNumExts;
    return meta;
  }
  return nullptr;
}

// --- Extensions -------------------------------------------------------------------------

igContextExt* igContext::findExtensionInstance(igMetaObject* meta) {
  if (!_pExtInstances || !meta) return nullptr;
  for (int i = 0; i < _pExtInstances->getCount(); ++i) {
    igObject* extension = _pExtInstances->get(i);
    // An instance of a derived class matches too, so the first fit in list order may be more
    // specific than the class asked for.
    if (extension && extension->isOfType(meta)) return static_cast<igContextExt*>(extension);
  }
  return nullptr;
}

// The caller gets a pointer without a reference of its own: the instance list keeps the extension
// alive. Null means an unknown name, a failed creation or a refused attachment.
igContextExt* igContext::getExtension(const char* name) {
  igMetaObject* meta = findExtensionMeta(name);
  if (!meta) return nullptr;
  if (igContextExt* existing = findExtensionInstance(meta)) return existing;
  igObject* created = igMetaObject::createInstance(meta, getMemoryPool());
  if (!created) return nullptr;
  // A proxy may name a class outside the extensions: it is no extension.
  if (!created->isOfType(igContextExt::getClassMeta())) {
    created->release();
    return nullptr;
  }
  auto* extension = static_cast<igContextExt*>(created);
  if (!extension->canAttach(this) || !_pExtInstances) {
    extension->release();
    return nullptr;
  }
  const int before = _pExtInstances->getCount();
  _pExtInstances->append(extension);
  // Growth of the list is the sign that the append worked, such as 2 becoming 3. It is read before
  // the release below, which may destroy an extension the list did not take.
  const bool kept = _pExtInstances->getCount() > before;
  // The list holds the only reference from now on.
  extension->release();
  if (!kept) return nullptr;
  extension->attach(this);
  return extension;
}

}  // namespace Gap::Core
