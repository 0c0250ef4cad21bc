#include "engine/core/services/igStringPool.h"

#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

igMetaObject* igStringPool::_Meta = nullptr;

igMetaObject* igStringPool::getMeta() { return _Meta; }

void igStringPool::userRelease() {
  delete _pool;
  _pool = nullptr;
  igObject::userRelease();
}

}  // namespace Gap::Core
