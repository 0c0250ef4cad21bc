// The path of an image file named by another file: the name within the
// folder of the file that names it.
#pragma once

namespace Gap::Core {
class igMemoryPool;
}

namespace Gap::Gfx {

// A block of the pool holding `folder`, "/" and `name`, or `name` alone when
// the folder is null or empty; the caller frees it into the pool. Null when
// the block cannot be made.
char* igJoinImagePath(const char* folder, const char* name, Core::igMemoryPool* pool);

}  // namespace Gap::Gfx
