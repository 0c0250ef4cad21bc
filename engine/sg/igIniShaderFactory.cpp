/*
 * Loads a shader's description from registry files and offers its attributes, values and settings.
 * Loading runs in stages: the implementation file is read, its interface section names the file
 * and section that hold the interface, and that section lists the attributes and their types. File
 * loads first ask findCached which cache applies in the current caching mode and whether it holds
 * the file, then resolve the name through the search folder. Queries load the stages they need, so
 * they can come before a full load, but the implementation name must be set.
 */
#include "engine/sg/igIniShaderFactory.h"

#include <strings.h>

#include <climits>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igFolder.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/Assignment.h"
#include "engine/core/services/AssignmentList.h"
#include "engine/core/services/PropertyToken.h"
#include "engine/core/services/SettingsToken.h"
#include "engine/core/services/TokenList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igRegistrySection.h"
#include "engine/core/services/igRegistrySectionList.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/sg/igIniShaderManager.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderInfo.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igIniShaderFactory) = {
    IG_FIELD(igStringMetaField, _implementationName),
    IG_FIELD(igObjectRefMetaField, _fileCache).constructed(),
    IG_FIELD(igObjectRefMetaField, _implementation).transient(),
    IG_FIELD(igObjectRefMetaField, _interface).transient(),
    IG_FIELD(igStringMetaField, _interfaceFileName).transient(),
    IG_FIELD(igIntMetaField, _interfaceSection).value(-1).transient(),
    IG_FIELD(igObjectRefMetaField, _mp).transient(),
    IG_FIELD(igObjectRefMetaField, _data).transient(),
    IG_FIELD(igObjectRefMetaField, _cachedObjects).constructed().transient(),
};
IG_DEFINE_META(igIniShaderFactory, igShaderFactory, .fields = &igIniShaderFactory::_fields,
               .libraryGuard = &igSgLibraryGuard)

namespace {

constexpr const char* kInterfaceSection = "Interface";
constexpr const char* kFileNameKey = "fileName";
constexpr const char* kSectionKey = "section";
constexpr const char* kFileSuffix = ".file";

// The held object with one reference for the caller.
template <class T>
T* handOver(const igSmartPointer<T>& held) {
  igObject::addRefIfSet(held.get());
  return held.get();
}

void assignRegistry(igRegistry*& field, igRegistry* value) {
  // The new registry is retained before the old one is released, so giving the field the registry
  // it already holds does not destroy it.
  igObject::addRefIfSet(value);
  igObject::releaseIfSet(field);
  field = value;
}

bool endsWith(const char* text, const char* suffix) {
  const std::size_t length = std::strlen(text);
  const std::size_t suffixLength = std::strlen(suffix);
  // The length check keeps the start of the comparison inside the text: "base.file" has 9
  // characters and is compared from offset 4, while a text shorter than the suffix is refused.
  return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

// Every assignment of the settings whose key ends in ".file", property
// blocks walked recursively.
template <class Visit>
void forEachFileAssignment(TokenList* tokens, const Visit& visit) {
  // A null token list visits nothing, so a property block without children simply ends the
  // recursion.
  for (int i = 0; tokens && i < tokens->getCount(); ++i) {
    Token* token = tokens->getToken(i);
    if (token && token->isOfType(SettingsToken::getClassMeta())) {
      AssignmentList* assignments = static_cast<SettingsToken*>(token)->_assignments;
      for (int a = 0; assignments && a < assignments->getCount(); ++a) {
        const Assignment* assignment = assignments->getAssignment(a);
        if (assignment && assignment->_id && assignment->_value && endsWith(assignment->_id->getText(), kFileSuffix))
          visit(assignment->_value->getText());
      }
    } else if (token && token->isOfType(PropertyToken::getClassMeta())) {
      forEachFileAssignment(static_cast<PropertyToken*>(token)->_children, visit);
    }
  }
}

}  // namespace

// Answers null for a missing registry or value. The text belongs to the registry, so a caller that
// may replace the registry must make its own copy first.
const char* igIniShaderFactory::valueText(igRegistry* registry, int section, const char* key) {
  igSmartPointer<igStringObj> value;
  if (!registry || !registry->getStringValue(section, key, value, "", false) || !value) return nullptr;
  return value->getText();
}

// The name is compared exactly, case included, and the first factory in the shared list wins when
// several implement the same name.
igIniShaderFactory* igIniShaderFactory::findImplementing(const char* name) {
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  for (int i = 0; name && info && info->_factoryList && i < info->_factoryList->getCount(); ++i) {
    igObject* listed = info->_factoryList->get(i);
    if (!listed || !listed->isOfType(igIniShaderFactory::getClassMeta())) continue;
    auto* factory = static_cast<igIniShaderFactory*>(listed);
    const char* implementation = factory->_implementationName.getString();
    if (implementation && std::strcmp(implementation, name) == 0) return factory;
  }
  return nullptr;
}

void igIniShaderFactory::userResolve() {
  igShaderFactory::userResolve();
  // Only the persistent mode keeps its files through a resolve or a memory trim; in the other
  // modes they are read again when next needed.
  if (_fileCachingMode != PERSISTENT_CACHE) clearFileCache();
}

void igIniShaderFactory::trimMemory() {
  igShaderFactory::trimMemory();
  if (_fileCachingMode != PERSISTENT_CACHE) clearFileCache();
}

void igIniShaderFactory::clearFileCache() {
  if (_fileCache) _fileCache->clear();
}

// The registry, file name and section handle are dropped together, because a handle means
// something only in the registry it came from.
void igIniShaderFactory::dropInterface() {
  assignRegistry(_interface, nullptr);
  _interfaceFileName = igStringRef();
  _interfaceSection = igRegistry::kNoSection;
}

// Answers 1 on success and 0 on failure. Registries and cached files from the previous name are
// let go before the forced load, so a failed load does not leave the old interface in use under
// the new name.
int igIniShaderFactory::loadImplementation(const char* name) {
  _implementationName.adopt(igInternShared(name ? name : ""));
  assignRegistry(_implementation, nullptr);
  dropInterface();
  clearFileCache();
  if (!loadInterface(true)) return 0;
  setName(_interface->getSectionName(_interfaceSection));
  igSmartPointer<igStringRefList> attrs;
  attrs.adopt(igStringRefList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary)));
  if (!attrs || !_interface->getStringListValue(_interfaceSection, "attrs", attrs.get(), false)) return 0;
  for (int i = 0; i < attrs->getCount(); ++i) {
    const char* attr = attrs->get(i).getString();
    if (!attr) continue;
    igSmartPointer<igStringObj> typeKey;
    typeKey.adopt(igStringObj::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary)));
    if (!typeKey) return 0;
    typeKey->set(attr);
    // The 5 is the length of ".type": an attribute "color" is looked up under the key
    // "color.type". An attribute without that key is reported and skipped, and the load still
    // succeeds.
    typeKey->insert(".type", typeKey->getLength(), 5);
    if (const char* text = valueText(_interface, _interfaceSection, typeKey->getText()))
      addAttribute(attr, text);
    else
      igReportWarning("attr \"%s\" has no type. Ignoring.", attr);
  }
  return 1;
}

