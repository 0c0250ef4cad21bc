/*
 * Turns the plug-in section of the core registry into a list of repositories and unloads loaded
 * libraries on release. readRepositories() walks the section's keys and hands each listed location
 * to addRepository(), which derives the base from the prefix; addRepositoryOfType() then makes the
 * object and appends it. The registry must exist before readRepositories() is called, otherwise
 * nothing is added, not even the default.
 */
#include "engine/core/services/igPluginHelper.h"

#include <strings.h>

#include <cstring>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igLibrary.h"
#include "engine/core/services/igLibraryList.h"
#include "engine/core/services/igLibraryLoader.h"
#include "engine/core/services/igPluginRepositoryList.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

constexpr const char* kSection = "PLUGINS";
constexpr const char* kDefaultGroup = "Corvane";
constexpr const char* kDefaultLocation = "plugins";
constexpr const char* kLoadOrder = "loadOrder";
constexpr const char* kCorvaneRoot = "$(CorvaneRoot)";
constexpr const char* kApplicationRoot = "$(ApplicationRoot)";

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Releases the list's strings and empties it.
void emptyStrings(igStringRefList* list) {
  auto* strings = static_cast<igStringRef*>(list->getData());
  for (int i = 0; i < list->getCount(); ++i) strings[i].release();
  list->setCount(0, igStringRefList::kElementSize);
}

}  // namespace

IG_FIELDS(igPluginHelper) = {
    IG_FIELD(igStringMetaField, _pluginExtension).value(".so"),
    IG_FIELD(igObjectRefMetaField, _repositoryList).constructed(),
    // No loader class exists to make one from.
    IG_FIELD(igObjectRefMetaField, _libraryLoader),
    IG_FIELD(igObjectRefMetaField, _loadedPlugins).constructed(),
};

IG_DEFINE_META(igPluginHelper, igObject, .fields = &igPluginHelper::_fields, .libraryGuard = &igCoreLibraryGuard)

void igPluginHelper::userRelease() {
  if (_loadedPlugins) {
    // Runs before the base class's release, while the list and the loader are still available.
    // Without a loader the libraries are passed over.
    for (int i = 0; i < _loadedPlugins->getCount(); ++i) {
      igObject* library = _loadedPlugins->get(i);
      if (!library || !_libraryLoader) continue;
      // Held while unloading, in case the loader drops the list's reference.
      library->addRef();
      _libraryLoader->unload(static_cast<igLibrary*>(library));
      library->release();
    }
  }
  igObject::userRelease();
}

void igPluginHelper::readRepositories() {
  igCoreState* state = igCoreState::getInstance();
  igRegistry* registry = state ? state->_registry : nullptr;
  if (!registry) return;
  // The true argument creates a missing section, so a registry without one still reaches the
  // default repository below.
  const int section = registry->getSectionHandle(kSection, true);
  if (section < 0) return;
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  igSmartPointer<igStringRefList> locations;
  // The list is only scratch space, so it comes from the temporary pool, or from the helper's own
  // pool if there is none. adopt() takes over the creation reference, and the smart pointer drops
  // it on return.
  locations.adopt(igStringRefList::instantiateFromPool(temporary ? temporary : getMemoryPool()));
  bool defaultGiven = false;
  const unsigned int count = registry->getValueCount(section);
  // If the list could not be made, the loop is skipped and the default repository is still added.
  for (unsigned int n = 0; locations && n < count; ++n) {
    igSmartPointer<igStringObj> key;
    if (!registry->getValueByIndex(section, static_cast<int>(n), key) || !key) continue;
    const char* group = key->getText();
    // Only the first nine characters count: "LoadOrderFirst" is skipped too.
    if (strncasecmp(group, kLoadOrder, std::strlen(kLoadOrder)) == 0) continue;
    // A key whose value cannot be read as a list adds nothing and does not count as giving the
    // default.
    if (!registry->getStringListValue(section, group, locations.get(), false)) continue;
    const auto* strings = static_cast<const igStringRef*>(locations->getData());
    for (int i = 0; i < locations->getCount(); ++i) {
      addRepository(group, strings[i].getString());
      // Set per location, so a default key with an empty list still gets the built-in repository.
      // The comparison is case-sensitive, unlike that of the load order key.
      if (std::strcmp(group, kDefaultGroup) == 0) defaultGiven = true;
    }
    // One list serves all keys; its strings are released here before the next key's are read.
    emptyStrings(locations.get());
  }
  if (!defaultGiven) addRepositoryOfType(kDefaultGroup, kDefaultLocation, igPluginRepository::CORVANE_BASE);
}

// "$(ApplicationRoot)/extra" becomes "/extra" with APPLICATION_BASE: only the prefix is cut, and
// the slash after it stays. A null location is treated as empty text and ends up as ABSOLUTE_BASE.
void igPluginHelper::addRepository(const char* groupName, const char* location) {
  if (!location) location = "";
  if (startsWith(location, kCorvaneRoot))
    addRepositoryOfType(groupName, location + std::strlen(kCorvaneRoot), igPluginRepository::CORVANE_BASE);
  else if (startsWith(location, kApplicationRoot))
    addRepositoryOfType(groupName, location + std::strlen(kApplicationRoot), igPluginRepository::APPLICATION_BASE);
  else
    addRepositoryOfType(groupName, location, igPluginRepository::ABSOLUTE_BASE);
}

void igPluginHelper::addRepositoryOfType(const char* groupName, const char* location,
                                         igPluginRepository::LOCATION_TYPE type) {
  if (!_repositoryList) return;
  igPluginRepository* repository = igPluginRepository::instantiateFromPool(getMemoryPool());
  if (!repository) return;
  repository->setName(groupName);
  // The interned string arrives with a reference of its own, which adopt() takes over without
  // adding another.
  repository->_location.adopt(igInternShared(location));
  repository->_locationType = type;
  _repositoryList->append(repository);
  // The list holds its own reference after append, so the one from creation is given back.
  repository->release();
}

}  // namespace Gap::Core
