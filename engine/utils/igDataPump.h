// A data pump drives one reflected field of one object from an interface's
// output: each update evaluates the interface at the caller's time and writes
// the value through the field's descriptor, then runs the field's invariance
// function. The destination field is named by class and field name, so a
// pump read from a file finds its field again once the file is resolved.
#pragma once

#include <cstdint>

#include "engine/core/io/igInfo.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"
#include "engine/utils/igDataPumpInterface.h"

namespace Gap::Utils {

class igDataPumpInfo;

class igDataPump : public Core::igObject {
  IG_DECLARE_META(igDataPump)

 public:
  // Nothing beyond igObject's.
  void userPreWrite() override;
  // Binds `_destMeta` again from the two names: the named class's field of
  // that name (null when the class has none); kept when no class has the
  // name.
  void userResolve() override;

  // Binds the pump to `object`'s field named `fieldName` (with its
  // underscore) and records the declaring class's name and the field's name.
  // False, and nothing changed, when there is no object or its class has no
  // such field.
  bool setDestination(Core::igObject* object, const char* fieldName);
  void setInterface(igDataPumpInterface* dpi);

  // One step at `time`: 1 when the value was written. 0, and nothing
  // written, when the interface (an object of an interface class), the
  // destination object or its field is missing, the field does not belong
  // to the object's class, or the output does not fit the field.
  int update(int64_t time);

  // Reflected fields, in registration order.
  Core::igObject* _destObj;      // constructed with the pump
  Core::igMetaField* _destMeta;  // not written: bound from the names
  Core::igStringRef _destMetaClassName;
  Core::igStringRef _destMetaFieldName;
  igDataPumpInterface* _dpi;
};

class igDataPumpList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igDataPumpList)

 public:
  igDataPump* getPump(int index) const { return static_cast<igDataPump*>(get(index)); }
};

// Runs a set of pumps with one time.
class igDataPumpManager : public Core::igObject {
  IG_DECLARE_META(igDataPumpManager)

 public:
  // Appends every pump of the list (kept counted); 1.
  int addDataPumpList(igDataPumpList* list);
  // The same with the info's list; 1.
  int addDataPumpInfo(igDataPumpInfo* info);
  // Updates every pump in list order; 1 whatever the pumps answer.
  int update(int64_t time);

  // Reflected field (constructed, not written).
  igDataPumpList* _dataPumpList;
};

// The pumps of a loaded scene directory.
class igDataPumpInfo : public Core::igInfo {
  IG_DECLARE_META(igDataPumpInfo)

 public:
  igDataPumpList* getDataPumpList() const { return _dataPumpList; }
  // Appends the pump (counted); 1.
  int addDataPump(igDataPump* pump);

  // Reflected field after igInfo's (constructed).
  igDataPumpList* _dataPumpList;
};

}  // namespace Gap::Utils
