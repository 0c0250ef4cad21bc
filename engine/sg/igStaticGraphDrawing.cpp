// The drawing pass's functions for static graphs and matrix recorders.
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igTransformRecorder.h"

namespace Gap::Sg {

namespace {

// Scene-graph statistic: static graphs drawn.
constexpr int kStatStaticGraphs = 9;

}  // namespace

int igCommonTraversal::traverseStaticGraph(igTraversal* traversal, igNode* node) {
  if (int64_t* drawn = statisticCounter(kStatStaticGraphs)) ++*drawn;
  auto* graph = static_cast<igStaticGraph*>(node);
  if (!graph->_configured) graph->configure(traversal);
  return graph->draw(traversal) == kAbort ? kAbort : kContinue;
}

int igCommonTraversal::traverseTransformRecorder(igTraversal* traversal, igNode* node) {
  // The two recorder families share the entry but not a base class.
  if (node->isOfType(igTransformRecorder::getClassMeta())) {
    static_cast<igTransformRecorder*>(node)->record(traversal);
  } else if (node->isOfType(igStoreTransform::getClassMeta())) {
    static_cast<igStoreTransform*>(node)->record(traversal);
  }
  return traverseChildren(traversal, node);
}

}  // namespace Gap::Sg
