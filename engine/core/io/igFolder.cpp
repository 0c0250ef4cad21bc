#include "engine/core/io/igFolder.h"

#include "engine/core/io/igPSPFolder.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

void setupFolderFields() {
  igMetaObject* meta = igFolder::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igStringMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  static const char* const names[] = {"_folderName"};
  const int offsets[] = {igOffsetOf(&igFolder::_folderName)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  // Not abstract, yet every folder made through the meta object can list.
  meta->_abstractProxy = &igProxyTo<igPSPFolder>;
}

}  // namespace

IG_DEFINE_META(igFolder, igObject, .fieldSetup = &setupFolderFields, .libraryGuard = &igCoreLibraryGuard)

int igFolder::makePath(const char* name, igStringObj*& path) {
  path = igStringObj::instantiateFromPool(getMemoryPool());
  if (path) path->format("%s/%s", getFolderName() ? getFolderName() : "", name ? name : "");
  return 0;
}

int igFolder::listFiles(igStringRefList*& names) {
  names = nullptr;
  return 0;
}

int igFolder::listFolders(igStringRefList*& names) {
  names = nullptr;
  return 0;
}

int igFolder::listAll(igStringRefList*& names) {
  names = nullptr;
  return 0;
}

void igFolder::setFolderName(const char* name) { _folderName.adopt(name ? igInternShared(name) : nullptr); }

}  // namespace Gap::Core
