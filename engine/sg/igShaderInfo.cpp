/*
 * Publishes one shader info in the resource manager's directory "system" and finds shader
 * factories by name through its list. Registering the class creates the info and adds it to the
 * directory; the callback given to the Core at class set-up takes it out again under the same
 * name. While directories are written and read, the info turns listed factories into names and
 * names back into factories. Without a resource manager or the directory, set-up and release do
 * nothing and getShaderInfo answers null.
 */
#include "engine/sg/igShaderInfo.h"

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderFactory.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The directory "system" with one reference for the caller; null when none.
igDirectory* systemDirectory() {
  igResource* resource = igResource::getInstance();
  return resource ? resource->getDirectory(igShaderInfo::kDirectoryName) : nullptr;
}

void setupShaderInfoClass() { igMetaObject::addCoreCallback(&igShaderInfo::releaseClass); }

}  // namespace

IG_FIELDS(igShaderInfo) = {
    IG_FIELD(igObjectRefMetaField, _factoryList).constructed(),
};
IG_DEFINE_META(igShaderInfo, igInfo, .fields = &igShaderInfo::_fields, .fieldSetup = &setupShaderInfoClass,
               .initializer = &igShaderInfo::initializeClass, .libraryGuard = &igSgLibraryGuard)

void igShaderInfo::initializeClass() {
  // The factory list's class has to be known before an info is created, because _factoryList is
  // constructed together with its owner.
  igShaderFactoryList::registerClass();
  igDirectory* directory = systemDirectory();
  if (!directory) return;
  auto* info =
      static_cast<igShaderInfo*>(igMetaObject::createInstance(_Meta, igGetMemoryPool(kIGMemoryPoolHandleStatic)));
  if (info) {
    info->setName(kName);
    directory->addInfo(info);
    // Gives up the reference from creation, so the directory's hold is the one that keeps the info
    // alive.
    info->release();
  }
  // The directory stays listed with the resource manager and keeps the info.
  directory->release();
}

void igShaderInfo::releaseClass() {
  igDirectory* directory = systemDirectory();
  if (!directory) return;
  directory->removeInfo(kName);
  directory->release();
}

igShaderInfo* igShaderInfo::getShaderInfo() {
  igDirectory* directory = systemDirectory();
  if (!directory) return nullptr;
  igInfo* info = directory->getInfo(kName);
  directory->release();
  // The lookup goes by name alone, so an info of another class under this name is answered as null
  // instead of being cast.
  return info && info->isOfType(_Meta) ? static_cast<igShaderInfo*>(info) : nullptr;
}

bool igShaderInfo::exportReference(igDirectory* directory, igObject* object) {
  // Membership in the factory list is also what makes the cast below hold: an object that is not
  // listed leaves here.
  if (!directory || !object || !_factoryList || _factoryList->indexOf(object) < 0) return false;
  auto* factory = static_cast<igShaderFactory*>(object);
  // A factory without a name cannot be found again by one.
  if (!factory->getName() || factory->_fileCachingMode == igShaderFactory::PERSISTENT_CACHE) return false;
  return directory->addExternalInfoEntry(this, factory->getName(), factory);
}

igObject* igShaderInfo::findReference(const char* key, igDirectory*) { return findFactory(key); }

igShaderFactory* igShaderInfo::findFactory(const char* name) {
  return _factoryList ? _factoryList->find(name) : nullptr;
}

}  // namespace Gap::Sg
