// The base of every pass over a scene graph. A pass does not switch on node
// types: each node class has a class id (its meta object's `_id`, shared by
// all pass kinds) and each pass kind keeps a class-wide table of functions
// indexed by it, filled by a registration listener for every node class
// registered before or after the pass kind.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/sg/igTraversalFunctionList.h"

namespace Gap::Core {
class igStatisticDataList;
}

namespace Gap::Sg {

class igNode;

class igTraversal : public Core::igObject {
  IG_DECLARE_META(igTraversal)

 public:
  // Called with the traversal and a node: 0 visit it, 2 visit only its
  // children, anything else skip it with its subtree.
  using NodeSelectFunction = int (*)(igTraversal* traversal, igNode* node);

  // Traversal function results.
  static constexpr int kContinue = 0;
  static constexpr int kStopSiblings = 1;
  static constexpr int kAbort = 2;
  // Node select result: the node's own function is skipped, its children visited.
  static constexpr int kSelectChildrenOnly = 2;

  // Scene-graph statistics (group IG_STATISTIC_GROUP_SCENEGRAPH), by id.
  static constexpr int kStatPasses = 0;
  // Microseconds spent in passes.
  static constexpr int kStatPassTime = 1;
  static constexpr int kStatNodesVisited = 5;
  static constexpr int kStatisticCount = 20;
  static constexpr int kStatisticSlotCount = 21;

  // Binds `_travProcs` to igTraversal's list (objects read from files too).
  void userInitialize(bool fromFile) override;

  // --- Virtual operations after igObject's -------------------------------
  // Counts the pass and stamps its start.
  virtual void begin(igNode* root);
  // Adds the time since the last begin's stamp to the pass-time statistic.
  virtual void end(igNode* root);
  // One whole pass: begin, visit the root, end.
  virtual void apply(igNode* root);
  // `_timeLong` when `_userTimeState` is set, else the Core timer's time.
  virtual int64_t getTime();
  // Stores the time in `_timeLong`; `_userTimeState` is left as it is.
  virtual void setTime(int64_t time);

  // Visits one node: the select function first when enabled, then the
  // function of the node's class in `_travProcs`.
  int traverseNode(igNode* node);

  // --- Traversal functions -----------------------------------------------
  // Plain groups: visits the children in order; 2 when one aborted, else 0.
  static int traverseChildren(igTraversal* traversal, igNode* group);
  // Plain nodes: nothing; 0.
  static int traverseLeaf(igTraversal* traversal, igNode* node);

  // --- Class-wide function lists -----------------------------------------
  // Stores the function as the node class's entry of the list, first giving
  // the class the next free class id when it has none. Classes that are not
  // node classes are ignored.
  static void setTraversalFunction(igTraversalFunctionList* list, Core::igMetaObject* nodeClass,
                                   igTraversalFunction function);
  // The igTraversal rule: groups get traverseChildren, other node classes
  // traverseLeaf, other classes nothing.
  static void registerDefaultFunction(igTraversalFunctionList* list, Core::igMetaObject* meta);
  // Registration listener of igTraversal's list.
  static void registerTraversalFunctions(Core::igMetaObject* meta);
  // True when the class is the named class or derives from it.
  static bool derivesFrom(Core::igMetaObject* meta, const char* className);
  // True for registered classes derived from igNode (igGroup).
  static bool isNodeClass(Core::igMetaObject* meta);
  static bool isGroupClass(Core::igMetaObject* meta);
  // Makes a class-wide list in the Static pool.
  static igTraversalFunctionList* createClassFunctionList();

  // igTraversal's class-wide list; null before the class is registered.
  static igTraversalFunctionList* getClassFunctionList();
  // The scene-graph statistic list; null before the class is registered.
  static Core::igStatisticDataList* getStatisticList();
  // The counter of a statistic id; null for ids outside the group.
  static int64_t* statisticCounter(int id);

  static void setupClass();
  static void initializeClass();
  static void releaseClass();

  bool _nodeSelectProcEnabled;
  NodeSelectFunction _nodeSelectProc;
  alignas(8) int64_t _timeLong;
  bool _userTimeState;
  igTraversalFunctionList* _travProcs;
};

}  // namespace Gap::Sg
