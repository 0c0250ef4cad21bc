// Runs the one-off setup pass over a loaded graph. Its function list is one
// class-wide list shared by every helper, filled for every node class,
// those registered later too.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Sg {

class igTraversalFunctionList;

class igGraphSetupHelper : public Core::igObject {
  IG_DECLARE_META(igGraphSetupHelper)

 public:
  // New and read helpers alike take the shared setup-pass list.
  void userInitialize(bool fromFile) override;

  // Enters the node class's setup-pass function in the list: groups visit
  // their children, other nodes have nothing to set up. Other classes get
  // nothing.
  static void registerTraversalFunctions(igTraversalFunctionList* list, Core::igMetaObject* meta);
  // The shared setup-pass list; null before the class is registered.
  static igTraversalFunctionList* getClassFunctionList();

  static void setupClass();
  static void initializeClass();
  static void releaseClass();

  // Reflected field.
  igTraversalFunctionList* _travProcs;

 private:
  static void registerSetupFunction(Core::igMetaObject* meta);
};

}  // namespace Gap::Sg
