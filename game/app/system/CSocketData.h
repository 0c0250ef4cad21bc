// One transfer's block of data and how far it has been sent or filled.
#pragma once

#include <cstdint>

#include "game/app/system/CBaseObject.h"

class CSocketData : public CBaseObject {
 public:
  ~CSocketData() override;
  // A block of `size` (>= 0) bytes from the game pool, holding a copy of
  // `source` when given and zeros otherwise; null when the pool has no room.
  static CSocketData* Create(const void* source, int32_t size);
  // Frees the block when owned; the size and position stay.
  void FreeData();
  uint8_t* GetData() const { return _data; }
  int32_t GetSize() const { return _size; }
  int32_t GetPosition() const { return _position; }
  // data + position while position < size, else null.
  uint8_t* GetCursor() const;
  // A pointer into the block (or its end); one outside leaves the position.
  void SetCursor(const uint8_t* cursor);
  bool IsComplete() const { return _position >= _size; }
  int32_t GetRemaining() const { return _size - _position; }

 private:
  uint8_t* _data = nullptr;
  int32_t _size = 0;
  int32_t _position = 0;
  bool _ownsData = false;
};
