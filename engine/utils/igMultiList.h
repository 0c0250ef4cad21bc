// A structure-of-arrays table: each stream (column) holds elements of one
// reflected field type; all streams share one count and one capacity and
// live in a single block from the list's own pool. Stream i + 1 starts
// capacity x (element size of stream i) bytes after stream i, unpadded.
//
// The storage is run-time state: a list read from a file keeps its stream
// types but has no storage (count and capacity 0). A copy (shallow or deep)
// shares the stream types and gets storage of its own holding the source's
// rows, each reference in them counted once more.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igMetaField;
class igMetaFieldList;
class igPointerList;
}  // namespace Gap::Core

namespace Gap::Utils {

class igMultiList : public Core::igObject {
  IG_DECLARE_META(igMultiList)

 public:
  void userDestruct() override;
  void userPostRead() override;
  void userResolve() override;
  void userShallowCopy(Core::igObject* source) override;
  void userDeepCopy(Core::igObject* source) override;

  // --- Virtual operations after igObject's ---------------------------------
  // Appends the field's type instance (the field itself when it belongs to
  // no class, offset 0 or below).
  virtual void addStream(Core::igMetaField* field);
  // Adds an object-reference stream whose elements refer to `meta`.
  virtual void addObjectStream(Core::igMetaObject* meta);
  // The storage is not rearranged by either removal.
  virtual void removeStream(int index);
  virtual void removeAllStreams();
  virtual void setCapacity(int rows);
  // Destructs the rows and frees the storage; count and capacity 0.
  virtual void deallocate();
  virtual int getStorageSize(int rows);
  virtual void removeRange(int first, int n);
  virtual void removeAll();
  // Lowering destructs the dropped rows; raising zeroes the new ones. The
  // caller keeps n within the capacity.
  virtual void setCount(int n);
  virtual void clearElement(int row);
  // Requires count < capacity.
  virtual void insertAt(int row);
  // Releases the references that reference streams hold in rows first .. last.
  virtual void destructRange(int first, int last);
  virtual void copyStreams(void* destination, int destinationCapacity, int sourceRow, int destinationRow, int n);
  virtual void layoutStreams(void* block, int capacity);

  // Streams of 4-byte elements.
  void setInt(int stream, int row, int32_t value);
  void setPointer(int stream, int row, void* value);
  uint32_t getValue(int stream, int row);
  // The first row >= first whose element equals value, or -1.
  int findInt(int32_t value, int stream, int first);

  int getStreamCount();
  // Address of an element; the caller keeps both indexes in range.
  char* elementAddress(int stream, int row);

  // Reflected fields, in registration order.
  Core::igMetaFieldList* _typeList;
  Core::igPointerList* _streamStartList;
  int32_t _count;
  int32_t _capacity;

 private:
  // Makes this list a copy of the source (see the class comment).
  void copyFrom(igMultiList* source);
  // Counts once more the references that reference streams hold in rows
  // first .. last (the counterpart of destructRange).
  void retainRange(int first, int last);
  int elementSize(int stream);
  char* streamStart(int stream);
  bool hasStorage();
};

}  // namespace Gap::Utils
