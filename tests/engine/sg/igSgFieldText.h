// Reads reflected fields of scene-graph objects by name, for table tests of
// defaults and creation set-ups.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "tests/engine/sg/igSgTestSupport.h"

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

// One field of a new instance of a class and the text it holds.
struct FieldCase {
  const char* className;
  const char* field;
  const char* text;
};

// One object field of a new instance and the class of the object made with
// the owner; null when none is made.
struct MadeCase {
  const char* className;
  const char* field;
  const char* made;
};

// Creates an instance of each case's class by name and checks the field's text.
inline void expectNewObjectsHold(std::span<const FieldCase> cases) {
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "::" + c.field);
    Core::igObject* object = createByName(c.className);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(fieldText(object, c.field), c.text);
    object->release();
  }
}

// Creates an instance of each case's class by name and checks what its field holds.
inline void expectMadeWithTheirOwners(std::span<const MadeCase> cases) {
  for (const MadeCase& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "::" + c.field);
    Core::igObject* object = createByName(c.className);
    ASSERT_NE(object, nullptr);
    Core::igObject* held = fieldObject(object, c.field);
    if (c.made) {
      ASSERT_NE(held, nullptr);
      EXPECT_STREQ(held->getMeta()->getName(), c.made);
    } else {
      EXPECT_EQ(held, nullptr);
    }
    object->release();
  }
}

}  // namespace Gap::Sg::testing
