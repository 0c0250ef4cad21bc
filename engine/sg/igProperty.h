// Key-value properties that user-info nodes attach to a place in the graph:
// a property pairs a key with a value; string keys and values are the kinds
// scene files carry.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Sg {

class igPropertyKey : public Core::igObject {
  IG_DECLARE_META(igPropertyKey)

 public:
  // --- Virtual operations after igObject's ---------------------------------
  // True when the other key is of the kind this key compares with; false for
  // no key.
  virtual bool isSameKind(igPropertyKey* other) = 0;
  // Negative, 0 or positive as this key sorts before, equals or sorts after
  // the other.
  virtual int compare(igPropertyKey* other) = 0;

  // True when both keys are set, of the same kind and compare equal.
  static bool matches(igPropertyKey* a, igPropertyKey* b);
};

class igStringKey : public igPropertyKey {
  IG_DECLARE_META(igStringKey)

 public:
  // True when the other key is set and of this key's own class.
  bool isSameKind(igPropertyKey* other) override;
  // Compares the texts; an other key that is not a string key, and a key
  // without text, count as no text, which sorts before every text.
  int compare(igPropertyKey* other) override;

  // The pooled copy of the text (shared string pool); null gives no text.
  void setValue(const char* text);
  const char* getValue() const { return _value.getString(); }

  // Reflected field.
  Core::igStringRef _value;
};

class igPropertyValue : public Core::igObject {
  IG_DECLARE_META(igPropertyValue)
};

class igStringValue : public igPropertyValue {
  IG_DECLARE_META(igStringValue)

 public:
  // The pooled copy of the text (shared string pool); null gives no text.
  void setValue(const char* text);
  const char* getValue() const { return _value.getString(); }

  // Reflected field.
  Core::igStringRef _value;
};

class igProperty : public Core::igObject {
  IG_DECLARE_META(igProperty)

 public:
  // Reflected fields, in registration order.
  igPropertyKey* _key;
  igPropertyValue* _value;
};

// Properties, counted.
class igPropertyList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igPropertyList)

 public:
  igProperty* getProperty(int index) const { return static_cast<igProperty*>(get(index)); }
};

}  // namespace Gap::Sg
