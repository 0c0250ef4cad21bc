// What an ini-built shader draws: per pass, the attributes pushed before the
// pass, those popped after it (in reverse order) and the nodes drawn (none:
// the shader's own children), and the data pumps that drive the shader's
// fields. Transient data is made at run time and never written; interpreted
// data also names the factory that built it and the shader's objects by name.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Attrs {
class igAttrList;
class igAttrListList;
}  // namespace Gap::Attrs

namespace Gap::Core {
class igObjectStringMap;
}  // namespace Gap::Core

namespace Gap::Utils {
class igDataPumpInfo;
}  // namespace Gap::Utils

namespace Gap::Sg {

class igNodeList;
class igNodeListList;
class igShaderFactory;

class igShaderData : public Core::igObject {
  IG_DECLARE_META(igShaderData)

 public:
  // --- Virtual operations after igObject's --------------------------------

  // Sizes the three per-pass lists to `count` passes; new passes push and
  // pop nothing and draw the shader's children. Ignored for a negative count.
  virtual void setPassCount(int count);
  // Appends a pass (each list may be null).
  virtual void appendPass(Attrs::igAttrList* push, Attrs::igAttrList* pop, igNodeList* children);
  // Empties the three lists and drops the data pumps.
  virtual void reset();
  // Read from a file: child lists whose count differs from the passes'
  // become that many null entries (each pass draws the shader's children).
  void userResolve() override;

  // The lists of pass `pass` (retained; null allowed); nothing for a pass
  // outside the lists.
  void setPushList(int pass, Attrs::igAttrList* list);
  void setPopList(int pass, Attrs::igAttrList* list);
  void setChildList(int pass, igNodeList* list);
  // The nodes pass `pass` draws; null: the shader's own children.
  igNodeList* getChildList(int pass) const;

  // The passes: entries of the push lists.
  int getPassCount() const;

  // Reflected fields, in order.
  Attrs::igAttrListList* _attrPushLists;  // made with the owner
  Attrs::igAttrListList* _attrPopLists;   // made with the owner
  Utils::igDataPumpInfo* _dataPumps;
  igNodeListList* _childLists;  // made with the owner
};

// The same data, made at run time and never written to a scene file.
class igTransientShaderData : public igShaderData {
  IG_DECLARE_META(igTransientShaderData)
};

class igInterpretedShaderData : public igTransientShaderData {
  IG_DECLARE_META(igInterpretedShaderData)

 public:
  // Reflected fields, after igShaderData's.
  igShaderFactory* _factory;                 // the factory that built the shader
  Core::igObjectStringMap* _objectMappings;  // made with the owner
};

}  // namespace Gap::Sg
