// A shader factory described by ini files: an implementation file that
// names its interface (file and section), its configuration and the
// sections of its passes and objects, an interface section that declares
// the shader's attributes, and an optional configuration settings text that
// picks the implementation section by capability or user value. File names
// are resolved in the shader search folder (igIniShaderManager). The files
// a factory reads are kept in a file cache by name, as the caching mode
// says; objects of "const" sections are kept in an object cache.
#pragma once

#include "engine/core/services/igStringRef.h"
#include "engine/sg/igShaderFactory.h"

namespace Gap::Core {
class igDriverDatabase;
class igMemoryPool;
class igMetaField;
class igMetaObject;
class igObjectStringMap;
class igRegistry;
class igStringObj;
class igStringRefList;
}  // namespace Gap::Core

namespace Gap::Utils {
class igDataPumpInterface;
}  // namespace Gap::Utils

namespace Gap::Sg {

class igInterpretedShaderData;
class igShaderProcessor;

class igIniShaderFactory : public igShaderFactory {
  IG_DECLARE_META(igIniShaderFactory)

 public:
  // The implementation's section that names the configuration file and the
  // implementation section; configuration settings write into it.
  static constexpr const char* kConfigurationSection = "configuration";

  // The text of a registry key; null when absent. The registry keeps the
  // text.
  static const char* valueText(Core::igRegistry* registry, int section, const char* key);
  // The ini factory of the "system" shader info that implements the file
  // `name`; null when none (or no shader info).
  static igIniShaderFactory* findImplementing(const char* name);

  // Both drop the cached files unless the factory keeps them
  // (PERSISTENT_CACHE).
  void userResolve() override;
  void trimMemory() override;

  // Builds the shader's passes, processor and data pumps from the
  // implementation (the data must be interpreted shader data): 1. When the
  // description cannot be used the base's single empty pass is installed
  // and the answer is 0.
  int createShader(igSimpleShader* shader, igShaderData* data, Gfx::igCapabilityManager* context) override;
  // The text of that key of the interface section; null when the interface
  // cannot be loaded or the key is absent.
  const char* getInterfaceValue(const char* key) override;
  // Empties `_fileCache`.
  void clearFileCache() override;
  // Under any caching mode: the implementation, the interface, the
  // configuration settings and every text file named by a key ending in
  // ".file" of the settings or of the implementation.
  void preloadFiles() override;

  // --- Loading -----------------------------------------------------------------
  // Starts over with the implementation file `name`: loads it and its
  // interface, takes the interface section's name and declares its
  // attributes ("attrs", each with "<name>.type"). 1 on success, else 0.
  int loadImplementation(const char* name);
  // The implementation registry (again when forced); a different registry
  // drops the interface. False when there is none.
  bool loadImplementationFile(bool force);
  // The interface registry and section (again when forced).
  bool loadInterface(bool force);
  // The configuration settings file's name; null when none.
  const char* getConfigurationFileName();
  // The path of the file in the search folder as it opened (a pooled
  // string); empty when there is no folder or the file does not open.
  Core::igStringRef resolveShaderFile(const char* name);
  // The parsed ini file, through the cache (a new registry with the cached
  // one merged in, so that changes never reach the cache), with one
  // reference for the caller; null when it cannot be resolved or loaded.
  Core::igRegistry* loadRegistryFile(const char* name);
  // The file's whole text, through the cache, with one reference for the
  // caller; null when it cannot be resolved, opened or read whole.
  Core::igStringObj* loadTextFile(const char* name);
  // The settings file parsed into a copy of the engine's driver database,
  // with one reference for the caller; null when unreadable or malformed.
  Core::igDriverDatabase* loadSettingsFile(const char* name);

  // Reflected fields, after igShaderFactory's.
  Core::igStringRef _implementationName;  // the implementation ini file
  Core::igObjectStringMap* _fileCache;    // made with the owner; loaded files by name
  // Run-time.
  Core::igRegistry* _implementation;
  Core::igRegistry* _interface;  // may be `_implementation`
  Core::igStringRef _interfaceFileName;
  int _interfaceSection;                    // -1: not found yet
  Core::igMemoryPool* _mp;                  // the pool of the shader being built
  igInterpretedShaderData* _data;           // the data being built
  Core::igObjectStringMap* _cachedObjects;  // made with the owner; "const" objects by section

 private:
  // The cache the file `name` goes to under the caching mode (null: none)
  // and its entry of that name when of class `kind`. False when the load
  // gives nothing: no name, or the mode needs "shaderInfo" and there is
  // none.
  bool findCached(const char* name, Core::igMetaObject* kind, Core::igObjectStringMap*& cache, Core::igObject*& cached);
  // "Drop the interface": `_interface`, its file name and section cleared.
  void dropInterface();

  // --- Building (igIniShaderInterpreter.cpp) -----------------------------------
  struct Build;
  bool buildShader(Build& build);
  Core::igObject* parseType(Build& build, const char* section, bool isProcessor);
  bool setFieldFromSection(Build& build, int section, const char* fieldName, Core::igObject* object,
                           Core::igMetaField* field);
  Core::igObject* resolveObjectKey(Build& build, int section, const char* key, Core::igMetaObject* expected,
                                   Core::igStringRefList* names);
  bool bindValueToField(Core::igObject* object, Core::igMetaField* field, Core::igObject* value,
                        Utils::igDataPumpInterface* pump);
  void bindProcessorFields(Build& build, Core::igObject* list, Core::igStringRefList* names);
  Core::igObjectStringMap* getObjectCache(const char* scope);
  void applyConfigurationFile(const char* name, Gfx::igCapabilityManager* context);
  void addUserSettings(Core::igDriverDatabase* database);
  void registerChildList(igSimpleShader* shader);
};

}  // namespace Gap::Sg