bool igIniShaderFactory::loadImplementationFile(bool force) {
  if (!force && _implementation) return true;
  igSmartPointer<igRegistry> loaded;
  loaded.adopt(loadRegistryFile(_implementationName.getString()));
  // A failed load gives null, which differs from a held registry, so a forced reload that fails
  // also drops the old implementation. The interface goes with it, since it may be the same
  // registry or have been chosen by the old one.
  if (loaded.get() != _implementation) {
    dropInterface();
    assignRegistry(_implementation, loaded.get());
  }
  return _implementation != nullptr;
}

bool igIniShaderFactory::loadInterface(bool force) {
  if (!force && _interface) return true;
  if (!loadImplementationFile(force)) return false;
  // The old interface is dropped before the new one is looked up, so each failure below leaves the
  // factory with none rather than with a stale one.
  dropInterface();
  const int section = _implementation->getSectionHandle(kInterfaceSection, false);
  if (section < 0) return false;
  const char* file = valueText(_implementation, section, kFileNameKey);
  // The file name is optional, and without it the interface is looked for in the implementation
  // file itself. The section name has no such fallback.
  if (!file) file = _implementationName.getString();
  const char* sectionName = valueText(_implementation, section, kSectionKey);
  if (!sectionName || !file) return false;
  // Pooled: the values belong to the registry, which may be replaced below.
  igStringRef fileName;
  fileName.adopt(igInternShared(file));
  igStringRef wanted;
  wanted.adopt(igInternShared(sectionName));
  const igStringRef ownPath = resolveShaderFile(_implementationName.getString());
  const igStringRef interfacePath = resolveShaderFile(fileName.getString());
  // An implementation that no longer resolves cannot be told apart from its
  // interface file: that load fails.
  if (!interfacePath.getString() || !ownPath.getString()) return false;
  // Resolved paths are compared, not the names as written, so two spellings that open the same
  // file count as one. In that case both fields share one registry and the file is not loaded a
  // second time.
  if (strcasecmp(ownPath.getString(), interfacePath.getString()) != 0) {
    igSmartPointer<igRegistry> loaded;
    loaded.adopt(loadRegistryFile(fileName.getString()));
    if (!loaded) return false;
    assignRegistry(_interface, loaded.get());
  } else {
    assignRegistry(_interface, _implementation);
  }
  _interfaceSection = _interface->getSectionHandle(wanted.getString(), false);
  // A registry without the wanted section is let go again, so after this method returns, a held
  // interface comes with a usable section handle.
  if (_interfaceSection < 0) {
    dropInterface();
    return false;
  }
  _interfaceFileName = fileName;
  return true;
}

