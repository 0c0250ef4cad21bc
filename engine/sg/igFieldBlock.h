// Sizing and remaking of an object's reflected memory-block fields by
// name, and the element count of a block.
#pragma once

namespace Gap::Core {
class igObject;
}  // namespace Gap::Core

namespace Gap::Sg {

// Gives the owner's memory-block field `name` exactly `count` elements in
// the owner's pool: a count of 0 or less frees the block; an existing block
// of another size is reallocated (contents kept up to the smaller size).
// Answers the block, or null when freed, unknown or when memory ran out (the
// field then keeps what it held).
void* sizeFieldBlock(Core::igObject* owner, const char* name, int count);
// The number of whole elements of `elementSize` bytes in a block; 0 for none.
int fieldBlockCount(const void* block, int elementSize);
// The same for a block of T.
template <class T>
int fieldBlockCount(const T* block) {
  return fieldBlockCount(block, static_cast<int>(sizeof(T)));
}
// The owner's block field `name` (a destructed igMemoryRefMetaField) gets a
// new block of `count` elements from the owner's pool, each holding the
// element type's default; the old block is freed. `count` <= 0 leaves no
// block. False when the field is unknown or the pool gives nothing (the
// field then holds no block).
bool igRemakeBlockField(Core::igObject* owner, const char* name, int count);

}  // namespace Gap::Sg
