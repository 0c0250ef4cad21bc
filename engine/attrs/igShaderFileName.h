// Shader catalogues know a shader by the file-name part of its path: a
// scene file refers to "__PSH_KEY_water.psh" whether the shader was loaded
// from "fx/water.psh" or "water.psh". Both the key a catalogue writes and
// the look-up of a key go through these, so that a shader is found again
// under the key it was exported with and is never listed twice.
#pragma once

namespace Gap::Attrs {

// The text after the last '/' or '\' of a path; the path itself when it has
// none; "" for null.
const char* igShaderFileNamePart(const char* path);

// Whether two paths have the same file-name part (null counts as "").
bool igSameShaderFileName(const char* a, const char* b);

}  // namespace Gap::Attrs
