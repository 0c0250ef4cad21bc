// Object files keep their chunks, memory blocks and field records on 4-byte
// boundaries: each is padded to a whole number of words.
#pragma once

namespace Gap::Core {

// `bytes` rounded up to the next multiple of 4; `bytes` is not negative.
constexpr int igRoundUp4(int bytes) { return (bytes + 3) & ~3; }

}  // namespace Gap::Core
