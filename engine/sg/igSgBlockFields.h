// Run-time memory blocks of scene-graph objects, made through their
// reflected block fields so that the object frees them with itself.
#pragma once

namespace Gap::Core {
class igObject;
}  // namespace Gap::Core

namespace Gap::Sg {

// The object's block field `field` (a destructed igMemoryRefMetaField) gets a
// new block of `count` elements from the object's pool, each holding the
// element type's default; the old block is freed. `count` <= 0 leaves no
// block. False when the field is unknown or the pool gives nothing (the
// field then holds no block).
bool igRemakeBlockField(Core::igObject* object, const char* field, int count);

}  // namespace Gap::Sg
