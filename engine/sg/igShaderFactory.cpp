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

bool igShaderFactory::createShader(igSimpleShader* shader) {
  if (!shader || !shader->_shaderData) return false;
  igShaderData* data = shader->_shaderData;
  data->clear();
  Attrs::igAttrList* pass = Attrs::igAttrList::instantiateFromPool(nullptr);
  data->appendPass(pass, pass, nullptr);
  igObject::releaseIfSet(pass);
  shader->releaseResources();
  return true;
}

const char* igShaderFactory::getInterfaceValue(const char*) { return nullptr; }

void igShaderFactory::setFileCachingMode(FILE_CACHING_MODE mode) {
  if (mode == _fileCachingMode) return;
  _fileCachingMode = mode;
  if (mode == NO_CACHING) clearFileCache();
}

void igShaderFactory::clearFileCache() {}

void igShaderFactory::reload() {}

igShaderFactory* igShaderFactoryList::find(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < getCount(); ++i) {
    auto* factory = static_cast<igShaderFactory*>(get(i));
    const char* own = factory ? factory->getName() : nullptr;
    if (own && std::strcmp(own, name) == 0) return factory;
  }
  return nullptr;
}

}  // namespace Gap::Sg
