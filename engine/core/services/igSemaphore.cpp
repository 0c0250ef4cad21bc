#include "engine/core/services/igSemaphore.h"

#include <new>

#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

void setupSemaphoreFields() { igSemaphore::_Meta->_abstractProxy = &igProxyTo<igPSPSemaphore>; }

}  // namespace

IG_DEFINE_META_BLOCK(igSemaphore, igNamedObject, .abstract = true, .runTimeOnly = true,
                     .fieldSetup = &setupSemaphoreFields, .libraryGuard = &igCoreLibraryGuard)

// Once the Core runs: through the meta object. Before: the console class
// built by its constructor in the pool's memory. Null when the pool cannot
// give the memory.
igSemaphore* igSemaphore::instantiateFromPool(igMemoryPool* pool) {
  if (igIsCoreRunning()) {
    registerClass();
    return static_cast<igSemaphore*>(igMetaObject::createInstance(_Meta, pool));
  }
  void* memory = igMallocObjectMemory(sizeof(igPSPSemaphore), 0, pool);
  if (!memory) return nullptr;
  auto* semaphore = new (memory) igPSPSemaphore();
  igFinishRawObject(semaphore, memory);
  semaphore->userInitialize(false);
  return semaphore;
}

igSemaphore* igSemaphore::createEngineLock(igMemoryPool* pool) {
  igSemaphore* semaphore = instantiateFromPool(pool);
  if (!semaphore) return nullptr;
  // Not through the meta object: this runs before the Core does too.
  if (auto* console = dynamic_cast<igPSPSemaphore*>(semaphore)) console->setEngineLock();
  semaphore->create();
  return semaphore;
}

}  // namespace Gap::Core
