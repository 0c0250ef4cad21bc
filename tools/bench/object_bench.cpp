// Cost of one engine object's life: created through its meta object in the
// Default pool (fields constructed, initialised and reset to their
// registered defaults, instance counted) and released to zero (fields
// released and destroyed, memory back to the pool), against new / delete of
// a plain C++ struct with the same ten members and the same defaults. The
// engine starts as the game starts it: the headline case takes the game's
// own Default pool (gameEngineStart.h), the "bench pools" case a Default
// arena the bench makes (benchPools.h).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreState.h"
#include "engine/sg/igTransform.h"
#include "tools/bench/benchPools.h"
#include "tools/bench/gameEngineStart.h"
#include "tools/bench/ratioReporter.h"

// The benchmark class is not in an anonymous namespace: its registration
// block defines functions that only the object model calls.
namespace Gap::Core::bench {

// A typical game-side record: identity, counters, a transform, a flag, a
// name and a reference to another object (left null).
class igBenchActor : public igObject {
  IG_DECLARE_META(igBenchActor)

 public:
  int _id;
  int _health;
  unsigned int _flags;
  float _x;
  float _y;
  float _z;
  float _scale;
  bool _visible;
  igStringRef _name;
  igObject* _target;
};

namespace {

// Every new object's address is stored here, so that no allocation can be
// left out. (Not benchmark::DoNotOptimize: after its "+m,r" operand, g++ 12
// with -m32 -fsanitize=address,undefined checks the next member call on the
// pointer variable's own address and aborts the sanitizer build.)
void* volatile sink;

struct PlainActor {
  int _id = 0;
  int _health = 100;
  unsigned int _flags = 0x11;
  float _x = 0.0f;
  float _y = 0.0f;
  float _z = 0.0f;
  float _scale = 1.0f;
  bool _visible = true;
  std::string _name = "actor";
  PlainActor* _target = nullptr;
};

}  // namespace

IG_FIELDS(igBenchActor) = {
    IG_FIELD(igIntMetaField, _id),
    IG_FIELD(igIntMetaField, _health).value(100),
    IG_FIELD(igUnsignedIntMetaField, _flags).value(0x11u),
    IG_FIELD(igFloatMetaField, _x),
    IG_FIELD(igFloatMetaField, _y),
    IG_FIELD(igFloatMetaField, _z),
    IG_FIELD(igFloatMetaField, _scale).value(1.0f),
    IG_FIELD(igBoolMetaField, _visible).value(true),
    IG_FIELD(igStringMetaField, _name).value("actor"),
    IG_FIELD(igObjectRefMetaField, _target),
};

IG_DEFINE_META(igBenchActor, igObject, .fields = &igBenchActor::_fields)

namespace {

// The engine as the game starts it; the benchmark class registers with the
// Core running. Null when the engine does not start.
igMetaObject* startObjectModel() {
  static igMetaObject* meta = startEngineAsTheGame() ? igBenchActor::getClassMeta() : nullptr;
  return meta;
}

// The class as registered: ten fields, each at its default in a new object.
bool createsDefaultActor(igMetaObject* meta, igMemoryPool* pool) {
  if (meta->getMetaFieldCount() != igMetaObject::getObjectFieldCount() + 10) return false;
  auto* actor = static_cast<igBenchActor*>(igMetaObject::createInstance(meta, pool));
  if (!actor) return false;
  const char* name = actor->_name.getString();
  const bool defaults = actor->_id == 0 && actor->_health == 100 && actor->_flags == 0x11u && actor->_x == 0.0f &&
                        actor->_y == 0.0f && actor->_z == 0.0f && actor->_scale == 1.0f && actor->_visible && name &&
                        std::string(name) == "actor" && !actor->_target;
  actor->release();
  return defaults;
}

// Create / release in the current context's Default pool.
void createRelease(benchmark::State& state) {
  igMetaObject* meta = startObjectModel();
  igMemoryPool* pool = igGetDefaultMemoryPool();
  if (!meta || !createsDefaultActor(meta, pool)) {
    state.SkipWithError("igBenchActor did not register with its ten fields and their defaults");
    return;
  }
  const int64_t alive = igCoreState::_objectsAlive;
  const unsigned int allocated = pool->getNetAllocated();
  for (auto _ : state) {
    igObject* actor = igMetaObject::createInstance(meta, pool);
    sink = actor;
    actor->release();
  }
  if (igCoreState::_objectsAlive != alive || pool->getNetAllocated() != allocated)
    state.SkipWithError("create / release did not balance");
  state.SetItemsProcessed(state.iterations());
}

void BM_MetaObjectCreateRelease(benchmark::State& state) { createRelease(state); }

void BM_BenchPoolsMetaObjectCreateRelease(benchmark::State& state) {
  if (!startObjectModel()) {
    state.SkipWithError("the engine did not start");
    return;
  }
  BenchPoolScope scope;
  createRelease(state);
}

void BM_PlainNewDelete(benchmark::State& state) {
  for (auto _ : state) {
    PlainActor* actor = new PlainActor;
    sink = actor;
    delete actor;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_MetaObjectCreateRelease);
BENCHMARK(BM_BenchPoolsMetaObjectCreateRelease);
BENCHMARK(BM_PlainNewDelete);

// A scene-graph transform as the game makes one (its class's pool, its
// child and parent lists made with it), against new / delete of a plain
// struct of the same size holding a matrix set to the identity.
struct PlainTransform {
  alignas(16) float _m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  unsigned char _rest[sizeof(Sg::igTransform) - 16 * sizeof(float)] = {};
};
static_assert(sizeof(PlainTransform) == sizeof(Sg::igTransform));

void BM_TransformCreateRelease(benchmark::State& state) {
  if (!startObjectModel()) {
    state.SkipWithError("the engine did not start");
    return;
  }
  Sg::igTransform::instantiateFromPool(nullptr)->release();
  const int64_t alive = igCoreState::_objectsAlive;
  for (auto _ : state) {
    Sg::igTransform* transform = Sg::igTransform::instantiateFromPool(nullptr);
    sink = transform;
    transform->release();
  }
  if (igCoreState::_objectsAlive != alive) state.SkipWithError("create / release did not balance");
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainTransformNewDelete(benchmark::State& state) {
  for (auto _ : state) {
    auto* transform = new PlainTransform;
    sink = transform;
    delete transform;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TransformCreateRelease);
BENCHMARK(BM_PlainTransformNewDelete);

}  // namespace
}  // namespace Gap::Core::bench

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double engine = reporter.time("BM_MetaObjectCreateRelease");
  const double bench = reporter.time("BM_BenchPoolsMetaObjectCreateRelease");
  const double plain = reporter.time("BM_PlainNewDelete");
  if (plain > 0.0) {
    if (engine > 0.0) std::printf("create+release / new+delete (glibc): %.2f (goal 4 or less)\n", engine / plain);
    if (bench > 0.0) std::printf("bench pools: create+release / new+delete (glibc): %.2f\n", bench / plain);
  }
  const double transform = reporter.time("BM_TransformCreateRelease");
  const double plainTransform = reporter.time("BM_PlainTransformNewDelete");
  if (transform > 0.0 && plainTransform > 0.0)
    std::printf("igTransform create+release / new+delete (glibc): %.2f (goal 8 or less)\n", transform / plainTransform);
  benchmark::Shutdown();
  return 0;
}
