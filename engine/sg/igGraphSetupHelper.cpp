#include "engine/sg/igGraphSetupHelper.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTraversal.h"
#include "engine/sg/igTraversalFunctionList.h"

namespace Gap::Sg {

using namespace Core;

namespace {

igTraversalFunctionList* setupPassFunctions = nullptr;

}  // namespace

IG_FIELDS(igGraphSetupHelper) = {
    IG_FIELD(igObjectRefMetaField, _travProcs),
};
IG_DEFINE_META(igGraphSetupHelper, igObject, .fields = &igGraphSetupHelper::_fields,
               .fieldSetup = &igGraphSetupHelper::setupClass, .initializer = &igGraphSetupHelper::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

void igGraphSetupHelper::setupClass() { igMetaObject::addCoreCallback(&igGraphSetupHelper::releaseClass); }

void igGraphSetupHelper::initializeClass() {
  if (!setupPassFunctions) setupPassFunctions = igTraversal::createClassFunctionList();
  igMetaObject::addRegistrationListener(&igGraphSetupHelper::registerSetupFunction);
}

void igGraphSetupHelper::releaseClass() {
  igObject::releaseIfSet(setupPassFunctions);
  setupPassFunctions = nullptr;
}

void igGraphSetupHelper::registerSetupFunction(igMetaObject* meta) {
  registerTraversalFunctions(setupPassFunctions, meta);
}

void igGraphSetupHelper::registerTraversalFunctions(igTraversalFunctionList* list, igMetaObject* meta) {
  if (list) igTraversal::registerDefaultFunction(list, meta);
}

igTraversalFunctionList* igGraphSetupHelper::getClassFunctionList() { return setupPassFunctions; }

void igGraphSetupHelper::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  igObject::addRefIfSet(setupPassFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = setupPassFunctions;
}

}  // namespace Gap::Sg
