/*
 * Creates a block with its position at 0, which the cursor then moves towards the size as bytes
 * are sent or filled in.
 */
#include "game/app/system/CSocketData.h"

#include <cstring>

#include "game/app/system/AdhocAlloc.h"

CSocketData::~CSocketData() { FreeData(); }

CSocketData* CSocketData::Create(const void* source, int32_t size) {
  if (size < 0) return nullptr;
  CSocketData* object = AdhocNew<CSocketData>();
  if (!object) return nullptr;
  object->_size = size;
  if (size > 0) {
    // Zeroing is asked for only without a source, since the copy below overwrites every byte.
    object->_data = static_cast<uint8_t*>(AdhocAlloc(static_cast<uint32_t>(size), source == nullptr));
    if (!object->_data) {
      object->Release();
      return nullptr;
    }
    object->_ownsData = true;
    if (source) std::memcpy(object->_data, source, static_cast<size_t>(size));
  }
  return object;
}

void CSocketData::FreeData() {
  if (_ownsData) AdhocFree(_data);
  _data = nullptr;
  _ownsData = false;
}

// Null at the end as well as without data, so an empty or finished block has no cursor to read or
// write through.
uint8_t* CSocketData::GetCursor() const { return _data && _position < _size ? _data + _position : nullptr; }

void CSocketData::SetCursor(const uint8_t* cursor) {
  if (!_data || cursor < _data || cursor > _data + _size) return;
  _position = static_cast<int32_t>(cursor - _data);
}
