/*
 * Joins names onto a folder path and gives the listing calls an empty result for derived folders
 * to override. The field setup installs igPSPFolder as the proxy on the meta object, so only a
 * directly constructed igFolder keeps these neutral listings.
 */
#include "engine/core/io/igFolder.h"

#include "engine/core/io/igPSPFolder.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Not abstract, yet every folder made through the meta object can list.
void setupFolderProxy() { igFolder::_Meta->_abstractProxy = &igProxyTo<igPSPFolder>; }

}  // namespace

IG_FIELDS(igFolder) = {
    IG_FIELD(igStringMetaField, _folderName),
};

IG_DEFINE_META(igFolder, igObject, .runTimeOnly = true, .fields = &igFolder::_fields, .fieldSetup = &setupFolderProxy,
               .libraryGuard = &igCoreLibraryGuard)

int igFolder::makePath(const char* name, igStringObj*& path) {
  path = igStringObj::instantiateFromPool(getMemoryPool());
  // A missing folder name counts as empty, so "a" becomes "/a". The answer is 0 even when no
  // string object was made, so callers must check path.
  if (path) path->format("%s/%s", getFolderName() ? getFolderName() : "", name ? name : "");
  return 0;
}

int igFolder::listFiles(igStringRefList*& names) {
  // Cleared so that the caller is not left with an old pointer.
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