// Null stands for an implementation that does not load, a missing configuration section or a
// missing file name. The text belongs to the implementation registry.
const char* igIniShaderFactory::getConfigurationFileName() {
  if (!loadImplementationFile(false)) return nullptr;
  const int section = _implementation->getSectionHandle(kConfigurationSection, false);
  if (section < 0) return nullptr;
  return valueText(_implementation, section, kFileNameKey);
}

const char* igIniShaderFactory::getInterfaceValue(const char* key) {
  if (!key || !loadInterface(false)) return nullptr;
  return valueText(_interface, _interfaceSection, key);
}

// Opens the file to prove that the name leads to something readable, then closes it and answers
// the name the file reports, or the built path if it reports none. An empty reference means
// failure, which callers detect by its null string.
igStringRef igIniShaderFactory::resolveShaderFile(const char* name) {
  igFolder* folder = igIniShaderManager::getSearchFolder();
  if (!folder || !name) return igStringRef();
  igStringObj* made = nullptr;
  folder->makePath(name, made);
  igSmartPointer<igStringObj> path;
  path.adopt(made);
  if (!path) return igStringRef();
  igSmartPointer<igFile> file;
  file.adopt(static_cast<igFile*>(
      igMetaObject::createInstance(igFile::getClassMeta(), igGetMemoryPool(kIGMemoryPoolHandleTemporary))));
  if (!file || !file->openNamed(path->getText(), "r")) return igStringRef();
  igStringRef opened;
  opened.adopt(igInternShared(file->getFileName() ? file->getFileName() : path->getText()));
  file->close();
  return opened;
}

// False means the load must fail. True with `cached` set means the object is ready to use, and
// true without it means the file must be read; `cache` then tells where to store the result, null
// meaning nowhere.
bool igIniShaderFactory::findCached(const char* name, igMetaObject* kind, igObjectStringMap*& cache,
                                    igObject*& cached) {
  cache = nullptr;
  cached = nullptr;
  if (!name) return false;
  if (_fileCachingMode == NO_CACHING) return true;
  cache = _fileCache;
  if (_fileCachingMode == GLOBAL_CACHE) {
    if (!igShaderInfo::getShaderInfo()) return false;
    // In global mode a name that is some factory's implementation uses that factory's cache, so
    // factories loading the same implementation file share one entry. Other names stay in this
    // factory's own cache.
    if (igIniShaderFactory* owner = findImplementing(name)) cache = owner->_fileCache;
  }
  igObject* found = cache ? cache->find(name) : nullptr;
  // Registries and texts share the cache under plain file names, so the type is checked; an entry
  // of the other kind counts as a miss.
  if (found && found->isOfType(kind)) cached = found;
  return true;
}

igRegistry* igIniShaderFactory::loadRegistryFile(const char* name) {
  igObjectStringMap* cache = nullptr;
  igObject* cached = nullptr;
  if (!findCached(name, igRegistry::getClassMeta(), cache, cached)) return nullptr;
  igSmartPointer<igRegistry> parsed(static_cast<igRegistry*>(cached));
  if (!parsed) {
    const igStringRef path = resolveShaderFile(name);
    if (!path.getString()) return nullptr;
    parsed.adopt(igRegistry::instantiateFromPool(getMemoryPool()));
    if (!parsed || !parsed->load(path.getString(), "")) return nullptr;
    if (cache) cache->add(name, parsed.get());
  }
  // Without a cache the parsed registry has no other holder and goes straight to the caller. With
  // one, the caller gets a merged copy and the cached registry stays as it was read. Either way
  // the caller owns one reference.
  if (!cache) return handOver(parsed);
  // The caller may change its registry (configuration settings do).
  igRegistry* copy = igRegistry::instantiateFromPool(getMemoryPool());
  if (copy) copy->merge(parsed.get(), true);
  return copy;
}

