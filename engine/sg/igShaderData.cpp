/*
 * Holds an ini-built shader's passes as three parallel lists, where one index means the same pass
 * in each. The push lists define the pass count; setPassCount, appendPass and reset change all
 * three together to keep the indices aligned, and the per-pass setters replace single entries. The
 * transient and interpreted classes inherit this behaviour and differ only in their registered
 * fields.
 */
#include "engine/sg/igShaderData.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderFactory.h"
#include "engine/utils/igDataPump.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igShaderData) = {
    IG_FIELD(igObjectRefMetaField, _attrPushLists).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrPopLists).constructed(),
    IG_FIELD(igObjectRefMetaField, _dataPumps),
    IG_FIELD(igObjectRefMetaField, _childLists).constructed(),
};
IG_DEFINE_META(igShaderData, igObject, .fields = &igShaderData::_fields, .libraryGuard = &igSgLibraryGuard)

// Run-time copies of the same four fields, in place.
IG_FIELDS(igTransientShaderData) = {
    IG_INHERITED(igObjectRefMetaField, _attrPushLists).constructed().transient(),
    IG_INHERITED(igObjectRefMetaField, _attrPopLists).constructed().transient(),
    IG_INHERITED(igObjectRefMetaField, _dataPumps).constructed(false).transient(),
    IG_INHERITED(igObjectRefMetaField, _childLists).constructed().transient(),
};
IG_DEFINE_META(igTransientShaderData, igShaderData, .fields = &igTransientShaderData::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igInterpretedShaderData) = {
    IG_FIELD(igObjectRefMetaField, _factory),
    IG_FIELD(igObjectRefMetaField, _objectMappings).constructed(),
};
IG_DEFINE_META(igInterpretedShaderData, igTransientShaderData, .fields = &igInterpretedShaderData::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igShaderData::setPassCount(int count) {
  if (count < 0) return;
  if (_attrPushLists) _attrPushLists->setCount(count);
  if (_attrPopLists) _attrPopLists->setCount(count);
  if (_childLists) _childLists->setCount(count);
}

// The three parts land at the same index only if the lists had equal counts before the call.
void igShaderData::appendPass(Attrs::igAttrList* push, Attrs::igAttrList* pop, igNodeList* children) {
  if (_attrPushLists) _attrPushLists->append(push);
  if (_attrPopLists) _attrPopLists->append(pop);
  if (_childLists) _childLists->append(children);
}

// The _factory and _objectMappings of interpreted data are not touched here, so they outlast a
// reset.
void igShaderData::reset() {
  if (_attrPushLists) _attrPushLists->clear();
  if (_attrPopLists) _attrPopLists->clear();
  if (_childLists) _childLists->clear();
  igObject::releaseIfSet(_dataPumps);
  _dataPumps = nullptr;
}

void igShaderData::userResolve() {
  igObject::userResolve();
  if (!_childLists) return;
  const int passes = getPassCount();
  // Entries of a mismatched list cannot be tied to passes, so none is kept: 3 passes with 1 child
  // list end as 3 null entries, and that one list is released.
  if (_childLists->getCount() == passes) return;
  _childLists->setCount(passes);
  _childLists->releaseAll();
}

void igShaderData::setPushList(int pass, Attrs::igAttrList* list) {
  // Only a negative pass or an absent list is turned away here; the upper bound is left to the
  // list's own set.
  if (_attrPushLists && pass >= 0) _attrPushLists->set(pass, list);
}

void igShaderData::setPopList(int pass, Attrs::igAttrList* list) {
  if (_attrPopLists && pass >= 0) _attrPopLists->set(pass, list);
}

void igShaderData::setChildList(int pass, igNodeList* list) {
  if (_childLists && pass >= 0) _childLists->set(pass, list);
}

igNodeList* igShaderData::getChildList(int pass) const {
  // A pass out of range answers null just as a pass without its own nodes does, so a caller cannot
  // tell the two apart.
  if (!_childLists || pass < 0 || pass >= _childLists->getCount()) return nullptr;
  return static_cast<igNodeList*>(_childLists->get(pass));
}

int igShaderData::getPassCount() const { return _attrPushLists ? _attrPushLists->getCount() : 0; }

}  // namespace Gap::Sg
