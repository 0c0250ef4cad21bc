/*
 * Implements a table stored column by column in one block, with reflected field types giving each
 * column's element size and reference handling. The type list describes the columns, and the start
 * list holds their addresses in the block. setCapacity allocates, moves the rows and rebuilds the
 * starts; the row operations then work within that capacity. Rows move as raw bytes, so reference
 * counts are adjusted separately: destructRange before rows are dropped, retainRange after rows
 * are duplicated. Streams should be settled before storage is made, since adding or removing one
 * leaves the block's layout as it was.
 */
#include "engine/utils/igMultiList.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Utils {

using namespace Core;

// The stream starts point into the list's own block: a copy gets streams
// and storage of its own from the class's copy hooks (copyFrom), never the
// source's starts, count and capacity.
IG_FIELDS(igMultiList) = {
    IG_FIELD(igObjectRefMetaField, _typeList)
        .constructed()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing),
    IG_FIELD(igObjectRefMetaField, _streamStartList)
        .constructed()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing),
    IG_FIELD(igIntMetaField, _count).shallowCopy(igMetaField::kCopyNothing).deepCopy(igMetaField::kCopyNothing),
    IG_FIELD(igIntMetaField, _capacity).shallowCopy(igMetaField::kCopyNothing).deepCopy(igMetaField::kCopyNothing),
};
IG_DEFINE_META(igMultiList, igObject, .fields = &igMultiList::_fields)

// --- Lifetime ------------------------------------------------------------------------

void igMultiList::userDestruct() {
  // The rows go before the base class's teardown, because releasing their references and finding
  // the block needs both lists.
  deallocate();
  igObject::userDestruct();
}

// A file carries the count, capacity and stream starts of the writer's
// storage, which this process never allocated: the list comes back without
// storage. The start list may be read after the list itself, so it is
// emptied again once every object of the file exists.
void igMultiList::userPostRead() {
  igObject::userPostRead();
  _count = 0;
  _capacity = 0;
  if (_streamStartList) _streamStartList->_count = 0;
}

void igMultiList::userResolve() {
  igObject::userResolve();
  // The capacity test spares the starts of a list that was given storage after userPostRead.
  if (_capacity == 0 && _streamStartList) _streamStartList->_count = 0;
}

void igMultiList::userShallowCopy(igObject* source) {
  igObject::userShallowCopy(source);
  copyFrom(static_cast<igMultiList*>(source));
}

void igMultiList::userDeepCopy(igObject* source) {
  igObject::userDeepCopy(source);
  copyFrom(static_cast<igMultiList*>(source));
}

void igMultiList::copyFrom(igMultiList* source) {
  // Copying a list onto itself must stop here, or deallocate would discard the very rows to be
  // copied.
  if (source == this) return;
  // The old rows go with the streams they were laid out by.
  deallocate();
  if (!_typeList) _typeList = igMetaFieldList::instantiateFromPool(getMemoryPool());
  if (!_typeList) return;
  // Stream types are shared descriptors.
  _typeList->setCount(0);
  for (int i = 0; i < source->getStreamCount(); ++i) _typeList->append(source->_typeList->get(i));
  if (!source->hasStorage() || !_streamStartList) return;
  setCapacity(source->_capacity);
  // setCapacity reports no failure, but the capacity stays 0 when the allocation fails. The copy
  // then keeps its stream types and has no rows.
  if (_capacity != source->_capacity) return;
  source->copyStreams(streamStart(0), _capacity, 0, 0, source->_count);
  _count = source->_count;
  // The bytes copied above include reference pointers that this list has not counted yet. Counting
  // them needs the copied rows in place, as retainRange reads them from this list's own block.
  retainRange(0, _count - 1);
}

// --- Streams -------------------------------------------------------------------------

int igMultiList::getStreamCount() { return _typeList ? _typeList->getCount() : 0; }

int igMultiList::elementSize(int stream) { return static_cast<igMetaField*>(_typeList->get(stream))->_size; }

bool igMultiList::hasStorage() { return _capacity > 0 && _streamStartList && _streamStartList->_count > 0; }

char* igMultiList::streamStart(int stream) { return static_cast<char**>(_streamStartList->_data)[stream]; }

char* igMultiList::elementAddress(int stream, int row) { return streamStart(stream) + row * elementSize(stream); }

void igMultiList::addStream(igMetaField* field) {
  igMetaField* type = field->_offset > 0 ? field->getTypeInstance() : field;
  _typeList->append(type);
}

void igMultiList::addObjectStream(igMetaObject* meta) {
  igObjectRefMetaField* field = igObjectRefMetaField::instantiateFromPool(getMemoryPool());
  field->_metaObject = meta;
  addStream(field);
  field->release();
}

void igMultiList::removeStream(int index) { _typeList->removeRange(index, 1); }

void igMultiList::removeAllStreams() { _typeList->setCount(0); }

// --- Storage -------------------------------------------------------------------------

int igMultiList::getStorageSize(int rows) {
  int rowSize = 0;
  for (int i = 0; i < getStreamCount(); ++i) rowSize += elementSize(i);
  // With element sizes 4 and 12, a row takes 16 bytes and ten rows take 160.
  return rows * rowSize;
}

void igMultiList::layoutStreams(void* block, int capacity) {
  const int streams = getStreamCount();
  _streamStartList->setCount(streams, igPointerList::kElementSize);
  char* start = static_cast<char*>(block);
  // For capacity 10 and element sizes 4 and 12, stream 0 starts at byte 0 and stream 1 at byte 40,
  // ending at 160, the size getStorageSize gives.
  for (int i = 0; i < streams; ++i) {
    static_cast<char**>(_streamStartList->_data)[i] = start;
    start += capacity * elementSize(i);
  }
}

