// Runs the one-off setup pass over a loaded graph: static graphs compile,
// static geometry and attribute sets record into the pass's display list.
// Its function list is one class-wide list shared by every helper, filled
// for every node class, those registered later too.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Attrs {
class igDisplayListAttr;
}

namespace Gap::Sg {

class igCommonTraversal;
class igNode;
class igTraversalFunctionList;

class igGraphSetupHelper : public Core::igObject {
  IG_DECLARE_META(igGraphSetupHelper)

 public:
  // New and read helpers alike take the shared setup-pass list.
  void userInitialize(bool fromFile) override;

  // Enters the node class's setup-pass function in the list: actors set up
  // their appearance, static graphs compile (once) and append their list,
  // geometry, attribute sets, light sets, segments and the compound shaders
  // draw as in the drawing pass; other groups visit their children, other
  // nodes have nothing to set up. Other classes get nothing.
  static void registerTraversalFunctions(igTraversalFunctionList* list, Core::igMetaObject* meta);
  // Applies the traversal to the root with the setup list, sorting off and
  // the sorter's transparency draw mode 0, then puts back its list, sort
  // modes and transparency draw mode; mode bits set by the pass stay set.
  // Answers the pass's whole display list (the traversal needs a reset
  // before its next pass).
  static Attrs::igDisplayListAttr* setupGraph(igCommonTraversal* traversal, igNode* root);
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
