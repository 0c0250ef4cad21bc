/*
 * Configures shaders that are described by data and draws them pass by pass. The base processor
 * accepts a shader with at least one pass; its apply pushes each pass's attributes onto the
 * traversal's stacks, draws the pass's nodes and pops again. The interpreted processor replaces
 * the configuration step: it lets the data's factory build the shader, then hands over to the
 * processor the build left there. An abort answered by a node travels up through the draw helpers
 * to the caller of apply.
 */
#include "engine/sg/igShaderProcessor.h"

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderFactory.h"

namespace Gap::Sg {

IG_DEFINE_META(igShaderProcessor, Core::igObject, .libraryGuard = &igSgLibraryGuard)
IG_DEFINE_META(igInterpretedShaderProcessor, igShaderProcessor, .libraryGuard = &igSgLibraryGuard)

namespace {

constexpr int kAbort = 2;

// The push and pop lists may be missing or shorter than the pass count; a pass without an entry
// gets null and changes no attributes on that side.
Attrs::igAttrList* passList(Attrs::igAttrListList* lists, int pass) {
  return lists && pass < lists->getCount() ? static_cast<Attrs::igAttrList*>(lists->get(pass)) : nullptr;
}

// The traversal's attribute stacks; null for a pass that keeps none.
igAttrStackManager* stacksOf(igTraversal* traversal) {
  // The class test has to precede the cast; under any other kind of traversal the passes are still
  // drawn, without overrides.
  if (!traversal || !traversal->isOfType(igCommonTraversal::getClassMeta())) return nullptr;
  return static_cast<igCommonTraversal*>(traversal)->_attrStack;
}

// Draws the nodes in order; true when one aborted the traversal.
bool drawNodes(igTraversal* traversal, igNodeList* nodes) {
  for (int i = 0; i < nodes->getCount(); ++i)
    if (traversal->traverseNode(nodes->getNode(i)) == kAbort) return true;
  return false;
}

bool drawChildren(igTraversal* traversal, igSimpleShader* shader) {
  for (int i = 0; i < shader->getChildCount(); ++i)
    if (traversal->traverseNode(shader->getChild(i)) == kAbort) return true;
  return false;
}

}  // namespace

bool igShaderProcessor::needsReconfiguration(igSimpleShader*) { return false; }

bool igShaderProcessor::configure(igSimpleShader* shader, Gfx::igCapabilityManager*) {
  return shader && shader->_shaderData && shader->_shaderData->getPassCount() > 0;
}

void igShaderProcessor::update(igSimpleShader*, igTraversal*) {}

int igShaderProcessor::apply(igTraversal* traversal, igSimpleShader* shader) {
  igShaderData* data = shader ? shader->_shaderData : nullptr;
  if (!traversal || !data) return 0;
  igAttrStackManager* stacks = stacksOf(traversal);
  bool aborted = false;
  // The abort is tested in the loop condition and not by a break, so the pops at the end of the
  // aborted pass still run.
  for (int pass = 0; pass < data->getPassCount() && !aborted; ++pass) {
    Attrs::igAttrList* push = passList(data->_attrPushLists, pass);
    for (int i = 0; stacks && push && i < push->getCount(); ++i)
      if (auto* attr = static_cast<Attrs::igAttr*>(push->get(i))) stacks->pushOverride(attr);
    if (shader->isPassEnabled(pass)) {
      // A missing child list falls back to the shader's own children, whereas a list that exists
      // but is empty draws nothing.
      igNodeList* nodes = data->getChildList(pass);
      aborted = nodes ? drawNodes(traversal, nodes) : drawChildren(traversal, shader);
    }
    Attrs::igAttrList* pop = passList(data->_attrPopLists, pass);
    // Runs for disabled passes too, since their attributes were pushed as well. A pop list of A,
    // B, C is popped as C, B, A, the reverse of a push in list order.
    for (int i = pop ? pop->getCount() - 1 : -1; stacks && i >= 0; --i)
      if (auto* attr = static_cast<Attrs::igAttr*>(pop->get(i))) stacks->popOverride(attr);
  }
  return aborted ? kAbort : 0;
}

bool igInterpretedShaderProcessor::configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) {
  if (!shader || !shader->_shaderData || !shader->_shaderData->isOfType(igInterpretedShaderData::getClassMeta()))
    return false;
  auto* data = static_cast<igInterpretedShaderData*>(shader->_shaderData);
  if (!data->_factory) return false;
  // The shader keeps this processor alive only until the build replaces it.
  Core::igSmartPointer<igShaderProcessor> self(this);
  if (data->_factory->createShader(shader, data, capabilities) != 1) return false;
  // Read from the shader again, because createShader may have put another processor in this one's
  // place.
  igShaderProcessor* built = shader->_processor;
  if (!built || built->isOfType(igInterpretedShaderProcessor::getClassMeta())) return false;
  return built->configure(shader, capabilities);
}

}  // namespace Gap::Sg
