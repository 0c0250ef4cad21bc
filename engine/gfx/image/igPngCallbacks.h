// What the PNG reader and writer share with libpng: its memory taken from
// the pool of the engine object doing the work, and its message callbacks.
// A libpng error jumps back to the recovery point the reader or writer set
// with setjmp; the callers keep no object with a destructor in the frames
// it leaves.
#pragma once

#include <png.h>

namespace Gap::Core {
class igObject;
}

namespace Gap::Gfx {

// The object whose pool serves libpng's allocations until the next call
// (null: none). Set before the first libpng call of a read or write and
// kept until its structures are destroyed.
void igPngSetMemoryOwner(Core::igObject* owner);

// libpng's allocation callback: a block from the owner's pool (no
// alignment), null without an owner or when the pool has no room.
png_voidp igPngAllocate(png_structp png, png_alloc_size_t size);
// libpng's free callback: gives the block back to the owner's pool.
void igPngFree(png_structp png, png_voidp block);
// libpng's error callback: jumps straight back to the recovery point of
// the read or write (libpng would print the message before it jumps).
[[noreturn]] void igPngJumpBack(png_structp png, png_const_charp message);
// libpng's warning callback: nothing.
void igPngIgnoreWarning(png_structp png, png_const_charp message);

}  // namespace Gap::Gfx
