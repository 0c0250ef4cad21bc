// Base of the rendering contexts: a context creates optional features,
// extensions (classes derived from igContextExt), on request by class name
// and keeps them for its lifetime. It knows the extension classes through
// one record per class, built on first need and extended when a request
// names a class registered later.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igContextExt;
class igContextExtInfoList;
class igContextExtList;
class igDriverDatabase;

class igContext : public igObject {
  IG_DECLARE_META(igContext)

 public:
  // Drops the extensions.
  void userRelease() override;

  // --- Virtual operations after igObject's -------------------------------
  virtual void initialize();
  // 1: the base context is always ready.
  virtual int isReady();
  // The records of the known extension classes, or null when there is none.
  virtual igContextExtInfoList* getExtensionList();
  // The context's extension of that class, created on first request; null
  // when no instantiable extension class has the name, when it cannot be
  // created or when it refuses the context.
  virtual igContextExt* getExtension(const char* name);
  // Platform contexts fill the driver database's properties.
  virtual void fillDriverProperties(igDriverDatabase* database);
  // Tells each extension, in list order.
  virtual void notifyExtensions();

  // One record per instantiable class derived from igContextExt (once).
  void buildExtensionList();
  // The extension class of that name (case-sensitive), or null.
  igMetaObject* findExtensionMeta(const char* name);
  // The first extension of the class or of a class derived from it, or null.
  igContextExt* findExtensionInstance(igMetaObject* meta);

  // Reflected fields, in registration order.
  igContextExtInfoList* _pExtList;
  int _iNumExts;
  igContextExtList* _pExtInstances;

 private:
  // Appends the record of an extension class; false when it cannot be made.
  bool appendExtensionInfo(igMetaObject* meta);
};

static_assert(sizeof(igContext) == 20, "header and three fields");

}  // namespace Gap::Core
