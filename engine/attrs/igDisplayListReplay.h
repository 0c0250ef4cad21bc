// Replays a compiled display-list stream into a rendering context: each
// inline record calls the context's setters directly, a pointer record
// applies its attribute.
#pragma once

namespace Gap::Gfx {
class igVisualContext;
}

namespace Gap::Attrs {

// Replays the block [stream, stream + size) into the context, record by
// record, until the end opcode; stops with a warning at an unknown opcode or
// a record past the block's end (the records before it stay applied).
// Records 19, 23, 26, 35, 36 and 87 change nothing; a texture bind of
// handle -1 binds nothing; the mip-map records reach only a PSP context.
// Counts statistics 4, 5, 6 and 12 of the attribute library.
void igReplayDisplayList(const char* stream, int size, Gfx::igVisualContext* context);

}  // namespace Gap::Attrs
