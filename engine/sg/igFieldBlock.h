// Sizing of an object's reflected memory-block fields by name.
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

}  // namespace Gap::Sg
