/*
 * Registers the XML node's fields with the object model and answers whether a node lists a given
 * child, by comparing pointers in `_children`.
 */
#include "engine/core/services/igXmlNode.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igXmlAttributeSet.h"
#include "engine/core/services/igXmlNodeList.h"

namespace Gap::Core {

// `_parent` holds no reference, so it does not keep a parent alive for a child that outlives it.
IG_FIELDS(igXmlNode) = {
    IG_FIELD(igObjectRefMetaField, _attributes).constructed(),
    IG_FIELD(igMemoryRefMetaField, _data).element<igCharMetaField>(),
    IG_FIELD(igObjectRefMetaField, _parent).uncounted().deepCopy(igMetaField::kCopyReset),
    IG_FIELD(igObjectRefMetaField, _children).constructed(),
    IG_FIELD(igStringMetaField, _name),
};

IG_DEFINE_META(igXmlNode, igObject, .fields = &igXmlNode::_fields, .libraryGuard = &igCoreLibraryGuard)

bool igXmlNode::hasChild(const igXmlNode* child) const { return _children && _children->lastIndexOf(child) >= 0; }

}  // namespace Gap::Core