// The source is addressed through the current starts and the destination by its own capacity, so
// the two layouts may differ. Growing from 10 to 20 rows with 4-byte elements in stream 0 moves
// stream 1 from byte 40 to byte 80.
void igMultiList::copyStreams(void* destination, int destinationCapacity, int sourceRow, int destinationRow, int n) {
  if (!hasStorage()) return;
  char* region = static_cast<char*>(destination);
  for (int i = 0; i < getStreamCount(); ++i) {
    const int size = elementSize(i);
    std::memmove(region + destinationRow * size, streamStart(i) + sourceRow * size, n * size);
    region += destinationCapacity * size;
  }
}

void igMultiList::setCapacity(int rows) {
  if (rows == _capacity) return;
  if (rows <= 0) {
    deallocate();
    return;
  }
  void* old = hasStorage() ? streamStart(0) : nullptr;
  const int bytes = getStorageSize(rows);
  void* block = poolMalloc(bytes);
  // Nothing has changed yet, so a failed allocation leaves the old rows and capacity in use.
  if (!block) return;
  std::memset(block, 0, bytes);
  if (rows < _count) {
    // The dropped rows are released while the starts still address the old block.
    destructRange(rows, _count - 1);
    _count = rows;
  }
  // The order matters: copyStreams reads the old starts, layoutStreams overwrites them, and the
  // old block can be freed once nothing reads it. On a first allocation the capacity is still 0,
  // so the copy does nothing.
  copyStreams(block, rows, 0, 0, _count);
  layoutStreams(block, rows);
  if (old) poolFree(old);
  _capacity = rows;
}

void igMultiList::deallocate() {
  if (hasStorage()) {
    destructRange(0, _count - 1);
    // Stream 0 is laid out at the beginning of the block, so its start is the pointer to free.
    poolFree(streamStart(0));
    _streamStartList->_count = 0;
  }
  _capacity = 0;
  _count = 0;
}

// --- Rows ----------------------------------------------------------------------------

void igMultiList::destructRange(int first, int last) {
  // An empty list passes 0 and -1, which ends here.
  if (last < first) return;
  igMetaObject* refKind = igRefMetaField::getClassMeta();
  for (int i = 0; i < getStreamCount(); ++i) {
    auto* type = static_cast<igMetaField*>(_typeList->get(i));
    if (!type->isOfType(refKind)) continue;
    auto* ref = static_cast<igRefMetaField*>(type);
    for (int row = first; row <= last; ++row) ref->releaseReference(elementAddress(i, row));
  }
}

void igMultiList::retainRange(int first, int last) {
  igMetaObject* refKind = igRefMetaField::getClassMeta();
  for (int i = 0; i < getStreamCount(); ++i) {
    auto* type = static_cast<igMetaField*>(_typeList->get(i));
    if (!type->isOfType(refKind)) continue;
    auto* ref = static_cast<igRefMetaField*>(type);
    for (int row = first; row <= last; ++row) ref->retainReference(elementAddress(i, row));
  }
}

void igMultiList::removeRange(int first, int n) {
  destructRange(first, first + n - 1);
  // Removing 3 rows at row 2 of 10 leaves 5 following rows, which move from rows 5-9 to rows 2-6.
  // Their references move with the bytes and need no recounting.
  const int following = _count - (first + n);
  for (int i = 0; following > 0 && i < getStreamCount(); ++i)
    std::memmove(elementAddress(i, first), elementAddress(i, first + n), following * elementSize(i));
  _count -= n;
}

void igMultiList::removeAll() {
  destructRange(0, _count - 1);
  _count = 0;
}

void igMultiList::setCount(int n) {
  if (n < _count) {
    destructRange(n, _count - 1);
  } else {
    // Rows past the count can still hold bytes of removed rows. Zeroing them keeps an old pointer
    // from being taken for a reference and released again.
    for (int i = 0; i < getStreamCount(); ++i)
      for (int row = _count; row < n; ++row) std::memset(elementAddress(i, row), 0, elementSize(i));
  }
  _count = n;
}

void igMultiList::clearElement(int row) {
  destructRange(row, row);
  for (int i = 0; i < getStreamCount(); ++i) std::memset(elementAddress(i, row), 0, elementSize(i));
}

void igMultiList::insertAt(int row) {
  for (int i = 0; i < getStreamCount(); ++i) {
    const int size = elementSize(i);
    std::memmove(elementAddress(i, row + 1), elementAddress(i, row), (_count - row) * size);
    // The old bytes of this row now live one row further on. Clearing the gap keeps two rows from
    // holding a reference that was counted once.
    std::memset(elementAddress(i, row), 0, size);
  }
  ++_count;
}

// --- 4-byte streams ------------------------------------------------------------------

void igMultiList::setInt(int stream, int row, int32_t value) { std::memcpy(elementAddress(stream, row), &value, 4); }

// This stores the raw pointer without releasing the previous one or counting the new one, so for a
// reference stream the caller must keep the counts right.
void igMultiList::setPointer(int stream, int row, void* value) { std::memcpy(elementAddress(stream, row), &value, 4); }

uint32_t igMultiList::getValue(int stream, int row) {
  uint32_t value;
  std::memcpy(&value, elementAddress(stream, row), 4);
  return value;
}

int igMultiList::findInt(int32_t value, int stream, int first) {
  // A negative start searches from row 0, and one at or past the count finds nothing.
  for (int row = first < 0 ? 0 : first; row < _count; ++row)
    if (static_cast<int32_t>(getValue(stream, row)) == value) return row;
  return -1;
}

}  // namespace Gap::Utils
