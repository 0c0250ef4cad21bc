/*
 * Keeps a shared table of traversal functions, one per node class, and runs a caller's traversal
 * with that table in place of its own. Class initialisation creates the table and installs a
 * registration listener, which enters a default function for a class and then a more specific one
 * if a row of the setup table matches. Helpers hold references to this one table. A setup pass
 * borrows the traversal: its function list, sort modes and sorter state are saved first and put
 * back afterwards.
 */
#include "engine/sg/igGraphSetupHelper.h"

#include <iterator>

#include "engine/attrs/igDisplayListAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igTraversalFunctionList.h"

namespace Gap::Sg {

using namespace Core;

namespace {

igTraversalFunctionList* setupPassFunctions = nullptr;

// An actor prepares its look only: its own children are left to the
// animation that drives them.
int setupActor(igTraversal* traversal, igNode* node) {
  igAppearance* appearance = static_cast<igActor*>(node)->_appearance;
  // An actor without an appearance has nothing to prepare. Abort is the one result passed on;
  // whatever else the appearance answers, the traversal carries on.
  if (appearance && appearance->traverse(traversal) == igTraversal::kAbort) return igTraversal::kAbort;
  return igTraversal::kContinue;
}

// A static graph compiles once and hands what it draws to the setup list;
// its children are drawn by its own list.
int setupStaticGraph(igTraversal* traversal, igNode* node) {
  auto* graph = static_cast<igStaticGraph*>(node);
  // Configuring comes before the append so that there is a drawn list to hand over. A graph met
  // again skips the compile but is still appended to the current pass's list.
  if (!graph->_configured) graph->configure(traversal);
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igSorter* sorter = pass->_sorter;
  // Without a sorter, or with a sorter that has no display list, the graph is still configured but
  // nothing is appended.
  Attrs::igNonRefCountedAttrList* whole = sorter && sorter->_dlist ? sorter->_dlist->_contents : nullptr;
  if (whole) graph->appendDrawnList(whole, true);
  return igTraversal::kContinue;
}

struct SetupTableRow {
  const char* className;
  igTraversalFunction function;
};

// First match wins: derived classes stand before their bases. Every
// geometry class compiles as static geometry does.
const SetupTableRow kSetupTable[] = {
    {"igActor", &setupActor},
    {"igStaticGraph", &setupStaticGraph},
    {"igSegment", &igCommonTraversal::traverseSegment},
    {"igEnvironmentMapShader2", &igCommonTraversal::traverseEnvironmentMapShader2},
    {"igMultiTextureShader", &igCommonTraversal::traverseMultiTextureShader},
    {"igLightSet", &igCommonTraversal::traverseLightSet},
    {"igGeometry", &igCommonTraversal::traverseStaticGeometry},
    {"igShader2", &igCommonTraversal::traverseShader2},
    {"igOverrideAttrSet", &igCommonTraversal::traverseOverrideAttrSet},
    {"igAttrSet", &igCommonTraversal::traverseAttrSet},
};

}  // namespace

IG_FIELDS(igGraphSetupHelper) = {
    IG_FIELD(igObjectRefMetaField, _travProcs),
};
IG_DEFINE_META(igGraphSetupHelper, igObject, .fields = &igGraphSetupHelper::_fields,
               .fieldSetup = &igGraphSetupHelper::setupClass, .initializer = &igGraphSetupHelper::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

void igGraphSetupHelper::setupClass() { igMetaObject::addCoreCallback(&igGraphSetupHelper::releaseClass); }

void igGraphSetupHelper::initializeClass() {
  // The list must exist before the listener is installed, since the listener writes into it, and
  // registerTraversalFunctions ignores a null list.
  if (!setupPassFunctions) setupPassFunctions = igTraversal::createClassFunctionList();
  igMetaObject::addRegistrationListener(&igGraphSetupHelper::registerSetupFunction);
}

void igGraphSetupHelper::releaseClass() {
  igObject::releaseIfSet(setupPassFunctions);
  // Clearing the pointer lets a later initialisation create a new list, and makes a late
  // registration call do nothing.
  setupPassFunctions = nullptr;
}

void igGraphSetupHelper::registerSetupFunction(igMetaObject* meta) {
  registerTraversalFunctions(setupPassFunctions, meta);
}

void igGraphSetupHelper::registerTraversalFunctions(igTraversalFunctionList* list, igMetaObject* meta) {
  if (!list) return;
  // The default goes in first, so a node class that matches no row keeps it; a matching row then
  // replaces it.
  igTraversal::registerDefaultFunction(list, meta);
  if (!igTraversal::isNodeClass(meta)) return;
  for (const SetupTableRow& row : kSetupTable) {
    // The test is by ancestry, so row order decides: a class derived from igGeometry also derives
    // from igAttrSet, and it gets the geometry function because that row is reached first.
    if (igTraversal::derivesFrom(meta, row.className)) {
      igTraversal::setTraversalFunction(list, meta, row.function);
      return;
    }
  }
}

Attrs::igDisplayListAttr* igGraphSetupHelper::setupGraph(igCommonTraversal* traversal, igNode* root) {
  igTraversalFunctionList* functions = traversal->_travProcs;
  const int modeMask = traversal->_modeMask;
  bool sortModes[3];
  const int kSortKinds[3] = {igCommonTraversal::kSortFirst, igCommonTraversal::kSortOpaque,
                             igCommonTraversal::kSortTransparent};
  // The saved values must be read before the loop below switches the sort modes off, or the
  // restore would put back false for all three.
  for (int i = 0; i < 3; ++i) sortModes[i] = traversal->getSortMode(kSortKinds[i]);
  igSorter* sorter = traversal->_sorter;
  const int sorterMode = sorter ? sorter->_mode : 0;
  const int transparencyDrawMode = sorter ? sorter->_transparencyDrawMode : 0;

  traversal->_travProcs = setupPassFunctions;
  for (int kind : kSortKinds) traversal->setSortMode(kind, false);
  if (sorter) sorter->_transparencyDrawMode = 0;

  traversal->apply(root);

  // Mode bits the pass set stay set.
  traversal->_travProcs = functions;
  // The old bits are combined with the new ones, not assigned: a mask of 1 before the pass and 4
  // after it ends as 5. The sorter's mode below is treated the same way.
  traversal->_modeMask |= modeMask;
  for (int i = 0; i < 3; ++i) traversal->setSortMode(kSortKinds[i], sortModes[i]);
  if (sorter) {
    sorter->_mode |= sorterMode;
    sorter->_transparencyDrawMode = transparencyDrawMode;
  }
  return traversal->getDisplayList(igCommonTraversal::kDisplayListWhole);
}

igTraversalFunctionList* igGraphSetupHelper::getClassFunctionList() { return setupPassFunctions; }

void igGraphSetupHelper::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  // The shared list is retained before the old one is released, because a helper may already hold
  // this same list and must not drop its last reference.
  igObject::addRefIfSet(setupPassFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = setupPassFunctions;
}

}  // namespace Gap::Sg