igStringObj* igIniShaderFactory::loadTextFile(const char* name) {
  igObjectStringMap* cache = nullptr;
  igObject* cached = nullptr;
  if (!findCached(name, igStringObj::getClassMeta(), cache, cached)) return nullptr;
  if (cached) {
    // The cached string itself is handed out with one more reference, not a copy as for
    // registries, so a caller that changed it would change what later loads receive.
    cached->addRef();
    return static_cast<igStringObj*>(cached);
  }
  const igStringRef path = resolveShaderFile(name);
  if (!path.getString()) return nullptr;
  igSmartPointer<igFile> file;
  file.adopt(static_cast<igFile*>(
      igMetaObject::createInstance(igFile::getClassMeta(), igGetMemoryPool(kIGMemoryPoolHandleTemporary))));
  // Binary mode keeps the byte count from the end position equal to the bytes read, with no
  // line-end conversion in between.
  if (!file || !file->openNamed(path.getString(), "rb")) return nullptr;
  // The size the end position gives is trusted only when it is a size and
  // the whole of it is read.
  const int size = file->seek(0, 2) == 0 ? file->tell() : -1;
  // The upper limit keeps the extra byte for the terminator from overflowing: a 10-byte file takes
  // 11 bytes. An empty file is valid and gives an empty text without a read.
  char* buffer = size >= 0 && size < INT_MAX && file->seek(0, 0) == 0
                     ? static_cast<char*>(igMallocFromPool(static_cast<unsigned int>(size) + 1, getMemoryPool()))
                     : nullptr;
  const bool whole = buffer && (size == 0 || file->read(buffer, 1, size) == size);
  file->close();
  igStringObj* text = nullptr;
  if (whole) {
    buffer[size] = '\0';
    text = igStringObj::instantiateFromPool(getMemoryPool());
    if (text) text->set(buffer);
  }
  igFree(buffer);
  // Only a text that was read whole gets this far, so a short read is not remembered and the next
  // call tries the file again.
  if (text && cache) cache->add(name, text);
  return text;
}

igDriverDatabase* igIniShaderFactory::loadSettingsFile(const char* name) {
  igSmartPointer<igStringObj> text;
  text.adopt(loadTextFile(name));
  if (!text) return nullptr;
  igCoreState* core = igCoreState::getInstance();
  igDriverDatabase* engine = core ? core->_driverDatabase : nullptr;
  igSmartPointer<igDriverDatabase> database;
  // The file is loaded into a copy of the engine's database, or into a new one if there is no
  // engine database, so the shader's settings do not end up in the engine's own.
  if (engine)
    database.adopt(static_cast<igDriverDatabase*>(engine->createCopyInPool(getMemoryPool(), 1)));
  else
    database.adopt(igDriverDatabase::instantiateFromPool(getMemoryPool()));
  if (!database || !database->loadFromText(text->getText(), name)) return nullptr;
  // The whole text must read as settings.
  igSmartPointer<TokenList> tokens;
  tokens.adopt(database->tokenize(database->_rawDatabase ? database->_rawDatabase->getText() : ""));
  // Tokenizing leaves `_dbIndex` where it stopped. Any character still there means the rest could
  // not be read as settings, and the whole file is refused.
  if (!tokens || !database->_dbIndex || *database->_dbIndex) return nullptr;
  return handOver(database);
}

void igIniShaderFactory::preloadFiles() {
  if (_fileCachingMode == NO_CACHING) return;
  if (!loadImplementationFile(false) || !loadInterface(false)) return;
  // The reference from each load is released at once; the cache keeps the text alive, which is why
  // preloading is skipped when nothing is cached.
  auto preload = [this](const char* file) { igObject::releaseIfSet(loadTextFile(file)); };
  if (const char* configuration = getConfigurationFileName(); configuration && *configuration) {
    // Pooled: loading may replace the registry that holds the name.
    igStringRef name;
    name.adopt(igInternShared(configuration));
    igSmartPointer<igDriverDatabase> settings;
    settings.adopt(loadSettingsFile(name.getString()));
    // Settings that are missing or do not parse only skip this step; the files named by the
    // implementation are still preloaded below.
    if (settings) {
      igSmartPointer<TokenList> tokens;
      tokens.adopt(settings->tokenize(settings->_rawDatabase ? settings->_rawDatabase->getText() : ""));
      forEachFileAssignment(tokens.get(), preload);
    }
  }
  // An extra reference holds the registry while its sections are walked, even if a load inside the
  // loop were to replace the field.
  igSmartPointer<igRegistry> implementation(_implementation);
  igRegistrySectionList* sections = implementation->_sectionList;
  for (int s = 0; sections && s < sections->getCount(); ++s) {
    auto* listed = static_cast<igRegistrySection*>(sections->get(s));
    if (!listed) continue;
    const int section = listed->_handle;
    for (unsigned int n = 0; n < implementation->getValueCount(section); ++n) {
      igSmartPointer<igStringObj> key;
      if (!implementation->getValueByIndex(section, static_cast<int>(n), key) || !key) continue;
      // Keys are chosen by their ending, so a key such as "vertex.file" has its value preloaded as
      // a file name while "fileName" is passed over.
      if (!endsWith(key->getText(), kFileSuffix)) continue;
      if (const char* file = valueText(implementation.get(), section, key->getText())) preload(file);
    }
  }
}

}  // namespace Gap::Sg
