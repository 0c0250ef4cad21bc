// Reads reflected fields of scene-graph objects by name, for table tests of
// defaults and creation set-ups.
#pragma once

#include <string>

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Sg::testing {

// The field's value as the registry writes it as text; "<no field>" when
// the object's class has no field of that name.
inline std::string fieldText(Core::igObject* object, const char* field) {
  Core::igMetaField* meta = object->getMeta()->getMetaFieldByName(field);
  if (!meta) return "<no field>";
  Core::igStringRef text = meta->getValueAsString(object, nullptr);
  return text.getString() ? text.getString() : "";
}

// The object an object field holds; null when it holds none (or is no
// object field).
inline Core::igObject* fieldObject(Core::igObject* object, const char* field) {
  Core::igMetaField* meta = object->getMeta()->getMetaFieldByName(field);
  if (!meta || !meta->isOfType(Core::igObjectRefMetaField::getClassMeta())) return nullptr;
  return *reinterpret_cast<Core::igObject**>(reinterpret_cast<char*>(object) + meta->_offset);
}

}  // namespace Gap::Sg::testing
