// Building field descriptors of the concrete kinds for their tests, as
// field setups build them once the Core runs: each kind registers, and its
// descriptors are created through its meta object in the MetaData pool, so
// that every member starts at the kind's registered default. A test holds
// an igFieldKit for its whole run; the descriptors are released with it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core::testing {

class igFieldKit {
 public:
  igFieldKit() { igStartObjectModel(); }
  ~igFieldKit() {
    for (igMetaField* field : _fields) field->release();
  }
  igFieldKit(const igFieldKit&) = delete;
  igFieldKit& operator=(const igFieldKit&) = delete;

  // A descriptor of kind T, not set up yet; released with the kit.
  template <class T>
  T* create() {
    T* field = T::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleMetaData));
    _fields.push_back(field);
    return field;
  }
  // The same, set up at `offset` of its holders; `configure` runs between
  // creation and setup, where field setups set kind-specific members.
  template <class T, class Configure>
  T* make(int offset, Configure configure, const char* name = "_v") {
    T* field = create<T>();
    configure(field);
    field->setup(name, nullptr, offset, nullptr);
    field->completeSetup();
    return field;
  }
  template <class T>
  T* make(int offset = 8, const char* name = "_v") {
    return make<T>(offset, [](T*) {}, name);
  }

 private:
  std::vector<igMetaField*> _fields;
};

// Collects the texts of the reports issued while it lives, instead of
// printing them.
class igReportCapture {
 public:
  igReportCapture() : _previous(igSetReportHandler(&collect)) { texts().clear(); }
  ~igReportCapture() { igSetReportHandler(_previous); }
  igReportCapture(const igReportCapture&) = delete;
  igReportCapture& operator=(const igReportCapture&) = delete;

  // Answers the reports so far and forgets them.
  std::vector<std::string> take() { return std::move(texts()); }

 private:
  static std::vector<std::string>& texts() {
    static std::vector<std::string> collected;
    return collected;
  }
  static int collect(int, const char* text) {
    texts().push_back(text);
    return 0;
  }

  igReportHandler _previous;
};

}  // namespace Gap::Core::testing
