// Shader factories: named makers of shaders. A shader asks for a factory by
// name (the factory's name) and the factory builds the shader's data from
// its description; the factory also names the shader's attributes and
// their types. Factories keep the files they load in a cache whose life the
// caching mode sets.
#pragma once

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Core {
class igNamedObjectList;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igCapabilityManager;
}  // namespace Gap::Gfx

namespace Gap::Sg {

class igShaderData;
class igSimpleShader;

class igShaderFactory : public Core::igNamedObject {
  IG_DECLARE_META(igShaderFactory)

 public:
  // How long the files a factory loads stay in its cache.
  enum FILE_CACHING_MODE {
    NO_CACHING = 0,
    NON_PERSISTENT_CACHE = 1,
    PERSISTENT_CACHE = 2,  // also kept when resolved and trimmed
    GLOBAL_CACHE = 3,
  };
  static Core::igMetaEnum* getFILE_CACHING_MODEMetaEnum();

  // --- Virtual operations after igNamedObject's ----------------------------

  // Does nothing; kept so that the later operations keep their slots.
  virtual void factoryOperation();
  // Builds the shader into its data (the context describes the drawing
  // target; it may be null). The base has no description: it resets the
  // data, appends one pass that pushes and pops one new empty attribute list
  // and draws the shader's children, releases the shader's resources and
  // answers 1. 0 without a shader or data.
  virtual int createShader(igSimpleShader* shader, igShaderData* data, Gfx::igCapabilityManager* context);
  // A value of the factory's interface description by key; the base has
  // no description and answers null.
  virtual const char* getInterfaceValue(const char* key);
  // Stores the mode; nothing when it is unchanged. Turning caching off
  // empties the file cache.
  virtual void setFileCachingMode(FILE_CACHING_MODE mode);
  // Empties the file cache (the base keeps none).
  virtual void clearFileCache();
  // Reads the description's files into the cache ahead of use (the base has
  // none).
  virtual void preloadFiles();

  // Declares an attribute of the factory's interface: a declared name gets
  // the new type, another name is appended with its type.
  void addAttribute(const char* name, const char* type);

  // Reflected fields, after igNamedObject's.
  Core::igNamedObjectList* _attrNames;  // made with the owner
  Core::igNamedObjectList* _attrTypes;  // made with the owner
  FILE_CACHING_MODE _fileCachingMode;
};

// Factories, counted: the shader info's list.
class igShaderFactoryList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igShaderFactoryList)

 public:
  // The first factory of that name; null when none (or no name given).
  igShaderFactory* find(const char* name) const;
};

}  // namespace Gap::Sg
