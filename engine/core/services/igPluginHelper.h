// The engine's plug-in service: the repositories (folders) that the
// settings section "PLUGINS" names, and the libraries loaded from them.
//
// This console has no library loader (`_libraryLoader` stays null), so no
// plug-in is ever loaded: the repository list is the whole effect. Settings
// text therefore only names folders; it never makes the program run code it
// did not already contain.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igPluginRepository.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igPluginRepositoryList;
class igLibraryLoader;
class igLibraryList;

class igPluginHelper : public igObject {
  IG_DECLARE_META(igPluginHelper)

 public:
  igPluginHelper() = default;

  // Asks the loader to unload each loaded plug-in.
  void userRelease() override;

  // Reads the core registry's section "PLUGINS" (created when missing):
  // each key but those whose first nine characters are "loadOrder" (any
  // case) is a group whose value lists locations, separated by commas. The
  // default repository "Corvane" at "plugins" (CORVANE_BASE) is added unless
  // a location was listed under the key "Corvane".
  void readRepositories();
  // A location that starts with "$(CorvaneRoot)" or "$(ApplicationRoot)"
  // (case-sensitive) is taken relative to that root, without the prefix;
  // any other as written (ABSOLUTE_BASE).
  void addRepository(const char* groupName, const char* location);
  void addRepositoryOfType(const char* groupName, const char* location,
                           igPluginRepository::LOCATION_TYPE type);

  // Reflected fields, in registration order.
  // The file extension of plug-ins.
  igStringRef _pluginExtension;
  // Made with the helper.
  igPluginRepositoryList* _repositoryList = nullptr;
  igLibraryLoader* _libraryLoader = nullptr;
  // Made with the helper.
  igLibraryList* _loadedPlugins = nullptr;
};

static_assert(sizeof(igPluginHelper) == 24, "header and four fields");

}  // namespace Gap::Core
