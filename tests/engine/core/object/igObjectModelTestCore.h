// Start-up of the memory pools and the object model for the object-model
// tests, and the test classes and field kinds they share.
//
// The object model starts as the Core starts it: its own classes are built
// from raw memory, then the Core runs. Test classes register with the Core
// running, as every class after the Core's first ones does; their meta
// objects and descriptors are created through their meta objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core::testing {

// Main context with separate built-in pools (as the game sets it), the Core
// state and the object model's registration. Once per process.
void igStartObjectModel();

// Inside this scope the Core does not run: meta objects and descriptors are
// built from raw memory, classes are not found by name, objects are released
// without their meta objects.
class igBeforeCoreRuns {
 public:
  igBeforeCoreRuns() : _state(igCoreState::getInstance()), _wasRunning(_state->_running) { _state->_running = false; }
  ~igBeforeCoreRuns() { _state->_running = _wasRunning; }
  igBeforeCoreRuns(const igBeforeCoreRuns&) = delete;
  igBeforeCoreRuns& operator=(const igBeforeCoreRuns&) = delete;

 private:
  igCoreState* _state;
  bool _wasRunning;
};

// What the test hooks and fields did, in order.
std::vector<std::string>& igTestLog();

// --- Field kinds -----------------------------------------------------------------

// A 32-bit integer with "%d" text, as the scalar kinds will have.
class igTestIntField : public igMetaField {
  IG_DECLARE_BOOTSTRAP_META(igTestIntField)

 public:
  igTestIntField() = default;
  explicit igTestIntField(PoolAware tag) : igMetaField(tag) {}
  igTestIntField(const igTestIntField&) = default;

  unsigned short getSize() override { return 4; }
  int getAlignment() override { return 4; }
  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;

  void setDefaultInt(int value) { setDefault(&value); }
};

// An integer field that logs every step the object model takes on it.
class igTestLogField : public igTestIntField {
  IG_DECLARE_BOOTSTRAP_META(igTestLogField)

 public:
  igTestLogField() = default;
  explicit igTestLogField(PoolAware tag) : igTestIntField(tag) {}
  igTestLogField(const igTestLogField&) = default;

  void constructField(void* object) override;
  void initializeField(void* object) override;
  void resetFromDefault(void* object) override;
  void destructField(void* object) override;
  void releaseField(void* object) override;
};

// A counted reference to an object of `_target`, created with its holder
// and released with it.
class igTestOwnerField : public igMetaField {
  IG_DECLARE_BOOTSTRAP_META(igTestOwnerField)

 public:
  igTestOwnerField() = default;
  explicit igTestOwnerField(PoolAware tag) : igMetaField(tag) {}
  igTestOwnerField(const igTestOwnerField&) = default;

  unsigned short getSize() override { return 4; }
  int getAlignment() override { return 4; }
  void constructField(void* object) override;
  void initializeField(void* object) override;
  void releaseField(void* object) override;
  bool skipResetOnCreate() override { return true; }

  igMetaObject* _target = nullptr;
};

// A value of any size and alignment, with the base class's behaviour.
class igTestBytesField : public igMetaField {
  IG_DECLARE_BOOTSTRAP_META(igTestBytesField)

 public:
  igTestBytesField() = default;
  explicit igTestBytesField(PoolAware tag) : igMetaField(tag) {}
  igTestBytesField(const igTestBytesField&) = default;

  unsigned short getSize() override { return _bytes; }
  int getAlignment() override { return _alignment; }

  unsigned short _bytes = 4;
  int _alignment = 4;
};

// A kind with a shared type instance.
class igTestTypedField : public igTestIntField {
  IG_DECLARE_BOOTSTRAP_META(igTestTypedField)

 public:
  igTestTypedField() = default;
  explicit igTestTypedField(PoolAware tag) : igTestIntField(tag) {}
  igTestTypedField(const igTestTypedField&) = default;

  igMetaField* getTypeInstance() override { return _typeInstance; }
  static void createTypeInstance();

  static igTestTypedField* _typeInstance;
};

// --- Classes -----------------------------------------------------------------------

// Two fields (`_a` default 7, `_logged` default 3); every hook is logged.
class igTestBase : public igObject {
  IG_DECLARE_META(igTestBase)

 public:
  void userConstruct(bool fresh) override;
  void userDestruct() override;
  void userInitialize(bool fromFile) override;
  void userRelease() override;
  void userReset(bool fresh) override;
  void trimMemory() override;
  void userReadMemory(igMetaObject* meta) override;

  int _a;
  int _logged;

  static igMetaField* k_a;
};

// One more field `_b` (default 9) and a 4-byte run-time field `_hidden`.
class igTestDerived : public igTestBase {
  IG_DECLARE_META(igTestDerived)

 public:
  int _b;
};

// Abstract, without a proxy.
class igTestAbstract : public igObject {
  IG_DECLARE_META(igTestAbstract)
};

// Abstract; its proxy names igTestProxyMiddle, itself abstract, whose proxy
// names igTestDerived.
class igTestProxied : public igObject {
  IG_DECLARE_META(igTestProxied)
};

class igTestProxyMiddle : public igObject {
  IG_DECLARE_META(igTestProxyMiddle)
};

// Instances need 64-byte alignment.
class igTestAligned : public igObject {
  IG_DECLARE_META(igTestAligned)

 public:
  int _value;
};

// Instances need 16-byte alignment; `_value` (default 5) and a 4-byte
// run-time field `_hidden` in front of the object.
class igTestAlignedInBlock : public igObject {
  IG_DECLARE_META(igTestAlignedInBlock)

 public:
  int _value;
};

// Owns an igTestBase in `_member`; instances come from the String pool.
class igTestHolder : public igObject {
  IG_DECLARE_META(igTestHolder)

 public:
  igTestBase* _member;
};

// igTestBase with `_a` defaulting to 99 (its own copy of the descriptor).
class igTestOverride : public igTestBase {
  IG_DECLARE_META(igTestOverride)
};

// Registers every class above.
void igRegisterTestClasses();

}  // namespace Gap::Core::testing
