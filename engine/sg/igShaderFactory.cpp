/*
 * Provides the base shader factory, which works without any description, and a lookup of factories
 * by name. createShader rebuilds the shader's data first and then releases the shader's resources,
 * so that the shader is configured again from the new data. Attributes are declared in two
 * parallel lists, a name and its type sharing one index. The empty operations are hooks for
 * derived factories.
 */
#include "engine/sg/igShaderFactory.h"

#include <cstring>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* igShaderFactory::getFILE_CACHING_MODEMetaEnum() {
  // Kept across calls so that the enumeration is created once, at the first request.
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(NO_CACHING),
      IG_ENUMERATOR(NON_PERSISTENT_CACHE),
      IG_ENUMERATOR(PERSISTENT_CACHE),
      IG_ENUMERATOR(GLOBAL_CACHE),
  };
  if (!kept) kept = igMetaEnum::create("FILE_CACHING_MODE", rows);
  return kept;
}

IG_FIELDS(igShaderFactory) = {
    IG_FIELD(igObjectRefMetaField, _attrNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrTypes).constructed(),
    IG_FIELD(igEnumMetaField, _fileCachingMode).metaEnum(&igShaderFactory::getFILE_CACHING_MODEMetaEnum, GLOBAL_CACHE),
};
IG_DEFINE_META(igShaderFactory, igNamedObject, .fields = &igShaderFactory::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igShaderFactoryList, igObjectList, igShaderFactory)

void igShaderFactory::factoryOperation() {}

int igShaderFactory::createShader(igSimpleShader* shader, igShaderData* data, Gfx::igCapabilityManager*) {
  if (!shader || !data) return 0;
  data->reset();
  Attrs::igAttrList* pass = Attrs::igAttrList::instantiateFromPool(shader->getMemoryPool());
  // The same list is stored twice, so an attribute added to it later is both pushed and popped.
  data->appendPass(pass, pass, nullptr);
  igObject::releaseIfSet(pass);
  // For an igInterpretedShader this also installs a new processor and empties the pass mask, so
  // pass choices made before the call are lost.
  shader->releaseResources();
  return 1;
}

const char* igShaderFactory::getInterfaceValue(const char*) { return nullptr; }

void igShaderFactory::setFileCachingMode(FILE_CACHING_MODE mode) {
  if (mode == _fileCachingMode) return;
  _fileCachingMode = mode;
  // The mode is stored first, so an override of clearFileCache already sees caching turned off.
  // Changes to another mode leave the cache alone.
  if (mode == NO_CACHING) clearFileCache();
}

void igShaderFactory::clearFileCache() {}

void igShaderFactory::preloadFiles() {}

namespace {

// A new named object of that name in the list's pool, appended.
void appendNamed(igNamedObjectList* list, const char* name) {
  igNamedObject* named = igNamedObject::instantiateFromPool(list->getMemoryPool());
  if (!named) return;
  named->setName(name);
  list->append(named);
  named->release();
}

}  // namespace

void igShaderFactory::addAttribute(const char* name, const char* type) {
  if (!name || !_attrNames || !_attrTypes) return;
  for (int i = 0; i < _attrNames->getCount(); ++i) {
    auto* declared = static_cast<igNamedObject*>(_attrNames->get(i));
    const char* own = declared ? declared->getName() : nullptr;
    // Names must match exactly, case included; entries without a name are passed over.
    if (!own || std::strcmp(own, name) != 0) continue;
    declared->setName(name);
    // The type at the name's index is changed in place, so the pairing of the two lists stays as
    // it was.
    if (i < _attrTypes->getCount())
      if (auto* partner = static_cast<igNamedObject*>(_attrTypes->get(i))) partner->setName(type);
    return;
  }
  // The two appends belong together, since a type is later found by its name's index.
  appendNamed(_attrNames, name);
  appendNamed(_attrTypes, type);
}

igShaderFactory* igShaderFactoryList::find(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < getCount(); ++i) {
    auto* factory = static_cast<igShaderFactory*>(get(i));
    const char* own = factory ? factory->getName() : nullptr;
    // With duplicate names the lowest index wins; null entries and unnamed factories are skipped.
    if (own && std::strcmp(own, name) == 0) return factory;
  }
  return nullptr;
}

}  // namespace Gap::Sg
